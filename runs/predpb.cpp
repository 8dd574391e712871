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
#include "runs/resultcommon.h"

namespace {

const char kEntryError[] = "Data Entry Error for Finding Blood Pb";
const char kTextWriteError[] = "I/O Error:\n\tUnable to Write Finding Blood Pb Data to File";
const char kNotValidated[] =
    "Under known media concentration, the VARDO Model has not\nbeen validated for blood Pb concentrations greater "
    "than 30.0.";

std::string T(float value) { return CGenBase::FloatToText(value); }
std::string B(float value) { return CGenBase::FloatToTextPrec(value, 1); }

std::function<void(bool)>& WaitCursorHook() {
  static std::function<void(bool)> hook;
  return hook;
}

struct WaitCursor {
  WaitCursor() {
    if (WaitCursorHook()) WaitCursorHook()(true);
  }
  ~WaitCursor() {
    if (WaitCursorHook()) WaitCursorHook()(false);
  }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

// Closes the output stream; false (after the message) when anything written was lost.
bool CloseWritten(CGenBase& w, const char* message) {
  w.m_outFile.flush();
  const bool good = w.m_outFile.good();
  const bool closed = w.CloseOutputFile();
  if (good && closed) return true;
  g_strMessage.clear();
  plat::MessageBox(message);
  return false;
}

// Closes after a failed section, keeping that section's text rather than the close's.
void CloseAfterFailure(CGenBase& w) {
  const std::string message = g_strMessage;
  w.CloseOutputFile();
  g_strMessage = message;
}

}  // namespace

void SetPredPbWaitCursor(std::function<void(bool)> show) { WaitCursorHook() = std::move(show); }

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

void CPredPb::OnHelpKey(int id) {
  help::ShowContextHelp(id);
}

int CPredPb::CheckRunInputs() {
  if (m_fKnownConc < 0) {
    g_strMessage = "Negative media Pb concentration.\n\nPlease try again!";
    return 0;
  }
  if (m_strResultName.size() >= 129) {
    g_strMessage = "File name is too long";
    return 0;
  }
  if (m_strResultName.empty()) {
    g_strMessage = "Please enter the result File name";
    return 0;
  }
  if (m_strResultName == "*") {
    g_strMessage = "Please enter a valid result file name instead of '*'";
    return 0;
  }
  // The name is a file name in the Output folder, never a path.
  if (NameLeavesOutputFolder(m_strResultName)) {
    g_strMessage = g_szNameIsAPath;
    return 0;
  }
  return CheckAllInputs();
}

void CPredPb::OnRun() {
  if (!UpdateData(true)) return;
  if (!SelectMedium(m_strMedium) || !SelectAgeRange(m_strAgeRange)) return;
  // Off-default values mark the inputs changed, as in the other sweeps.
  if (m_nAgeRange != kDefaultAgeRange || std::fabs(m_fKnownConc - 400.0f) > 1e-5f) m_bChanged = 1;
  if (m_nAgeRange == kUserAgeRange) {
    CUserAge age;
    if (age.DoModal() != IDOK) return;
    m_nUserAgeStart = g_nUserAgeLow;
    m_nUserAgeEnd = g_nUserAgeHigh;
    char text[96];
    std::snprintf(text, sizeof text, "User Designated: Ages %d - %d months", m_nUserAgeStart, m_nUserAgeEnd);
    m_strAgeRange = text;
  }
  if (!CheckRunInputs()) {
    if (!g_strMessage.empty()) plat::MessageBox(g_strMessage, kEntryError, plat::MB_OK);
    g_strMessage.clear();
    return;
  }
  if (m_bChanged && g_nRunMode != kRunModeResearch && !AddComment("Predicted Blood Pb")) return;
  if (!RunPrediction()) {
    if (!g_strMessage.empty()) plat::MessageBox(g_strMessage);
    g_strMessage.clear();
    plat::MessageBox("I/O Error:\n\nUnable to write Finding Blood Pb results to folder " +
                     AppValues().m_strOutputDir +
                     "\n\nPlease check the folder permissions, or check with your System Administrator.");
    return;
  }
  SetDlgItemText(IDC_PBB, B(m_fAgeRangePbB));
  EnableControl(IDC_VIEW, true);
  if (m_fAgeRangePbB - 30.0f > 1e-5f) plat::MessageBox(kNotValidated);
}

int CPredPb::RunPrediction() {
  WaitCursor busy;
  if (!SaveSweepMedium()) return 0;
  m_fSweepStep = 0;
  int ok = SetSweepValue(m_fKnownConc, m_fKnownConc, 0) && LoadInputs(*this, 4) && ComputeUptake() &&
           RunBiokinetics(1) && ComputeYearlyPbB() && AverageOverAgeRange();
  if (ok) ok = WriteTextResult();
  if (ok && m_bSpreadsheet) {
    ok = WriteSpreadsheet();
    if (ok) plat::MessageBox(g_szSpreadsheetNotice);
  }
  RestoreSweepMedium();
  if (ok) ++m_nRuns;
  return ok;
}

std::string CPredPb::ResultPath(const char* extension) const {
  return AppValues().m_strOutputDir + m_strResultName + extension;
}

int CPredPb::WriteTextResult() {
  const std::string path = ResultPath(".txt");
  const bool create = m_nRuns == 0 || !FileExists(path);
  if (!(create ? CreateOutputFile(path) : OpenOutputFile(path, modeAppend)) || !m_outFile.is_open()) {
    plat::MessageBox("Cannot open the output file\nfor geometric mean PbB!");
    return 0;
  }
  if (create && !WriteResultHeader()) {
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
  if (AnyHighPbB(&m_fAgeRangePbB, 1) && AllowHighPbBWarning()) WriteHighPbBWarning(o, false);
  return CloseWritten(*this, kTextWriteError) ? 1 : 0;
}

int CPredPb::WriteSpreadsheet() {
  const std::string path = ResultPath(".tab");
  const bool create = m_nRuns == 0 || !FileExists(path);
  if (!(create ? CreateOutputFile(path) : OpenOutputFile(path, modeAppend)) || !m_outFile.is_open()) {
    plat::MessageBox("Cannot open the output file for\ngeometric mean PbB in spreadsheet format!");
    return 0;
  }
  if (create && !::WriteSpreadsheetHeader(*this)) {
    CloseAfterFailure(*this);
    return 0;
  }
  m_outFile << "\n\nThe result for finding blood lead concentration output under known medium lead concentration:\n"
            << "The medium is: " << m_strMedium << "\n"
            << "The age range is: " << m_strAgeRange << "\n"
            << "Media Pb Concentration = " << T(m_fKnownConc) << "\n"
            << "Geometric Mean Blood Pb = " << B(m_fAgeRangePbB) << "\n";
  return CloseWritten(*this, kTextWriteError) ? 1 : 0;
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
