/*
 * Keeps the air inputs in globals and computes the yearly air lead intake from them. ReadData
 * loads the air file, or built-in values when there is no file, and WriteTempFile writes them back
 * in the same order. As a dialog, CAir moves the globals to and from its controls through
 * DoDataExchange, while the ventilation edits are filled and read by hand. OnOK validates, writes
 * the working file, asks for a comment when needed, then refreshes the soil/dust files. Every
 * year-indexed array holds seven values, one per age year 0 to 6.
 */
#include "inputs/air.h"

#include <cstring>
#include <initializer_list>
#include <string>

#include "engine/runmode.h"
#include "inputs/dialogsteps.h"
#include "inputs/mediumfile.h"
#include "inputs/soil2.h"
#include "platform/core/services.h"

namespace {
const char kMedium[] = "Air";
const float kBuiltInHours[7] = {1, 2, 3, 4, 4, 4, 4};
// Also the initial value of g_fDefaultVentilationRate below, so SetBuiltInValues and a first read
// with no file agree.
const float kBuiltInVentilation[7] = {3.2159f, 4.9704f, 6.0857f, 6.9538f, 7.682f, 8.3179f, 8.8872f};
// What validation compares the hours and the ventilation rates in use with.
// The built-in rates differ from these, so an accepted air dialog always
// counts as changed.
const double kComparisonHours[7] = {1, 2, 3, 4, 4, 4, 4};
const double kComparisonVentilation[7] = {2, 3, 5, 5, 5, 7, 7};
const char kErrorTitle[] = "Air Data Entry Error";

using steps::AllNumbers;
}  // namespace

// Control ids by age year; kOutdoorIds must stay consecutive, because OnCtlColor tests them as a
// range.
const int CAir::kOutdoorIds[7] = {1027, 1028, 1029, 1030, 1031, 1032, 1033};
const int CAir::kHoursIds[7] = {1008, 1010, 1012, 1014, 1016, 1018, 1020};
const int CAir::kLungIds[7] = {1001, 1002, 1003, 1004, 1005, 1006, 1007};
const int CAir::kVentilationIds[7] = {1009, 1011, 1013, 1015, 1017, 1019, 1021};

float g_fIndoorAirPercent = 0;
float g_fLungAbsorption[7] = {};
float g_fHoursOutdoors[7] = {};
float g_fVentilationRate[7] = {};
// Known before any read: a working file read first (after loading a saved input
// set) must not leave the default rates at zero, which the writer would then
// store as the in-use rates.
float g_fDefaultVentilationRate[7] = {3.2159f, 4.9704f, 6.0857f, 6.9538f, 7.682f, 8.3179f, 8.8872f};
float g_fOutdoorAirConc[7] = {};
float g_fConstantOutdoorAir = 0;
// Matches the radio order in DoDataExchange, with the constant radio at index 0.
int g_nOutdoorAirMode = 0;
int g_bChangeVentilation = 0;
// Set by ReadData to 1 only when the default file was read, and 0 for any other file.
int g_bAirReadFromInp = 1;

CAir::CAir(CWnd* parent) : CNewWizPage(IDD, parent) {
  OnClicked(IDC_CONSTANT_RADIO, [this] { OnConstantValue(); });
  OnClicked(IDC_VARIABLE_RADIO, [this] { OnVariableValues(); });
  OnNotify(IDC_CONSTANT, plat::EN_CHANGE, [this] { OnChangeConstantValue(); });
  OnClicked(IDC_VENT_YES, [this] { OnVentilationYes(); });
  OnClicked(IDC_VENT_NO, [this] { OnVentilationNo(); });
  OnClicked(IDC_RESET, [this] { OnReset(); });
  OnClicked(IDC_HELP_BUTTON, [this] { OnHelp(); });
  OnClicked(IDC_INFO_TIME_OUTDOORS, [this] { OnHelpTimeOutdoors(); });
  OnClicked(IDC_INFO_VENTILATION, [this] { OnHelpVentilation(); });
  // Handlers are wired before the read; AfterOpeningRead clears the changed flag on success and
  // shows any failure message.
  m_bReadOk = steps::AfterOpeningRead(*this, ReadData(-1, nullptr));
}

