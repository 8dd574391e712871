/*
 * Dialog and arithmetic for the multiple source analysis: how outdoor soil and air lead become
 * household dust, and how alternate indoor sources mix into it. The option and fourteen floats
 * live in globals that kFileFloats lists in file order, so ReadData and WriteTempFile share one
 * ordering. On OK the percent texts become fractions, and ValidateData checks them and derives the
 * household share. Then, inside the commented change, ComputeDustByYear and ComputeMultiSourceDust
 * recompute the derived dust before the working file is written. DerivedDust snapshots those
 * derived values so they can be put back as they were.
 */
#include "inputs/multi.h"

#include <cmath>
#include <cstring>

#include "inputs/air.h"
#include "inputs/dialogsteps.h"
#include "inputs/mediumfile.h"
#include "inputs/soil2.h"
#include "platform/core/services.h"

int g_nAltDustSourceOption = 0;
float g_fMsdSoilToDust = 0;
float g_fAirToDustFactor = 0;
float g_fHouseholdDustConc = 0;
float g_fHouseholdFraction = 0;
float g_fOccupationalDustConc = 0, g_fOccupationalFraction = 0;
float g_fSchoolDustConc = 0, g_fSchoolFraction = 0;
float g_fDaycareDustConc = 0, g_fDaycareFraction = 0;
float g_fSecondHomeDustConc = 0, g_fSecondHomeFraction = 0;
float g_fPaintDustConc = 0, g_fPaintFraction = 0;
// Seven entries each, filled index by index in ComputeDustByYear from the outdoor air and soil
// arrays.
float g_fMsaDustByYear[7] = {};
float g_fMsaAirConc[7] = {};
float g_fMsaSoilConc[7] = {};
float g_fMsaOtherPercent = 0;
// Replaced by ComputeMultiSourceDust with the mean of the seven indoor dust values.
float g_fMsaAverageDust = 150;
// Global rather than per dialog; a constructor whose read succeeds clears it again.
int g_bMsdNoteShown = 0;

namespace {
const char kMedium[] = "Multi";

// The file's floats in file order.
float* const kFileFloats[14] = {
    &g_fMsdSoilToDust,       &g_fAirToDustFactor,    &g_fHouseholdDustConc,   &g_fHouseholdFraction,
    &g_fOccupationalDustConc, &g_fOccupationalFraction, &g_fSchoolDustConc,  &g_fSchoolFraction,
    &g_fDaycareDustConc,     &g_fDaycareFraction,    &g_fSecondHomeDustConc, &g_fSecondHomeFraction,
    &g_fPaintDustConc,       &g_fPaintFraction};
// Parallel to kFileFloats: the soil factor 0.7, the household share 1 and every other share 0.
// SetBuiltInValues puts these in place when neither file exists.
const float kBuiltInFloats[14] = {0.7f, 100, 150, 1, 1200, 0, 200, 0, 200, 0, 200, 0, 1200, 0};
constexpr int kHelpTopic = 7;
// The other sources' percent edits, occupational to paint.
constexpr int kSharePercentIds[5] = {1132, 1133, 1134, 1135, 1136};
const char kPlausibleNote[] =
    "This value (1200 \xB5g/g) is a plausible value (Air Quality \nCriteria Document for Lead, "
    "see the references in the Help), but may not be applicable to\na given site. The value selected for this "
    "parameter should be based on \nsite-specific considerations or assumptions.";
}  // namespace

