// Drinking water: consumption per age year and the lead concentration, one
// value or mixed from first-draw, flushed and fountain water.
#pragma once

#include "engine/genbase.h"

extern int g_nAltWaterOption;  // -1 none chosen, 0 No, 1 Yes
extern float g_fWaterConc;     // µg/L
extern float g_fFirstDrawConc, g_fFlushedConc, g_fFountainConc;  // µg/L
extern float g_fFirstDrawPercent, g_fFountainPercent;            // % as the dialog shows them
extern float g_fFirstDrawFraction, g_fFountainFraction;          // as the file keeps them
extern float g_fWaterConsumption[7];                             // L/day

class CWater : public CGenBase {
public:
  CWater();
  ~CWater() override;

  // With a source other than -1 and the option "No", the concentration
  // becomes callerConc.
  BOOL ReadData(int source, float callerConc);
  BOOL ComputeWaterIntake(int source, float callerConc, float intake[7]);
  BOOL WriteTempFile();
  BOOL ValidateData();

  static void SetBuiltInValues();
  // The mixed concentration for first-draw and fountain shares (0 to 1); the
  // flushed share is the rest, never below 0.
  static float MixedConcentration(float firstDrawShare, float fountainShare);

  BOOL m_bReadOk = 0;
};
