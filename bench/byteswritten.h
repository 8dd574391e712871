// The bytes this process has handed to write() so far (0 where the kernel
// does not say), for benchmarks that report how much a run writes.
#pragma once

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "tests/support/scriptedservices.h"

inline long long BytesWritten() {
  std::ifstream io("/proc/self/io");
  std::string key;
  long long value = 0;
  while (io >> key >> value)
    if (key == "wchar:") return value;
  return 0;
}

// Times one call of run per iteration and reports the bytes it wrote as
// written_KB per iteration; a run that fails stops the benchmark with the
// failure's text. The services' record is cleared after each run, so it stays small.
template <class Run>
void TimeRunsWithBytesWritten(benchmark::State& state, plat::ScriptedServices& services, Run run,
                              const char* failure) {
  long long bytes = 0;
  for (auto _ : state) {
    const long long before = BytesWritten();
    if (!run()) {
      state.SkipWithError(failure);
      break;
    }
    bytes += BytesWritten() - before;
    services.Clear();
  }
  state.counters["written_KB"] =
      benchmark::Counter(static_cast<double>(bytes) / 1024.0, benchmark::Counter::kAvgIterations);
}
