// The media fill a model run's inputs (engine/modelinputs.h) from their files.
#pragma once

#include "engine/basecomp.h"
#include "inputs/multi.h"
#include "inputs/soil2.h"

// Every medium's intakes, the maternal blood lead and the gut absorption, as a
// run of `run` takes them (its sources and imposed values). Mode: 0 single run
// and soil search, 1 batch (the alternate source is left as `in` holds it),
// 2 blood lead against media, 3 multiple runs, 4 known media. Stops at the
// first medium that fails, after its message; what came before stays in `in`.
BOOL ReadModelInputs(const BaseComp& run, int mode, ModelInputs& in);
// The gut absorption values: working file, else default file, else built-in.
BOOL ReadGiAbsorption(GiAbsorption& gi);
// ReadModelInputs into the run's own model state.
BOOL LoadInputs(BaseComp& run, int mode);

// The inputs of runs that differ only in the soil concentration. The media are
// read once; the value for any concentration is then computed from what they
// read, with the media's own arithmetic, touching no file and no shared value,
// so it may be asked for on any thread at once.
class SoilSweepInputs {
public:
  // Reads the media for `run`, whose soil selector must be other than -1 (the
  // soil swept, as after SaveSweepMedium with soil selected). 0 after the
  // failing medium's message.
  BOOL Read(const BaseComp& run, int mode);
  // What the media give with the soil at conc, as ReadModelInputs would.
  ModelInputs At(float conc) const;

private:
  ModelInputs m_base;
  SoilDustTerms m_terms;
  bool m_soilFromConc = true;  // else the soil medium keeps its outdoor soil
  bool m_msa = false;          // household dust follows the soil (multiple source analysis)
  bool m_dustFromMsa = false;  // the model's dust is the analysis' indoor dust
  float m_soilAir[7] = {};
  float m_airToDust = 0, m_msd = 0;
  MultiSourceMix m_mix;
};

// What a batch record gives the model, its missing fields already filled in.
struct BatchRecordValues {
  float soil = 0, dust = 0, water = 0;
  float air[kYears] = {};    // outdoor air per year, µg/m³
  float other[kYears] = {};  // alternate source intake per year, µg/day
  float absSoilPercent = 0, absDustPercent = 0;
};

// The inputs of a batch file's records. The media are read once; each
// record's inputs are then computed from what they read, with the media's own
// arithmetic, touching no file and no shared value (records may be computed
// on several threads at once). The model takes the record's soil, dust,
// water, air, alternate source and absorption; the diet, maternal blood lead
// and the rest of the gut absorption come from the media.
class BatchInputs {
public:
  // Reads the media for a batch run of `run` (its sources as the batch sets
  // them: soil, dust, water and air imposed). 0 after the failing medium's
  // message. The alternate source is read apart, by ReadOther.
  BOOL Read(const BaseComp& run);
  BOOL ReadOther();
  bool HasRead() const { return m_read; }
  bool HasReadOther() const { return m_readOther; }

  // What a missing field takes: the water input's drinking-water
  // concentration, the air input's outdoor air per year, the alternate
  // source's intakes per year and the GI input's absorption percents.
  float m_fDefaultWater = 0;
  float m_fDefaultAir[kYears] = {};
  float m_fDefaultOther[kYears] = {};
  float m_fDefaultAbsSoil = 0, m_fDefaultAbsDust = 0;

  // What the media give a record of these values, as a full read would.
  ModelInputs At(const BatchRecordValues& r) const;

private:
  bool m_read = false, m_readOther = false;
  ModelInputs m_base;
  SoilDustTerms m_terms;
  float m_indoorAirPercent = 0;
  float m_hoursOutdoors[kYears] = {}, m_ventilation[kYears] = {};
  float m_waterConsumption[kYears] = {};
};
