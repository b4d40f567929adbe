// Prints where the controls the real-input test aims at lie, as the program lays them out on this
// display and at this scale factor: one line per control, in device pixels from the top-left
// corner of its window's client area:
//   main <control id> <x> <y> <width> <height>
//   coverage <object name> <x> <y> <width> <height>   ("window" is the whole coverage window)
// It builds the main window and the coverage window the way the program does, but shows them as
// DoModal would without blocking, clicks Calculate and opens the coverage window from code.

#include <QAbstractButton>
#include <QApplication>
#include <cmath>
#include <cstdio>

#include "app/coverage_link.h"
#include "app/resources.h"
#include "app/sorvane_app.h"
#include "platform/testing.h"
#include "res/dlg103.h"
#include "ui/dlg_vorsacal.h"
#include "ui/sorvane_dlg.h"
#include "viewer/coverage_window.h"

using namespace sorvane::platform;
using namespace sorvane::ui;
using namespace sorvane::app;

namespace {

void Print(const char* window, const QString& name, const QWidget* w, const QWidget* top) {
  if (w == nullptr) {
    std::printf("%s %s missing\n", window, qPrintable(name));
    return;
  }
  const double dpr = top->devicePixelRatioF();
  const QPoint at = w == top ? QPoint(0, 0) : w->mapTo(top, QPoint(0, 0));
  std::printf("%s %s %ld %ld %ld %ld\n", window, qPrintable(name), std::lround(at.x() * dpr), std::lround(at.y() * dpr),
              std::lround(w->width() * dpr), std::lround(w->height() * dpr));
}

}  // namespace

int main(int argc, char** argv) {
  using namespace sorvane::res::dlg103;
  sorvane::app::RegisterResources();
  QApplication app(argc, argv);
  CSorvaneDlg dlg;
  CCoverageLink link(dlg);
  theApp.m_pMainWnd = &dlg;
  if (!sorvane::platform::testing::OpenModeless(dlg)) return 1;
  QApplication::processEvents();
  QWidget* main = dlg.Widget();
  for (int id : {IDC_CALCULATE, IDC_RESULT, IDC_FOCAL, IDC_CENTER_WAVE}) Print("main", QString::number(id), main->findChild<QWidget*>(QString::number(id)), main);

  auto* calculate = main->findChild<QAbstractButton*>(QString::number(IDC_CALCULATE));
  if (calculate == nullptr) return 1;
  calculate->click();
  auto* page = dynamic_cast<CDlgVorsaCal*>(CWnd::FromWidget(main->findChild<QWidget*>(QStringLiteral("dlg%1").arg(IDD_VORSACAL))));
  if (page == nullptr || !page->LastReportInput()) return 1;
  link.OnCoverageRequested(*page->LastReportInput());
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  sorvane::viewer::CoverageWindow* w = link.Viewer().Window();
  if (w == nullptr) return 1;
  Print("coverage", QStringLiteral("window"), w, w);
  for (const char* name : {"laser", "summaryScroll", "plot", "readout", "pixelTable", "copy", "export"}) {
    Print("coverage", QString::fromLatin1(name), w->findChild<QWidget*>(QString::fromLatin1(name)), w);
  }
  std::fflush(stdout);
  dlg.DestroyWindow();
  return 0;
}
