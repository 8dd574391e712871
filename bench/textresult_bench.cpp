// Opening the text result of a batch of 1,000,000 records (about 120 MB):
// the time to open it and show its first page, and the process's peak memory
// ("peak MB", read alone: run one benchmark per process). /0 is the result
// shown from its file, as the program does; /1 the same file read whole into
// the text view, as small results are, only when a filter names it.
// BM_OpenLongLineResult (named by a filter) opens a text of one 60 MB line,
// shows its start, its end and its middle; BM_PrintLongLineResult prints it to
// a PDF file (at the smallest legible size, in rows of the page's width).
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QPrinter>
#include <QScrollBar>
#include <QTemporaryDir>

#include <cstdlib>
#include <fstream>
#include <string>

#include "runs/batchresult.h"
#include "views/richtext.h"

namespace {

std::string MillionRecordResult(const QTemporaryDir& dir) {
  const std::string path = dir.filePath("BatchRun.txt").toStdString();
  std::ofstream out(path, std::ios::binary);
  BatchHeaderValues v;
  v.inputFile = "bench1000000.dat";
  out << BatchTextHeader(v);
  for (int i = 0; i < 1000000; ++i)
    out << "\r\n K" << i
        << "        1        1     24   1234.5   1523.4    12.34     0.123     1.234      5.0     43.2     21.7    "
           "4.105      12.345";
  out << "\r\n";
  return path;
}

void PeakMegabytes(benchmark::State& state) {
  rusage usage {};
  ::getrusage(RUSAGE_SELF, &usage);
  state.counters["peak MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// The result opened as the program opens it, in a window of 1000 by 700, drawn
// once; nullptr (the run marked failed) when it cannot be opened.
CTableFrm* OpenShown(benchmark::State& state, const std::string& path) {
  CTableFrm* frame = OpenTextResult(path);
  if (!frame) {
    state.SkipWithError("the result could not be opened");
    return nullptr;
  }
  frame->resize(1000, 700);
  frame->show();
  QApplication::processEvents();
  frame->grab();
  return frame;
}

void BM_OpenTextResult(benchmark::State& state) {
  QTemporaryDir dir;
  const std::string path = MillionRecordResult(dir);
  const long long saved = CRichTextDoc::s_nLargeTextBytes;
  if (state.range(0)) CRichTextDoc::s_nLargeTextBytes = 1LL << 40;
  for (auto _ : state) {
    CTableFrm* frame = OpenShown(state, path);
    if (!frame) break;
    delete frame;
  }
  CRichTextDoc::s_nLargeTextBytes = saved;
  PeakMegabytes(state);
}

// A text of one line of 60 MB.
std::string LongLineResult(const QTemporaryDir& dir) {
  const std::string path = dir.filePath("Long.txt").toStdString();
  std::ofstream out(path, std::ios::binary);
  const std::string piece(1 << 20, '7');
  for (int i = 0; i < 60; ++i) out << piece;
  out << "\r\n";
  return path;
}

void BM_OpenLongLineResult(benchmark::State& state) {
  QTemporaryDir dir;
  const std::string path = LongLineResult(dir);
  for (auto _ : state) {
    CTableFrm* frame = OpenShown(state, path);
    if (!frame) break;
    QScrollBar* across = static_cast<QAbstractScrollArea*>(frame->widget())->horizontalScrollBar();
    across->setValue(across->maximum());
    frame->grab();
    across->setValue(across->maximum() / 2);
    frame->grab();
    delete frame;
  }
  PeakMegabytes(state);
}

void BM_PrintLongLineResult(benchmark::State& state) {
  QTemporaryDir dir;
  const std::string path = LongLineResult(dir);
  CTableFrm* frame = OpenTextResult(path);
  auto* view = frame ? qobject_cast<CLargeTextView*>(frame->widget()) : nullptr;
  if (!view) {
    state.SkipWithError("the result could not be opened");
    return;
  }
  for (auto _ : state) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::Letter));
    printer.setOutputFileName(dir.filePath("Long.pdf"));
    view->Print(printer);
  }
  delete frame;
  PeakMegabytes(state);
}

}  // namespace

BENCHMARK(BM_PrintLongLineResult)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenLongLineResult)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenTextResult)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  std::vector<char*> args(argv, argv + argc);
  bool filtered = false;
  for (int i = 1; i < argc; ++i) filtered = filtered || std::string(argv[i]).starts_with("--benchmark_filter");
  static char fromFileOnly[] = "--benchmark_filter=BM_OpenTextResult/0";
  if (!filtered) args.push_back(fromFileOnly);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
