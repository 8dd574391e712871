// A tab-separated dump of the biokinetic model's compartment masses by month
// and sub-step ("VarOut.txt" in the Output folder), for callers that want to
// look inside the model. The caller chooses the values and their separators.
#pragma once

#include <string>

#include "engine/basecomp.h"

class CWriteVarFile : public BaseComp {
public:
  CWriteVarFile() = default;

  // Creates (or empties) the dump; "Could not open file." when it fails.
  BOOL OpenVarFile();
  void WriteVarHeader();
  // The value in the stream's default format, then the separator.
  void WriteVarValue(float value, const char* separator);
  // Tells where the dump went, then closes it; the close's result.
  BOOL CloseVarFile();

  static std::string VarFilePath();

  std::string m_strVarText;
};
