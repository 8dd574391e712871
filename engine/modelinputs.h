// What one model run takes from the exposure media, as a plain value: the
// media fill it from their files (inputs/runinputs.h), the model only reads it.
// A run that is given its inputs this way shares nothing with other runs, so
// several can run at once on their own model states.
#pragma once

constexpr int kYears = 7;  // age years 0-1 to 6-7

// Absorption from the gut.
struct GiAbsorption {
  float soilPercent = 0;  // % accessible for absorption, per medium
  float dustPercent = 0;
  float dietPercent = 0;
  float waterPercent = 0;
  float altSourcePercent = 0;
  float passiveFraction = 0;  // 0 to 1
  float halfSaturation = 0;   // µg/day; the uptake refuses 0 or less
};

struct ModelInputs {
  // Intakes per year, µg/day.
  float airIntake[kYears] = {};
  float dietIntake[kYears] = {};
  float waterIntake[kYears] = {};
  float dustIntake[kYears] = {};
  float altDustIntake[kYears] = {};  // the other dust sources of the multiple source analysis
  float soilIntake[kYears] = {};
  float altSourceIntake[kYears] = {};
  float lungAbsorption[kYears] = {};  // %
  // The soil and dust concentrations the intakes were computed from, µg/g.
  float soilConcByYear[kYears] = {};
  float dustConcByYear[kYears] = {};
  float maternalPbB = 0;  // µg/dL
  GiAbsorption gi;
  // With the multiple source analysis as the dust option: the average indoor
  // dust of the analysis the run's dust came from, µg/g (results print it).
  float msaAverage = 0;
};
