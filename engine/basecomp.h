// The biokinetic model of one child: exposure inputs per age year, monthly
// uptake, compartment integration month 0 to 84, yearly and age-range means.
// All model arithmetic is single precision; exponentials and powers are taken
// in double and converted back, in the order the model's equations state.
#pragma once

#include <string>

#include "engine/genbase.h"
#include "engine/modelinputs.h"

constexpr int kMonths = 85;   // months 0 to 84
constexpr int kSweepPoints = 15;

constexpr int kMediumCount = 5;
constexpr int kAgeRangeCount = 20;
extern const char* const g_szMediumLabels[kMediumCount];
extern const char* const g_szAgeRangeLabels[kAgeRangeCount];

// Sub-steps per 30-day month for a time-step code (codes 1 to 11; any other as 1).
int SubStepsForCode(int code);

// Who ran the model and where, as the head of a text result prints it
// (code page 1252, empty when not given).
struct ResultUser {
  std::string userName;
  std::string date;
  std::string siteName;
  std::string operableUnit;
};

struct SweepPoint {
  float conc;
  float pbb;
};

class BaseComp : public CGenBase {
public:
  BaseComp();
  ~BaseComp() override = 0;

  virtual BOOL ShowTextResult() { return 1; }
  virtual BOOL WriteRunOutput(int /*run*/) { return 1; }
  virtual BOOL WriteTextResult() { return 1; }

  // Monthly uptake, body weight and yearly uptake means, with the gut
  // absorption of the inputs given last. Row 0 of the yearly uptake must hold
  // the lung absorption percents per year on entry.
  BOOL ComputeUptake();
  // Blood lead for months 0 to 84 with the sub-steps of the time-step code.
  // Blood lead it cannot compute fails the step, with a message unless
  // m_bQuietModelErrors (a model run on a worker thread, which shows none).
  BOOL RunBiokinetics(int timeStepCode);
  bool m_bQuietModelErrors = false;
  BOOL ComputeYearlyPbB();
  BOOL SelectMedium(const std::string& label);
  BOOL SelectAgeRange(const std::string& label);
  BOOL AverageOverAgeRange();
  // A run's inputs into the model state (the lung absorption into row 0 of
  // the yearly uptake), and back out as a value. The media fill the value:
  // LoadInputs (inputs/runinputs.h).
  void SetInputs(const ModelInputs& in);
  ModelInputs Inputs() const;
  // A sweep over the selected medium: save its value and source, impose the
  // value of each run, put both back.
  BOOL SaveSweepMedium();
  BOOL SetSweepValue(float start, float end, int run);
  BOOL RestoreSweepMedium();
  BOOL AllowHighPbBWarning() { return 1; }
  // The common head of text results, written to the open output stream.
  BOOL WriteResultHeader(const ResultUser& user);

  // Sources: -1 means the medium's own values, otherwise the caller's below.
  int m_nAirSource = -1;
  int m_nDietSource = -1;
  int m_nDustSource = -1;
  int m_nSoilSource = -1;
  int m_nWaterSource = -1;
  int m_nSavedWaterSource = 0;
  int m_nSavedSoilSource = 0;
  int m_nSavedDustSource = 0;
  int m_nSavedDietSource = 0;
  int m_nSavedAirSource = 0;

  float m_fSoilConc = 200;
  float m_fDustConc = 200;
  float m_fWaterConc = 4;
  float m_fSoilConcByYear[kYears];
  float m_fDustConcByYear[kYears];
  float m_fAirConcByYear[kYears];
  float m_fDietByYear[kYears];
  float m_fSweepStep = 0;
  float m_fSavedConc = 0;
  float m_fSavedAirConcByYear[kYears];
  float m_fSavedDietByYear[kYears];
  float m_fDietRatio[kYears];
  float m_fSweepValue = 0;
  int m_nUserAgeStart = 12;
  int m_nUserAgeEnd = 48;
  float m_fMaternalPbB = 0;
  GiAbsorption m_gi;  // none until inputs are given: the uptake then fails
  float m_fMsaAverage = 0;  // the multiple source analysis' average of the run, µg/g

  // Intakes per year, µg/day, in this order.
  float m_fAirIntake[kYears];
  float m_fDietIntake[kYears];
  float m_fWaterIntake[kYears];
  float m_fDustIntake[kYears];
  float m_fAltDustIntake[kYears];
  float m_fSoilIntake[kYears];
  float m_fAltSourceIntake[kYears];

  float m_fMonthlyUptake[kMonths];  // µg per 30-day month
  float m_fBodyWeight[kMonths];     // kg
  float m_fMonthlyPbB[kMonths];     // µg/dL
  // Rows: 0 air, 1 soil and dust, 2 diet, 3 water, 4 alternate source, 5 total.
  float m_fYearlyUptake[6][kYears];
  float m_fAgeRangePbB = 0;
  int m_nMedium = 0;
  int m_nAgeRange = 0;
  float m_fYearlyPbB[kYears];
  SweepPoint m_SweepPoints[kSweepPoints];
};
