/*
 * Runs the blood lead versus media concentration sweep. The dialog checks the run count, range,
 * result name and age range, then RunSweep runs the model once per concentration step between
 * SaveSweepMedium and RestoreSweepMedium. Each step's concentration and age-range blood lead go
 * into m_SweepPoints and into an in-memory graph text. The graph, text and optional spreadsheet
 * files are then written through one CRewriteSet, so earlier results are replaced only after all
 * of them are written. After a successful run the dialog closes, and CPbResult chooses between
 * opening the text result and drawing the graph with an optional comment, which is saved to a .cmt
 * file.
 */
#include "runs/bloodlead.h"

#include <cmath>
#include <locale>
#include <cstdio>

#include "engine/appshell.h"
#include "engine/appvalues.h"
#include "engine/graphrequest.h"
#include "engine/runmode.h"
#include "inputs/runinputs.h"
#include "inputs/userage.h"
#include "inputs/userinfo.h"
#include "platform/core/services.h"
#include "inputs/dialogsteps.h"
#include "inputs/mediumfile.h"
#include "runs/resultcommon.h"
#include "runs/runsteps.h"

const char* const g_szBloodLeadMedia[kBloodLeadMediumItems] = {"Soil (mg/kg)", "Dust (mg/kg)", "Water (\xB5g/L)",
                                                               "Air (\xB5g/m\xB3)"};
const char* const g_szBloodLeadAges[kBloodLeadAgeItems] = {
    "0 to 84 months",  "0 to 12 months",  "0 to 24 months",  "0 to 36 months",  "0 to 48 months",  "0 to 60 months",
    "0 to 72 months",  "6 to 12 months",  "12 to 24 months", "24 to 36 months", "36 to 48 months", "48 to 60 months",
    "60 to 72 months", "72 to 84 months", "12 to 36 months", "12 to 72 months", "12 to 84 months", "User Designated"};
const char* const g_szBloodLeadOutputChoices[2] = {"No", "Yes"};

namespace {

const char kEntryError[] = "Data Entry Error for Blood Pb vs. Media Pb";
const char kTextWriteError[] = "I/O Error: \n\tUnable Write to Blood vs. Media Text File!";
const char kGraphWriteError[] = "I/O Error: \n\tUnable Write to Blood vs. Media Graph File!";

using runsteps::B;
using runsteps::CloseAfterFailure;
using runsteps::CloseWritten;
using runsteps::T;

}  // namespace

// m_bChanged starts at 0 and is only ever set here. Any non-default input sets it to 1 and it
// stays set for the dialog's life; it decides whether OnRun asks for a run comment. g_strMessage
// is cleared so that text left by an earlier dialog is not reported as this one's.
CBloodLead::CBloodLead(CWnd* parent) : CDialog(IDD, parent) {
  m_bChanged = 0;
  g_strMessage.clear();
  OnClicked(IDC_RUN, [this] { OnRun(); });
  OnNotify(IDC_MEDIUM, plat::CBN_SELCHANGE, [this] { OnSelchangeMedium(); });
  OnClicked(IDC_HELP, [] { help::ShowHelpPage(nullptr, "", 0, 104); });
  OnClicked(IDC_INFO_RANGE, [] {
    plat::MessageBox("Values entered into the start value and the end value\ninput boxes pertain to a constant "
                     "concentration in the\nselected medium and use the same units that are used\nfor the medium.\n\n"
                     "*For Diet only: \n\tValues pertain to 6-7 year olds.\n\tOther age groups are scaled "
                     "proportionately\n\tto the dietary intake of 6-7 year olds.\n\nTo change the values for start "
                     "and end values,\nreplace the default values in the input boxes.",
                     "Enter Range", plat::MB_OK);
  });
  OnClicked(IDC_INFO_OUTPUT, [] {
    plat::MessageBox("Select <Yes> to send the results of each model run\nto a text (*.txt) file. Selecting <No> "
                     "will allow you\nto view and print, but not save the output.\n");
  });
  OnClicked(IDC_INFO_RUNS, [] {
    plat::MessageBox("Enter the number of model runs to perform\nfor the selected medium range. The minimum\nnumber "
                     "of runs is 2 and the maximum is 15.\nThe number of runs is used to divide the\nrange into "
                     "equal concentration increments.",
                     "Number of Runs", plat::MB_OK);
  });
}

bool CBloodLead::OnInitDialog() {
  CenterWindow();
  return true;
}

