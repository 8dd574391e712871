// Soil and dust: outdoor soil and indoor dust lead per age year (constant,
// per year, or for dust the multiple source analysis), the daily soil and dust
// ingestion and its soil share, and the three yearly intakes of the model:
// soil, household dust and the other dust sources.
#pragma once

#include <string>

#include "engine/genbase.h"
#include "inputs/controls.h"
#include "inputs/wizard.h"

extern int g_nDustOption;  // -1 none chosen, 0 constant, 1 per year, 2 multiple source analysis
extern int g_nSoilOption;  // -1 none chosen, 0 constant, 1 per year
extern float g_fSoilWeightPercent;  // % of the ingestion that is soil
extern float g_fConstSoilConc;      // µg/g
extern float g_fConstDustConc;      // µg/g
extern float g_fOutdoorSoilConc[7];
extern float g_fIndoorDustConc[7];
extern float g_fSoilIngestion[7];  // g/day
extern float g_fSoilMsaAverage;    // µg/g
extern float g_fModelSoilByYear[7];
extern float g_fModelDustByYear[7];
extern float g_fSoilAirConc[7];  // µg/m³
extern float g_fHouseholdDustByYear[7];
extern float g_fSoilMsd;
extern float g_fSoilAirToDust;
extern float g_fMsaHouseholdShare;
// Copies of the multiple source analysis' other sources for the other-dust intake.
extern float g_fSoilOccupationalConc, g_fSoilOccupationalShare;
extern float g_fSoilDaycareConc, g_fSoilDaycareShare;
extern float g_fSoilSchoolConc, g_fSoilSchoolShare;
extern float g_fSoilSecondHomeConc, g_fSoilSecondHomeShare;
extern float g_fSoilPaintConc, g_fSoilPaintShare;
// The defaults the changed-from-default test measures from: the default file's
// values as last read, else the built-in values.
extern float g_fDefSoilWeightPercent, g_fDefConstSoilConc, g_fDefConstDustConc;
extern float g_fDefIndoorDustConc[7], g_fDefOutdoorSoilConc[7], g_fDefSoilIngestion[7];
extern int g_bIngestionNoteShown;

// What the three yearly soil and dust intakes are computed from once the
// files are read: plain values, so the intakes can be computed on any thread.
struct SoilDustTerms {
  int soilOption = 0;           // 0: the model's soil, else the outdoor soil
  int dustOption = 0;           // 0 the model's dust, 1 indoor dust, 2 household dust of the analysis
  int altDustSourceOption = 0;  // 1: the analysis mixes in its other sources
  float soilWeightPercent = 0;
  float ingestion[7] = {};
  float modelSoil[7] = {}, outdoorSoil[7] = {};
  float householdDust[7] = {}, indoorDust[7] = {}, modelDust[7] = {};
  float occupationalConc = 0, occupationalShare = 0, daycareConc = 0, daycareShare = 0, schoolConc = 0,
        schoolShare = 0, secondHomeConc = 0, secondHomeShare = 0, paintConc = 0, paintShare = 0;
};
// The terms as the soil/dust values in memory hold them.
SoilDustTerms CurrentSoilDustTerms(int altDustSourceOption);
// The household's share of the dust when the analysis mixes in other sources (never below 0).
float MsaHouseholdShare(const SoilDustTerms& t);
void SoilDustIntakes(const SoilDustTerms& t, float soilIntake[7], float dustIntake[7], float otherDustIntake[7]);
// Household dust of the multiple source analysis from outdoor air and soil.
inline float MsaHouseholdDust(float air, float airToDust, float soil, float msd) {
  return air * airToDust + soil * msd;
}

class CSoil2 : public CNewWizPage, public CGenBase {
public:
  enum {
    IDD = 156,
    IDC_WEIGHTING = 1098,
    IDC_WEIGHTING_LABEL = 1356,
    IDC_SOIL_CONSTANT = 1283,
    IDC_SOIL_PER_YEAR = 1285,
    IDC_CONST_SOIL = 1156,
    IDC_DUST_CONSTANT = 1295,
    IDC_DUST_PER_YEAR = 1296,
    IDC_DUST_MULTIPLE = 1281,
    IDC_CONST_DUST = 1166,
    IDC_SET = 1313,
    IDC_MSA_AVERAGE = 1297,
    IDC_MSA_AVERAGE_LABEL = 1365,
    IDC_SOIL_FIRST = 1099,       // to 1105, one per age year
    IDC_DUST_FIRST = 1106,       // to 1112
    IDC_INGESTION_FIRST = 1113,  // to 1119
    IDC_DUST_LEVELS_LABEL = 1361,
    IDC_SOIL_GROUP = 1357,
    IDC_DUST_GROUP = 1358,
    IDC_GIBIO_GROUP = 1352,
    IDC_GIBIO = 1055,
    IDC_GIBIO_LABEL = 1364,
    IDC_RESET = 3,
    IDC_HELP_BUTTON = 1354,
    IDC_INFO_WEIGHTING = 1302,
    IDC_INFO_SOIL = 1299,
    IDC_INFO_DUST = 1298,
    IDC_INFO_MULTIPLE = 1300,
    IDC_INFO_INGESTION = 1301
  };

