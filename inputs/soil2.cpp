/*
 * Holds the soil and dust page's values (options, soil share, outdoor soil and indoor dust lead
 * per age year, daily ingestion) in globals shared with the air and multiple source inputs.
 * ReadData fills them from the soil file or the built-in values, then UpdateDustFromSources pulls
 * in the air concentrations and the analysis factors and sets the household dust for the chosen
 * dust option. The dialog handlers move values between controls and globals through
 * DoDataExchange, and OnOK validates, refreshes the dust and writes the working file in that
 * order. For a model run, ComputeSoilDustIntake rereads everything, builds the per-year soil and
 * dust, copies all of it into a SoilDustTerms and hands that to SoilDustIntakes for the
 * arithmetic. Change notifications are ignored until m_bReady is set and while m_nFilling shows
 * the dialog is writing its own controls.
 */
#include "inputs/soil2.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "inputs/air.h"
#include "inputs/dialogsteps.h"
#include "inputs/gibio.h"
#include "inputs/mediumfile.h"
#include "inputs/multi.h"
#include "platform/core/services.h"

int g_nDustOption = 0;
int g_nSoilOption = 0;
float g_fSoilWeightPercent = 0;
float g_fConstSoilConc = 0;
float g_fConstDustConc = 0;
// Each seven-value array is indexed by age year: index i is the range i to i+1 years, as the
// validation messages print it.
float g_fOutdoorSoilConc[7] = {};
float g_fIndoorDustConc[7] = {};
float g_fSoilIngestion[7] = {};
float g_fSoilMsaAverage = 0;
// Set by ComputeSoilDustIntake for each run; the intakes use these under soil option 0 and dust
// option 0.
float g_fModelSoilByYear[7] = {};
float g_fModelDustByYear[7] = {};
float g_fSoilAirConc[7] = {};
// Household dust per year: the per-year or constant indoor dust copied by UpdateDustFromSources,
// or air and soil mixed under the analysis.
float g_fHouseholdDustByYear[7] = {};
// Copied from the analysis factors whenever a CMulti read succeeds; household dust = air ×
// g_fSoilAirToDust + soil × g_fSoilMsd.
float g_fSoilMsd = 0;
float g_fSoilAirToDust = 0;
// Written only when a run's dust comes from the analysis with its other sources mixed in.
float g_fMsaHouseholdShare = 0;
float g_fSoilOccupationalConc = 0, g_fSoilOccupationalShare = 0;
float g_fSoilDaycareConc = 0, g_fSoilDaycareShare = 0;
float g_fSoilSchoolConc = 0, g_fSoilSchoolShare = 0;
float g_fSoilSecondHomeConc = 0, g_fSoilSecondHomeShare = 0;
float g_fSoilPaintConc = 0, g_fSoilPaintShare = 0;
// The remembered defaults: a value exactly equal to its remembered default
// never counts as changed. 0 until a read falls back to the built-in values,
// which they then take; the dust radios set the dust ones to 200.
float g_fDefSoilWeightPercent = 0, g_fDefConstSoilConc = 0, g_fDefConstDustConc = 0;
float g_fDefIndoorDustConc[7] = {}, g_fDefOutdoorSoilConc[7] = {}, g_fDefSoilIngestion[7] = {};
// Non-zero once the ingestion advice has been shown; a constructor with a good read clears it, so
// the advice can appear again on a new page.
int g_bIngestionNoteShown = 0;

namespace {
// Medium name for the working file path that WriteTempFile creates.
const char kMedium[] = "Soil";
// Built-in daily ingestion per age year, also the comparison values of the changed-from-default
// test for the rates.
const float kBuiltInIngestion[7] = {0.085f, 0.135f, 0.135f, 0.135f, 0.1f, 0.09f, 0.085f};
const char kNoOption[] = "No option has been chosen!";
const char kMsaFailed[] =
    "Failed to calculate Indoor Dust's Multiple Source Average\nbased on the Outdoor Soil's value.";
constexpr int kHelpTopic = 7;

// An info button and the message box it opens; the constructor binds one click handler per entry.
struct InfoBox {
  int id;
  const char* title;
  const char* text;
};
const InfoBox kInfoBoxes[] = {
    {CSoil2::IDC_INFO_WEIGHTING, "Soil/Dust Ingestion Weighting Factor",
     "The weighting factor is the share of the total soil and dust ingestion that is soil, in percent.\n\n"
     "Soil percent plus dust percent is 100%."},
    {CSoil2::IDC_INFO_SOIL, "Outdoor Soil Lead Levels",
     "The outdoor soil lead concentrations are combined with the soil/dust ingestion rates.\n\n"
     "Enter one constant value, or a value for each age range."},
    {CSoil2::IDC_INFO_DUST, "Indoor Dust Lead Levels",
     "The indoor dust lead concentrations are combined with the soil/dust ingestion rates.\n\n"
     "Enter one constant value, or a value for each age range."},
    {CSoil2::IDC_INFO_MULTIPLE, "Multiple Source Analysis",
     "The multiple source average uses the contributions of outdoor soil, outdoor air and other\n"
     "sources (schools, daycare, second homes, homes with lead-based paint) to household dust.\n\n"
     "It has built-in default values; \"Set\" opens a secondary window to change them."},
    {CSoil2::IDC_INFO_INGESTION, "Amount of Soil/Dust Ingested Daily",
     "The total ingestion is the dust ingestion plus the soil ingestion.\n\n"
     "The default values were validated against monitoring data and should only be\n"
     "changed with valid site-specific data."},
};

const char kIngestionAdvice[] =
    "Soil and dust ingestion depends on the child's age and activity and on the soil and dust at hand.\n\n"
    "The default rates are central-tendency estimates; they do not cover pica behaviour.\n"
    "Mass-balance errors in ingestion studies affect all trace elements alike.\n\n"
    "The model's default rates are strongly recommended. Please consult an expert group\n"
    "before changing them.";

// Seven consecutive control ids starting at first, one per age year; IDC_SOIL_FIRST (1099) gives
// 1099 to 1105.
std::vector<int> YearIds(int first) {
  std::vector<int> ids;
  for (int i = 0; i < 7; ++i) ids.push_back(first + i);
  return ids;
}

// Changed when off its comparison value and not exactly its remembered default.
void MarkIfChangedFrom(CGenBase& object, float value, double comparison, float remembered) {
  if (value != remembered) MarkIfChanged(object, value, comparison);
}

// Three decimals, so 0.085 becomes "0.085" and 0.1 becomes "0.100"; the page edits the rates as
// these texts.
std::string IngestionText(float value) {
  char buf[64];
  std::snprintf(buf, sizeof(buf), "%0.3f", static_cast<double>(value));
  return buf;
}


// Copies the five other dust sources' concentrations and shares out of the analysis' globals, so
// the intake terms are built from this file's own copies.
void TakeOtherSources() {
  g_fSoilOccupationalConc = g_fOccupationalDustConc;
  g_fSoilOccupationalShare = g_fOccupationalFraction;
  g_fSoilDaycareConc = g_fDaycareDustConc;
  g_fSoilDaycareShare = g_fDaycareFraction;
  g_fSoilSchoolConc = g_fSchoolDustConc;
  g_fSoilSchoolShare = g_fSchoolFraction;
  g_fSoilSecondHomeConc = g_fSecondHomeDustConc;
  g_fSoilSecondHomeShare = g_fSecondHomeFraction;
  g_fSoilPaintConc = g_fPaintDustConc;
  g_fSoilPaintShare = g_fPaintFraction;
}
}  // namespace

