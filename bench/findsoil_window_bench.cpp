// What the progress window costs a long soil concentration search (cutoff
// 29.9, PC 50: about ten thousand runs, a second or more): the search with
// the window the application shows (offscreen) against the search without one.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdlib>

#include "bench/benchfolder.h"
#include "platform/qt/uithreadservices.h"
#include "resources/dialogs/findsoildialogs.h"
#include "runs/findsoilconc.h"

namespace {

void BM_FindSoilWithWindow(benchmark::State& state) {
  BenchProgram program("findsoil-window");
  // As in the application: the UI thread runs Qt's events while it waits.
  plat::UiThreadServices uiThread(plat::Services());
  plat::ScopedServices services(uiThread);
  SetFindSoilProgress(state.range(0) ? FindSoilProgressMaker(MakeFindSoilProgressWindow) : nullptr);
  {
    FindSoilConc dlg;
    dlg.m_dCutoff = 29.9;
    dlg.m_dPercent = 50;
    dlg.ValidateInput();
    for (auto _ : state) {
      if (!dlg.Search()) {
        state.SkipWithError("the search failed");
        break;
      }
    }
    state.counters["result"] = dlg.m_dResult;
  }
  SetFindSoilProgress(nullptr);
}

}  // namespace

BENCHMARK(BM_FindSoilWithWindow)
    ->ArgName("window")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
