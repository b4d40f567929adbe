#pragma once

// The one coverage window of an application, made the first time the user opens it: nothing of
// it exists before. It belongs to the window it was first opened from (above it, closed and
// destroyed with it); closing it only hides it, so the laser line typed there stays for the
// next opening.

#include <QPointer>
#include <functional>

#include "calc/plan.h"
#include "calc/spectrometer.h"

class QWidget;

namespace sorvane::viewer {

class CoverageWindow;

class CoverageViewer {
 public:
  CoverageViewer();
  ~CoverageViewer();
  CoverageViewer(const CoverageViewer&) = delete;
  CoverageViewer& operator=(const CoverageViewer&) = delete;

  // Shows input in the window and brings it to the front, making it first (as a window of owner).
  void Open(QWidget* owner, const SpectrometerInput& input);
  // Shows input in the window if it exists, open or closed; makes nothing.
  void Update(const SpectrometerInput& input);
  // nullptr until the first Open, and again once its owner has destroyed it.
  CoverageWindow* Window() const;

  // Given the plan's window the user chose to apply in the window's "测量规划".
  std::function<void(const PlanWindow& window)> onApplyWindow;

 private:
  QPointer<CoverageWindow> m_window;
};

}  // namespace sorvane::viewer