CAir::~CAir() = default;

// Writes only the globals, so it is static; the default rates follow the built-in rates so that
// OnVentilationNo has something to restore.
void CAir::SetBuiltInValues() {
  g_fIndoorAirPercent = 30;
  for (int i = 0; i < 7; ++i) {
    g_fLungAbsorption[i] = 32;
    g_fHoursOutdoors[i] = kBuiltInHours[i];
    g_fVentilationRate[i] = kBuiltInVentilation[i];
    g_fDefaultVentilationRate[i] = kBuiltInVentilation[i];
    g_fOutdoorAirConc[i] = 0.1f;
  }
  g_fConstantOutdoorAir = 0.1f;
  g_nOutdoorAirMode = 0;
  g_bChangeVentilation = 0;
}

BOOL CAir::ReadData(int source, const float* callerAir) {
  // The file's values: indoor percent, then lung absorption, hours outdoors,
  // ventilation and outdoor air, seven years each.
  float v[29];
  std::string problem;
  // v is filled only when the source is not kNoFile and not kUnreadable, which are the two cases
  // that return below.
  const MediumSource from = ReadMediumFile(kAirFile, nullptr, v, &problem);
  if (from == kNoFile) {
    SetBuiltInValues();
    return 1;
  }
  // A short or malformed file is refused rather than run on half-read values.
  if (from == kUnreadable) {
    g_strMessage = ReadErrorText("I/O Error:\n\tUnable to Read from Air Input File!", problem);
    return 0;
  }
  g_bAirReadFromInp = from == kDefaultFile ? 1 : 0;
  const float* lung = v + 1;
  const float* hours = v + 8;
  const float* vent = v + 15;
  // Only the outdoor values come from the caller; lung, hours, ventilation and the indoor percent
  // always come from the file.
  const float* outdoor = source == -1 || callerAir == nullptr ? v + 22 : callerAir;
  g_fIndoorAirPercent = v[0];
  std::memcpy(g_fLungAbsorption, lung, sizeof(g_fLungAbsorption));
  std::memcpy(g_fHoursOutdoors, hours, sizeof(g_fHoursOutdoors));
  std::memcpy(g_fVentilationRate, vent, sizeof(g_fVentilationRate));
  // Only the default file sets the default rates; a working file's rates count as the in-use rates
  // alone.
  if (from == kDefaultFile) std::memcpy(g_fDefaultVentilationRate, vent, sizeof(g_fDefaultVentilationRate));
  std::memcpy(g_fOutdoorAirConc, outdoor, sizeof(g_fOutdoorAirConc));

  // Seven equal outdoor values read back as constant mode; any difference switches to per-year
  // mode and resets the constant to 0.1.
  bool allEqual = true;
  for (int i = 1; i < 7; ++i) allEqual = allEqual && g_fOutdoorAirConc[i] == g_fOutdoorAirConc[0];
  if (allEqual) {
    g_fConstantOutdoorAir = g_fOutdoorAirConc[0];
    g_nOutdoorAirMode = 0;
  } else {
    g_fConstantOutdoorAir = 0.1f;
    g_nOutdoorAirMode = 1;
  }
  return 1;
}

BOOL CAir::GetAirIntake(int source, const float* callerAir, float intake[7]) {
  // When the read fails, intake is left untouched and g_strMessage holds the reason.
  if (!ReadData(source, callerAir)) return 0;
  AirIntakes(g_fIndoorAirPercent, g_fOutdoorAirConc, g_fHoursOutdoors, g_fVentilationRate, intake);
  return 1;
}

void AirIntakes(float indoorPercent, const float outdoor[7], const float hours[7], const float ventilation[7],
                float intake[7]) {
  for (int i = 0; i < 7; ++i) {
    const float c = outdoor[i];
    const float h = hours[i];
    // Indoor air for 24 - h hours, outdoor air for h hours, times the daily volume.
    intake[i] = (indoorPercent * 0.01f * c * (24.0f - h) + h * c) / 24.0f * ventilation[i];
  }
}