// Handlers are bound before any read; the change handlers stay inert until OnInitDialog sets
// m_bReady.
CSoil2::CSoil2(CWnd* parent) : CNewWizPage(IDD, parent) {
  OnClicked(IDC_SOIL_CONSTANT, [this] { OnSoilConstant(); });
  OnClicked(IDC_SOIL_PER_YEAR, [this] { OnSoilPerYear(); });
  OnNotify(IDC_CONST_SOIL, plat::EN_CHANGE, [this] { OnChangeConstantSoil(); });
  for (int i = 0; i < 7; ++i) {
    OnNotify(IDC_SOIL_FIRST + i, plat::EN_CHANGE, [this] { OnChangeSoilPerYear(); });
    OnNotify(IDC_INGESTION_FIRST + i, plat::EN_CHANGE, [this] { OnChangeIngestion(); });
  }
  OnClicked(IDC_DUST_CONSTANT, [this] { OnDustConstant(); });
  OnClicked(IDC_DUST_PER_YEAR, [this] { OnDustPerYear(); });
  OnClicked(IDC_DUST_MULTIPLE, [this] { OnDustMultipleSource(); });
  OnNotify(IDC_CONST_DUST, plat::EN_CHANGE, [this] { OnChangeConstantDust(); });
  OnClicked(IDC_SET, [this] { OnSetMultipleSource(); });
  OnClicked(IDC_GIBIO, [this] { OnGiBio(); });
  OnClicked(IDC_RESET, [this] { OnReset(); });
  OnClicked(IDC_HELP_BUTTON, [this] { OnHelpButton(); });
  for (const InfoBox& box : kInfoBoxes)
    OnClicked(box.id, [&box] { plat::MessageBox(box.text, box.title, plat::MB_OK); });

  // A read that fails before reaching the average leaves this value of 150.
  g_fSoilMsaAverage = 150;
  m_bReadOk = steps::AfterOpeningRead(*this, ReadData());
  if (m_bReadOk) {
    for (int i = 0; i < 7; ++i) m_strIngestion[i] = IngestionText(g_fSoilIngestion[i]);
    // A good read re-arms the one-time ingestion advice for this page.
    g_bIngestionNoteShown = 0;
  }
}

CSoil2::~CSoil2() = default;

namespace {

// The soil/dust values a run uses, or the defaults they are compared with.
struct SoilValues {
  float& weight;
  float& constSoil;
  float& constDust;
  float* dust;
  float* soil;
  float* ingestion;
};

SoilValues InUse() {
  return {g_fSoilWeightPercent, g_fConstSoilConc, g_fConstDustConc, g_fIndoorDustConc, g_fOutdoorSoilConc,
          g_fSoilIngestion};
}

SoilValues Defaults() {
  return {g_fDefSoilWeightPercent, g_fDefConstSoilConc, g_fDefConstDustConc, g_fDefIndoorDustConc,
          g_fDefOutdoorSoilConc, g_fDefSoilIngestion};
}

// Fills either set: weight 45%, soil 200 as constant and per year, dust 150 per year and built-in
// ingestion.
void SetBuiltIn(const SoilValues& s) {
  s.weight = 45;
  s.constSoil = 200;
  // The constant dust option runs on the seven per-year values: the constant
  // shown is the value they hold.
  s.constDust = 150;
  for (int i = 0; i < 7; ++i) {
    s.soil[i] = 200;
    s.dust[i] = 150;
    s.ingestion[i] = kBuiltInIngestion[i];
  }
}

// v in the file's order: the weight, the indoor dust, outdoor soil and
// ingestion of the seven years, the constant dust and soil.
void SetFromFile(const SoilValues& s, const float* v) {
  s.weight = v[0];
  std::memcpy(s.dust, v + 1, 7 * sizeof(float));
  std::memcpy(s.soil, v + 8, 7 * sizeof(float));
  std::memcpy(s.ingestion, v + 15, 7 * sizeof(float));
  s.constDust = v[22];
  s.constSoil = v[23];
}

}  // namespace

