/*
 * Dialog for the single maternal blood lead value held in g_fMaternalPbB. The constructor reads it
 * from the working or default file before the window exists. DoDataExchange moves it to and from
 * the edit. ValidateData refuses a negative value and marks a change from 1.0, and WriteTempFile
 * writes the value back as the medium's working file.
 */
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
  OnClicked(IDC_HELP_BUTTON, [this] { OnHelpButton(); });
  OnClicked(IDC_INFO_BLOOD_LEAD, [this] { OnInfoBloodLead(); });

  m_bReadOk = steps::AfterOpeningRead(*this, ReadData());
}

CMaternal::~CMaternal() = default;

BOOL CMaternal::ReadData() {
  float value = 0;
  std::string problem;
  const MediumSource from = ReadMediumFile(kMaternalFile, nullptr, &value, &problem);
  if (from == kNoFile) {
    // Neither file is there, so 1.0 stands, the same value ValidateData treats as unchanged.
    g_fMaternalPbB = 1.0f;
    return 1;
  }
  if (from == kUnreadable) {
    plat::MessageBox(ReadErrorText("I/O Error:\n\tUnable to Open/Read Maternal Data", problem));
    return 0;
  }
  // Only a successful read overwrites the global; an unreadable file leaves the earlier value in
  // place.
  g_fMaternalPbB = value;
  return 1;
}

BOOL CMaternal::WriteTempFile() {
  // The leading line breaks are only blanks to the number reader, which takes blank-separated
  // words, so the file still holds exactly the one number kMaternalFile expects.
  return steps::WriteWorkingFile(*this, kMedium, "I/O Error:\n\tUnable to Write to Maternal Output File",
                                 [](std::ostream& o) { o << "\n\n" << g_fMaternalPbB << "\n"; });
}

BOOL CMaternal::ValidateData() {
  if (g_fMaternalPbB < 0) return Refuse(*this, IDC_MATERNAL_PBB, "The maternal concentration may not be less than 0.000");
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
  steps::AcceptMedium(*this, "Maternal Data Entry Error", "Maternal Data");
}

void CMaternal::OnHelpButton() { steps::ShowHelpTopic(kHelpTopic); }

void CMaternal::OnHelpInfo(int id) { steps::ShowControlHelp(id); }

void CMaternal::OnReset() { steps::ResetMedium(*this, kMedium); }

void CMaternal::OnInfoBloodLead() {
  plat::MessageBox(
      "The mother's blood lead concentration at childbirth (\xB5g Pb/dL) determines the\n"
      "lead concentration in the newborn's blood and organs at birth.\n\n"
      "To change it, enter a site-specific value in the box.",
      "Mother's Blood Lead Concentration", plat::MB_OK);
}
