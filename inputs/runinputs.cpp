#include "inputs/runinputs.h"

#include <cstring>

#include "inputs/air.h"
#include "inputs/diet.h"
#include "inputs/gibio.h"
#include "inputs/maternal.h"
#include "inputs/other.h"
#include "inputs/water.h"

BOOL ReadModelInputs(const BaseComp& run, int mode, ModelInputs& in) {
  {
    CAir air;
    if (!air.GetAirIntake(run.m_nAirSource, run.m_fAirConcByYear, in.airIntake)) return 0;
    std::memcpy(in.lungAbsorption, g_fLungAbsorption, sizeof(in.lungAbsorption));
  }
  {
    CDiet diet;  // a file it cannot read is shown once, by the read as it is built
    if (!diet.m_bReadOk || !diet.GetDietIntake(run.m_nDietSource, run.m_fDietByYear, in.dietIntake)) return 0;
  }
  {
    CSoil2 soil;
    if (!soil.ComputeSoilDustIntake(run.m_nSoilSource, run.m_fSoilConc, run.m_nDustSource, run.m_fDustConc,
                                    run.m_nAirSource, run.m_fAirConcByYear, in.soilIntake, in.dustIntake,
                                    in.altDustIntake, mode))
      return 0;
    std::memcpy(in.soilConcByYear, g_fModelSoilByYear, sizeof(in.soilConcByYear));
    std::memcpy(in.dustConcByYear, g_fModelDustByYear, sizeof(in.dustConcByYear));
    in.msaAverage = soil.m_fRunMsaAverage;
  }
  {
    CWater water;
    if (!water.ComputeWaterIntake(run.m_nWaterSource, run.m_fWaterConc, in.waterIntake)) return 0;
  }
  if (mode != 1) {
    COther other;  // read as it is built, as every medium here
    const BOOL ok = other.m_bReadOk;
    std::memcpy(in.altSourceIntake, g_fAltSourceIntake, sizeof(in.altSourceIntake));
    if (!ok) return 0;
  }
  {
    CMaternal maternal;
    const BOOL ok = maternal.m_bReadOk;
    in.maternalPbB = g_fMaternalPbB;
    if (!ok) return 0;
  }
  return ReadGiAbsorption(in.gi);
}

BOOL ReadGiAbsorption(GiAbsorption& gi) {
  CGiBio values;  // reads the working file, else the default file, else built-in values
  if (!values.m_bReadOk) return 0;
  gi.soilPercent = g_fSoilAbsPercent;
  gi.dustPercent = g_fDustAbsPercent;
  gi.dietPercent = g_fDietAbsPercent;
  gi.waterPercent = g_fWaterAbsPercent;
  gi.altSourcePercent = g_fAltSourceAbsPercent;
  gi.passiveFraction = g_fPassiveFraction;
  gi.halfSaturation = g_fHalfSaturation;
  return 1;
}

BOOL LoadInputs(BaseComp& run, int mode) {
  ModelInputs in = run.Inputs();
  const BOOL ok = ReadModelInputs(run, mode, in);
  run.SetInputs(in);
  return ok;
}

BOOL SoilSweepInputs::Read(const BaseComp& run, int mode) {
  if (run.m_nSoilSource == -1) return 0;  // the media would ignore the swept soil
  m_base = run.Inputs();
  if (!ReadModelInputs(run, mode, m_base)) return 0;
  // What the soil/dust medium computed its intakes from, as it left them; the
  // multiple source analysis' option and mix come from its file.
  m_terms = CurrentSoilDustTerms(g_nAltDustSourceOption);
  m_soilFromConc = run.m_nAirSource != 0 || mode == 1;
  m_msa = g_nDustOption == 2;
  m_dustFromMsa = m_msa && run.m_nDustSource == -1;
  if (m_msa) {
    // The household dust takes the run's air row when the air is imposed,
    // otherwise the air medium's own outdoor air.
    if (run.m_nAirSource == 0) {
      std::memcpy(m_soilAir, run.m_fAirConcByYear, sizeof(m_soilAir));
    } else {
      CAir air;
      if (!air.ReadData(-1, nullptr)) return 0;
      std::memcpy(m_soilAir, g_fOutdoorAirConc, sizeof(m_soilAir));
    }
    m_airToDust = g_fSoilAirToDust;
    m_msd = g_fSoilMsd;
    m_mix = CurrentMultiSourceMix();
  }
  return 1;
}

