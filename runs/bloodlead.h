// Blood lead against the concentration of one medium: 2 to 15 runs over an
// even range of the medium, each reported as its mean blood lead over an age
// range; written as a line graph file, a text result and, when asked, a
// spreadsheet result, which replace the earlier ones together once every run
// is done; then offered as the text or the line graph.
#pragma once

#include <sstream>
#include <string>

#include "engine/basecomp.h"
#include "platform/core/dialog.h"
#include "platform/core/dlgcontrols.h"

// The lists the layout fills (code page 1252, in list order).
constexpr int kBloodLeadMediumItems = 4;
constexpr int kBloodLeadAgeItems = 18;
extern const char* const g_szBloodLeadMedia[kBloodLeadMediumItems];
extern const char* const g_szBloodLeadAges[kBloodLeadAgeItems];
extern const char* const g_szBloodLeadOutputChoices[2];  // sorted: "No", "Yes"

class CBloodLead : public CDialog, public BaseComp {
public:
  enum {
    IDD = 133,
    IDC_SPREADSHEET = 1183,
    IDC_START = 1233,
    IDC_END = 1178,
    IDC_MEDIUM = 1234,
    IDC_OUTPUT = 1202,
    IDC_RESULTNAME = 1158,
    IDC_RUNS = 1235,
    IDC_AGE = 1236,
    IDC_INFO_RANGE = 1207,
    IDC_INFO_OUTPUT = 1212,
    IDC_INFO_RUNS = 1215,
    IDC_RUN = 1232,
    IDC_HELP = 1417,
  };
  static constexpr int kDefaultAgeRange = 19;  // "12 to 72 months"
  static constexpr int kUserAgeRange = 17;     // "User Designated"

  explicit CBloodLead(CWnd* parent = nullptr);

  bool OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnHelpInfo(int id) override;
  void OnSelchangeMedium();
  void OnRun();

  // The checks of a run in their order; 0 with the first failure's text in
  // g_strMessage. Marks the inputs changed where a value is off its default.
  int CheckRunInputs();
  int RunSweep();
  // Step run of the sweep onto the line graph's data (the first step begins
  // it with the medium and the age range); the graph file writes it whole.
  int AppendGraphPoint(int run);
  // Each file alone, or, given a set, into the set the sweep replaces together.
  // The line graph's data as the sweep's steps appended it.
  int WriteGraphFile(CRewriteSet* set = nullptr);
  int WriteTextResults(int runs, int toResultFile, CRewriteSet* set = nullptr);
  int WriteSpreadsheet(int runs, CRewriteSet* set = nullptr);
  int WriteSpreadsheetHeader();
  BOOL ShowTextResult() override;
  // The result choice: 0 the text, 1 the line graph with its comment.
  void ShowResult(int showAs, const std::string& comment);

  std::string ResultPath(const char* extension) const;
  std::string TextResultPath(int toResultFile) const;

  int m_bSpreadsheet = 0;  // the spreadsheet check box, as the exchange read it
  CButton m_btnSpreadsheet;
  CButton m_btnRun;
  float m_fStartValue = 0;
  float m_fEndValue = 1000;
  std::string m_strMedium = "Soil (mg/kg)";
  std::string m_strOutputToFile = "Yes";
  std::string m_strResultName = "BloodPb";
  std::string m_strScratchName = "output";
  int m_nRuns = 8;
  std::string m_strAgeRange = "12 to 72 months";

private:
  int WriteGraphComment(const std::string& comment);

  std::ostringstream m_graphData;  // the line graph file's text, step by step
};

// "Show Results As....": the text or the line graph with a comment.
class CPbResult : public CDialog {
public:
  enum { IDD = 118, IDC_COMMENT_LABEL = 1312, IDC_INFO = 1242, IDC_COMMENT = 1160, IDC_TEXT = 1273, IDC_GRAPH = 1277 };
  explicit CPbResult(CWnd* parent = nullptr);

  bool OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnShowText();
  void OnShowGraph();
  void OnChangeComment();
  // The "?" beside the comment.
  void OnInfoComment();

  int m_nShowAs = 0;  // 0 text, 1 line graph
  std::string m_strComment;

private:
  void EnableComment(bool enable);
};
