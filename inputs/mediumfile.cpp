#include "inputs/mediumfile.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "engine/appvalues.h"

std::string WorkingFilePath(const std::string& medium) {
  return AppValues().m_strProgramDir + medium + ".tmp";
}

std::string DefaultFilePath(const std::string& medium) {
  return AppValues().m_strInputDir + medium + ".inp";
}

bool OpenMediumInput(CGenBase& object, const std::string& medium) {
  return OpenMediumInputFrom(object, medium) != kNoFile;
}

MediumSource OpenMediumInputFrom(CGenBase& object, const std::string& medium) {
  // Only a file that is not there falls back. One that is there but cannot be
  // read leaves the stream failed, so the reader reports its read error.
  const std::string working = WorkingFilePath(medium);
  if (CGenBase::PathExists(working)) {
    object.m_inFile.open(working);
    return kWorkingFile;
  }
  const std::string fallback = DefaultFilePath(medium);
  if (CGenBase::PathExists(fallback)) {
    object.m_inFile.open(fallback);
    return kDefaultFile;
  }
  return kNoFile;
}

void MarkIfChanged(CGenBase& object, float value, double comparison) {
  if (std::fabs(static_cast<double>(value) - comparison) > 0.00001) object.m_bChanged = 1;
}

bool PercentOutOfRange(float percent) {
  return percent < 0 || static_cast<double>(percent) - 100.0 > 0.00001;
}

bool ShareOutOfRange(float share) {
  return share < 0 || static_cast<double>(share) - 1.0 > 0.00001;
}

std::string FormatText(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  const int length = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
  if (length > 0) std::vsnprintf(text.data(), text.size() + 1, format, again);
  va_end(again);
  return text;
}

float TextToFloat(const std::string& text) {
  return static_cast<float>(std::strtod(text.c_str(), nullptr));
}