// Both options become constant (0), the values in use and the remembered defaults both take the
// built-in values and the average goes back to 150.
void CSoil2::SetBuiltInValues() {
  g_nDustOption = 0;
  g_nSoilOption = 0;
  SetBuiltIn(InUse());
  g_fSoilMsaAverage = 150;
  SetBuiltIn(Defaults());
  // The remembered constant dust stays 200, the comparison value, though the
  // constant in use now follows the per-year dust of 150.
  g_fDefConstDustConc = 200;
}

BOOL CSoil2::ReadData() {
  // The dust and soil options, the soil weight, the indoor dust, outdoor soil
  // and ingestion of the seven years, the constant dust and soil and the
  // multiple source average.
  int options[2];
  float v[25];
  std::string problem;
  // Three outcomes: no file falls back to the built-in values, an unreadable file sets
  // g_strMessage and returns 0, anything else takes the file's values.
  const MediumSource from = ReadMediumFile(kSoilFile, options, v, &problem);
  if (from == kNoFile) {
    SetBuiltInValues();
    // The rate texts must follow the rates, since ValidateData parses the texts back into
    // g_fSoilIngestion.
    for (int i = 0; i < 7; ++i) m_strIngestion[i] = IngestionText(g_fSoilIngestion[i]);
    return UpdateDustFromSources();
  }
  // A short or malformed file is refused rather than run on half-read values.
  if (from == kUnreadable) {
    g_strMessage = ReadErrorText("I/O Error:\n\tUnable to Read Soil/Dust Data from File", problem);
    return 0;
  }
  g_nDustOption = options[0];
  g_nSoilOption = options[1];
  SetFromFile(InUse(), v);
  for (int i = 0; i < 7; ++i) m_strIngestion[i] = IngestionText(g_fSoilIngestion[i]);
  // Both paths end in UpdateDustFromSources, so a failed air or analysis read makes the whole read
  // fail.
  g_fSoilMsaAverage = v[24];
  return UpdateDustFromSources();
}

// Refreshes the air concentrations and analysis factors from their own inputs, then sets the
// household dust per year from the dust option.
BOOL CSoil2::UpdateDustFromSources() {
  {
    CAir air;
    // A failed air or analysis read returns 0 before the household dust is touched.
    if (!air.ReadData(-1, nullptr)) return 0;
    std::memcpy(g_fSoilAirConc, g_fOutdoorAirConc, sizeof(g_fSoilAirConc));
  }
  {
    CMulti multi;
    if (!multi.ReadData()) return 0;
    g_fSoilMsd = g_fMsdSoilToDust;
    g_fSoilAirToDust = g_fAirToDustFactor;
    m_nAltDustSourceOption = g_nAltDustSourceOption;
  }
  // Per year (1) copies the indoor dust, constant (0) spreads the constant over the seven years,
  // and the analysis (2) leaves the household dust as it stands.
  if (g_nDustOption == 1) {
    std::memcpy(g_fHouseholdDustByYear, g_fIndoorDustConc, sizeof(g_fHouseholdDustByYear));
  } else if (g_nDustOption == 0) {
    for (float& x : g_fHouseholdDustByYear) x = g_fConstDustConc;
  } else if (g_nDustOption < 0) {
    plat::MessageBox(kNoOption);
    return 0;
  }
  return 1;
}

// Order: per-year dust, multi-source dust, validation, working file, and only after all of these
// succeed is the average taken.
BOOL CSoil2::CheckMultipleSource() {
  CMulti multi;
  if (!multi.ComputeDustByYear()) return 0;
  multi.ComputeMultiSourceDust();
  if (!multi.ValidateData()) {
    // A validation message is shown once and then cleared so no later report repeats it.
    if (!g_strMessage.empty()) plat::MessageBox(g_strMessage, "MSA Data Entry Error");
    g_strMessage.clear();
    return 0;
  }
  if (!multi.WriteTempFile()) return 0;
  g_fSoilMsaAverage = g_fMsaAverageDust;
  return 1;
}

