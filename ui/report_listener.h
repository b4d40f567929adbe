#pragma once

// Whoever shows the spectrometer page's calculation somewhere else (the application's coverage
// window). The page tells it of every report it writes, and passes on the user's request to see
// the last one (the report box's context menu, Ctrl+I on the page); both come with the input of
// that report's Calculate, so what is shown matches the report on screen.

namespace sorvane {
struct SpectrometerInput;
}

namespace sorvane::ui {

class ReportListener {
 public:
  virtual ~ReportListener() = default;
  virtual void OnReportWritten(const SpectrometerInput& input) = 0;
  virtual void OnCoverageRequested(const SpectrometerInput& input) = 0;
};

}  // namespace sorvane::ui
