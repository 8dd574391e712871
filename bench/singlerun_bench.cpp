// Time of a whole single run as the Run button does it: the media loaded from
// the shipped default files, uptake, integration with the default time step,
// and the graph, text and spreadsheet results written to the Output folder;
// with the bytes the process wrote to files per run.
#include <benchmark/benchmark.h>

#include "bench/benchfolder.h"
#include "bench/byteswritten.h"
#include "runs/runmodel.h"

namespace {

void BM_SingleRun(benchmark::State& state) {
  BenchProgram program("singlerun");
  CRunModel run;
  run.m_bSpreadsheet = 1;
  TimeRunsWithBytesWritten(state, program.installed.services, [&run] { return run.RunAndWrite(); },
                           "the single run failed");
}

}  // namespace

BENCHMARK(BM_SingleRun)->Unit(benchmark::kMicrosecond);