void CBloodLead::DoDataExchange(CDataExchange* pDX) {
  runsteps::ExchangeRunButtons(pDX, IDC_RUN, m_btnRun, IDC_SPREADSHEET, m_btnSpreadsheet, m_bSpreadsheet);
  DDX_Text(pDX, IDC_START, m_fStartValue);
  DDX_Text(pDX, IDC_END, m_fEndValue);
  DDX_CBString(pDX, IDC_MEDIUM, m_strMedium);
  DDX_CBString(pDX, IDC_OUTPUT, m_strOutputToFile);
  DDX_Text(pDX, IDC_RESULTNAME, m_strResultName);
  DDX_Text(pDX, IDC_RUNS, m_nRuns);
  DDX_CBString(pDX, IDC_AGE, m_strAgeRange);
}

void CBloodLead::OnHelpInfo(int id) {
  help::ShowContextHelp(id);
}

// Only the end value is reset, to 1000.000, which CheckRunInputs treats as the default end. The
// start value keeps whatever was typed.
void CBloodLead::OnSelchangeMedium() {
  if (!UpdateData(true)) return;
  if (!SelectMedium(m_strMedium)) return;
  SetDlgItemText(IDC_END, "1000.000");
}

// The run count is checked first, against a range of 2 to kSweepPoints, then the result name, then
// the sign and order of the range. For example, 8 runs from 0 to 1000 leaves m_bChanged as it was,
// while 5 runs, or an end of 900, sets it. The common checks in CheckAllInputs come last.
int CBloodLead::CheckRunInputs() {
  if (m_nRuns > kSweepPoints)
    return Refuse(*this, IDC_RUNS,
                  "The run number you entered is too large!\nThe valid range is between 2 and 15.\n"
                  "Please try a smaller number.");
  if (m_nRuns < 2)
    return Refuse(*this, IDC_RUNS,
                  "The run number you entered is too small!\nThe valid range is between 2 and 15.\n"
                  "Please try a larger number.");
  if (m_nRuns != 8) m_bChanged = 1;
  if (!runsteps::CheckResultName(m_strResultName, "Please enter the result file name", true))
    return Refuse(*this, IDC_RESULTNAME, g_strMessage);
  if (m_fStartValue < 0) return Refuse(*this, IDC_START, "Negative start value.\nPlease try again!");
  if (m_fEndValue < 0) return Refuse(*this, IDC_END, "Negative end value.\nPlease try again!");
  if (m_fStartValue > m_fEndValue)
    return Refuse(*this, {IDC_START, IDC_END}, "Start value may not exceed end value.\nPlease try again!");
  if (std::fabs(m_fStartValue) > 1e-5f || std::fabs(m_fEndValue - 1000.0f) > 1e-5f) m_bChanged = 1;
  return CheckAllInputs();
}

// The medium and age range are resolved before the checks, because CheckRunInputs and the default
// test use m_nAgeRange. A user-designated range needs its ages asked first, and cancelling that
// box stops the run.
void CBloodLead::OnRun() {
  if (!UpdateData(true)) return;
  if (!runsteps::SelectMediumAndAgeRange(*this, *this, m_strMedium, IDC_MEDIUM, m_strAgeRange, IDC_AGE)) return;
  if (m_nAgeRange != kDefaultAgeRange) m_bChanged = 1;
  if (m_nAgeRange == kUserAgeRange && !runsteps::AskUserAgeRange(*this, m_strAgeRange)) return;
  if (!CheckRunInputs()) {
    steps::ReportRefusal(*this, *this, kEntryError);
    return;
  }
  // The run comment is skipped in research mode, and when every input is at its default.
  if (m_bChanged && g_nRunMode != kRunModeResearch && !AddComment("Blood lead vs. Media Concentration")) return;
  if (!RunSweep()) {
    // A model step's own text, when it left one, comes before the folder message.
    runsteps::ReportRunFailure("Unable to Write Blood vs. Media results", true);
    return;
  }
  // The dialog ends before the result choice opens, so CPbResult is shown with this dialog already
  // closed.
  UpdateData(true);
  EndDialog(IDOK);
  CPbResult result;
  if (result.DoModal() == IDOK) ShowResult(result.m_nShowAs, result.m_strComment);
}

