// Air: outdoor air lead per age year (one constant or seven values), the
// indoor share, hours outdoors, ventilation and lung absorption, and the
// yearly air lead intake computed from them.
#pragma once

#include "engine/genbase.h"

extern float g_fIndoorAirPercent;            // % of outdoor
extern float g_fLungAbsorption[7];           // %
extern float g_fHoursOutdoors[7];            // hours/day
extern float g_fVentilationRate[7];          // m³/day, in use
extern float g_fDefaultVentilationRate[7];   // m³/day, as the default file or built-in gave them
extern float g_fOutdoorAirConc[7];           // µg/m³
extern float g_fConstantOutdoorAir;          // µg/m³
extern int g_nOutdoorAirMode;                // 0 constant, 1 per year
extern int g_bChangeVentilation;             // 1 when user-entered ventilation rates are in use
extern int g_bAirReadFromInp;                // 1 when the last read took the default file

class CAir : public CGenBase {
public:
  // Reads the file's own values; a failed read is shown in a message box.
  CAir();
  ~CAir() override;

  // Source -1 takes the outdoor values from the file, any other source from
  // callerAir (which may then not be null).
  BOOL ReadData(int source, const float* callerAir);
  // Reads as above, then the yearly air lead intake in µg/day.
  BOOL GetAirIntake(int source, const float* callerAir, float intake[7]);
  BOOL WriteTempFile();
  BOOL ValidateData();

  static void SetBuiltInValues();
  // All seven outdoor values take the constant.
  static void ApplyConstantOutdoorAir();
  // The in-use ventilation rates go back to the default rates.
  static void UseDefaultVentilation();
  // After the air working file changed: with multiple source analysis chosen
  // for dust, household dust is recomputed and the soil/dust and multiple
  // source working files rewritten. 0 when that failed.
  static BOOL RefreshSoilDustFiles();

  BOOL m_bReadOk = 0;  // whether the constructor's read succeeded
};
