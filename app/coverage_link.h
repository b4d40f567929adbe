#pragma once

// Wires the spectrometer page's reports to the coverage window: the window is made the first time
// the user asks for it, as a window of the main window, and every later report is shown in it.
// A measurement plan's window applied there goes back to the page: its setting typed into the
// page's boxes and the page's Calculate pressed.

#include "ui/report_listener.h"
#include "viewer/coverage_viewer.h"

namespace sorvane::ui {
class CSorvaneDlg;
}

namespace sorvane::app {

using ui::CSorvaneDlg;

class CCoverageLink final : public sorvane::ui::ReportListener {
 public:
  // Registers itself with main, which it must outlive until main's window is gone.
  explicit CCoverageLink(CSorvaneDlg& main);
  ~CCoverageLink() override;

  void OnReportWritten(const sorvane::SpectrometerInput& input) override;
  void OnCoverageRequested(const sorvane::SpectrometerInput& input) override;

  const sorvane::viewer::CoverageViewer& Viewer() const { return m_viewer; }

  // The page's boxes get the window's setting as the page shows numbers, then Calculate runs as
  // a click runs it (the page's own checks and prompts included).
  void ApplyWindow(const sorvane::PlanWindow& window);

 private:
  CSorvaneDlg& m_main;
  sorvane::viewer::CoverageViewer m_viewer;
};

}  // namespace sorvane::app