// Every exit from the loop, whether by failure or by completion, restores the medium that
// SaveSweepMedium saved before any file is written.
int CBloodLead::RunSweep() {
  runsteps::WaitCursor busy;
  if (!SaveSweepMedium()) return 0;
  // The step divides the range into m_nRuns - 1 gaps. For example, 0 to 1000 with 5 runs gives a
  // step of 250. CheckRunInputs has already ensured m_nRuns is at least 2, so this never divides
  // by zero.
  m_fSweepStep = (m_fEndValue - m_fStartValue) / static_cast<float>(m_nRuns - 1);
  for (int i = 0; i < m_nRuns; ++i) {
    if (!SetSweepValue(m_fStartValue, m_fEndValue, i) || !runsteps::RunModelSteps(*this, 2, 1) ||
        !AverageOverAgeRange()) {
      RestoreSweepMedium();
      return 0;
    }
    m_SweepPoints[i] = SweepPoint{m_fSweepValue, m_fAgeRangePbB};
    if (!AppendGraphPoint(i)) {
      RestoreSweepMedium();
      return 0;
    }
  }
  RestoreSweepMedium();
  // Every file of the sweep is written whole before any earlier one is replaced.
  CRewriteSet results;
  // The spreadsheet is written only when the results go to a file. Otherwise the old .tab is
  // handed to the set to retire, so it does not sit beside results it no longer matches.
  const bool toFile = m_strOutputToFile == "Yes";
  const bool sheet = toFile && m_bSpreadsheet;
  if (!sheet) results.Retire(ResultPath(".tab"));
  // The writes short-circuit: the first failure returns 0 before Commit, so none of the earlier
  // files is replaced.
  if (!WriteGraphFile(&results) || !WriteTextResults(m_nRuns, toFile ? 1 : 0, &results) ||
      (sheet && !WriteSpreadsheet(m_nRuns, &results)) || !results.Commit())
    return 0;
  if (sheet) plat::MessageBox(g_szSpreadsheetNotice);
  return 1;
}

std::string CBloodLead::ResultPath(const char* extension) const {
  return AppValues().m_strOutputDir + m_strResultName + extension;
}

// With output to file set to "No", the text still goes to the scratch name with ".tmp", so it can
// be viewed without being saved under the result name. ShowTextResult makes the same choice and so
// opens the file just written.
std::string CBloodLead::TextResultPath(int toResultFile) const {
  return AppValues().m_strOutputDir + (toResultFile ? m_strResultName + ".txt" : m_strScratchName + ".tmp");
}

int CBloodLead::AppendGraphPoint(int run) {
  if (run == 0) {
    m_graphData.str(std::string());
    m_graphData.clear();
    m_graphData.imbue(std::locale::classic());
    m_graphData << m_nMedium << "\n" << m_nAgeRange;
  }
  // No line end after the last number: the reader takes every line as a value.
  m_graphData << "\n" << m_SweepPoints[run].conc << "\n" << m_SweepPoints[run].pbb;
  return m_graphData.good() ? 1 : 0;
}

int CBloodLead::WriteGraphFile(CRewriteSet* set) {
  if (!runsteps::OpenResultFile(*this, ResultPath(".lin"), false, "Cannot open the Blood vs. Media graph file!"))
    return 0;
  m_outFile << m_graphData.str();
  return CloseWritten(*this, kGraphWriteError, set) ? 1 : 0;
}

// The header is written through the open file, and a header failure closes that file without
// handing it to the set.
int CBloodLead::WriteTextResults(int runs, int toResultFile, CRewriteSet* set) {
  if (!runsteps::OpenResultFile(*this, TextResultPath(toResultFile), false, "Cannot open the output file!")) return 0;
  if (!WriteResultHeader(CurrentResultUser())) {
    CloseAfterFailure(*this);
    return 0;
  }
  std::ostream& o = m_outFile;
  o << "\n     " << std::string(82, '=') << "\n\n"
    << "     The result for Blood Media run: \n"
    << "     The medium is: " << m_strMedium << "\n"
    << "     The age range is: " << m_strAgeRange << "\n\n"
    << "     Medium Concentration        Blood Concentration (\xB5g/dL)\n"
    << "     " << std::string(58, '-') << "\n";
  // The array holds at most kSweepPoints entries, which CheckRunInputs makes the upper bound for
  // runs.
  float pbb[kSweepPoints];
  for (int i = 0; i < runs; ++i) {
    o << Field(T(m_SweepPoints[i].conc), 18) << Field(B(m_SweepPoints[i].pbb), 21) << "\n";
    pbb[i] = m_SweepPoints[i].pbb;
  }
  // The text result adds the high blood lead warning only when AllowHighPbBWarning also agrees.
  // The spreadsheet writes the warning whenever any value is high.
  if (AnyHighPbB(pbb, runs) && AllowHighPbBWarning()) WriteHighPbBWarning(o, false);
  return CloseWritten(*this, kTextWriteError, set) ? 1 : 0;
}

int CBloodLead::WriteSpreadsheetHeader() { return ::WriteSpreadsheetHeader(*this); }

