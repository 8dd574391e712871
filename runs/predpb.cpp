/*
 * Predicts blood lead for one known concentration of the chosen medium over the chosen age range.
 * RunPrediction sets the medium to that single value and runs the model once, then averages blood
 * lead over the age range. The result is shown in the dialog and appended to <name>.txt, and to
 * <name>.tab when chosen. The first successful run of the dialog, or a missing file, starts that
 * file with its header; later runs only append. Both files join one CRewriteSet and are committed
 * together. The swept medium is restored whether or not the run succeeds.
 */
#include "runs/predpb.h"

#include <cmath>
#include <cstdio>

#include "engine/appshell.h"
#include "engine/appvalues.h"
#include "engine/runmode.h"
#include "inputs/runinputs.h"
#include "inputs/userage.h"
#include "inputs/userinfo.h"
#include "platform/core/services.h"
#include "inputs/dialogsteps.h"
#include "inputs/mediumfile.h"
#include "runs/resultcommon.h"
#include "runs/runsteps.h"

namespace {

const char kEntryError[] = "Data Entry Error for Finding Blood Pb";
const char kTextWriteError[] = "I/O Error:\n\tUnable to Write Finding Blood Pb Data to File";
// Shown both by the info button and after any run whose average exceeds 30.0.
const char kNotValidated[] =
    "Under known media concentration, the VARDO Model has not\nbeen validated for blood Pb concentrations greater "
    "than 30.0.";

using runsteps::B;
using runsteps::CloseAfterFailure;
using runsteps::CloseWritten;
using runsteps::T;

}  // namespace

CPredPb::CPredPb(CWnd* parent) : CDialog(IDD, parent) {
  m_bChanged = 0;
  g_strMessage.clear();
  OnClicked(IDC_RUN, [this] { OnRun(); });
  OnClicked(IDC_VIEW, [this] { OnViewText(); });
  OnClicked(IDC_HELP, [] { help::ShowHelpPage(nullptr, "", 0, 104); });
  OnClicked(IDC_INFO, [] { plat::MessageBox(kNotValidated); });
}

bool CPredPb::OnInitDialog() {
  CenterWindow();
  // m_nRuns counts successful runs of this dialog, so View is enabled only after one of them.
  EnableControl(IDC_VIEW, m_nRuns > 0);
  return true;
}

void CPredPb::DoDataExchange(CDataExchange* pDX) {
  DDX_CBString(pDX, IDC_MEDIUM, m_strMedium);
  DDX_CBString(pDX, IDC_AGE, m_strAgeRange);
  DDX_Text(pDX, IDC_RESULTNAME, m_strResultName);
  DDX_Text(pDX, IDC_CONC, m_fKnownConc);
  DDX_Check(pDX, IDC_SPREADSHEET, m_bSpreadsheet);
}

void CPredPb::OnHelpInfo(int id) {
  help::ShowContextHelp(id);
}

// The concentration is checked before the name, so a negative value is reported first.
int CPredPb::CheckRunInputs() {
  if (m_fKnownConc < 0) return Refuse(*this, IDC_CONC, "Negative media Pb concentration.\n\nPlease try again!");
  if (!runsteps::CheckResultName(m_strResultName, "Please enter the result File name", true))
    return Refuse(*this, IDC_RESULTNAME, g_strMessage);
  return CheckAllInputs();
}

void CPredPb::OnRun() {
  if (!UpdateData(true)) return;
  if (!runsteps::SelectMediumAndAgeRange(*this, *this, m_strMedium, IDC_MEDIUM, m_strAgeRange, IDC_AGE)) return;
  // Off-default values mark the inputs changed, as in the other sweeps.
  if (m_nAgeRange != kDefaultAgeRange || std::fabs(m_fKnownConc - 400.0f) > 1e-5f) m_bChanged = 1;
  // A user-defined age range is asked for before the checks; cancelling it stops the run.
  if (m_nAgeRange == kUserAgeRange && !runsteps::AskUserAgeRange(*this, m_strAgeRange)) return;
  if (!CheckRunInputs()) {
    steps::ReportRefusal(*this, *this, kEntryError);
    return;
  }
  if (m_bChanged && g_nRunMode != kRunModeResearch && !AddComment("Predicted Blood Pb")) return;
  if (!RunPrediction()) {
    runsteps::ReportRunFailure("Unable to write Finding Blood Pb results", true);
    return;
  }
  SetDlgItemText(IDC_PBB, B(m_fAgeRangePbB));
  EnableControl(IDC_VIEW, true);
  // The 1e-5 margin keeps a result of exactly 30.0 from warning, while 30.1 warns.
  if (m_fAgeRangePbB - 30.0f > 1e-5f) plat::MessageBox(kNotValidated);
}

