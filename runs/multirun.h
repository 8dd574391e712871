// The multiple runs: sweep the concentration of one medium (soil, dust, water
// or air) over a range in 2 to 7 equal steps, run the model once per step and
// write each step to <name>.txt, optionally <name>.tab, and, for the overlay
// graph, <name>.lay; after the last step <name>.con lists the concentrations.
// Each file is written once, step after step, to its temporary file; the four
// replace the earlier ones together when the last step is written, and a
// sweep that fails leaves every earlier result as it was.
#pragma once

#include <memory>
#include <string>

#include "engine/basecomp.h"
#include "inputs/air.h"
#include "platform/core/dialog.h"
#include "platform/core/dlgcontrols.h"

// The concentrations collected for the overlay list during one sweep: the count
// so far and the array of one value per step (none outside a sweep).
extern int g_nConValueCount;
extern std::unique_ptr<float[]> g_pConValues;

// The four media a sweep offers, in list order.
extern const char* const g_szMultiRunMedia[4];

class CMultiRun : public CDialog, public BaseComp {
public:
  enum {
    IDD = 130,
    IDC_SPREADSHEET = 1183,
    IDC_MEDIUM = 1188,
    IDC_INFO_RANGE = 1192,
    IDC_INFO_OVERLAY = 1199,
    IDC_START = 1201,
    IDC_END = 1205,
    IDC_INFO_SUMMARY = 1208,
    IDC_INFO_RUNCOUNT = 1213,
    IDC_OVERLAY = 1225,
    IDC_RUNS = 1226,
    IDC_SUMMARY = 1227,
    IDC_RUN = 1247,
    IDC_RESULTNAME = 1158,
    IDC_HELP = 1416,
  };

  explicit CMultiRun(CWnd* parent = nullptr);
  ~CMultiRun() override;

  bool OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnHelpInfo(int id) override;
  void OnSelChangeMedium();
  void OnRun();
  // The explanations of the four "?" buttons (hidden and disabled in the layout).
  void OnInfoRange();
  void OnInfoOverlay();
  void OnInfoSummary();
  void OnInfoRunCount();

  // The checks of a Run after the medium is selected; 0 with the first failing
  // text in g_strMessage. Marks non-default choices as changed.
  int CheckRunInputs();
  int RunAll();
  // The result display after a successful sweep, by the two answers.
  void ShowResults();
  // 0 text, 1 distribution curves, 2 density curves.
  int ShowResult(int choice);

  BOOL ShowTextResult() override;
  // One step into the open text, spreadsheet and overlay files.
  BOOL WriteRunOutput(int run) override;
  int WriteSpreadsheetOutput(int run);
  // The spreadsheet result's header, into the spreadsheet being written.
  int WriteSpreadsheetHeader();
  int WriteOverlayFiles(int run);

  int m_bSpreadsheet = 0;  // the spreadsheet check box, as the exchange read it
  CButton m_btnSpreadsheet;
  CButton m_btnRun;
  std::string m_strMedium = "Soil (mg/kg)";
  std::string m_strOverlay = "Yes";
  std::string m_strSummary = "Yes";
  std::string m_strResultName = "MultiRun";
  float m_fStartValue = 0;
  float m_fEndValue = 1000;
  int m_nRuns = 7;
  std::unique_ptr<CAir> m_pAir;

private:
  std::string ResultPath(const char* extension) const;
  int OpenResultFiles();
  void CloseResultFiles();
  int WriteTextInputs(int run);
  int WriteTextBloodLead(int run);
  void WriteTextAir();
  void WriteTextDiet();
  void WriteTextWater();
  void WriteTextSoilDust();
  int WriteSpreadsheetInputs(int run);
  int WriteSpreadsheetBloodLead(int run);
  void WriteSpreadsheetAir();
  void WriteSpreadsheetDiet();
  void WriteSpreadsheetWater();
  void WriteSpreadsheetSoilDust();
  int WriteConcentrationList(CRewriteSet& results);
  float SweptConcentration() const;

  // The text result is the output stream; these two are open during a sweep.
  plat::CTextOutFile m_sheetFile;
  plat::CTextOutFile m_overlayFile;
};
