/*
 * Keeps the seven GI absorption inputs in globals: reads them from the medium file, or takes the
 * built-in values when there is none, lets the dialog edit them, and checks and writes them back.
 * The dialog shows its disclaimer note modally before it initializes. Choosing No for the advanced
 * parameters puts the passive fraction and the half saturation level back to their built-in values
 * and disables their edits. OK runs the shared accept steps, which call ValidateData and then
 * WriteTempFile; the beginner page skips the note and disables OK, Cancel and Reset.
 */
#include "inputs/gibio.h"

#include <initializer_list>
#include <string>

#include "inputs/dialogsteps.h"
#include "inputs/mediumfile.h"
#include "platform/core/services.h"

float g_fAltSourceAbsPercent = 0;
float g_fDietAbsPercent = 0;
float g_fDustAbsPercent = 0;
float g_fPassiveFraction = 0;
float g_fHalfSaturation = 0;
float g_fSoilAbsPercent = 0;
float g_fWaterAbsPercent = 0;

const char* const kBioGuidanceSite = "https://www.example.org/vardo/bioavailability/";

namespace {
const char kMedium[] = "GiBio";
const char kErrorTitle[] = "Gi-Bioavailability Data Entry Error";
}  // namespace

CGiBio::CGiBio(CWnd* parent) : CNewWizPage(IDD, parent) {
  OnClicked(IDC_ADVANCED_YES, [this] { OnAdvancedYes(); });
  OnClicked(IDC_ADVANCED_NO, [this] { OnAdvancedNo(); });
  OnClicked(IDC_RESET, [this] { OnReset(); });
  OnClicked(IDC_HELP_BUTTON, [this] { OnHelpButton(); });
  OnClicked(IDC_INFO_MEDIA, [this] { OnInfoMedia(); });
  m_bReadOk = steps::AfterOpeningRead(*this, ReadData());
}

CGiBio::~CGiBio() = default;

// These values are also the ones ValidateData compares each passing value against.
void CGiBio::SetBuiltInValues() {
  g_fAltSourceAbsPercent = 0;
  g_fDietAbsPercent = 50;
  g_fDustAbsPercent = 30;
  g_fPassiveFraction = 0.2f;
  g_fHalfSaturation = 100;
  g_fSoilAbsPercent = 30;
  g_fWaterAbsPercent = 50;
}

void CGiBio::ResetAdvancedValues() {
  g_fPassiveFraction = 0.2f;
  g_fHalfSaturation = 100;
}

BOOL CGiBio::ReadData() {
  float v[7];
  std::string problem;
  // No option value is read; v[0] to v[6] are in the same order that WriteTempFile writes.
  const MediumSource from = ReadMediumFile(kGiBioFile, nullptr, v, &problem);
  if (from == kNoFile) {
    SetBuiltInValues();
    return 1;
  }
  if (from == kUnreadable) {
    plat::MessageBox(ReadErrorText("I/O Error:\n\tUnable to Read Input file for GiBio", problem));
    return 0;
  }
  g_fAltSourceAbsPercent = v[0];
  g_fDietAbsPercent = v[1];
  g_fDustAbsPercent = v[2];
  g_fPassiveFraction = v[3];
  g_fHalfSaturation = v[4];
  g_fSoilAbsPercent = v[5];
  g_fWaterAbsPercent = v[6];
  return 1;
}

BOOL CGiBio::WriteTempFile() {
  // After two blank lines, one value per line in the order ReadData assigns them.
  return steps::WriteWorkingFile(*this, kMedium, "Output file for GiBio cannot be opened", [](std::ostream& o) {
    o << "\n\n";
    for (float x : {g_fAltSourceAbsPercent, g_fDietAbsPercent, g_fDustAbsPercent, g_fPassiveFraction,
                    g_fHalfSaturation, g_fSoilAbsPercent, g_fWaterAbsPercent})
      o << x << "\n";
  });
}