CMulti::CMulti(CWnd* parent) : CDialog(IDD, parent) {
  OnClicked(IDC_SOURCES_NO, [this] { OnNoAlternateSources(); });
  OnClicked(IDC_SOURCES_YES, [this] { OnYesAlternateSources(); });
  for (int id : kSharePercentIds) OnNotify(id, plat::EN_CHANGE, [this, id] { OnChangeFraction(id); });
  OnNotify(IDC_SOIL_CONTRIBUTION, plat::EN_CHANGE, [this] { OnChangeSoilContribution(); });
  OnNotify(IDC_OCCUPATIONAL_CONC, plat::EN_CHANGE, [this] { OnChangeOccupationalConc(); });
  OnNotify(IDC_PAINT_CONC, plat::EN_CHANGE, [this] { OnChangePaintConc(); });
  OnClicked(IDC_HELP_BUTTON, [this] { OnHelpButton(); });
  OnClicked(IDC_INFO_SOIL, [this] { OnInfoSoilContribution(); });
  OnClicked(IDC_INFO_AIR, [this] { OnInfoAirContribution(); });
  OnClicked(IDC_INFO_SOURCES, [this] { OnInfoAlternateSources(); });

  // Read before the window exists; the percent texts and notes are set up only when values were
  // actually read.
  m_bReadOk = steps::AfterOpeningRead(*this, ReadData());
  if (m_bReadOk) {
    // Shares are kept as fractions and edited as percents, so 0.25 shows as 25.
    m_strHouseholdPercent = FloatToText(g_fHouseholdFraction * 100);
    m_strOccupationalPercent = FloatToText(g_fOccupationalFraction * 100);
    m_strSchoolPercent = FloatToText(g_fSchoolFraction * 100);
    m_strDaycarePercent = FloatToText(g_fDaycareFraction * 100);
    m_strSecondHomePercent = FloatToText(g_fSecondHomeFraction * 100);
    m_strPaintPercent = FloatToText(g_fPaintFraction * 100);
    // Each note is armed again for this opening: the two concentration notes per dialog, the soil
    // note through the global.
    g_bMsdNoteShown = 0;
    m_bOccupationalNote = 1;
    m_bPaintNote = 1;
  }
}

CMulti::~CMulti() = default;

void CMulti::SetBuiltInValues() {
  g_nAltDustSourceOption = 0;
  for (int i = 0; i < 14; ++i) *kFileFloats[i] = kBuiltInFloats[i];
}

BOOL CMulti::ReadData() {
  // Read into locals, so an unreadable file leaves every global as it was; option receives the
  // layout's single whole number.
  int option = 0;
  float v[14];
  std::string problem;
  const MediumSource from = ReadMediumFile(kMultiFile, &option, v, &problem);
  if (from == kNoFile) {
    SetBuiltInValues();
    return 1;
  }
  if (from == kUnreadable) {
    plat::MessageBox(ReadErrorText("I/O Error:\n\tUnable to Open/Read MSA Data", problem));
    return 0;
  }
  g_nAltDustSourceOption = option;
  for (int i = 0; i < 14; ++i) *kFileFloats[i] = v[i];
  return 1;
}

BOOL CMulti::WriteTempFile() {
  return steps::WriteWorkingFile(*this, kMedium, "I/O Error:\n\tUnable to Output Multiple Source Analysis Data",
                                 [](std::ostream& o) {
                                   // Leading line breaks are only blanks to the number reader. The
                                   // option comes first, then the floats in kFileFloats order,
                                   // which is the order ReadData assigns them back.
                                   o << "\n\n" << g_nAltDustSourceOption << "\n";
                                   for (const float* x : kFileFloats) o << *x << "\n";
                                 });
}

BOOL CMulti::ComputeDustByYear() {
  {
    CAir air;
    air.ReadData(-1, nullptr);  // the air values as they stand, whatever the read gave
  }
  std::memcpy(g_fMsaAirConc, g_fOutdoorAirConc, sizeof(g_fMsaAirConc));
  m_nSoilOption = g_nSoilOption;
  std::memcpy(g_fMsaSoilConc, g_fOutdoorSoilConc, sizeof(g_fMsaSoilConc));
  // Option 1 uses each year's outdoor soil and option 0 one constant soil value. With soil 200,
  // factor 0.7, air 0.1 and air factor 100, a year gets 140 + 10 = 150. Any other option fills
  // nothing and is reported.
  if (g_nSoilOption == 1) {
    for (int i = 0; i < 7; ++i)
      g_fMsaDustByYear[i] = g_fOutdoorSoilConc[i] * g_fMsdSoilToDust + g_fMsaAirConc[i] * g_fAirToDustFactor;
    return 1;
  }
  if (g_nSoilOption == 0) {
    for (int i = 0; i < 7; ++i)
      g_fMsaDustByYear[i] = g_fMsaAirConc[i] * g_fAirToDustFactor + g_fConstSoilConc * g_fMsdSoilToDust;
    return 1;
  }
  plat::MessageBox("No option has been chosen!");
  return 0;
}