BOOL CAir::WriteTempFile() {
  return steps::WriteWorkingFile(
      *this, kMedium, "I/O Error:\n\tUnable to Save Air Input Data to File",
      [](std::ostream& o) {
        // The values follow in the order ReadData expects: the indoor percent, then lung, hours,
        // ventilation and outdoor, seven of each.
        o << "\n\n";
        o << g_fIndoorAirPercent << "\n";
        for (float x : g_fLungAbsorption) o << x << "\n";
        for (float x : g_fHoursOutdoors) o << x << "\n";
        // Without user-entered rates, the default rates are stored, so a stale in-use array cannot
        // be written back.
        const float* vent = g_bChangeVentilation == 1 ? g_fVentilationRate : g_fDefaultVentilationRate;
        for (int i = 0; i < 7; ++i) o << vent[i] << "\n";
        for (float x : g_fOutdoorAirConc) o << x << "\n";
      },
      "I/O Error: \n\tUnable to Open Air Output File!");
}

BOOL CAir::RefuseVentilation(int year) {
  // The message numbers the age range from year to year + 1, so year 0 reads "0 to 1".
  return Refuse(*this, kVentilationIds[year],
                FormatText("The ventilation rate for age range\n\t%d to %d year(s)\nmay not be less than 0.000", year,
                           year + 1));
}

BOOL CAir::ValidateData() {
  if (PercentOutOfRange(g_fIndoorAirPercent))
    return Refuse(*this, IDC_INDOOR, "The indoor air lead concentration (%) may not exceed 100.000");
  // Changed-marks compare each value with its built-in value, here 30% indoor and 32% lung
  // absorption.
  MarkIfChanged(*this, g_fIndoorAirPercent, 30);
  for (int i = 0; i < 7; ++i) {
    if (PercentOutOfRange(g_fLungAbsorption[i]))
      return Refuse(*this, kLungIds[i],
                    FormatText("The lung absorption (%%) for age range\n\t%d to %d year(s)\nmay not exceed 100.000 or "
                               "be less than 0.000",
                               i, i + 1));
    MarkIfChanged(*this, g_fLungAbsorption[i], 32);
    if (g_fOutdoorAirConc[i] > 240 || g_fOutdoorAirConc[i] < 0)
      // A constant value is typed once, for every year.
      return Refuse(*this, g_nOutdoorAirMode == 0 ? static_cast<int>(IDC_CONSTANT) : kOutdoorIds[i],
                    FormatText("The outdoor air lead concentration\nfor age range %d to %d year(s)\nmay not exceed "
                               "%.3f or be less than 0.000",
                               i, i + 1, 240.0));
    MarkIfChanged(*this, g_fOutdoorAirConc[i], 0.1);
    if (g_fHoursOutdoors[i] > 24 || g_fHoursOutdoors[i] < 0)
      return Refuse(*this, kHoursIds[i],
                    FormatText("The time spent outdoors for age range\n\t%d to %d year(s)\nmay not exceed 24.0000 or "
                               "be less than 0.000",
                               i, i + 1));
    if (g_fVentilationRate[i] <= 0) return RefuseVentilation(i);
  }
  // Hours and rates are marked only after every year has passed the range checks, so a refusal
  // leaves them unmarked.
  for (int i = 0; i < 7; ++i) {
    MarkIfChanged(*this, g_fHoursOutdoors[i], kComparisonHours[i]);
    MarkIfChanged(*this, g_fVentilationRate[i], kComparisonVentilation[i]);
  }
  return 1;
}

void CAir::ApplyConstantOutdoorAir() {
  for (float& x : g_fOutdoorAirConc) x = g_fConstantOutdoorAir;
}

void CAir::UseDefaultVentilation() {
  g_bChangeVentilation = 0;
  // The rates shown are restored from the defaults, not from any file, so a later write stores
  // exactly the defaults.
  std::memcpy(g_fVentilationRate, g_fDefaultVentilationRate, sizeof(g_fVentilationRate));
}

BOOL CAir::RefreshSoilDustFiles() {
  CSoil2 soil;
  // Only dust option 2, multiple source, derives household dust from air; every other option
  // returns success without writing anything.
  if (g_nDustOption != 2) return 1;
  if (!soil.CheckMultipleSource()) return 0;
  return soil.WriteTempFile();
}

