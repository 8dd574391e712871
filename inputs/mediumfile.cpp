#include "inputs/mediumfile.h"

#include <cmath>

#include "engine/appvalues.h"

std::string WorkingFilePath(const std::string& medium) {
  return AppValues().m_strProgramDir + medium + ".tmp";
}

std::string DefaultFilePath(const std::string& medium) {
  return AppValues().m_strInputDir + medium + ".inp";
}

bool OpenMediumInput(CGenBase& object, const std::string& medium) {
  const std::string working = WorkingFilePath(medium);
  if (CGenBase::FileExists(working)) return object.m_inFile.open(working);
  return object.m_inFile.open(DefaultFilePath(medium));
}

void MarkIfChanged(CGenBase& object, float value, double comparison) {
  if (std::fabs(static_cast<double>(value) - comparison) > 0.00001) object.m_bChanged = 1;
}

bool PercentOutOfRange(float percent) {
  return percent < 0 || static_cast<double>(percent) - 100.0 > 0.00001;
}