float CMulti::ComputeMultiSourceDust() {
  float sum = 0;
  for (float x : g_fMsaDustByYear) sum += x;
  // The household concentration becomes the plain mean of the seven derived values, replacing what
  // was entered.
  g_fHouseholdDustConc = sum / 7.0f;
  const MultiSourceMix mix = CurrentMultiSourceMix();
  // Each index's indoor dust mixes that index's derived value with the alternate sources, and the
  // mean of those is the returned average.
  for (int i = 0; i < 7; ++i) g_fIndoorDustConc[i] = MixedIndoorDust(mix, g_fMsaDustByYear[i]);
  sum = 0;
  for (float x : g_fIndoorDustConc) sum += x;
  g_fMsaAverageDust = sum / 7.0f;
  return g_fMsaAverageDust;
}

namespace {
// Copies the derived dust from memory into d (take), or back.
void CopyDerivedDust(DerivedDust& d, bool take) {
  const auto copy = [take](float* kept, float* live, size_t count) {
    // With take, live values are copied into the snapshot; otherwise the snapshot goes back into
    // the live globals. Every group moves the same way in both directions.
    std::memcpy(take ? kept : live, take ? live : kept, count * sizeof(float));
  };
  copy(d.msaDust, g_fMsaDustByYear, 7);
  copy(d.msaAir, g_fMsaAirConc, 7);
  copy(d.msaSoil, g_fMsaSoilConc, 7);
  copy(d.indoorDust, g_fIndoorDustConc, 7);
  copy(d.householdByYear, g_fHouseholdDustByYear, 7);
  copy(&d.household, &g_fHouseholdDustConc, 1);
  copy(&d.msaAverage, &g_fMsaAverageDust, 1);
  copy(&d.soilMsaAverage, &g_fSoilMsaAverage, 1);
}
}  // namespace

DerivedDust DerivedDust::Take() {
  DerivedDust d;
  CopyDerivedDust(d, true);
  return d;
}

void DerivedDust::PutBack() const {
  // Works on a copy, since the helper needs writable pointers into the snapshot even when only
  // reading from it.
  DerivedDust d = *this;
  CopyDerivedDust(d, false);
}

MultiSourceMix CurrentMultiSourceMix() {
  MultiSourceMix m;
  m.altSourceOption = g_nAltDustSourceOption;
  m.householdFraction = g_fHouseholdFraction;
  // Each alternate source adds its concentration times its share, so 1200 at a share of 0.1 adds
  // 120.
  m.occupational = g_fOccupationalDustConc * g_fOccupationalFraction;
  m.school = g_fSchoolDustConc * g_fSchoolFraction;
  m.daycare = g_fDaycareDustConc * g_fDaycareFraction;
  m.secondHome = g_fSecondHomeDustConc * g_fSecondHomeFraction;
  m.paint = g_fPaintDustConc * g_fPaintFraction;
  return m;
}

float MixedIndoorDust(const MultiSourceMix& m, float household) {
  // Option 0 ignores every alternate source. Otherwise, with household 150, household share 0.8
  // and only occupational 120, the mix is 120 + 120 = 240.
  if (m.altSourceOption == 0) return household;
  return household * m.householdFraction + m.occupational + m.school + m.daycare + m.secondHome + m.paint;
}