void CAir::DoDataExchange(CDataExchange* pDX) {
  steps::QuietFill filling(m_nFilling);
  CNewWizPage::DoDataExchange(pDX);
  // The ventilation edits are not exchanged here; OnVentilationYes fills them and OnOK reads them.
  DDX_Text(pDX, IDC_INDOOR, g_fIndoorAirPercent);
  DDX_Radio(pDX, {IDC_CONSTANT_RADIO, IDC_VARIABLE_RADIO}, g_nOutdoorAirMode);
  DDX_Text(pDX, IDC_CONSTANT, g_fConstantOutdoorAir);
  for (int i = 0; i < 7; ++i) DDX_Text(pDX, kOutdoorIds[i], g_fOutdoorAirConc[i]);
  for (int i = 0; i < 7; ++i) DDX_Text(pDX, kHoursIds[i], g_fHoursOutdoors[i]);
  for (int i = 0; i < 7; ++i) DDX_Text(pDX, kLungIds[i], g_fLungAbsorption[i]);
}

void CAir::EnableOutdoorEdits(bool perYear) {
  // The two kinds of edit are exclusive: per-year mode disables the constant and enables the seven
  // year edits, and the other mode does the reverse.
  EnableControl(IDC_CONSTANT, !perYear);
  if (perYear) {
    // Put back as it is, so a disabled edit does not keep showing a selection.
    steps::QuietFill filling(m_nFilling);
    SetDlgItemText(IDC_CONSTANT, GetDlgItemText(IDC_CONSTANT));
  }
  for (int id : kOutdoorIds) EnableControl(id, perYear);
}

bool CAir::OnInitDialog() {
  CNewWizPage::OnInitDialog();
  // A failed read is shown once, and returning false leaves the controls unfilled.
  if (!ReadData(-1, nullptr)) {
    if (!g_strMessage.empty()) plat::MessageBox(g_strMessage);
    g_strMessage.clear();
    return false;
  }
  UpdateData(false);  // the controls show what was just read
  CenterWindow();
  m_link.SubclassDlgItem(1473, this);
  EnableOutdoorEdits(g_nOutdoorAirMode != 0);
  // Rates of their own (from a loaded input set) stay in use: the dialog does
  // not show them, so accepting it must not put the default rates back.
  bool ownRates = g_bChangeVentilation == 1;
  for (int i = 0; i < 7; ++i) ownRates = ownRates || g_fVentilationRate[i] != g_fDefaultVentilationRate[i];
  if (ownRates)
    OnVentilationYes();
  else
    OnVentilationNo();
  // Window() may be null, so focus is set only when a window exists and the constant is the edit
  // in use.
  if (Window() && g_nOutdoorAirMode == 0) Window()->SetFocus(IDC_CONSTANT);
  return true;
}

void CAir::SpreadConstant() {
  steps::QuietFill filling(m_nFilling);
  // %.6g keeps the displayed text short, for example 0.1 rather than 0.100000; the globals take
  // the float value itself.
  const std::string text = FormatText("%.6g", static_cast<double>(g_fConstantOutdoorAir));
  for (int id : kOutdoorIds) SetDlgItemText(id, text);
  // Applied after the edits are filled, so the globals and the seven edits show the same value.
  ApplyConstantOutdoorAir();
}

void CAir::OnConstantValue() {
  // The edits switch before UpdateData, so the radio read back also says constant; a failed
  // exchange returns before spreading.
  EnableOutdoorEdits(false);
  g_nOutdoorAirMode = 0;
  if (!UpdateData(true)) return;
  SpreadConstant();
}

void CAir::OnVariableValues() {
  EnableOutdoorEdits(true);
  g_nOutdoorAirMode = 1;
}

void CAir::OnChangeConstantValue() {
  // Set while this dialog fills its own controls, so the programmatic text changes in
  // SpreadConstant and EnableOutdoorEdits do not come back here.
  if (m_nFilling) return;
  // While the user types, a text that is not a number yet waits for the OK.
  if (!steps::AllNumbers(*this, {IDC_INDOOR, IDC_CONSTANT})) return;
  // Every exchanged numeric edit is checked, because UpdateData(true) would stop and warn on
  // whichever one does not parse.
  for (const int* ids : {kOutdoorIds, kHoursIds, kLungIds})
    if (!AllNumbers(*this, ids, 7)) return;
  if (!UpdateData(true)) return;
  SpreadConstant();
}

