// The single run: checks the inputs, runs the model once on its own state and
// writes <name>.grf, <name>.txt and, when asked, <name>.tab into the Output
// folder, replacing the earlier ones together or not at all; then offers the
// text or a curve.
#pragma once

#include <memory>
#include <string>

#include "engine/basecomp.h"
#include "inputs/air.h"
#include "platform/core/dialog.h"
#include "platform/core/dlgcontrols.h"

// The time-step list: the labels of codes 1 to 11 (the list shows 1 to 10).
constexpr int kTimeStepCodes = 11;
extern const char* const g_szTimeStepLabels[kTimeStepCodes];
// Code 1 to 11 of a label, matched byte for byte; 0 when none matches.
int TimeStepCode(const std::string& label);

class CRunModel : public CDialog, public BaseComp {
public:
  enum {
    IDD = 126,
    IDC_SPREADSHEET = 1183,
    IDC_TIMESTEP = 1228,
    IDC_RUN = 1223,
    IDC_RESULTNAME = 1158,
    IDC_HELP = 1403,
    IDC_TIMESTEP_LABEL = 1404,
    IDC_RESULTNAME_LABEL = 1405,
    IDC_TIMESTEP_INFO = 1189,  // routed, though the template has no such button
  };

  explicit CRunModel(CWnd* parent = nullptr);
  ~CRunModel() override;

  bool OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnRun();
  void OnHelpInfo(int id) override;
  void OnTimeStepHelp();

  // The whole run up to the result choice: the exchange, the checks, the
  // comment, the model and the files; 0 (after its message) when it stopped.
  int CheckAndRun();
  int ReadTimeStep();
  int CheckResultFileName();
  int RunAndWrite();
  int ShowResult(int choice);

  BOOL ShowTextResult() override;
  // Each file alone, or, given a set, into the set the run replaces together.
  BOOL WriteTextResult() override { return WriteTextFile(nullptr); }
  int WriteTextFile(CRewriteSet* set);
  int WriteGraphFile(CRewriteSet* set = nullptr);
  int WriteSpreadsheetFile(CRewriteSet* set = nullptr);
  int WriteSpreadsheetHeader();

  int m_bSpreadsheet = 0;  // the spreadsheet check box, as the exchange read it
  CButton m_btnSpreadsheet;
  CButton m_btnRun;
  std::string m_strTimeStep = "1 - Every 4 Hours (6 times a day)";
  std::string m_strResultName = "RunModel";
  std::unique_ptr<CAir> m_pAir;
  int m_nTimeStep = 1;

protected:
  // A text result that could not be written again for showing.
  void ReportTextRewriteFailure();

private:
  std::string ResultPath(const char* extension) const;
  int WriteTextInputs();
  int WriteTextResults();
  int WriteSpreadsheetInputs();
  int WriteSpreadsheetResults();
};

// "Show Results As...": the text, the distribution curve or the density curve.
class CResult : public CDialog {
public:
  enum { IDD = 154, IDC_TEXT = 1263, IDC_DISTRIBUTION = 1265, IDC_DENSITY = 1267 };
  explicit CResult(CWnd* parent = nullptr);

  void SetCenterRect(int left, int top, int right, int bottom);
  bool OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  void OnCancel() override;
  // The three radios: the choice counts at once.
  void OnDisplayText();
  void OnDistributionCurve();
  void OnDensityCurve();

  int m_nShowAs = 0;  // 0 text, 1 distribution, 2 density, -1 cancelled
  plat::Rect m_rcCenter{-1, -1, -1, -1};
};
