// Time of the soil concentration search at the shipped default inputs (GSD 1.6,
// PC 5, 12 to 72 months): cutoff 5 ends at 94 mg/kg, cutoff 10 at 547 mg/kg.
// The search on one worker thread and on one per core, with and without a
// progress display, and the one-run-per-mg/kg count through the media files
// that it replaced.
//
// On the 8-core build machine, shared with other work (best of repeated runs):
// cutoff 10, one thread 292-305 ms; 2 threads 156-159 ms; 4 threads 80-84 ms;
// 8 threads 41.7 ms when the cores were free (7.3x), 61-67 ms while other
// builds ran (4.8x). Cutoff 5: 55 ms against 17 ms (short: the reading of the
// media and the two checking runs come first). The progress display made no
// difference beyond the noise; the count through the files took 362-378 ms.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <thread>

#include "bench/benchfolder.h"
#include "inputs/runinputs.h"
#include "runs/findsoilconc.h"

namespace {

// What a display does with each report: the text of its label.
struct TextProgress : IFindSoilProgress {
  bool Update(long tried, double mean, double target) override {
    std::snprintf(text, sizeof text, "Concentrations tried: %ld\nGeometric mean: %.4f of the target %.4f", tried,
                  mean, target);
    benchmark::DoNotOptimize(text);
    return true;
  }
  char text[160];
};

// Args: cutoff, threads (0: one per core), progress display (0 or 1).
void BM_FindSoil(benchmark::State& state) {
  BenchProgram program("findsoil");
  const double cutoff = static_cast<double>(state.range(0));
  if (state.range(2)) SetFindSoilProgress([](FindSoilConc&) { return std::make_unique<TextProgress>(); });
  FindSoilConc dlg;
  dlg.m_dCutoff = cutoff;
  dlg.m_nSearchThreads = static_cast<int>(state.range(1));
  if (!dlg.ValidateInput()) state.SkipWithError("inputs refused");
  for (auto _ : state) {
    if (!dlg.Search()) {
      state.SkipWithError("the search failed");
      break;
    }
  }
  SetFindSoilProgress(nullptr);
  state.counters["result"] = dlg.m_dResult;
  state.counters["threads"] =
      state.range(1) ? static_cast<double>(state.range(1)) : std::thread::hardware_concurrency();
}

// The count as it was: every mg/kg one whole run through the media files.
void BM_FindSoilOneByOne(benchmark::State& state) {
  BenchProgram program("findsoil");
  FindSoilConc dlg;
  dlg.m_dCutoff = static_cast<double>(state.range(0));
  dlg.ValidateInput();
  const double target = FindSoilConc::TargetGeometricMean(dlg.m_dCutoff, dlg.m_dGsd, dlg.m_dPercent);
  double result = 0;
  for (auto _ : state) {
    for (double q = 0;; q += 1) {
      dlg.m_nMedium = 0;
      dlg.SaveSweepMedium();
      dlg.SetSweepValue(static_cast<float>(q), 0, 0);
      LoadInputs(dlg, 0) && dlg.ComputeUptake() && dlg.RunBiokinetics(1) && dlg.ComputeYearlyPbB() &&
          dlg.AverageOverAgeRange();
      dlg.RestoreSweepMedium();
      if (q > 0 && static_cast<double>(dlg.m_fAgeRangePbB) > target) {
        result = q - 1;
        break;
      }
    }
  }
  state.counters["result"] = result;
}

}  // namespace

BENCHMARK(BM_FindSoil)
    ->ArgNames({"cutoff", "threads", "progress"})
    ->Args({5, 1, 0})
    ->Args({5, 0, 0})
    ->Args({5, 0, 1})
    ->Args({10, 1, 0})
    ->Args({10, 2, 0})
    ->Args({10, 4, 0})
    ->Args({10, 0, 0})
    ->Args({10, 0, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_FindSoilOneByOne)->ArgName("cutoff")->Arg(5)->Arg(10)->Unit(benchmark::kMillisecond);
