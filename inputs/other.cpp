/*
 * COther edits the daily alternate-source lead intake for each of seven age years, kept in
 * g_fAltSourceIntake. The constructor wires the buttons and reads the "Other" medium file at once,
 * storing the result in m_bReadOk. DoDataExchange moves the seven edit boxes to and from the
 * global, ValidateData checks them, and OnOK accepts them through the shared dialog steps.
 * WriteTempFile writes the same global to the working file.
 */
#include "inputs/other.h"

#include <cstring>

#include "inputs/dialogsteps.h"
#include "inputs/gibio.h"
#include "inputs/mediumfile.h"
#include "platform/core/services.h"

float g_fAltSourceIntake[7] = {};

const char* const g_szAltSourceNotice =
    "If you change the alternate source intake,\nremember to change the Alternate Source Absorption\n"
    "Percent on the GI/Bioavailability data entry screen.\n\nIts default value is 0.0% which must be changed\n"
    "if intakes are not 0.0.";
const char* const g_szAltSourceNoticeTitle = "Alternate Source Intake";

namespace {
const char kMedium[] = "Other";
constexpr int kHelpTopic = 11;
}  // namespace

COther::COther(CWnd* parent) : CDialog(IDD, parent) {
  OnClicked(IDC_RESET, [this] { OnReset(); });
  OnClicked(IDC_HELP_BUTTON, [this] { OnHelpButton(); });
  OnClicked(IDC_INFO_INTAKE, [this] { OnInfoIntake(); });
  OnClicked(IDC_GIBIO, [this] { OnGiBio(); });

  // Because the read happens while the dialog is built, callers can check m_bReadOk right after
  // construction without showing it.
  m_bReadOk = steps::AfterOpeningRead(*this, ReadData());
}

COther::~COther() = default;

BOOL COther::ReadData() {
  float v[7];
  std::string problem;
  const MediumSource from = ReadMediumFile(kOtherFile, nullptr, v, &problem);
  // With no file, every intake becomes 0 and the read counts as a success.
  if (from == kNoFile) {
    for (float& x : g_fAltSourceIntake) x = 0;
    return 1;
  }
  // An unreadable file leaves the intakes as they were and returns 0 after the message.
  if (from == kUnreadable) {
    plat::MessageBox(ReadErrorText("I/O Error:\n\tUnable to Read Alternate Source Data", problem));
    return 0;
  }
  // The read fills the local copy first, so the global changes only on a successful read.
  std::memcpy(g_fAltSourceIntake, v, sizeof(v));
  return 1;
}

BOOL COther::WriteTempFile() {
  return steps::WriteWorkingFile(*this, kMedium, "I/O Error:\n\tUnable to Output Alternate Source Data",
                                 [](std::ostream& o) {
                                   // Two blank lines come before the seven values, which follow
                                   // one per line.
                                   o << "\n\n";
                                   for (float x : g_fAltSourceIntake) o << x << "\n";
                                 });
}

BOOL COther::ValidateData() {
  for (int i = 0; i < 7; ++i) {
    // The first negative value stops validation; for i = 0 the message reads "age range 0 to 1
    // year(s)".
    if (g_fAltSourceIntake[i] < 0)
      return Refuse(*this, IDC_INTAKE_FIRST + i,
                    FormatText("Alternate intake may not be less than 0.0\nfor age range %d to %d year(s)", i, i + 1));
    MarkIfChanged(*this, g_fAltSourceIntake[i], 0);
  }
  return 1;
}

bool COther::OnInitDialog() {
  CenterWindow();
  m_link.SubclassDlgItem(1473, this);
  return true;
}

void COther::DoDataExchange(CDataExchange* pDX) {
  // Edit box IDC_INTAKE_FIRST + i holds the intake for age year i.
  for (int i = 0; i < 7; ++i) DDX_Text(pDX, IDC_INTAKE_FIRST + i, g_fAltSourceIntake[i]);
}

void COther::OnOK() {
  steps::AcceptMedium(*this, "Alternate Data Entry Error", "Alternate Source Data");
}

void COther::OnHelpButton() { steps::ShowHelpTopic(kHelpTopic); }

void COther::OnHelpInfo(int id) { steps::ShowControlHelp(id); }

void COther::OnReset() { steps::ResetMedium(*this, kMedium); }

// The GI dialog holds the Alternate Source Absorption Percent that the notice says must be changed
// when intakes are not 0.
void COther::OnGiBio() {
  CGiBio gi;
  gi.DoModal();
}

void COther::OnInfoIntake() {
  plat::MessageBox(
      "Enter the daily lead intake (\xB5g/day) from an alternate source for each age range.\n"
      "The default intake is 0 for every age range.\n\n"
      "Lead-based paint in house dust is not entered here: it belongs to the\n"
      "Multiple Source Analysis of the Soil/Dust data.\n\n"
      "To change the intakes, type the new values in the boxes.",
      "Alternate Lead Intake", plat::MB_OK);
}
