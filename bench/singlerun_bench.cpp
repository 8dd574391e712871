// Time of a whole single run as the Run button does it: the media loaded from
// the shipped default files, uptake, integration with the default time step,
// and the graph, text and spreadsheet results written to the Output folder;
// with the bytes the process wrote to files per run.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/byteswritten.h"
#include "engine/appvalues.h"
#include "platform/core/scriptedservices.h"
#include "runs/runmodel.h"

namespace {

namespace fs = std::filesystem;

// A program folder of its own with the shipped default inputs.
std::string SingleRunFolder() {
  const fs::path shipped = VARDO_DEFAULT_INPUT_DIR;
  const fs::path root = fs::temp_directory_path() / "vardo-bench-singlerun";
  fs::remove_all(root);
  fs::create_directories(root / "Output");
  fs::copy(shipped, root / "Input");
  return root.string();
}

void BM_SingleRun(benchmark::State& state) {
  const std::string root = SingleRunFolder();
  const CAppValues saved = AppValues();
  AppValues().SetProgramDir(root);
  plat::ScriptedServices services;  // the spreadsheet notice goes here
  plat::ScopedServices scope(services);
  long long bytes = 0;
  {
    CRunModel run;
    run.m_bSpreadsheet = 1;
    for (auto _ : state) {
      const long long before = BytesWritten();
      if (!run.RunAndWrite()) {
        state.SkipWithError("the single run failed");
        break;
      }
      bytes += BytesWritten() - before;
      services.Clear();
    }
  }
  state.counters["written_KB"] =
      benchmark::Counter(static_cast<double>(bytes) / 1024.0, benchmark::Counter::kAvgIterations);
  AppValues() = saved;
  fs::remove_all(root);
}

}  // namespace

BENCHMARK(BM_SingleRun)->Unit(benchmark::kMicrosecond);
