// The coverage window with a 4096-pixel detector, offscreen, in process: a new calculation shown
// (the summary, the table's model and the plot's samples made again) and painted whole, a laser
// line typed (one keystroke's recompute and repaint), a scroll to the table's end, and the copy
// text of every row.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QPixmap>
#include <QScrollBar>
#include <QTableView>
#include <cstdlib>

#include "calc/setup.h"
#include "viewer/coverage_window.h"

namespace {

sorvane::SpectrometerInput Detector4096() {
  sorvane::PageOverrides o;
  o.pixelCount = 4096;
  return *sorvane::PageInput(1, 0, o);
}

// The window shown at its own size, as the user sees it; nullptr when it did not come up.
sorvane::viewer::CoverageWindow* OpenWindow() {
  auto* w = new sorvane::viewer::CoverageWindow(nullptr);
  w->SetInput(Detector4096());
  w->show();
  QApplication::processEvents();
  return w;
}

void BM_ShowCalculationAndPaint(benchmark::State& state) {
  auto* w = OpenWindow();
  sorvane::SpectrometerInput a = Detector4096(), b = a;
  b.centerWavelength = 600;  // a different calculation each time, so nothing is reused
  bool flip = false;
  for (auto _ : state) {
    w->SetInput(flip ? a : b);
    flip = !flip;
    benchmark::DoNotOptimize(w->grab());
  }
  if (w->TableView()->model()->rowCount() != 4096) state.SkipWithError("not 4096 rows");
  delete w;
}
BENCHMARK(BM_ShowCalculationAndPaint)->Unit(benchmark::kMillisecond);

void BM_PaintOnly(benchmark::State& state) {
  auto* w = OpenWindow();
  for (auto _ : state) benchmark::DoNotOptimize(w->grab());
  delete w;
}
BENCHMARK(BM_PaintOnly)->Unit(benchmark::kMillisecond);

void BM_LaserKeystroke(benchmark::State& state) {
  auto* w = OpenWindow();
  bool flip = false;
  for (auto _ : state) {
    w->LaserBox()->setText(flip ? QStringLiteral("532") : QStringLiteral("533"));
    flip = !flip;
    benchmark::DoNotOptimize(w->grab());
  }
  delete w;
}
BENCHMARK(BM_LaserKeystroke)->Unit(benchmark::kMillisecond);

void BM_ScrollTableEndToEnd(benchmark::State& state) {
  auto* w = OpenWindow();
  QScrollBar* bar = w->TableView()->verticalScrollBar();
  bool flip = false;
  for (auto _ : state) {
    bar->setValue(flip ? bar->minimum() : bar->maximum());
    flip = !flip;
    benchmark::DoNotOptimize(w->TableView()->grab());
  }
  delete w;
}
BENCHMARK(BM_ScrollTableEndToEnd)->Unit(benchmark::kMillisecond);

void BM_CopyTextAllRows(benchmark::State& state) {
  auto* w = OpenWindow();
  w->LaserBox()->setText(QStringLiteral("532"));
  for (auto _ : state) benchmark::DoNotOptimize(w->CopyText());
  delete w;
}
BENCHMARK(BM_CopyTextAllRows)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
