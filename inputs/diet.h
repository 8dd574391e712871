// Diet: dietary lead intake per age year, or the alternate diet built from
// home-grown fruit and vegetables, fish from fishing and game from hunting.
#pragma once

#include "engine/genbase.h"

extern int g_nAltDietOption;  // -1 none chosen, 0 No, 1 Yes
extern float g_fHomeFruitConc, g_fHomeVegConc, g_fFishConc, g_fGameConc;  // µg Pb/g
// Shares as the dialog shows them (%) and as the file and the intake keep them.
extern float g_fHomeFruitPercent, g_fHomeVegPercent, g_fFishPercent, g_fGamePercent;
extern float g_fHomeFruitFraction, g_fHomeVegFraction, g_fFishFraction, g_fGameFraction;
extern float g_fDietIntake[7];  // µg/day

class CDiet : public CGenBase {
public:
  // Reads the file's own intakes and sets the percents from the fractions.
  CDiet();
  ~CDiet() override;

  // Source -1 keeps the file's intakes, any other source takes callerDiet.
  BOOL ReadData(int source, const float* callerDiet);
  BOOL GetDietIntake(int source, const float* callerDiet, float intake[7]);
  BOOL WriteTempFile();
  BOOL ValidateData();

  static void SetBuiltInValues();
  static void SetPercentsFromFractions();
  // Whether every intake is exactly its built-in value.
  static bool IntakesAreBuiltIn();

  BOOL m_bReadOk = 0;
};
