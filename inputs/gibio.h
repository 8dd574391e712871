// GI absorption and bioavailability: the share of each ingested medium's lead
// accessible for absorption, and the two parameters of saturable absorption.
#pragma once

#include "engine/genbase.h"

extern float g_fAltSourceAbsPercent;  // %
extern float g_fDietAbsPercent;       // %
extern float g_fDustAbsPercent;       // %
extern float g_fPassiveFraction;      // 0 to 1
extern float g_fHalfSaturation;       // µg/day
extern float g_fSoilAbsPercent;       // %
extern float g_fWaterAbsPercent;      // %

class CGiBio : public CGenBase {
public:
  // Reads the values; a failed read is shown in a message box.
  CGiBio();
  ~CGiBio() override;

  // Working file, else default file, else the built-in values.
  BOOL ReadData();
  BOOL WriteTempFile();
  BOOL ValidateData();

  static void SetBuiltInValues();
  // Back to the built-in passive fraction and half saturation level, as the
  // dialog does when the advanced parameters are declined.
  static void ResetAdvancedValues();

  BOOL m_bReadOk = 0;  // whether the constructor's read succeeded
};