// Rereads the file, builds the run's per-year soil and dust from the source arguments, refreshes
// air and the other sources, and fills the three intakes; 0 on a failed read or a missing option.
BOOL CSoil2::ComputeSoilDustIntake(int soilSource, float soilConc, int dustSource, float dustConc, int airSource,
                                   const float* airValues, float soilIntake[7], float dustIntake[7],
                                   float otherDustIntake[7], int loadMode) {
  if (!ReadData()) {
    plat::MessageBox("Soil Data Error!");
    return 0;
  }
  m_fRunMsaAverage = g_fSoilMsaAverage;
  // Soil from the file with air not of source 0: household dust mixes the file's soil with air,
  // e.g. air 0.1, factor 100, soil 200, msd 0.7 gives 10 + 140 = 150.
  if (soilSource == -1 && airSource != 0) {
    std::memcpy(g_fModelSoilByYear, g_fOutdoorSoilConc, sizeof(g_fModelSoilByYear));
    for (int i = 0; i < 7; ++i)
      g_fHouseholdDustByYear[i] = g_fSoilAirConc[i] * g_fSoilAirToDust + g_fOutdoorSoilConc[i] * g_fSoilMsd;
  } else {
    for (int i = 0; i < 7; ++i)
      g_fModelSoilByYear[i] = airSource != 0 || loadMode == 1 ? soilConc : g_fOutdoorSoilConc[i];
    if (g_nDustOption == 2) {
      if (!UpdateDustFromSources()) return 0;
      // With air source 0, passed air values replace the air just read, so the analysis mixes the
      // run's air.
      if (airSource == 0 && airValues) std::memcpy(g_fSoilAirConc, airValues, sizeof(g_fSoilAirConc));
      for (int i = 0; i < 7; ++i) {
        g_fHouseholdDustByYear[i] =
            MsaHouseholdDust(g_fSoilAirConc[i], g_fSoilAirToDust, g_fModelSoilByYear[i], g_fSoilMsd);
        // The analysis sees the run's household dust before ComputeMultiSourceDust recomputes its
        // average.
        g_fMsaDustByYear[i] = g_fHouseholdDustByYear[i];
      }
      CMulti multi;
      m_fRunMsaAverage = multi.ComputeMultiSourceDust();
    }
  }
  // Dust source -1 keeps the file's per-year indoor dust; anything else spreads dustConc over the
  // years.
  for (int i = 0; i < 7; ++i) g_fModelDustByYear[i] = dustSource == -1 ? g_fIndoorDustConc[i] : dustConc;
  {
    CAir air;
    // This air read comes after the household dust above was built, so that dust keeps the air
    // used at that point.
    if (air.ReadData(airSource, airValues))
      std::memcpy(g_fSoilAirConc, g_fOutdoorAirConc, sizeof(g_fSoilAirConc));
  }
  // A run given a source of 0 forces the constant option, so the intakes use the model values just
  // set.
  if (dustSource == 0) g_nDustOption = 0;
  if (soilSource == 0) g_nSoilOption = 0;
  if (g_nDustOption != 2) m_fRunMsaAverage = 0;  // the run's dust is not the analysis'
  {
    CMulti multi;
    // Reread for the other sources' copies; a failed read keeps the previous copies.
    if (multi.ReadData()) {
      g_fSoilMsd = g_fMsdSoilToDust;
      g_fSoilAirToDust = g_fAirToDustFactor;
      m_nAltDustSourceOption = g_nAltDustSourceOption;
      TakeOtherSources();
    }
  }
  // Every combination below writes all three intakes; anything else would leave
  // the previous run's intakes in place.
  const bool soilKnown = g_nSoilOption == 0 || g_nSoilOption == 1;
  const bool dustKnown = g_nDustOption == 0 || g_nDustOption == 1 || g_nDustOption == 2;
  if (!soilKnown || !dustKnown) {
    plat::MessageBox(kNoOption);
    return 0;
  }

  const SoilDustTerms terms = CurrentSoilDustTerms(m_nAltDustSourceOption);
  // The share is recorded for the analysis with other sources only; SoilDustIntakes computes it
  // again from the same terms.
  if (g_nDustOption == 2 && m_nAltDustSourceOption == 1) g_fMsaHouseholdShare = MsaHouseholdShare(terms);
  SoilDustIntakes(terms, soilIntake, dustIntake, otherDustIntake);
  return 1;
}

// Copies every global the intakes need into plain values; the option for the other sources comes
// in as a parameter.
SoilDustTerms CurrentSoilDustTerms(int altDustSourceOption) {
  SoilDustTerms t;
  t.soilOption = g_nSoilOption;
  t.dustOption = g_nDustOption;
  t.altDustSourceOption = altDustSourceOption;
  t.soilWeightPercent = g_fSoilWeightPercent;
  std::memcpy(t.ingestion, g_fSoilIngestion, sizeof(t.ingestion));
  std::memcpy(t.modelSoil, g_fModelSoilByYear, sizeof(t.modelSoil));
  std::memcpy(t.outdoorSoil, g_fOutdoorSoilConc, sizeof(t.outdoorSoil));
  std::memcpy(t.householdDust, g_fHouseholdDustByYear, sizeof(t.householdDust));
  std::memcpy(t.indoorDust, g_fIndoorDustConc, sizeof(t.indoorDust));
  std::memcpy(t.modelDust, g_fModelDustByYear, sizeof(t.modelDust));
  t.occupationalConc = g_fSoilOccupationalConc;
  t.occupationalShare = g_fSoilOccupationalShare;
  t.daycareConc = g_fSoilDaycareConc;
  t.daycareShare = g_fSoilDaycareShare;
  t.schoolConc = g_fSoilSchoolConc;
  t.schoolShare = g_fSoilSchoolShare;
  t.secondHomeConc = g_fSoilSecondHomeConc;
  t.secondHomeShare = g_fSoilSecondHomeShare;
  t.paintConc = g_fSoilPaintConc;
  t.paintShare = g_fSoilPaintShare;
  return t;
}

// Shares of 0.1 (occupational) and 0.2 (school) give 0.7; five shares of 0.25 give -0.25, clamped
// to 0.
float MsaHouseholdShare(const SoilDustTerms& t) {
  const float share =
      1.0f - t.occupationalShare - t.schoolShare - t.daycareShare - t.secondHomeShare - t.paintShare;
  return share < 0 ? 0 : share;
}