int CBloodLead::WriteSpreadsheet(int runs, CRewriteSet* set) {
  if (!runsteps::OpenResultFile(*this, ResultPath(".tab"), false,
                                "Cannot open the output file for spreadsheet format!"))
    return 0;
  if (!WriteSpreadsheetHeader()) {
    CloseAfterFailure(*this);
    return 0;
  }
  std::ostream& o = m_outFile;
  o << "\nThe result for Blood Media run: \n"
    << "The medium is: " << m_strMedium << "\n"
    << "The age range is: " << m_strAgeRange << "\n\n"
    << "Medium Concentration\tBlood Concentration (\xB5g/dL)\n";
  float pbb[kSweepPoints];
  for (int i = 0; i < runs; ++i) {
    o << T(m_SweepPoints[i].conc) << "\t" << B(m_SweepPoints[i].pbb) << "\n";
    pbb[i] = m_SweepPoints[i].pbb;
  }
  if (AnyHighPbB(pbb, runs)) WriteHighPbBWarning(o, false);
  return CloseWritten(*this, kTextWriteError, set) ? 1 : 0;
}

BOOL CBloodLead::ShowTextResult() {
  AppShell().OpenResultFile(TextResultPath(m_strOutputToFile == "Yes"));
  return 1;
}

int CBloodLead::WriteGraphComment(const std::string& comment) {
  const unsigned flags = plat::MB_OK | plat::MB_ICONWARNING;
  // Both a failed create and a stream that did not open are reported with the same box.
  if (!CreateOutputFile(ResultPath(".cmt")) || !m_outFile.is_open()) {
    plat::MessageBox("Cannot open the graph comment output file!", "Comment", flags);
    return 0;
  }
  m_outFile << comment << "\n";
  // The flush comes before the state is read, so that a write error still in the buffer shows up
  // in good. The state is taken before the close, and either failure is reported.
  m_outFile.flush();
  const bool good = m_outFile.good();
  if (!CloseOutputFile() || !good) {
    g_strMessage.clear();
    plat::MessageBox("I/O Error:\n\tUnable to write to graph comment output file.", "Comment", flags);
    return 0;
  }
  return 1;
}

// Only 0 (text) and 1 (graph) are acted on; any other value shows nothing.
void CBloodLead::ShowResult(int showAs, const std::string& comment) {
  if (showAs == 0) {
    ShowTextResult();
    return;
  }
  if (showAs != 1) return;
  g_strGraphComment = comment;
  WriteGraphComment(comment);  // a failure is reported; the graph is shown all the same
  runsteps::ShowGraph(1, ResultPath(".lin"));
}

CPbResult::CPbResult(CWnd* parent) : CDialog(IDD, parent) {
  OnClicked(IDC_TEXT, [this] { OnShowText(); });
  OnClicked(IDC_GRAPH, [this] { OnShowGraph(); });
  OnClicked(IDC_INFO, [this] { OnInfoComment(); });
  OnNotify(IDC_COMMENT, plat::EN_CHANGE, [this] { OnChangeComment(); });
}

// The comment controls start enabled only when the graph is already the choice.
bool CPbResult::OnInitDialog() {
  CenterWindow();
  EnableComment(m_nShowAs == 1);
  return true;
}

void CPbResult::DoDataExchange(CDataExchange* pDX) {
  DDX_Radio(pDX, {IDC_TEXT, IDC_GRAPH}, m_nShowAs);
  // Only a graph keeps the comment.
  if (m_nShowAs == 1)
    DDX_FileText(pDX, IDC_COMMENT, m_strComment, "The comment");
  else
    DDX_Text(pDX, IDC_COMMENT, m_strComment);
}

void CPbResult::EnableComment(bool enable) {
  EnableControl(IDC_COMMENT_LABEL, enable);
  EnableControl(IDC_COMMENT, enable);
  EnableControl(IDC_INFO, enable);
}

void CPbResult::OnShowText() {
  m_nShowAs = 0;
  EnableComment(false);
}

void CPbResult::OnShowGraph() {
  m_nShowAs = 1;
  EnableComment(true);
}

void CPbResult::OnInfoComment() {
  plat::MessageBox("The comment allows the user to add descriptive \ninformation that will be displayed on the "
                   "graph.\nThe comment may be up to 30 characters in length.\n",
                   "Comment", plat::MB_OK);
}

void CPbResult::OnChangeComment() {
  // Warned, not shortened: the whole text is kept.
  if (GetDlgItemText(IDC_COMMENT).size() > static_cast<size_t>(kGraphCommentMax))
    plat::MessageBox("A comment 30 characters or less is required.\n", "Comment", plat::MB_OK);
}
