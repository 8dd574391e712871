#include "inputs/water.h"

#include <cstring>

#include "inputs/mediumfile.h"
#include "platform/core/services.h"

int g_nAltWaterOption = 0;
float g_fWaterConc = 0;
float g_fFirstDrawConc = 0, g_fFlushedConc = 0, g_fFountainConc = 0;
float g_fFirstDrawPercent = 0, g_fFountainPercent = 0;
float g_fFirstDrawFraction = 0, g_fFountainFraction = 0;
float g_fWaterConsumption[7] = {};

namespace {
const char kMedium[] = "Water";
const float kBuiltInConsumption[7] = {0.2f, 0.5f, 0.52f, 0.53f, 0.55f, 0.58f, 0.59f};
}  // namespace

CWater::CWater() {
  m_bReadOk = ReadData(-1, 0);
  if (m_bReadOk) {
    m_bChanged = 0;
    g_strMessage.clear();
  } else if (!g_strMessage.empty()) {
    plat::MessageBox(g_strMessage);
  }
}

CWater::~CWater() = default;

void CWater::SetBuiltInValues() {
  g_nAltWaterOption = 0;
  g_fWaterConc = 4;
  g_fFirstDrawConc = 4;
  g_fFlushedConc = 1;
  g_fFountainConc = 10;
  g_fFirstDrawPercent = 50;
  g_fFountainPercent = 15;
  g_fFirstDrawFraction = 0.5f;
  g_fFountainFraction = 0.15f;
  std::memcpy(g_fWaterConsumption, kBuiltInConsumption, sizeof(g_fWaterConsumption));
}

float CWater::MixedConcentration(float firstDrawShare, float fountainShare) {
  float s = 1.0f - firstDrawShare - fountainShare;
  if (s < 0) s = 0;
  return s * g_fFlushedConc + firstDrawShare * g_fFirstDrawConc + fountainShare * g_fFountainConc;
}

BOOL CWater::ReadData(int source, float callerConc) {
  if (!OpenMediumInput(*this, kMedium)) {
    SetBuiltInValues();
    return 1;
  }
  int option = 0;
  float conc = 0, firstDraw = 0, flushed = 0, fountain = 0, firstDrawShare = 0, fountainShare = 0, cons[7];
  m_inFile >> option >> conc >> firstDraw >> flushed >> fountain >> firstDrawShare >> fountainShare;
  for (float& x : cons) m_inFile >> x;
  // A short or malformed file is refused rather than run on half-read values.
  if (m_inFile.fail()) {
    m_inFile.close();
    g_strMessage = "I/O Error: Unable to Read from Water Input File!";
    return 0;
  }
  g_nAltWaterOption = option;
  g_fWaterConc = conc;
  g_fFirstDrawConc = firstDraw;
  g_fFlushedConc = flushed;
  g_fFountainConc = fountain;
  g_fFirstDrawFraction = firstDrawShare;
  g_fFirstDrawPercent = firstDrawShare * 100;
  g_fFountainFraction = fountainShare;
  g_fFountainPercent = fountainShare * 100;
  std::memcpy(g_fWaterConsumption, cons, sizeof(cons));
  if (source != -1 && g_nAltWaterOption == 0) g_fWaterConc = callerConc;
  return CloseInputFile();
}

BOOL CWater::ComputeWaterIntake(int source, float callerConc, float intake[7]) {
  if (!ReadData(source, callerConc)) {
    plat::MessageBox("Water Data Error!");
    return 0;
  }
  if (source == 0) {
    for (int i = 0; i < 7; ++i) intake[i] = g_fWaterConsumption[i] * callerConc;
  } else if (g_nAltWaterOption != 0) {
    float s = 1.0f - g_fFirstDrawFraction - g_fFountainFraction;
    if (s < 0) s = 0;
    const float mixed =
        g_fFirstDrawConc * g_fFirstDrawFraction + g_fFlushedConc * s + g_fFountainConc * g_fFountainFraction;
    for (int i = 0; i < 7; ++i) intake[i] = mixed * g_fWaterConsumption[i];
  } else {
    for (int i = 0; i < 7; ++i) intake[i] = g_fWaterConsumption[i] * g_fWaterConc;
  }
  return 1;
}

BOOL CWater::WriteTempFile() {
  if (!CreateOutputFile(WorkingFilePath(kMedium))) return 0;
  m_outFile << "\n\n";
  m_outFile << g_nAltWaterOption << "\n";
  m_outFile << g_fWaterConc << "\n" << g_fFirstDrawConc << "\n" << g_fFlushedConc << "\n" << g_fFountainConc << "\n";
  m_outFile << g_fFirstDrawPercent / 100 << "\n" << g_fFountainPercent / 100 << "\n";
  for (float x : g_fWaterConsumption) m_outFile << x << "\n";
  if (!CloseOutputFile()) {
    g_strMessage.clear();  // this writer reports its own failure
    plat::MessageBox("I/O Error: Unable to Output Water Input File!");
    return 0;
  }
  return 1;
}

BOOL CWater::ValidateData() {
  struct Rule {
    float value;
    bool percent;
    double comparison;
    const char* message;
  };
  const Rule rules[] = {
      {g_fWaterConc, false, 4, "The lead concentration in drinking water\nmay not be less than 0.000"},
      {g_fFirstDrawConc, false, 4, "The concentration of lead in first draw\nmay not be less than 0.000"},
      {g_fFlushedConc, false, 1, "The concentration of lead in flushed\nmay not be less than 0.000"},
      {g_fFountainConc, false, 10, "The concentration of lead in funtain water\nmay not be less than 0.000"},
      {g_fFirstDrawPercent, true, 50,
       "The percent of total consumed as first draw\nmay not be greater than 100.000 or less than 0.000"},
      {g_fFountainPercent, true, 15,
       "The percent of total consumed from fountains\nmay not be greater than 100.000 or less than 0.000"},
  };
  for (const Rule& r : rules) {
    if (r.percent ? PercentOutOfRange(r.value) : r.value < 0) {
      g_strMessage = r.message;
      return 0;
    }
    MarkIfChanged(*this, r.value, r.comparison);
  }
  if (static_cast<double>(g_fFirstDrawPercent + g_fFountainPercent) - 100.0 > 0.00001) {
    g_strMessage = "The total percent of first draw and fountains\ncannot exceed 100.000%";
    return 0;
  }
  for (int i = 0; i < 7; ++i) {
    if (g_fWaterConsumption[i] < 0) {
      g_strMessage =
          FormatText("Water consumption may not be\nless than 0.0\nfor age range %d to %d year(s)", i, i + 1);
      return 0;
    }
  }
  for (int i = 0; i < 7; ++i) MarkIfChanged(*this, g_fWaterConsumption[i], kBuiltInConsumption[i]);
  return 1;
}