ModelInputs SoilSweepInputs::At(float conc) const {
  ModelInputs in = m_base;
  SoilDustTerms t = m_terms;
  float indoorDustSum = 0;
  for (int i = 0; i < 7; ++i) {
    t.modelSoil[i] = m_soilFromConc ? conc : t.outdoorSoil[i];
    if (!m_msa) continue;
    t.householdDust[i] = MsaHouseholdDust(m_soilAir[i], m_airToDust, t.modelSoil[i], m_msd);
    t.indoorDust[i] = MixedIndoorDust(m_mix, t.householdDust[i]);
    indoorDustSum += t.indoorDust[i];
    if (m_dustFromMsa) t.modelDust[i] = t.indoorDust[i];
  }
  // The analysis recomputed for this soil, as the soil/dust medium averages it.
  if (m_msa) in.msaAverage = indoorDustSum / 7.0f;
  SoilDustIntakes(t, in.soilIntake, in.dustIntake, in.altDustIntake);
  std::memcpy(in.soilConcByYear, t.modelSoil, sizeof(in.soilConcByYear));
  std::memcpy(in.dustConcByYear, t.modelDust, sizeof(in.dustConcByYear));
  return in;
}

BOOL BatchInputs::Read(const BaseComp& run) {
  m_read = false;
  {
    CWater water;  // its own concentration, before a run imposes the record's
    if (!water.m_bReadOk) return 0;
    m_fDefaultWater = g_fWaterConc;
  }
  {
    CAir air;
    if (!air.m_bReadOk) return 0;
    std::memcpy(m_fDefaultAir, g_fOutdoorAirConc, sizeof(m_fDefaultAir));
  }
  {
    CGiBio gibio;
    if (!gibio.m_bReadOk) return 0;
    m_fDefaultAbsSoil = g_fSoilAbsPercent;
    m_fDefaultAbsDust = g_fDustAbsPercent;
  }
  m_base = run.Inputs();
  if (!ReadModelInputs(run, 1, m_base)) return 0;
  // What the air, water and soil/dust intakes were computed from, as the
  // media left them after a run with the record's values imposed.
  m_indoorAirPercent = g_fIndoorAirPercent;
  std::memcpy(m_hoursOutdoors, g_fHoursOutdoors, sizeof(m_hoursOutdoors));
  std::memcpy(m_ventilation, g_fVentilationRate, sizeof(m_ventilation));
  std::memcpy(m_waterConsumption, g_fWaterConsumption, sizeof(m_waterConsumption));
  m_terms = CurrentSoilDustTerms(0);
  m_read = true;
  return 1;
}

BOOL BatchInputs::ReadOther() {
  COther other;
  if (!other.m_bReadOk) return 0;
  std::memcpy(m_fDefaultOther, g_fAltSourceIntake, sizeof(m_fDefaultOther));
  m_readOther = true;
  return 1;
}

ModelInputs BatchInputs::At(const BatchRecordValues& r) const {
  ModelInputs in = m_base;
  AirIntakes(m_indoorAirPercent, r.air, m_hoursOutdoors, m_ventilation, in.airIntake);
  SoilDustTerms t = m_terms;
  for (int i = 0; i < kYears; ++i) {
    t.modelSoil[i] = r.soil;
    t.modelDust[i] = r.dust;
  }
  SoilDustIntakes(t, in.soilIntake, in.dustIntake, in.altDustIntake);
  std::memcpy(in.soilConcByYear, t.modelSoil, sizeof(in.soilConcByYear));
  std::memcpy(in.dustConcByYear, t.modelDust, sizeof(in.dustConcByYear));
  for (int i = 0; i < kYears; ++i) in.waterIntake[i] = m_waterConsumption[i] * r.water;
  std::memcpy(in.altSourceIntake, r.other, sizeof(in.altSourceIntake));
  in.gi.soilPercent = r.absSoilPercent;
  in.gi.dustPercent = r.absDustPercent;
  return in;
}
