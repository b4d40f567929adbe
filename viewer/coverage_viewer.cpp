#include "viewer/coverage_viewer.h"

#include "viewer/coverage_window.h"

namespace sorvane::viewer {

CoverageViewer::CoverageViewer() = default;

// The window is its owner's child, so it is left to the owner.
CoverageViewer::~CoverageViewer() = default;

void CoverageViewer::Open(QWidget* owner, const SpectrometerInput& input) {
  if (m_window.isNull()) {
    m_window = new CoverageWindow(owner);
    m_window->onApplyWindow = [this](const PlanWindow& window) {
      if (onApplyWindow) onApplyWindow(window);
    };
  }
  m_window->SetInput(input);
  const bool wasOpen = m_window->isVisible();
  m_window->PlaceOnce(owner);
  m_window->show();
  // Minimised, it comes back as it was (maximised stays maximised).
  if (m_window->isMinimized()) m_window->setWindowState((m_window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
  m_window->raise();
  m_window->activateWindow();
  if (!wasOpen) m_window->setFocus(Qt::ActiveWindowFocusReason);
}

void CoverageViewer::Update(const SpectrometerInput& input) {
  if (!m_window.isNull()) m_window->SetInput(input);
}

CoverageWindow* CoverageViewer::Window() const { return m_window.data(); }

}  // namespace sorvane::viewer
