// Time of a whole model run (uptake, integration, yearly means) and of one
// integration sub-step, for the default time step and the 15-minute step.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/appvalues.h"
#include "engine/basecomp.h"
#include "inputs/runinputs.h"

namespace {

class Model : public BaseComp {
public:
  Model() {
    for (int y = 0; y < kYears; ++y) {
      m_fDietIntake[y] = 5.0f;
      m_fWaterIntake[y] = 2.0f;
      m_fSoilIntake[y] = 7.65f;
      m_fDustIntake[y] = 7.0125f;
      m_fAirIntake[y] = 0.3f;
    }
    m_fMaternalPbB = 1.0f;
  }
  void PrepareUptake() {
    for (int y = 0; y < kYears; ++y) m_fYearlyUptake[0][y] = 32;  // lung absorption percent
    ReadGiAbsorption(m_gi);
  }
};

// Without a GI file anywhere the built-in values stand.
void UseEmptyProgramFolder() {
  static const std::string dir = [] {
    auto d = std::filesystem::temp_directory_path() / "vardo-bench-empty";
    std::filesystem::create_directories(d);
    return d.string();
  }();
  AppValues().SetProgramDir(dir);
}

void BM_WholeRun(benchmark::State& state) {
  UseEmptyProgramFolder();
  const int code = static_cast<int>(state.range(0));
  Model model;
  for (auto _ : state) {
    model.PrepareUptake();
    model.ComputeUptake();
    model.RunBiokinetics(code);
    model.ComputeYearlyPbB();
    benchmark::DoNotOptimize(model.m_fYearlyPbB);
  }
  const double subSteps = 84.0 * SubStepsForCode(code);
  // Shown in seconds with an SI prefix: "35n" is 35 ns per sub-step.
  state.counters["per_substep"] = benchmark::Counter(
      subSteps,
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_Integration(benchmark::State& state) {
  UseEmptyProgramFolder();
  const int code = static_cast<int>(state.range(0));
  Model model;
  model.PrepareUptake();
  model.ComputeUptake();
  for (auto _ : state) {
    model.RunBiokinetics(code);
    benchmark::DoNotOptimize(model.m_fMonthlyPbB);
  }
  const double subSteps = 84.0 * SubStepsForCode(code);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * subSteps));
}

BENCHMARK(BM_WholeRun)->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Integration)->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
