#include "inputs/maternal.h"

#include "inputs/dialogsteps.h"
#include "inputs/mediumfile.h"
#include "platform/core/services.h"

float g_fMaternalPbB = 0;

namespace {
const char kMedium[] = "Maternal";
constexpr int kHelpTopic = 6;
}  // namespace

CMaternal::CMaternal(CWnd* parent) : CDialog(IDD, parent) {
  OnClicked(IDC_RESET, [this] { OnReset(); });
  OnClicked(IDC_HELP_BUTTON, [] { steps::ShowHelpTopic(kHelpTopic); });
  OnClicked(IDC_INFO_BLOOD_LEAD, [this] { OnInfoBloodLead(); });

  m_bReadOk = ReadData();
  if (m_bReadOk) {
    m_bChanged = 0;
    g_strMessage.clear();
  } else if (!g_strMessage.empty()) {
    plat::MessageBox(g_strMessage);
  }
}

CMaternal::~CMaternal() = default;

BOOL CMaternal::ReadData() {
  if (!OpenMediumInput(*this, kMedium)) {
    g_fMaternalPbB = 1.0f;
    return 1;
  }
  float value = 0;
  m_inFile >> value;
  // A short or malformed file is refused rather than run on a half-read value.
  if (m_inFile.fail()) {
    m_inFile.close();
    plat::MessageBox("I/O Error:\n\tUnable to Open/Read Maternal Data");
    return 0;
  }
  g_fMaternalPbB = value;
  return CloseInputFile();
}

BOOL CMaternal::WriteTempFile() {
  if (!CreateOutputFile(WorkingFilePath(kMedium))) return 0;
  m_outFile << "\n\n" << g_fMaternalPbB << "\n";
  if (!CloseOutputFile()) {
    g_strMessage.clear();  // this writer reports its own failure
    plat::MessageBox("I/O Error:\n\tUnable to Write to Maternal Output File");
    return 0;
  }
  return 1;
}

BOOL CMaternal::ValidateData() {
  if (g_fMaternalPbB < 0) {
    g_strMessage = "The maternal concentration may not be less than 0.000";
    return 0;
  }
  MarkIfChanged(*this, g_fMaternalPbB, 1.0);
  return 1;
}

bool CMaternal::OnInitDialog() {
  CenterWindow();
  m_link.SubclassDlgItem(1473, this);
  return true;
}

void CMaternal::DoDataExchange(CDataExchange* pDX) { DDX_Text(pDX, IDC_MATERNAL_PBB, g_fMaternalPbB); }

void CMaternal::OnOK() {
  if (!UpdateData(true)) return;
  if (!ValidateData()) {
    steps::ReportMessage("Maternal Data Entry Error");
    return;
  }
  if (!WriteTempFile()) return;
  if (!steps::CommentGiven(*this, "Maternal Data")) return;
  EndDialog(IDOK);
}

void CMaternal::OnHelpKey(int id) { steps::ShowControlHelp(id); }

void CMaternal::OnReset() { steps::ResetMedium(*this, kMedium); }

void CMaternal::OnInfoBloodLead() {
  plat::MessageBox(
      "The mother's blood lead concentration at childbirth (\xB5g Pb/dL) determines the\n"
      "lead concentration in the newborn's blood and organs at birth.\n\n"
      "To change it, enter a site-specific value in the box.",
      "Mother's Blood Lead Concentration", plat::MB_OK);
}
