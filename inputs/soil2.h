// Soil and dust: outdoor soil and indoor dust lead per age year (constant,
// per year, or for dust the multiple source analysis), the daily soil and dust
// ingestion and its soil share, and the three yearly intakes of the model:
// soil, household dust and the other dust sources.
#pragma once

#include <string>

#include "engine/genbase.h"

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
// The remembered defaults of the changed-from-default test.
extern float g_fDefSoilWeightPercent, g_fDefConstSoilConc, g_fDefConstDustConc;
extern float g_fDefIndoorDustConc[7], g_fDefOutdoorSoilConc[7], g_fDefSoilIngestion[7];
extern int g_bIngestionNoteShown;

class CSoil2 : public CGenBase {
public:
  // Sets the multiple source average to 150, then reads.
  CSoil2();
  ~CSoil2() override;

  // Reads the file, then takes the dust from its sources.
  BOOL ReadData();
  BOOL UpdateDustFromSources();
  // Recomputes, validates and writes the multiple source analysis and takes its average.
  BOOL CheckMultipleSource();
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
  // A dust radio other than the multiple source analysis: the option, and the
  // remembered dust defaults become 200.
  static void ChooseDustValues(int option);
  // The dust option as the soil/dust file holds it (built-in 0 without a file),
  // leaving every value in memory alone. False when the file cannot be read.
  static bool DustOptionInFile(int& option);
  // Deletes the soil/dust and multiple source working files.
  static void RemoveWorkingFiles();

  std::string m_strIngestion[7];  // the ingestion rates as texts ("%0.3f")
  int m_nAltDustSourceOption = 0;
  BOOL m_bReadOk = 0;
};
