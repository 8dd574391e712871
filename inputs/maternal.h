// Maternal blood lead at childbirth, from which the child's blood lead starts.
#pragma once

#include "engine/genbase.h"

extern float g_fMaternalPbB;  // µg/dL

class CMaternal : public CGenBase {
public:
  CMaternal();
  ~CMaternal() override;

  BOOL ReadData();
  BOOL WriteTempFile();
  BOOL ValidateData();

  BOOL m_bReadOk = 0;
};