BOOL CMulti::ValidateData() {
  // Each rule: value, kind of test, comparison value, message.
  enum Kind { kNonNegative, kShare, kHouseDust, kNone };
  // value is copied from its global when the table is built, so the checks see the globals as they
  // stand at this call.
  struct Rule {
    float value;
    Kind kind;
    double comparison;
    int field;
    const char* message;
  };
  // Checked in this order, and the first failure is the one refused. Each comparison equals the
  // field's entry in kBuiltInFloats and is only the reference for the changed flag.
  const Rule rules[] = {
      {g_fDaycareDustConc, kNonNegative, 200, IDC_HOUSEHOLD_CONC + 3, "Day care concentration may not be\nless than 0.0\n"},
      {g_fDaycareFraction, kShare, 0, IDC_HOUSEHOLD_PERCENT + 3, "Day care percent (%) may not be\ngreater than 100.000 or less than 0.0\n"},
      {g_fHouseholdDustConc, kHouseDust, 150, IDC_HOUSEHOLD_CONC, nullptr},
      {g_fOccupationalDustConc, kNonNegative, 1200, IDC_OCCUPATIONAL_CONC,
       "Secondary Occupational dust concentration may not be\nless than 0.0\n"},
      {g_fOccupationalFraction, kShare, 0, IDC_HOUSEHOLD_PERCENT + 1,
       "Secondary Occupational dust percent (%) may not be\ngreater than 100.000 or less than 0.000\n"},
      {g_fAirToDustFactor, kNone, 100, IDC_AIR_CONTRIBUTION, nullptr},
      {g_fPaintDustConc, kNonNegative, 1200, IDC_PAINT_CONC, "The Lead-based Paint concentration may not be\nless than 0.0\n"},
      {g_fPaintFraction, kShare, 0, IDC_HOUSEHOLD_PERCENT + 5,
       "The Lead-based Paint Fractional Percent (%) may not be\ngreater than 100.000 or less than 0.000\n"},
      {g_fSchoolDustConc, kNonNegative, 200, IDC_HOUSEHOLD_CONC + 2, "School Pb concentration may not be\nless than 0.0\n"},
      {g_fSecondHomeDustConc, kNonNegative, 200, IDC_HOUSEHOLD_CONC + 4, "Second Home concentration may not be\nless than 0.0\n"},
      {g_fSchoolFraction, kShare, 0, IDC_HOUSEHOLD_PERCENT + 2,
       "The School Fractional Percent (%) may not be\ngreater than 100.000 or less than 0.000\n"},
      {g_fSecondHomeFraction, kShare, 0, IDC_HOUSEHOLD_PERCENT + 4,
       "The Second Home Fractional Percent (%) may not\nbe greater than 100.000 or less than 0.000\n"},
      {g_fMsdSoilToDust, kShare, 0.7, IDC_SOIL_CONTRIBUTION,
       "The contribution of soil lead may not be\ngreater than 1.000 or less than 0.000\n"},
      {g_fHouseholdFraction, kShare, 1, IDC_HOUSEHOLD_PERCENT,
       "The House Fractional Percent (%) may not be\ngreater than 100.000 or less than 0.000\n"},
  };
  for (const Rule& r : rules) {
    bool bad = false;
    switch (r.kind) {
      case kNonNegative: bad = r.value < 0; break;
      case kShare: bad = ShareOutOfRange(r.value); break;
      // House dust may range from 0 to 27000, with the same small tolerance above the limit as the
      // share checks.
      case kHouseDust: bad = r.value < 0 || static_cast<double>(r.value) - 27000.0 > 0.00001; break;
      case kNone: break;
    }
    if (bad)
      return Refuse(*this, r.field,
                    r.kind == kHouseDust ? FormatText("House dust concentration may not be\ngreater than %.3f \xB5"
                                                      "g/g or less than 0.0\n",
                                                      27000.0)
                                         : std::string(r.message));
    // Reached only by values that passed, so a later refusal can leave earlier changes already
    // marked.
    MarkIfChanged(*this, r.value, r.comparison);
  }
  // The five alternate shares together as a percent: shares of 0.1 and 0.2 give 30.
  g_fMsaOtherPercent =
      (g_fSecondHomeFraction + g_fSchoolFraction + g_fPaintFraction + g_fOccupationalFraction + g_fDaycareFraction) *
      100;
  if (static_cast<double>(g_fMsaOtherPercent) - 100.0 > 0.00001 || g_fMsaOtherPercent < 0)
    return Refuse(*this, IDC_HOUSEHOLD_PERCENT + 5,
                  "The lead-based paint in home fractional percent (%) may not\nbe greater than 100.000 or less than "
                  "0.000\n");
  // The household share is whatever the alternates leave, replacing the one entered, so 30 percent
  // of alternates gives 0.7. A result below 0.00001, rounding residue included, is set to 0.
  g_fHouseholdFraction =
      1 - g_fSecondHomeFraction - g_fSchoolFraction - g_fPaintFraction - g_fOccupationalFraction - g_fDaycareFraction;
  if (static_cast<double>(g_fHouseholdFraction) < 0.00001) g_fHouseholdFraction = 0;
  return 1;
}

