// From a Calculate click on the spectrometer page to the report standing in box 1021, through
// the real main window and widgets, offscreen, in process.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <cstdlib>

#include "app/resources.h"
#include "platform/testing.h"
#include "res/dlg103.h"
#include "ui/sorvane_dlg.h"

namespace {

void BM_CalculateClickToReport(benchmark::State& state) {
  CSorvaneDlg dlg;
  if (!sorvane::platform::testing::OpenModeless(dlg)) {
    state.SkipWithError("the main window did not open");
    return;
  }
  using namespace sorvane::res::dlg103;
  const QString pageName = QStringLiteral("dlg%1").arg(IDD_VORSACAL);
  QWidget* top = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->isVisible() && w->findChild<QWidget*>(pageName) != nullptr) top = w;
  }
  QWidget* page = top != nullptr ? top->findChild<QWidget*>(pageName) : nullptr;
  auto* button = page != nullptr ? page->findChild<QPushButton*>(QString::number(IDC_CALCULATE)) : nullptr;
  auto* report = page != nullptr ? page->findChild<QPlainTextEdit*>(QString::number(IDC_RESULT)) : nullptr;
  if (button == nullptr || report == nullptr) {
    state.SkipWithError("button 1020 or report 1021 not found");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    report->clear();
    state.ResumeTiming();
    QTest::mouseClick(button, Qt::LeftButton);
    benchmark::DoNotOptimize(report->document()->characterCount());
    state.PauseTiming();
    if (report->toPlainText().isEmpty()) state.SkipWithError("no report after the click");
    state.ResumeTiming();
  }
  dlg.DestroyWindow();
}
BENCHMARK(BM_CalculateClickToReport)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  sorvane::app::RegisterResources();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
