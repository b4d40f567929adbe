/*
 * Opens a painter on a dialog window during its paint event and draws icons through it at the
 * system icon size.
 */
#include "platform/paint.h"

#include <QPainter>

#include "platform/qt_glue.h"
#include "platform/testing.h"

namespace sorvane::platform {

CPaintDC::CPaintDC(CWnd* wnd) : m_pWnd(wnd) {
  // A painter can only work inside the window's paint event; elsewhere drawing does nothing.
  auto* w = wnd != nullptr ? dynamic_cast<DialogWidget*>(wnd->Widget()) : nullptr;
  if (w != nullptr && w->inPaint) {
    m_painter = new QPainter(w);
    m_ownsPainter = true;
  }
}

CPaintDC::~CPaintDC() {
  if (m_ownsPainter) delete m_painter;
  m_painter = nullptr;
}

BOOL CDC::DrawIcon(int x, int y, HICON icon) {
  // Told before the checks, so a test sees the call even with a null icon or no painter.
  if (testing::Observer* observer = testing::CurrentObserver()) observer->OnDrawIcon(x, y, icon);
  if (icon == nullptr) return FALSE;
  if (m_painter != nullptr) {
    const int cx = GetSystemMetrics(SM_CXICON), cy = GetSystemMetrics(SM_CYICON);
    m_painter->setRenderHint(QPainter::SmoothPixmapTransform);
    icon->icon.paint(m_painter, QRect(x, y, cx, cy));
  }
  // Also TRUE when there was no painter and nothing was drawn; only a null icon gives FALSE.
  return TRUE;
}

int GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXICON:
    case SM_CYICON:
      return 32;
    default:
      return 0;
  }
}

}  // namespace sorvane::platform