// With weight 45, ss is 0.45 and ds 0.55; ingestion 0.085 with soil 200 gives 0.085 × 200 × 0.45 =
// 7.65 soil intake, and with dust 150 gives 0.085 × 150 × 0.55 = 7.0125 dust intake.
void SoilDustIntakes(const SoilDustTerms& t, float soilIntake[7], float dustIntake[7], float otherDustIntake[7]) {
  const float ss = t.soilWeightPercent * 0.01f;
  const float ds = (100.0f - t.soilWeightPercent) * 0.01f;
  const float householdShare = MsaHouseholdShare(t);
  for (int i = 0; i < 7; ++i) {
    const float ing = t.ingestion[i];
    soilIntake[i] = t.soilOption == 0 ? ing * t.modelSoil[i] * ss : ing * t.outdoorSoil[i] * ss;
    // With other sources mixed in, the household gets only its share of the dust ingestion and
    // each other source its own share times its concentration.
    if (t.dustOption == 2 && t.altDustSourceOption == 1) {
      const float w = ds * ing;
      dustIntake[i] = householdShare * w * t.householdDust[i];
      otherDustIntake[i] = t.schoolShare * w * t.schoolConc + t.occupationalShare * w * t.occupationalConc +
                           t.daycareShare * w * t.daycareConc + t.secondHomeShare * w * t.secondHomeConc +
                           t.paintShare * w * t.paintConc;
    } else if (t.dustOption == 2) {
      dustIntake[i] = ing * t.householdDust[i] * ds;
      otherDustIntake[i] = 0;
    } else if (t.dustOption == 1) {
      dustIntake[i] = ing * t.indoorDust[i] * ds;
      otherDustIntake[i] = 0;
    } else {
      dustIntake[i] = ing * t.modelDust[i] * ds;
      otherDustIntake[i] = 0;
    }
  }
}

// After three blank lines, the order is dust option, soil option, then the 25 values in the order
// ReadData takes them.
BOOL CSoil2::WriteTempFile() {
  if (!CreateOutputFile(WorkingFilePath(kMedium))) return 0;
  m_outFile << "\n\n\n" << g_nDustOption << "\n" << g_nSoilOption << "\n" << g_fSoilWeightPercent << "\n";
  for (float x : g_fIndoorDustConc) m_outFile << x << "\n";
  for (float x : g_fOutdoorSoilConc) m_outFile << x << "\n";
  for (float x : g_fSoilIngestion) m_outFile << x << "\n";
  m_outFile << g_fConstDustConc << "\n" << g_fConstSoilConc << "\n" << g_fSoilMsaAverage << "\n";
  if (!CloseOutputFile()) {
    g_strMessage.clear();  // this writer reports its own failure
    plat::MessageBox("I/O Error:\n\tUnable to Output Soil/Dust Data to File");
    return 0;
  }
  return 1;
}

// Checks ranges in the order weight, constant dust, constant soil, per-year dust and soil, then
// the rates; the first value out of range is refused and ends the check.
BOOL CSoil2::ValidateData() {
  if (PercentOutOfRange(g_fSoilWeightPercent))
    return Refuse(*this, IDC_WEIGHTING, "The soil/dust weight factor may not be\ngreater than 100.0 or less than 0");
  // The weight counts as changed when off 45 unless it equals its remembered default exactly.
  MarkIfChangedFrom(*this, g_fSoilWeightPercent, 45, g_fDefSoilWeightPercent);
  if (g_fConstDustConc > 27000 || g_fConstDustConc < 0)
    return Refuse(*this, IDC_CONST_DUST,
                  FormatText("Constant indoor dust concentration may not be\ngreater than %.3f \xB5"
                             "g/g or less than 0.0",
                             27000.0));
  MarkIfChangedFrom(*this, g_fConstDustConc, 200, g_fDefConstDustConc);
  if (g_fConstSoilConc > 9100 || g_fConstSoilConc < 0)
    return Refuse(*this, IDC_CONST_SOIL,
                  FormatText("Constant outdoor soil concentration may not be\ngreater than %.3f \xB5"
                             "g/g or less than 0.0",
                             9100.0));
  MarkIfChangedFrom(*this, g_fConstSoilConc, 200, g_fDefConstSoilConc);
  for (int i = 0; i < 7; ++i) {
    if (g_fIndoorDustConc[i] > 27000 || g_fIndoorDustConc[i] < 0)
      return Refuse(*this, IDC_DUST_FIRST + i,
                    FormatText("Dust concentration may not be\ngreater than %.3f \xB5"
                               "g/g or less than 0.0\nfor age range %d to %d year(s)",
                               27000.0, i, i + 1));
    // Per-year dust is compared with 200: a value of 150 whose remembered default is also 150
    // stays unchanged, but after a dust radio sets the remembered value to 200 it is compared with
    // 200.
    MarkIfChangedFrom(*this, g_fIndoorDustConc[i], 200, g_fDefIndoorDustConc[i]);
    if (g_fOutdoorSoilConc[i] > 9100 || g_fOutdoorSoilConc[i] < 0)
      return Refuse(*this, IDC_SOIL_FIRST + i,
                    FormatText("Outdoor soil concentration may not be\ngreater than %.3f \xB5"
                               "g/g or less than 0.0\nfor age range %d to %d year(s)",
                               9100.0, i, i + 1));
    MarkIfChangedFrom(*this, g_fOutdoorSoilConc[i], 200, g_fDefOutdoorSoilConc[i]);
    // Each rate text is parsed within the same loop, so a refusal earlier in the loop stops the
    // parsing at that year.
    g_fSoilIngestion[i] = TextToFloat(m_strIngestion[i]);
  }
  for (int i = 0; i < 7; ++i) {
    if (g_fSoilIngestion[i] > 1.0f || g_fSoilIngestion[i] < 0)
      return Refuse(*this, IDC_INGESTION_FIRST + i,
                    FormatText("Soil concentration may not be\ngreater than %.3f \xB5"
                               "g/g or less than 0.0\nfor age range %d to %d year(s)",
                               1.0, i, i + 1));
  }
  // Marking runs only after all seven rates passed their range check.
  for (int i = 0; i < 7; ++i)
    MarkIfChangedFrom(*this, g_fSoilIngestion[i], kBuiltInIngestion[i], g_fDefSoilIngestion[i]);
  return 1;
}