// The checks stop at the first refused value, whose edit is named for the focus. Each value that
// passes goes to MarkIfChanged with its built-in value from SetBuiltInValues.
BOOL CGiBio::ValidateData() {
  struct PercentRule {
    float value;
    double comparison;
    int field;
    const char* message;
  };
  const auto percent = [this](const PercentRule& r) {
    if (PercentOutOfRange(r.value)) return Refuse(*this, r.field, r.message) != 0;
    MarkIfChanged(*this, r.value, r.comparison);
    return true;
  };
  if (!percent({g_fAltSourceAbsPercent, 0, IDC_ALTERNATE,
                "Total percent accessible for Alternate\nmay not be greater than 100.000 or less than 0.000"}))
    return 0;
  if (!percent({g_fDietAbsPercent, 50, IDC_DIET,
                "Total percent accessible for Diet\nmay not be greater than 100.000 or less than 0.000"}))
    return 0;
  if (!percent({g_fDustAbsPercent, 30, IDC_DUST,
                "Total percent accessible for Dust\nmay not be greater than 100.000 or less than 0.000"}))
    return 0;
  // The upper bound has a small tolerance: 1.000005 passes, 1.0001 is refused.
  if (g_fPassiveFraction < 0 || static_cast<double>(g_fPassiveFraction) - 1.0 > 0.00001)
    return Refuse(*this, IDC_PASSIVE,
                  "Fraction passive/total accessible\nmay not be greater than 1.000 or less than 0.000");
  MarkIfChanged(*this, g_fPassiveFraction, 0.2);
  // Zero is refused as well, so the level is always positive once it passes.
  if (g_fHalfSaturation <= 0)
    return Refuse(*this, IDC_HALF_SATURATION, "The half saturation level\nmay not be equal or less than 0.000");
  MarkIfChanged(*this, g_fHalfSaturation, 100);
  if (!percent({g_fSoilAbsPercent, 30, IDC_SOIL,
                "Total percent accessible for Soil\nmay not be greater than 100.000 or less than 0.000"}))
    return 0;
  if (!percent({g_fWaterAbsPercent, 50, IDC_WATER,
                "Total percent accessible for Water\nmay not be greater than 100.000 or less than 0.000"}))
    return 0;
  return 1;
}

void CGiBio::DoDataExchange(CDataExchange* pDX) {
  CNewWizPage::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_SOIL, g_fSoilAbsPercent);
  DDX_Text(pDX, IDC_DUST, g_fDustAbsPercent);
  DDX_Text(pDX, IDC_WATER, g_fWaterAbsPercent);
  DDX_Text(pDX, IDC_DIET, g_fDietAbsPercent);
  DDX_Text(pDX, IDC_ALTERNATE, g_fAltSourceAbsPercent);
  DDX_Text(pDX, IDC_PASSIVE, g_fPassiveFraction);
  DDX_Text(pDX, IDC_HALF_SATURATION, g_fHalfSaturation);
}

bool CGiBio::OnInitDialog() {
  // The note is modal and opens before the base initialization, so it is closed before the page
  // appears.
  GIBIODisclaimer note;
  note.DoModal();
  CNewWizPage::OnInitDialog();
  CenterWindow();
  CheckDlgButton(IDC_ADVANCED_NO, 1);
  CheckDlgButton(IDC_ADVANCED_YES, 0);
  return true;
}

void CGiBio::ToggleAdvancedControls(bool enable) {
  for (int id : {IDC_PASSIVE, IDC_HALF_SATURATION, IDC_PASSIVE_LABEL, IDC_HALF_SATURATION_LABEL})
    EnableControl(id, enable);
}

void CGiBio::OnAdvancedYes() { ToggleAdvancedControls(true); }

void CGiBio::OnAdvancedNo() {
  ResetAdvancedValues();
  // The reset values are shown in the edits: 0.2 becomes "0.2" and 100 becomes "100".
  SetDlgItemText(IDC_PASSIVE, FormatText("%3.1f", static_cast<double>(g_fPassiveFraction)));
  SetDlgItemText(IDC_HALF_SATURATION, FormatText("%3.0f", static_cast<double>(g_fHalfSaturation)));
  ToggleAdvancedControls(false);
}

void CGiBio::OnOK() {
  steps::AcceptMedium(*this, kErrorTitle, "GI Values + Bioavailability Data");
}

void CGiBio::OnReset() { steps::ResetMedium(*this, kMedium); }

void CGiBio::OnHelpInfo(int id) { steps::ShowControlHelp(id); }

void CGiBio::OnHelpButton() { steps::ShowHelpTopic(5); }

void CGiBio::OnInfoMedia() {
  plat::MessageBox(
      "The absorption module computes the uptake of lead from the gut for diet, drinking water, soil, dust and "
      "the alternate source.\n\n"
      "The percent accessible for absorption stands for the absolute, media-specific uptake at doses below "
      "saturation. The passive fraction and the half saturation level are not media specific.\n\n"
      "Change the defaults only with valid, technically supportable site-specific data.",
      "Media", plat::MB_OK);
}

bool CGiBioBeginner::OnInitDialog() {
  // Only the dialog's own initialization: the page shows no information note.
  CDialog::OnInitDialog();
  MoveToParentCorner();
  m_link.SubclassDlgItem(GIBIODisclaimer::IDC_LINK, this);
  // On the wizard page the wizard's own buttons take the place of OK, Cancel and Reset.
  for (int id : std::initializer_list<int>{IDOK, IDCANCEL, IDC_RESET}) EnableControl(id, false);
  CheckDlgButton(IDC_ADVANCED_NO, 1);
  CheckDlgButton(IDC_ADVANCED_YES, 0);
  return true;
}

bool GIBIODisclaimer::OnInitDialog() {
  CDialog::OnInitDialog();
  CenterWindow();
  // The text first: the link opens the address it shows.
  SetDlgItemText(IDC_LINK, kBioGuidanceSite);
  m_link.SubclassDlgItem(IDC_LINK, this);
  return true;
}
