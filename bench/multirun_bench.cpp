// Time of a whole multiple-run sweep as the Run button does it: the media
// loaded from the shipped default files, one model run per step, and the text,
// spreadsheet and overlay results written to the Output folder; with the bytes
// the process wrote to files per sweep.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/byteswritten.h"
#include "engine/appvalues.h"
#include "platform/core/scriptedservices.h"
#include "runs/multirun.h"

namespace {

namespace fs = std::filesystem;

std::string MultiRunFolder() {
  const fs::path shipped = VARDO_DEFAULT_INPUT_DIR;
  const fs::path root = fs::temp_directory_path() / "vardo-bench-multirun";
  fs::remove_all(root);
  fs::create_directories(root / "Output");
  fs::copy(shipped, root / "Input");
  return root.string();
}

void BM_MultiRun(benchmark::State& state) {
  const std::string root = MultiRunFolder();
  const CAppValues saved = AppValues();
  AppValues().SetProgramDir(root);
  plat::ScriptedServices services;  // the spreadsheet notice goes here
  plat::ScopedServices scope(services);
  long long bytes = 0;
  {
    CMultiRun run;
    run.m_nRuns = static_cast<int>(state.range(0));
    run.m_bSpreadsheet = 1;
    for (auto _ : state) {
      const long long before = BytesWritten();
      if (!run.RunAll()) {
        state.SkipWithError("the sweep failed");
        break;
      }
      bytes += BytesWritten() - before;
      services.Clear();
    }
  }
  state.counters["written_KB"] =
      benchmark::Counter(static_cast<double>(bytes) / 1024.0, benchmark::Counter::kAvgIterations);
  std::error_code ec;
  long long result = 0;
  for (const char* ext : {".txt", ".tab", ".lay", ".con"})
    result += static_cast<long long>(fs::file_size(root + "/Output/MultiRun" + ext, ec));
  state.counters["result_KB"] = static_cast<double>(result) / 1024.0;
  AppValues() = saved;
  fs::remove_all(root);
}

}  // namespace

// 2 and 7 steps are the dialog's range; 20 shows how the writing grows with the steps.
BENCHMARK(BM_MultiRun)->Arg(2)->Arg(7)->Arg(20)->Unit(benchmark::kMillisecond);