BOOL CSoil2::ApplyConstantSoil() {
  if (g_nDustOption == -1 || g_nSoilOption == -1) {
    plat::MessageBox(kNoOption);
    return 0;
  }
  // The constant replaces all seven outdoor soil values, whatever was typed per year.
  for (float& x : g_fOutdoorSoilConc) x = g_fConstSoilConc;
  if (g_nDustOption == 2 && !CheckMultipleSource()) {
    // This message follows whatever CheckMultipleSource has already shown.
    plat::MessageBox("Failed to calculate Indoor Dust's Multiple Source Average\nbased on the Outdoor Soil's value.");
    return 0;
  }
  return 1;
}

void CSoil2::ChooseDustValues(int option) {
  g_nDustOption = option;
  // Picking a dust radio moves the remembered per-year dust to 200, which changes what the
  // changed-from-default test compares against.
  for (float& x : g_fDefIndoorDustConc) x = 200;
}

bool CSoil2::DustOptionInFile(int& option) {
  int options[2];
  float v[25];
  // Reads into local arrays only, so the globals stay as they are.
  switch (ReadMediumFile(kSoilFile, options, v)) {
    case kNoFile: option = 0; return true;
    case kUnreadable: return false;
    default: option = options[0]; return true;
  }
}

void CSoil2::RemoveWorkingFiles() {
  RemoveFile(WorkingFilePath("Soil"));
  RemoveFile(WorkingFilePath("Multi"));
}

BOOL CSoil2::CheckOptionsChosen(BOOL saveAndValidate) {
  {
    // The guard holds m_nFilling while the controls are written, so their change handlers return
    // at once.
    steps::QuietFill quiet(m_nFilling);
    if (!UpdateData(saveAndValidate != 0)) return 0;
  }
  if (g_nDustOption == -1 || g_nSoilOption == -1) {
    plat::MessageBox(kNoOption);
    return 0;
  }
  return 1;
}

bool CSoil2::OnInitDialog() {
  CNewWizPage::OnInitDialog();
  bool ok = true;
  // The dialog shows what the file holds now, even if it differs from what the constructor read; a
  // failed read is reported but the page still opens.
  if (!ReadData()) {
    g_strMessage.clear();
    plat::MessageBox("Soil Data Error!");
    ok = false;
  }
  {
    // What was just read, not what the window was first filled with.
    steps::QuietFill quiet(m_nFilling);
    UpdateData(false);
  }
  // Dust option 2 disables the constant dust; 0 and 1 disable the average, and only 0 leaves the
  // constant dust editable.
  if (g_nDustOption == 2) {
    EnableControl(IDC_CONST_DUST, false);
  } else if (g_nDustOption == 0 || g_nDustOption == 1) {
    EnableControl(IDC_CONST_DUST, g_nDustOption == 0);
    EnableControl(IDC_MSA_AVERAGE, false);
  }
  if (g_nSoilOption != 0) {
    EnableControl(IDC_CONST_SOIL, false);
    EnableYearEdits(IDC_SOIL_FIRST, true);
  }
  if (g_nDustOption == 1) {
    EnableControl(IDC_CONST_DUST, false);
    EnableYearEdits(IDC_DUST_FIRST, true);
  }
  CenterWindow();
  if (Window()) Window()->SetFocus(IDC_CONST_SOIL);
  m_link.SubclassDlgItem(1473, this);
  // Set last, so every change notification raised while the dialog was filled has been ignored.
  m_bReady = true;
  return ok;
}

void CSoil2::OnDestroy() { m_bReady = false; }

void CSoil2::DoDataExchange(CDataExchange* pDX) {
  CNewWizPage::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_WEIGHTING, g_fSoilWeightPercent);
  // The radio index is the option: constant soil 0, per year 1; for dust, constant 0, per year 1,
  // analysis 2.
  DDX_Radio(pDX, {IDC_SOIL_CONSTANT, IDC_SOIL_PER_YEAR}, g_nSoilOption);
  DDX_Text(pDX, IDC_CONST_SOIL, g_fConstSoilConc);
  DDX_Radio(pDX, {IDC_DUST_CONSTANT, IDC_DUST_PER_YEAR, IDC_DUST_MULTIPLE}, g_nDustOption);
  DDX_Text(pDX, IDC_CONST_DUST, g_fConstDustConc);
  DDX_Text(pDX, IDC_MSA_AVERAGE, g_fSoilMsaAverage);
  for (int i = 0; i < 7; ++i) DDX_Text(pDX, IDC_SOIL_FIRST + i, g_fOutdoorSoilConc[i]);
  for (int i = 0; i < 7; ++i) DDX_Text(pDX, IDC_DUST_FIRST + i, g_fIndoorDustConc[i]);
  for (int i = 0; i < 7; ++i) {
    DDX_Text(pDX, IDC_INGESTION_FIRST + i, m_strIngestion[i]);
    // The rates are kept as texts; one that is no number would count as 0.
    steps::RequireNumber(pDX, IDC_INGESTION_FIRST + i, m_strIngestion[i]);
  }
}