int CPredPb::RunPrediction() {
  runsteps::WaitCursor busy;
  if (!SaveSweepMedium()) return 0;
  // Start and end are both the known concentration and the step is 0, so step 0 is exactly that
  // value.
  m_fSweepStep = 0;
  int ok = SetSweepValue(m_fKnownConc, m_fKnownConc, 0) && runsteps::RunModelSteps(*this, 4, 1) &&
           AverageOverAgeRange();
  // The text and the spreadsheet take this run together or not at all.
  CRewriteSet results;
  // A failed model step skips every write. Commit runs only after both files are closed into the
  // set, so either both are replaced or neither is.
  ok = ok && WriteTextFile(&results) && (!m_bSpreadsheet || WriteSpreadsheet(&results)) && results.Commit();
  if (ok && m_bSpreadsheet) plat::MessageBox(g_szSpreadsheetNotice);
  RestoreSweepMedium();
  // Counted only on success, so a failed run does not make the next one append to a file that was
  // never started.
  if (ok) ++m_nRuns;
  return ok;
}

std::string CPredPb::ResultPath(const char* extension) const {
  return AppValues().m_strOutputDir + m_strResultName + extension;
}

int CPredPb::WriteTextFile(CRewriteSet* set) {
  const std::string path = ResultPath(".txt");
  // create decides whether the header is written, and its negation is what OpenResultFile
  // receives.
  const bool create = m_nRuns == 0 || !FileExists(path);
  if (!runsteps::OpenResultFile(*this, path, !create, "Cannot open the output file\nfor geometric mean PbB!")) return 0;
  if (create && !WriteResultHeader(CurrentResultUser())) {
    // Closing here keeps a file without its header out of the set, so the run fails with the
    // earlier file as it was.
    CloseAfterFailure(*this);
    return 0;
  }
  std::ostream& o = m_outFile;
  o << "\n     " << std::string(82, '=') << "\n"
    << "     The result for finding blood lead concentration\n"
    << "     under known medium lead concentration: \n"
    << "     The medium is: " << m_strMedium << "\n"
    << "     The age range is: " << m_strAgeRange << "\n\n"
    << "     Media Pb Concentration = " << T(m_fKnownConc) << "\n"
    << "     Geometric Mean Blood Pb = " << B(m_fAgeRangePbB) << "\n";
  // The single average is checked as a one-element array.
  if (AnyHighPbB(&m_fAgeRangePbB, 1) && AllowHighPbBWarning()) WriteHighPbBWarning(o, false);
  return CloseWritten(*this, kTextWriteError, set) ? 1 : 0;
}

// The header goes into the object's own output stream, the same one WriteSpreadsheet opens the
// .tab into after the text file was closed.
int CPredPb::WriteSpreadsheetHeader() { return ::WriteSpreadsheetHeader(*this); }

int CPredPb::WriteSpreadsheet(CRewriteSet* set) {
  const std::string path = ResultPath(".tab");
  const bool create = m_nRuns == 0 || !FileExists(path);
  if (!runsteps::OpenResultFile(*this, path, !create,
                                "Cannot open the output file for\ngeometric mean PbB in spreadsheet format!"))
    return 0;
  if (create && !WriteSpreadsheetHeader()) {
    CloseAfterFailure(*this);
    return 0;
  }
  m_outFile << "\n\nThe result for finding blood lead concentration output under known medium lead concentration:\n"
            << "The medium is: " << m_strMedium << "\n"
            << "The age range is: " << m_strAgeRange << "\n"
            << "Media Pb Concentration = " << T(m_fKnownConc) << "\n"
            << "Geometric Mean Blood Pb = " << B(m_fAgeRangePbB) << "\n";
  return CloseWritten(*this, kTextWriteError, set) ? 1 : 0;
}

BOOL CPredPb::ShowTextResult() {
  AppShell().OpenResultFile(ResultPath(".txt"));
  return 1;
}

void CPredPb::OnViewText() {
  // A later refused run may have left a path in the name: never open outside the Output folder.
  if (!NameLeavesOutputFolder(m_strResultName) && !m_strResultName.empty() && FileExists(ResultPath(".txt"))) {
    ShowTextResult();
    EndDialog(IDOK);
    return;
  }
  plat::MessageBox("A result text file is needed before display!");
}