void CMulti::TakeSharesFromTexts() {
  // A text with no leading number counts as 0; DoDataExchange has already refused such texts for
  // every share except the household's.
  g_fHouseholdFraction = TextToFloat(m_strHouseholdPercent) / 100;
  g_fOccupationalFraction = TextToFloat(m_strOccupationalPercent) / 100;
  g_fSchoolFraction = TextToFloat(m_strSchoolPercent) / 100;
  g_fDaycareFraction = TextToFloat(m_strDaycarePercent) / 100;
  g_fSecondHomeFraction = TextToFloat(m_strSecondHomePercent) / 100;
  g_fPaintFraction = TextToFloat(m_strPaintPercent) / 100;
}

bool CMulti::OnInitDialog() {
  // Only a nonzero option enables the source edits here; otherwise they are left as they are.
  if (g_nAltDustSourceOption != 0) EnableSources(true);
  CenterWindow();
  m_link.SubclassDlgItem(1473, this);
  // Set last, so change notices sent while the controls are being filled are ignored by the
  // handlers that check it.
  m_bReady = true;
  return true;
}

// Notices arriving while the window is torn down are ignored as well.
void CMulti::OnDestroy() { m_bReady = false; }

void CMulti::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, IDC_SOIL_CONTRIBUTION, g_fMsdSoilToDust);
  DDX_Text(pDX, IDC_AIR_CONTRIBUTION, g_fAirToDustFactor);
  DDX_Radio(pDX, {IDC_SOURCES_NO, IDC_SOURCES_YES}, g_nAltDustSourceOption);
  float* const concentrations[6] = {&g_fHouseholdDustConc, &g_fOccupationalDustConc, &g_fSchoolDustConc,
                                    &g_fDaycareDustConc,   &g_fSecondHomeDustConc,   &g_fPaintDustConc};
  std::string* const percents[6] = {&m_strHouseholdPercent, &m_strOccupationalPercent, &m_strSchoolPercent,
                                    &m_strDaycarePercent,   &m_strSecondHomePercent,   &m_strPaintPercent};
  for (int i = 0; i < 6; ++i) {
    // Offset i follows the order household, occupational, school, daycare, second home, paint;
    // ValidateData's field offsets use the same order.
    DDX_Text(pDX, IDC_HOUSEHOLD_CONC + i, *concentrations[i]);
    DDX_Text(pDX, IDC_HOUSEHOLD_PERCENT + i, *percents[i]);
    // A share that is not a number would silently count as 0.
    if (i > 0) steps::RequireNumber(pDX, IDC_HOUSEHOLD_PERCENT + i, *percents[i]);
  }
}

void CMulti::OnOK() {
  if (!UpdateData(true)) return;
  // The percent texts become fractions only after the exchange succeeded, so ValidateData sees
  // what was typed.
  TakeSharesFromTexts();
  // An option of -1, with no button chosen, is refused before any value is checked.
  if (g_nAltDustSourceOption == -1) {
    ShowRefusal("No option has been chosen!", std::string(), {IDC_SOURCES_NO, IDC_SOURCES_YES});
    return;
  }
  if (!ValidateData()) {
    steps::ReportRefusal(*this, *this, "MSA Data Entry Error");
    return;
  }
  // The dust is derived within the change, so that a change undone for want
  // of its comment puts it back too.
  const auto write = [this] {
    if (!ComputeDustByYear()) return false;
    ComputeMultiSourceDust();
    return WriteTempFile() != 0;
  };
  // When the write or its comment does not go through, the dialog stays open.
  if (!steps::WriteWithComment(*this, "Multiple Source Analysis Data", write)) return;
  EndDialog(IDOK);
}

void CMulti::OnHelpButton() { steps::ShowHelpTopic(kHelpTopic); }

void CMulti::OnHelpInfo(int id) { steps::ShowControlHelp(id); }

