// Alternate source: a daily lead intake per age year from a source the other
// media do not cover.
#pragma once

#include "engine/genbase.h"

extern float g_fAltSourceIntake[7];  // µg/day

class COther : public CGenBase {
public:
  COther();
  ~COther() override;

  BOOL ReadData();
  BOOL WriteTempFile();
  BOOL ValidateData();

  BOOL m_bReadOk = 0;
};