void CAir::OnVentilationYes() {
  g_bChangeVentilation = 1;
  steps::QuietFill filling(m_nFilling);
  for (int i = 0; i < 7; ++i) {
    EnableControl(kVentilationIds[i], true);
    // A rate equal to its default shows blank, so the user sees only the rates of their own.
    const bool own = g_fVentilationRate[i] != g_fDefaultVentilationRate[i];
    SetDlgItemText(kVentilationIds[i], own ? FormatText("%.2f", static_cast<double>(g_fVentilationRate[i])) : "");
  }
  CheckDlgButton(IDC_VENT_NO, 0);
  CheckDlgButton(IDC_VENT_YES, 1);
}

void CAir::OnVentilationNo() {
  steps::QuietFill filling(m_nFilling);
  for (int id : kVentilationIds) {
    SetDlgItemText(id, "");
    EnableControl(id, false);
  }
  // Editing of the rates is turned off before the defaults go back in, and the in-use rates are
  // restored with them.
  UseDefaultVentilation();
  CheckDlgButton(IDC_VENT_YES, 0);
  CheckDlgButton(IDC_VENT_NO, 1);
}

void CAir::OnOK() {
  const auto validate = [this] {
    if (!ValidateData()) return false;
    // The rates as typed, each above 0; where the rate edits are not shown
    // nobody typed them, and the rates in use stand.
    if (g_bChangeVentilation != 1 || !IsControlVisible(kVentilationIds[0])) return true;
    float rates[7];
    for (int i = 0; i < 7; ++i) {
      // Each edit is converted and checked in order, and the globals change only once all seven
      // are above 0.
      rates[i] = TextToFloat(GetDlgItemText(kVentilationIds[i]));
      if (rates[i] <= 0) return RefuseVentilation(i) != 0;
    }
    std::memcpy(g_fVentilationRate, rates, sizeof(rates));
    return true;
  };
  const auto write = [this] {
    if (!WriteTempFile()) return false;
    // Household dust derived from air follows the new air values; a failure
    // there has been reported and does not keep the air dialog open.
    RefreshSoilDustFiles();
    return true;
  };
  steps::AcceptMedium(*this, *this, kErrorTitle, "Air Data", validate, write);
}

void CAir::OnReset() { steps::ResetMedium(*this, kMedium); }

int CAir::OnCtlColor(int id, int type) {
  const bool outdoorEdit = id == IDC_CONSTANT || (id >= kOutdoorIds[0] && id <= kOutdoorIds[6]);
  // -1 leaves the colour unchanged; static-type requests keep the default colour.
  return outdoorEdit && type != plat::CTLCOLOR_STATIC ? steps::kOptionColour : -1;
}

void CAir::OnHelp() { steps::ShowHelpTopic(3); }

void CAir::OnHelpInfo(int id) { steps::ShowControlHelp(id); }

void CAir::OnHelpTimeOutdoors() {
  plat::MessageBox(
      "The time spent outdoors (hours/day) decides how the indoor and the outdoor air lead concentrations are "
      "weighted into the time-weighted average air concentration the child breathes.\n\n"
      "Change the hours for an age range when site-specific information shows that children there spend more "
      "or less time outdoors.",
      "Time Spent Outdoors", plat::MB_OK);
}

void CAir::OnHelpVentilation() {
  plat::MessageBox(
      "The ventilation rate (m\xB3 air/day) is the volume of air a child inhales in a day.\n\n"
      "The air lead intake is the ventilation rate times the time-weighted average air lead concentration.",
      "Ventilation Rate", plat::MB_OK);
}

bool CAirBeginner::OnInitDialog() {
  CAir::OnInitDialog();
  MoveToParentCorner();
  // The base dialog has already read and filled everything; this only disables the dialog buttons
  // and the indoor-air edit for the wizard page.
  for (int id : std::initializer_list<int>{IDOK, IDCANCEL, IDC_RESET, IDC_INDOOR, IDC_INDOOR_LABEL})
    EnableControl(id, false);
  return true;
}