void CMulti::EnableSources(bool enable) {
  for (int i = 0; i < 6; ++i) {
    // The household percent edit switches along with the rest, though OnChangeFraction overwrites
    // its text.
    EnableControl(IDC_HOUSEHOLD_CONC + i, enable);
    EnableControl(IDC_HOUSEHOLD_PERCENT + i, enable);
  }
}

void CMulti::OnNoAlternateSources() {
  g_nAltDustSourceOption = 0;
  EnableSources(false);
}

void CMulti::OnYesAlternateSources() {
  g_nAltDustSourceOption = 1;
  EnableSources(true);
}

void CMulti::OnChangeFraction(int id) {
  if (!m_bReady) return;
  float share[5];
  // Only the first seven characters of each alternate percent count; the household edit is left
  // out because it holds the result.
  for (int i = 0; i < 5; ++i) share[i] = TextToFloat(GetDlgItemText(kSharePercentIds[i]).substr(0, 7));
  // occupational, school, daycare, second home, paint
  float rest = 100.0f - (share[4] + (share[0] + share[1] + share[2] + share[3]));
  // A total above 100 is refused at the edit being typed and leaves the household text unchanged.
  if (static_cast<double>(rest) < -0.00001) {
    // The share being typed is selected again, so the next keys replace it.
    ShowRefusal("The total percent of fractions \nmay not be greater than 100%", "Multiple Source Analysis", {id});
    return;
  }
  // Rounding residue near zero is shown as 0 rather than as a tiny signed number.
  if (std::fabs(static_cast<double>(rest)) < 0.00001) rest = 0;
  SetDlgItemText(IDC_HOUSEHOLD_PERCENT, FloatToText(rest));
}

void CMulti::OnChangeSoilContribution() {
  // Shown on the first soil change after the dialog is ready, and not again until a later
  // constructor clears the global.
  if (!m_bReady || g_bMsdNoteShown) return;
  g_bMsdNoteShown = 1;
  plat::MessageBox(
      "The default contribution of soil lead to indoor household dust lead (0.70) stands for the\n"
      "mass fraction of soil in the indoor dust of typical homes.\n\n"
      "Use this factor to estimate indoor dust from nearby soil only when soil is the major\n"
      "source of indoor dust, the soil data represent the fraction that reaches indoor dust,\n"
      "and the soil sampling areas match the source areas of the dust.\n\n"
      "Measured indoor dust values are preferred. A regression of dust on soil may\n"
      "underestimate the factor. The factor was formerly known as the soil-to-dust ratio.",
      "Contribution of Soil Lead", plat::MB_OK);
}

void CMulti::OnChangeOccupationalConc() {
  // Each concentration note shows once per dialog, on the first change after the dialog is ready;
  // both notes share one text.
  if (!m_bReady || !m_bOccupationalNote) return;
  m_bOccupationalNote = 0;
  plat::MessageBox(kPlausibleNote);
}

void CMulti::OnChangePaintConc() {
  if (!m_bReady || !m_bPaintNote) return;
  m_bPaintNote = 0;
  plat::MessageBox(kPlausibleNote);
}

void CMulti::OnInfoSoilContribution() {
  plat::MessageBox(
      "Household dust usually holds lead from outdoor soil and from outdoor air; other sources,\n"
      "such as lead-based paint, can add to it.\n\n"
      "To change the fraction of soil lead in household dust, type a new conversion factor.",
      "Contribution of Soil Lead", plat::MB_OK);
}

void CMulti::OnInfoAirContribution() {
  plat::MessageBox(
      "Household dust usually holds lead from outdoor soil and from outdoor air; other sources,\n"
      "such as lead-based paint, can add to it.\n\n"
      "To change the contribution of airborne lead to household dust, type a new conversion factor.",
      "Contribution of Outdoor Airborne Lead", plat::MB_OK);
}

// The household share described here is the one OnChangeFraction shows and ValidateData derives.
void CMulti::OnInfoAlternateSources() {
  plat::MessageBox(
      "Choose Yes to change the concentrations and percentages of the alternate indoor dust sources.\n\n"
      "The household dust percent is 100% minus the sum of the other percentages.",
      "Use Alternative Indoor Dust Lead Sources", plat::MB_OK);
}
