// Time of a whole multiple-run sweep as the Run button does it: the media
// loaded from the shipped default files, one model run per step, and the text,
// spreadsheet and overlay results written to the Output folder; with the bytes
// the process wrote to files per sweep.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/benchfolder.h"
#include "bench/byteswritten.h"
#include "runs/multirun.h"

namespace {

void BM_MultiRun(benchmark::State& state) {
  BenchProgram program("multirun");
  {
    CMultiRun run;
    run.m_nRuns = static_cast<int>(state.range(0));
    run.m_bSpreadsheet = 1;
    TimeRunsWithBytesWritten(state, program.installed.services, [&run] { return run.RunAll(); },
                             "the sweep failed");
  }
  std::error_code ec;
  long long result = 0;
  for (const char* ext : {".txt", ".tab", ".lay", ".con"})
    result += static_cast<long long>(std::filesystem::file_size(program.folder.root / "Output" / (std::string("MultiRun") + ext), ec));
  state.counters["result_KB"] = static_cast<double>(result) / 1024.0;
}

}  // namespace

// 2 and 7 steps are the dialog's range; 20 shows how the writing grows with the steps.
BENCHMARK(BM_MultiRun)->Arg(2)->Arg(7)->Arg(20)->Unit(benchmark::kMillisecond);
