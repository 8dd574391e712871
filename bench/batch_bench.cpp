// The batch run against the bare model. BM_BareModelRun is one model run
// (inputs set, uptake, integration, yearly means) of a batch record's inputs;
// BM_Batch runs a whole batch file of generated records through the worker,
// results included, on a given number of threads. Compare records/s of the
// two in one run. BM_StopAnswer is the time from Stop to the worker's end,
// BM_StopAnswerRecordErrors the same on a file of record errors.
// BM_Batch/1000000/8, the million-record file, runs only when a filter names
// it (--benchmark_filter=BM_Batch/1000000/; run it alone to read its peak
// memory).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bench/benchfolder.h"
#include "inputs/runinputs.h"
#include "platform/core/services.h"
#include "runs/batchrun.h"

namespace {

namespace fs = std::filesystem;

// One folder for every benchmark, so the generated batch files are made once; removed at exit.
const std::string& BenchFolder() {
  static const ShippedFolder folder("batch");
  static const std::string root = folder.root.string();
  return root;
}

struct Record {
  int age;
  float soil, dust, water, air, other, absSoil, absDust;
};

// Every field given, values a site would have; the same records for every run.
class RecordSource {
public:
  Record Next() {
    Record r;
    r.age = 1 + static_cast<int>(m_gen() % 84);
    r.soil = 50 + 1500 * m_u(m_gen);
    r.dust = 50 + 2000 * m_u(m_gen);
    r.water = 20 * m_u(m_gen);
    r.air = 0.5f * m_u(m_gen);
    r.other = 2 * m_u(m_gen);
    r.absSoil = 20 + 40 * m_u(m_gen);
    r.absDust = 20 + 40 * m_u(m_gen);
    return r;
  }

private:
  std::mt19937 m_gen{20};
  std::uniform_real_distribution<float> m_u{0, 1};
};

std::string RecordLine(size_t i, const Record& r) {
  char buf[200];
  std::snprintf(buf, sizeof(buf), "K%zu 1 1 %d %.1f %.1f %.2f %.3f %.3f 5.0 %.1f %.1f", i, r.age, r.soil, r.dust,
                r.water, r.air, r.other, r.absSoil, r.absDust);
  return buf;
}

// The batch file of n records, written once.
std::string BatchFile(size_t n) {
  const std::string name = "bench" + std::to_string(n) + ".dat";
  const std::string path = BenchFolder() + "/Input/" + name;
  if (!fs::exists(path)) {
    std::ofstream out(path, std::ios::binary);
    out << "Batch input\r\nID FAM BLK AGE SOIL DUST WATER AIR OTHER PBB ABSSOIL ABSDUST\r\n\r\n";
    RecordSource records;  // written as made: the file, not the records, takes the room
    for (size_t i = 0; i < n; ++i) out << RecordLine(i, records.Next()) << "\r\n";
  }
  return name;
}

class Model : public BaseComp {};

void BM_BareModelRun(benchmark::State& state) {
  InstalledFolder installed(BenchFolder());
  // The inputs of the first records as the media give them.
  RecordSource source;
  std::vector<Record> records;
  for (int i = 0; i < 64; ++i) records.push_back(source.Next());
  std::vector<ModelInputs> inputs;
  Model model;
  model.m_nAirSource = model.m_nDustSource = model.m_nSoilSource = model.m_nWaterSource = 0;
  for (const Record& r : records) {
    model.m_fSoilConc = r.soil;
    model.m_fDustConc = r.dust;
    model.m_fWaterConc = r.water;
    for (float& a : model.m_fAirConcByYear) a = r.air;
    for (float& o : model.m_fAltSourceIntake) o = r.other;
    if (!LoadInputs(model, 1)) {
      state.SkipWithError("the inputs could not be read");
      return;
    }
    ModelInputs in = model.Inputs();
    in.gi.soilPercent = r.absSoil;
    in.gi.dustPercent = r.absDust;
    inputs.push_back(in);
  }
  size_t k = 0;
  for (auto _ : state) {
    const ModelInputs& in = inputs[k++ % inputs.size()];
    model.SetInputs(in);
    model.ComputeUptake();
    model.RunBiokinetics(1);
    model.ComputeYearlyPbB();
    benchmark::DoNotOptimize(model.m_fMonthlyPbB);
  }
  state.counters["records/s"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Batch(benchmark::State& state) {
  const size_t n = static_cast<size_t>(state.range(0));
  const int threads = static_cast<int>(state.range(1));
  InstalledFolder installed(BenchFolder());
  const std::string file = BatchFile(n);
  for (auto _ : state) {
    CBatchRun run;
    run.m_arrFiles = {file};
    run.m_nWorkers = threads;
    if (!run.ValidateInputs() || !run.RunBatch() || !run.m_bResultsWritten) {
      state.SkipWithError("the batch failed");
      break;
    }
  }
  state.counters["records/s"] = benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate);
}

// A file of n records that are all record errors (an age of 0): no model run.
std::string ErrorFile(size_t n) {
  const std::string name = "errors" + std::to_string(n) + ".dat";
  const std::string path = BenchFolder() + "/Input/" + name;
  if (!fs::exists(path)) {
    std::ofstream out(path, std::ios::binary);
    out << "Batch input\r\nID FAM BLK AGE SOIL DUST WATER AIR OTHER PBB ABSSOIL ABSDUST\r\n\r\n";
    for (size_t i = 0; i < n; ++i) out << "E" << i << " 1 1 0 100 100 4 0.1 0 1 30 30\r\n";
  }
  return name;
}

// From Stop to the worker's end (the rows so far written whole and the
// results finished), with the batch in full flow on a given number of threads.
void StopAnswer(benchmark::State& state, const std::string& file) {
  InstalledFolder installed(BenchFolder());
  for (auto _ : state) {
    CBatchRun run;
    run.m_arrFiles = {file};
    run.m_nWorkers = static_cast<int>(state.range(0));
    if (!run.ValidateInputs()) {
      state.SkipWithError("the input check failed");
      break;
    }
    run.Start(&run);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto stop = std::chrono::steady_clock::now();
    run.Stop(0);
    // What the worker posts runs here, as on the UI thread; its end closes the dialog.
    plat::Services().WaitOnUiThread([&run] { return run.m_nModalResult == CBatchRun::IDOK; });
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - stop).count());
    run.Stop(1);
  }
}

void BM_StopAnswer(benchmark::State& state) { StopAnswer(state, BatchFile(100000)); }
// The same on 2,000,000 record errors, which Stop must answer as fast.
void BM_StopAnswerRecordErrors(benchmark::State& state) { StopAnswer(state, ErrorFile(2000000)); }

}  // namespace

BENCHMARK(BM_StopAnswer)->Arg(1)->Arg(8)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StopAnswerRecordErrors)->Arg(1)->Arg(8)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareModelRun)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Batch)
    ->ArgsProduct({{1000, 10000}, {1, 2, 4, 8}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_Batch)->Args({100000, 8})->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
// The million-record file (about 60 MB) only when asked for by name.
BENCHMARK(BM_Batch)->Args({1000000, 8})->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
// Everything but the million-record file unless a filter names what to run.
int main(int argc, char** argv) {
  std::vector<char*> args(argv, argv + argc);
  bool filtered = false;
  for (int i = 1; i < argc; ++i) filtered = filtered || std::string(argv[i]).starts_with("--benchmark_filter");
  static char skipMillion[] = "--benchmark_filter=-BM_Batch/1000000/";
  if (!filtered) args.push_back(skipMillion);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
