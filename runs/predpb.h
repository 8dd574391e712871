// The geometric mean blood lead over an age range for one known concentration
// of one medium: shown in the dialog and appended, run after run, to a text
// result and, when asked, a spreadsheet result (both replaced together or not
// at all). Offered to callers; no command opens it.
#pragma once

#include <string>

#include "engine/basecomp.h"
#include "platform/core/dialog.h"

class CPredPb : public CDialog, public BaseComp {
public:
  enum {
    IDD = 169,
    IDC_MEDIUM = 1237,
    IDC_AGE = 1195,
    IDC_RESULTNAME = 1158,
    IDC_CONC = 1306,
    IDC_PBB = 1169,
    IDC_SPREADSHEET = 1183,
    IDC_RUN = 1307,
    IDC_VIEW = 1309,
    IDC_HELP = 1429,
    IDC_INFO = 1310,
  };
  static constexpr int kDefaultAgeRange = 19;  // "12 to 72 months"
  static constexpr int kUserAgeRange = 17;     // "User Designated"

  explicit CPredPb(CWnd* parent = nullptr);

  bool OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnHelpInfo(int id) override;
  void OnRun();
  void OnViewText();

  // The checks of a run in their order; 0 with the first failure's text in g_strMessage.
  int CheckRunInputs();
  // The model at the known concentration and the result files; 1 or 0.
  int RunPrediction();
  // Each file alone, or, given a set, into the set the run replaces together.
  int WriteTextResult() override { return WriteTextFile(nullptr); }
  int WriteTextFile(CRewriteSet* set);
  int WriteSpreadsheet(CRewriteSet* set = nullptr);
  int WriteSpreadsheetHeader();
  BOOL ShowTextResult() override;

  std::string ResultPath(const char* extension) const;

  std::string m_strMedium = "Soil (mg/kg)";
  std::string m_strAgeRange = "12 to 72 months";
  std::string m_strResultName = "PredPb";
  float m_fKnownConc = 400;
  int m_bSpreadsheet = 0;
  // Successful runs in this dialog's life: the first creates the result files.
  int m_nRuns = 0;
};