  // Sets the multiple source average to 150, then reads; a failed read is
  // shown in a message box.
  explicit CSoil2(CWnd* parent = nullptr);
  ~CSoil2() override;

  // Reads the file, then takes the dust from its sources.
  BOOL ReadData();
  BOOL UpdateDustFromSources();
  // Recomputes, validates and writes the multiple source analysis and takes its average.
  BOOL CheckMultipleSource();
  // The intakes of a run; its multiple source analysis' average goes to
  // m_fRunMsaAverage: the file's own when the dust stands as the file holds
  // it, else the analysis recomputed for the run's soil and air (0 when the
  // run's dust does not come from the analysis).
  BOOL ComputeSoilDustIntake(int soilSource, float soilConc, int dustSource, float dustConc, int airSource,
                             const float* airValues, float soilIntake[7], float dustIntake[7],
                             float otherDustIntake[7], int loadMode);
  BOOL WriteTempFile();
  BOOL ValidateData();

  static void SetBuiltInValues();
  // The constant soil value goes into the seven soil values; under multiple
  // source analysis the dust is recomputed. 0 when an option is missing or the
  // recomputation failed.
  BOOL ApplyConstantSoil();
  // A dust radio other than the multiple source analysis: the option.
  static void ChooseDustValues(int option);
  // The dust option as the soil/dust file holds it (built-in 0 without a file),
  // leaving every value in memory alone. False when the file cannot be read.
  static bool DustOptionInFile(int& option);
  // Deletes the soil/dust and multiple source working files.
  static void RemoveWorkingFiles();

  // The values into the controls (or back); false when a text was refused or
  // an option is missing ("No option has been chosen!").
  BOOL CheckOptionsChosen(BOOL saveAndValidate);

  bool OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  void OnReset() override;
  void OnHelpInfo(int id) override;
  // The constant and per-year soil edits on the option colour.
  int OnCtlColor(int id, int type) override;
  // The "Help?" button.
  void OnHelpButton();
  void OnDestroy() override;
  void OnSoilConstant();
  void OnSoilPerYear();
  void OnChangeConstantSoil();
  void OnChangeSoilPerYear();
  void OnDustConstant();
  void OnDustPerYear();
  void OnDustMultipleSource();
  void OnChangeConstantDust();
  void OnSetMultipleSource();
  void OnChangeIngestion();
  void OnGiBio();

  std::string m_strIngestion[7];  // the ingestion rates as texts ("%0.3f")
  int m_nAltDustSourceOption = 0;
  float m_fRunMsaAverage = 0;
  BOOL m_bReadOk = 0;
  CStaticLink m_link;

protected:
  // The edits that draw in the option colour while enabled.
  void EnableYearEdits(int firstId, bool enable);
  // The seven dust edits take the first seven characters of the constant dust.
  void CopyConstantDust();
  // The constant soil into the soil values, the dust recomputed under the
  // multiple source analysis, and the results shown.
  void ApplyConstantSoilAndShow();
  void ShowSoilAndDust();
  // The multiple source average and the seven dust edits.
  void ShowDust();
  // The controls hold numbers and both options are chosen; quiet.
  bool ControlsHoldNumbers() const;

  bool m_bReady = false;  // the window is up and filled: edits now come from the user
  int m_nFilling = 0;     // the dialog itself is writing controls
};

// The soil/dust dialog as a page of the beginner wizard: the outdoor-soil page
// (mode 0) or the indoor-dust page (mode 1).
class CSoil2Beginner : public CBeginnerPage<CSoil2> {
public:
  enum { kOutdoorSoilPage = 0, kIndoorDustPage = 1 };
  CSoil2Beginner(CWnd* parent, int pageMode);

  bool OnInitDialog() override;
  void OnSetActive() override;

  int m_nPageMode;
  CCustomGroupBox m_groupGiBio;
  CCustomGroupBox m_groupOther;  // the dust group (mode 0) or the soil group (mode 1)
};