void CSoil2::OnOK() {
  if (!UpdateData(true)) return;
  if (g_nDustOption == -1 || g_nSoilOption == -1) {
    const std::vector<int> soil{IDC_SOIL_CONSTANT, IDC_SOIL_PER_YEAR};
    const std::vector<int> dust{IDC_DUST_CONSTANT, IDC_DUST_PER_YEAR, IDC_DUST_MULTIPLE};
    // The radios of each group left without a choice are listed together in one refusal.
    std::vector<int> missing = g_nSoilOption == -1 ? soil : std::vector<int>{};
    if (g_nDustOption == -1) missing.insert(missing.end(), dust.begin(), dust.end());
    ShowRefusal(kNoOption, std::string(), missing);
    // Each option missing must be one the user can choose here.
    if (g_nDustOption == -1) steps::NoteRefusedFields(*this, dust);
    if (g_nSoilOption == -1 && !m_bRefusedOutOfReach) steps::NoteRefusedFields(*this, soil);
    return;
  }
  if (!ValidateData()) {
    steps::ReportRefusal(*this, *this, "Soil/Dust Data Entry Error");
    return;
  }
  // Dust is refreshed after validation so the written file's options match the household dust now
  // in memory.
  if (!UpdateDustFromSources()) {
    steps::ReportMessage("");
    return;
  }
  // The page closes with IDOK only once the working file is written.
  if (!steps::WriteWithComment(*this, "Soil/Dust Data", [this] { return WriteTempFile() != 0; })) return;
  EndDialog(IDOK);
}

void CSoil2::OnReset() {
  RemoveWorkingFiles();
  // Ends the page with 3, the same value as IDC_RESET, after removing both working files.
  EndDialog(3);
}

void CSoil2::OnHelpInfo(int id) { steps::ShowControlHelp(id); }

void CSoil2::OnHelpButton() { steps::ShowHelpTopic(kHelpTopic); }

int CSoil2::OnCtlColor(int id, int type) {
  const bool soilEdit = id == IDC_CONST_SOIL || (id >= IDC_SOIL_FIRST && id < IDC_SOIL_FIRST + 7);
  // -1 leaves the default colour for every other control and for soil edits painted as static.
  return soilEdit && type != plat::CTLCOLOR_STATIC ? steps::kOptionColour : -1;
}

void CSoil2::EnableYearEdits(int firstId, bool enable) {
  for (int i = 0; i < 7; ++i) EnableControl(firstId + i, enable);
}

bool CSoil2::ControlsHoldNumbers() const {
  // Four single edits plus three groups of seven give 25 controls to check.
  std::vector<int> ids = {IDC_WEIGHTING, IDC_CONST_SOIL, IDC_CONST_DUST, IDC_MSA_AVERAGE};
  for (int first : {IDC_SOIL_FIRST, IDC_DUST_FIRST, IDC_INGESTION_FIRST})
    for (int id : YearIds(first)) ids.push_back(id);
  return steps::AllNumbers(*this, ids);
}

void CSoil2::CopyConstantDust() {
  // Takes at most the first seven characters; the per-year edits are filled quietly, so their
  // change handlers do not react.
  const std::string text = GetDlgItemText(IDC_CONST_DUST).substr(0, 7);
  steps::QuietFill quiet(m_nFilling);
  for (int i = 0; i < 7; ++i) SetDlgItemText(IDC_DUST_FIRST + i, text);
}

void CSoil2::ShowDust() {
  steps::QuietFill quiet(m_nFilling);
  SetDlgItemText(IDC_MSA_AVERAGE, FloatToDialogText(g_fSoilMsaAverage));
  for (int i = 0; i < 7; ++i) SetDlgItemText(IDC_DUST_FIRST + i, FloatToDialogText(g_fIndoorDustConc[i]));
}

void CSoil2::ShowSoilAndDust() {
  ShowDust();
  steps::QuietFill quiet(m_nFilling);
  for (int i = 0; i < 7; ++i) SetDlgItemText(IDC_SOIL_FIRST + i, FloatToDialogText(g_fOutdoorSoilConc[i]));
}

void CSoil2::ApplyConstantSoilAndShow() {
  // A number still being typed is taken once it is one; OK reports what stays wrong.
  if (!ControlsHoldNumbers()) return;
  {
    steps::QuietFill quiet(m_nFilling);
    if (!UpdateData(true)) return;
  }
  // The options are checked after the exchange, since the radios set them.
  if (g_nDustOption == -1 || g_nSoilOption == -1) {
    plat::MessageBox(kNoOption);
    return;
  }
  ApplyConstantSoil();  // reports a failed recomputation itself
  ShowSoilAndDust();
}

void CSoil2::OnSoilConstant() {
  EnableControl(IDC_CONST_SOIL, true);
  EnableYearEdits(IDC_SOIL_FIRST, false);
  g_nSoilOption = 0;
  // Option 0 is set before applying, so the constant soil fills all seven years.
  ApplyConstantSoilAndShow();
}

void CSoil2::OnSoilPerYear() {
  plat::MessageBox(
      "By selecting this option, you should\neither enter a site-specific dust concentration\n"
      "or choose Multiple Source Analysis!");
  // Only enables the per-year edits; nothing is recomputed until a per-year value changes.
  g_nSoilOption = 1;
  EnableYearEdits(IDC_SOIL_FIRST, true);
  EnableControl(IDC_CONST_SOIL, false);
  EnableControl(IDC_CONST_DUST, false);
  if (g_nDustOption == 1) EnableYearEdits(IDC_DUST_FIRST, true);
}

void CSoil2::OnChangeConstantSoil() {
  if (!m_bReady || m_nFilling) return;
  ApplyConstantSoilAndShow();
}

void CSoil2::OnChangeSoilPerYear() {
  // Recomputes only when per-year soil feeds the analysis; any other combination leaves the dust
  // untouched.
  if (!m_bReady || m_nFilling || g_nSoilOption != 1 || g_nDustOption != 2) return;
  if (!ControlsHoldNumbers() || !CheckOptionsChosen(1)) return;
  if (!CheckMultipleSource()) plat::MessageBox(kMsaFailed);
  // The soil edits hold what the user is typing ("250." would come back as "250").
  ShowDust();
}

