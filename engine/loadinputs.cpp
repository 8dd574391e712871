// Input loading and the sweep helpers of the model.
#include <cmath>
#include <cstring>

#include "engine/basecomp.h"
#include "inputs/air.h"
#include "inputs/diet.h"
#include "inputs/maternal.h"
#include "inputs/other.h"
#include "inputs/soil2.h"
#include "inputs/water.h"

BOOL BaseComp::LoadInputs(int mode) {
  {
    CAir air;
    if (!air.GetAirIntake(m_nAirSource, m_fAirConcByYear, m_fAirIntake)) return 0;
    // ComputeUptake takes the lung absorption from row 0.
    std::memcpy(m_fYearlyUptake[0], g_fLungAbsorption, sizeof(m_fYearlyUptake[0]));
  }
  {
    CDiet diet;
    if (!diet.GetDietIntake(m_nDietSource, m_fDietByYear, m_fDietIntake)) return 0;
  }
  {
    CSoil2 soil;
    if (!soil.ComputeSoilDustIntake(m_nSoilSource, m_fSoilConc, m_nDustSource, m_fDustConc, m_nAirSource,
                                    m_fAirConcByYear, m_fSoilIntake, m_fDustIntake, m_fAltDustIntake, mode))
      return 0;
    std::memcpy(m_fSoilConcByYear, g_fModelSoilByYear, sizeof(m_fSoilConcByYear));
    std::memcpy(m_fDustConcByYear, g_fModelDustByYear, sizeof(m_fDustConcByYear));
  }
  {
    CWater water;
    if (!water.ComputeWaterIntake(m_nWaterSource, m_fWaterConc, m_fWaterIntake)) return 0;
  }
  if (mode != 1) {
    COther other;
    const BOOL ok = other.ReadData();
    std::memcpy(m_fAltSourceIntake, g_fAltSourceIntake, sizeof(m_fAltSourceIntake));
    if (!ok) return 0;
  }
  CMaternal maternal;
  const BOOL ok = maternal.ReadData();
  m_fMaternalPbB = g_fMaternalPbB;
  return ok;
}

BOOL BaseComp::SaveSweepMedium() {
  switch (m_nMedium) {
    case 0:
      m_fSavedConc = m_fSoilConc;
      m_nSavedSoilSource = m_nSoilSource;
      m_nSoilSource = 0;
      break;
    case 1:
      m_fSavedConc = m_fDustConc;
      m_nSavedDustSource = m_nDustSource;
      m_nDustSource = 0;
      break;
    case 2:
      m_fSavedConc = m_fWaterConc;
      m_nSavedWaterSource = m_nWaterSource;
      m_nWaterSource = 0;
      break;
    case 3:
      std::memcpy(m_fSavedAirConcByYear, m_fAirConcByYear, sizeof(m_fSavedAirConcByYear));
      m_nSavedAirSource = m_nAirSource;
      m_nAirSource = 0;
      break;
    case 4:
      // The sweep scales the profile by its 6-7 year value, which must not be zero.
      if (std::fabs(m_fDietByYear[6]) < 0.00001f) return 0;
      std::memcpy(m_fSavedDietByYear, m_fDietByYear, sizeof(m_fSavedDietByYear));
      for (int k = 0; k < kYears; ++k) m_fDietRatio[k] = m_fDietByYear[k] / m_fDietByYear[6];
      m_nSavedDietSource = m_nDietSource;
      m_nDietSource = 0;
      break;
    default:
      break;
  }
  return 1;
}

BOOL BaseComp::SetSweepValue(float start, float /*end*/, int run) {
  const float v = static_cast<float>(run) * m_fSweepStep + start;
  switch (m_nMedium) {
    case 0: m_fSoilConc = v; break;
    case 1: m_fDustConc = v; break;
    case 2: m_fWaterConc = v; break;
    case 3:
      for (float& x : m_fAirConcByYear) x = v;
      break;
    case 4:
      for (int k = 0; k < kYears; ++k) m_fDietByYear[k] = v * m_fDietRatio[k];
      break;
    default:
      return 1;
  }
  m_fSweepValue = v;
  return 1;
}

BOOL BaseComp::RestoreSweepMedium() {
  switch (m_nMedium) {
    case 0:
      m_fSoilConc = m_fSavedConc;
      m_nSoilSource = m_nSavedSoilSource;
      break;
    case 1:
      m_fDustConc = m_fSavedConc;
      m_nDustSource = m_nSavedDustSource;
      break;
    case 2:
      m_fWaterConc = m_fSavedConc;
      m_nWaterSource = m_nSavedWaterSource;
      break;
    case 3:
      std::memcpy(m_fAirConcByYear, m_fSavedAirConcByYear, sizeof(m_fAirConcByYear));
      m_nAirSource = m_nSavedAirSource;
      break;
    case 4:
      std::memcpy(m_fDietByYear, m_fSavedDietByYear, sizeof(m_fDietByYear));
      m_nDietSource = m_nSavedDietSource;
      break;
    default:
      break;
  }
  return 1;
}
