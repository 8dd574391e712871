#include "inputs/gibio.h"

#include "inputs/mediumfile.h"
#include "platform/core/services.h"

float g_fAltSourceAbsPercent = 0;
float g_fDietAbsPercent = 0;
float g_fDustAbsPercent = 0;
float g_fPassiveFraction = 0;
float g_fHalfSaturation = 0;
float g_fSoilAbsPercent = 0;
float g_fWaterAbsPercent = 0;

namespace {
const char kMedium[] = "GiBio";
}

CGiBio::CGiBio() {
  m_bReadOk = ReadData();
  if (m_bReadOk) {
    m_bChanged = 0;
    g_strMessage.clear();
  } else if (!g_strMessage.empty()) {
    plat::MessageBox(g_strMessage);
  }
}

CGiBio::~CGiBio() = default;

void CGiBio::SetBuiltInValues() {
  g_fAltSourceAbsPercent = 0;
  g_fDietAbsPercent = 50;
  g_fDustAbsPercent = 30;
  g_fPassiveFraction = 0.2f;
  g_fHalfSaturation = 100;
  g_fSoilAbsPercent = 30;
  g_fWaterAbsPercent = 50;
}

void CGiBio::ResetAdvancedValues() {
  g_fPassiveFraction = 0.2f;
  g_fHalfSaturation = 100;
}

BOOL CGiBio::ReadData() {
  if (!OpenMediumInput(*this, kMedium)) {
    SetBuiltInValues();
    return 1;
  }
  float v[7];
  for (float& x : v) m_inFile >> x;
  // A short or malformed file is refused rather than run on half-read values.
  if (m_inFile.fail()) {
    m_inFile.close();
    plat::MessageBox("I/O Error:\n\tUnable to Read Input file for GiBio");
    return 0;
  }
  g_fAltSourceAbsPercent = v[0];
  g_fDietAbsPercent = v[1];
  g_fDustAbsPercent = v[2];
  g_fPassiveFraction = v[3];
  g_fHalfSaturation = v[4];
  g_fSoilAbsPercent = v[5];
  g_fWaterAbsPercent = v[6];
  return CloseInputFile();
}

BOOL CGiBio::WriteTempFile() {
  if (!CreateOutputFile(WorkingFilePath(kMedium))) return 0;
  m_outFile << "\n\n";
  for (float x : {g_fAltSourceAbsPercent, g_fDietAbsPercent, g_fDustAbsPercent, g_fPassiveFraction,
                  g_fHalfSaturation, g_fSoilAbsPercent, g_fWaterAbsPercent})
    m_outFile << x << "\n";
  if (!CloseOutputFile()) {
    g_strMessage.clear();  // this writer reports its own failure
    plat::MessageBox("Output file for GiBio cannot be opened");
    return 0;
  }
  return 1;
}

BOOL CGiBio::ValidateData() {
  struct PercentRule {
    float value;
    double comparison;
    const char* message;
  };
  const auto percent = [this](const PercentRule& r) {
    if (PercentOutOfRange(r.value)) {
      g_strMessage = r.message;
      return false;
    }
    MarkIfChanged(*this, r.value, r.comparison);
    return true;
  };
  if (!percent({g_fAltSourceAbsPercent, 0,
                "Total percent accessible for Alternate\nmay not be greater than 100.000 or less than 0.000"}))
    return 0;
  if (!percent({g_fDietAbsPercent, 50,
                "Total percent accessible for Diet\nmay not be greater than 100.000 or less than 0.000"}))
    return 0;
  if (!percent({g_fDustAbsPercent, 30,
                "Total percent accessible for Dust\nmay not be greater than 100.000 or less than 0.000"}))
    return 0;
  if (g_fPassiveFraction < 0 || static_cast<double>(g_fPassiveFraction) - 1.0 > 0.00001) {
    g_strMessage = "Fraction passive/total accessible\nmay not be greater than 1.000 or less than 0.000";
    return 0;
  }
  MarkIfChanged(*this, g_fPassiveFraction, 0.2);
  if (g_fHalfSaturation <= 0) {
    g_strMessage = "The half saturation level\nmay not be equal or less than 0.000";
    return 0;
  }
  MarkIfChanged(*this, g_fHalfSaturation, 100);
  if (!percent({g_fSoilAbsPercent, 30,
                "Total percent accessible for Soil\nmay not be greater than 100.000 or less than 0.000"}))
    return 0;
  if (!percent({g_fWaterAbsPercent, 50,
                "Total percent accessible for Water\nmay not be greater than 100.000 or less than 0.000"}))
    return 0;
  return 1;
}