void CSoil2::OnDustConstant() {
  // The constant dust edit is copied into the seven dust edits, not into the globals, until the
  // next exchange.
  ChooseDustValues(0);
  EnableControl(IDC_CONST_DUST, true);
  EnableControl(IDC_MSA_AVERAGE, false);
  EnableYearEdits(IDC_DUST_FIRST, false);
  CopyConstantDust();
}

void CSoil2::OnDustPerYear() {
  const bool chosen = g_nDustOption == 1;
  // The remembered dust default moves to 200 even when the choice was already made.
  ChooseDustValues(1);
  // Clicking the choice already made keeps the values typed for each year.
  if (chosen) return;
  EnableControl(IDC_CONST_DUST, false);
  EnableControl(IDC_MSA_AVERAGE, false);
  EnableYearEdits(IDC_DUST_FIRST, true);
  CopyConstantDust();
}

void CSoil2::OnChangeConstantDust() {
  if (!m_bReady || m_nFilling) return;
  CopyConstantDust();
}

void CSoil2::OnDustMultipleSource() {
  // Clicking the analysis again does nothing; otherwise the exchange reads the radio, which makes
  // the option 2.
  if (g_nDustOption == 2) return;
  const int previous = g_nDustOption;
  bool taken;
  {
    steps::QuietFill quiet(m_nFilling);
    taken = UpdateData(true);
  }
  if (!taken) {
    // The choice did not take effect: the radios show the option still in force.
    g_nDustOption = previous;
    CheckDlgButton(IDC_DUST_CONSTANT, previous == 0);
    CheckDlgButton(IDC_DUST_PER_YEAR, previous == 1);
    CheckDlgButton(IDC_DUST_MULTIPLE, 0);
    return;
  }
  if (g_nDustOption == -1 || g_nSoilOption == -1) {
    plat::MessageBox(kNoOption);
    return;
  }
  // The exchange with 0 writes the recomputed dust and average back into the controls.
  if (!CheckMultipleSource()) plat::MessageBox(kMsaFailed);
  CheckOptionsChosen(0);
  EnableControl(IDC_CONST_DUST, false);
  EnableYearEdits(IDC_DUST_FIRST, false);
}

void CSoil2::OnSetMultipleSource() {
  if (!CheckOptionsChosen(1)) return;
  // The analysis rewrites the indoor dust; only under its own option may that stand.
  float dust[7];
  // The analysis dialog may rewrite the indoor dust, so a copy is taken before it opens.
  std::memcpy(dust, g_fIndoorDustConc, sizeof(dust));
  {
    CMulti multi;
    if (multi.DoModal() == IDOK) {
      g_fSoilMsaAverage = g_fMsaAverageDust;
      // A cancelled analysis keeps both the average and the dust as they were.
      if (g_nDustOption != 2) std::memcpy(g_fIndoorDustConc, dust, sizeof(dust));
    }
  }
  // The exchange with 0 shows the average and dust as they now stand.
  CheckOptionsChosen(0);
}

void CSoil2::OnChangeIngestion() {
  // Only the user's first change to a rate shows the advice; later edits and the dialog's own
  // writes pass silently.
  if (!m_bReady || m_nFilling || g_bIngestionNoteShown) return;
  g_bIngestionNoteShown = 1;
  plat::MessageBox(kIngestionAdvice, "Amount of Soil/Dust Ingested Daily", plat::MB_OK);
}

void CSoil2::OnGiBio() {
  CGiBio gi;
  gi.DoModal();
}

CSoil2Beginner::CSoil2Beginner(CWnd* parent, int pageMode) : CBeginnerPage(parent), m_nPageMode(pageMode) {}

bool CSoil2Beginner::OnInitDialog() {
  const bool ok = CSoil2::OnInitDialog();
  MoveToParentCorner();
  // Every beginner page disables the OK, Cancel and reset buttons, the weighting and the GI/bio
  // controls, plus the other medium's controls for its mode.
  std::vector<int> disabled = {IDOK,           IDCANCEL, IDC_RESET,      IDC_WEIGHTING_LABEL,
                               IDC_WEIGHTING, IDC_GIBIO, IDC_GIBIO_LABEL};
  if (m_nPageMode == kOutdoorSoilPage)
    disabled.insert(disabled.end(), {IDC_DUST_CONSTANT, IDC_CONST_DUST, IDC_DUST_PER_YEAR, IDC_DUST_MULTIPLE, IDC_SET,
                                     IDC_MSA_AVERAGE_LABEL, IDC_MSA_AVERAGE, IDC_DUST_LEVELS_LABEL});
  else
    disabled.insert(disabled.end(), {IDC_SOIL_CONSTANT, IDC_CONST_SOIL, IDC_SOIL_PER_YEAR});
  for (int id : disabled) EnableControl(id, false);
  // The outdoor-soil page greys the dust group and the indoor-dust page the soil group.
  const int otherGroup = m_nPageMode == kOutdoorSoilPage ? IDC_DUST_GROUP : IDC_SOIL_GROUP;
  m_groupGiBio.SubclassDlgItem(IDC_GIBIO_GROUP, this);
  m_groupOther.SubclassDlgItem(otherGroup, this);
  EnableControl(IDC_GIBIO_GROUP, false);
  EnableControl(otherGroup, false);
  return ok;
}

void CSoil2Beginner::OnSetActive() {
  // Each activation rereads the file and writes the values into the controls, so edits made on
  // other pages show here.
  if (!ReadData()) steps::ReportMessage("");
  CheckOptionsChosen(0);
}
