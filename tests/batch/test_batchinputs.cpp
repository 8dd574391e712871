// A batch record's model inputs, computed from media read once, are bit for
// bit what a full read of the media gives the record (its absorption in the
// GI working file, every defaulted field taken from its medium).
#include <gtest/gtest.h>

#include <cstring>

#include "inputs/air.h"
#include "inputs/gibio.h"
#include "inputs/other.h"
#include "inputs/water.h"
#include "runs/batchrun.h"
#include "tests/batch/batch_fixture.h"

namespace {

// Working files off the shipped defaults: outdoor air per year, water mixed
// from its sources, an alternate source, its own absorption, the dust of the
// multiple source analysis and a maternal blood lead; absorption percents with
// more digits than the GI file's text keeps.
void WriteWorkingFiles(BatchFolder& f) {
  f.Write("GiBio.tmp", Lines(2, {"0", "55", "45.1234567", "0.3", "90", "35.123456789", "60"}));
  f.Write("Air.tmp", Lines(2, {"40", "30", "31", "32", "33", "34", "35", "36", "1", "2", "3", "4", "4", "4", "4",
                               "3.2159", "4.9704", "6.0857", "6.9538", "7.682", "8.3179", "8.8872", "0.1", "0.2",
                               "0.15", "0.1", "0.12", "0.1", "0.3"}));
  f.Write("Water.tmp", Lines(2, {"1", "4", "12", "2", "10", "0.4", "0.1", "0.2", "0.5", "0.52", "0.53", "0.55", "0.58",
                                 "0.59"}));
  f.Write("Other.tmp", Lines(2, {"1", "2", "3", "1.5", "0", "0.25", "7"}));
  f.Write("Soil.tmp", Lines(3, {"2", "0", "45", "150", "150", "150", "150", "150", "150", "150", "200", "200", "200",
                                "200", "200", "200", "200", "0.085", "0.135", "0.135", "0.135", "0.1", "0.09", "0.085",
                                "200", "200", "150"}));
  f.Write("Maternal.tmp", Lines(2, {"3.5"}));
}

// The record's inputs as a full read gives them: each defaulted field from a
// fresh read of its medium, the absorption through the GI working file.
ModelInputs FullRead(const BatchFields& f, BatchFolder& folder) {
  CBatchRun run;
  run.m_nAirSource = run.m_nDustSource = run.m_nSoilSource = run.m_nWaterSource = 0;
  const BatchColumns c = FormatBatchColumns(f, BatchDefaults());
  run.m_fSoilConc = c.soil;
  run.m_fDustConc = c.dust;
  if (f.missing[kWater]) {
    CWater water;
    run.m_fWaterConc = g_fWaterConc;
  } else {
    run.m_fWaterConc = f.value[kWater];
  }
  {
    CAir air;
    for (int k = 0; k < kYears; ++k) run.m_fAirConcByYear[k] = f.missing[kAir] ? g_fOutdoorAirConc[k] : f.value[kAir];
  }
  {
    COther other;
    for (int k = 0; k < kYears; ++k)
      run.m_fAltSourceIntake[k] = f.missing[kOther] ? g_fAltSourceIntake[k] : f.value[kOther];
  }
  const std::string gibio = folder.Read("GiBio.tmp");
  {
    CGiBio values;
    if (!f.missing[kAbsSoil]) g_fSoilAbsPercent = f.value[kAbsSoil];
    if (!f.missing[kAbsDust]) g_fDustAbsPercent = f.value[kAbsDust];
    EXPECT_EQ(values.WriteTempFile(), 1);
  }
  EXPECT_EQ(LoadInputs(run, 1), 1);
  if (gibio.empty())
    std::filesystem::remove(folder.Path("GiBio.tmp"));
  else
    folder.Write("GiBio.tmp", gibio);
  return run.Inputs();
}

TEST(BatchInputs, BitEqualToAFullReadForEveryDefaultedField) {
  const char* const records[] = {
      "A 1 1 36 200 * * * * * * *",        // every default
      "B 1 1 84 * 150 4 0.1 0 5 60 30",    // soil from dust, age year 6
      "C 1 1 5 1000 2500 12.5 0.25 1.5 * 45.5 *",
      "D 1 1 60 300 * * 0.3 * 1 * 55",
      "E 1 1 12 8999.5 26999 0.01 239 1e-3 * 0 100",
      "F 1 1 1 0 0 0 0 0 0 0 0",
      "G 1 1 47 -1 333.25 * -2 -3 * 12.125 *",  // negatives are missing
      "H 1 1 30 200 * * * * * 33.3333333 12.3456789",  // more digits than the GI file keeps
  };
  for (bool working : {false, true}) {
    BatchFolder folder;
    if (working) WriteWorkingFiles(folder);
    CBatchRun run;
    run.m_nAirSource = run.m_nDustSource = run.m_nSoilSource = run.m_nWaterSource = 0;
    for (const char* record : records) {
      SCOPED_TRACE(std::string(record) + (working ? " (working files)" : " (defaults)"));
      BatchJob job;
      std::string line = record;
      int fields = 1;
      run.ParseRecord(&fields, &job.age, line.data(), job);
      ASSERT_TRUE(job.run);
      ASSERT_FALSE(job.inputsFailed);
      const ModelInputs full = FullRead(SplitBatchRecord(record), folder);
      EXPECT_EQ(std::memcmp(&job.inputs, &full, sizeof(ModelInputs)), 0);
      // And the same blood lead, to the bit.
      ComputeBatchJob(run, job);
      BatchJob again = job;
      again.inputs = full;
      ComputeBatchJob(run, again);
      EXPECT_EQ(std::memcmp(&job.pred, &again.pred, sizeof(float)), 0);
    }
    EXPECT_TRUE(folder.Services().Calls().empty());
  }
}

}  // namespace
