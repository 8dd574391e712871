// Shared by the input tests: a program folder and the shipped default files.
#pragma once

#include <string>

#include "inputs/soil2.h"
#include "tests/support/programfolder.h"

inline const char* const kMediumNames[8] = {"Air", "Diet", "GiBio", "Maternal", "Other", "Soil", "Water", "Multi"};

inline std::string ShippedDefault(const std::string& medium) {
  std::ifstream in(std::string(VARDO_DEFAULT_INPUT_DIR) + medium + ".inp", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Lines joined with CR LF, each line ended; blank lines first.
inline std::string Lines(int blank, std::initializer_list<const char*> values) {
  std::string s;
  for (int i = 0; i < blank; ++i) s += "\r\n";
  for (const char* v : values) (s += v) += "\r\n";
  return s;
}

// A program folder whose Input folder holds the shipped default files.
struct ShippedFolder : ProgramFolder {
  explicit ShippedFolder(const std::string& prefix = "vardo-test") : ProgramFolder(prefix) {
    for (const char* m : kMediumNames) Write(std::string("Input/") + m + ".inp", ShippedDefault(m));
  }
};

// The soil/dust medium's remembered defaults as the process starts: none.
inline void ForgetRememberedSoilDefaults() {
  g_fDefSoilWeightPercent = g_fDefConstSoilConc = g_fDefConstDustConc = 0;
  for (int i = 0; i < 7; ++i) g_fDefIndoorDustConc[i] = g_fDefOutdoorSoilConc[i] = g_fDefSoilIngestion[i] = 0;
}
