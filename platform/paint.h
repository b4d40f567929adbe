#pragma once

#include "platform/wnd.h"

class QPainter;

namespace sorvane::platform {

// A drawing surface of one window.
class CDC {
 public:
  virtual ~CDC() = default;
  HDC GetSafeHdc() { return this; }
  BOOL DrawIcon(int x, int y, HICON icon);
  QPainter* Painter() const { return m_painter; }  // layer internal

 protected:
  QPainter* m_painter = nullptr;
};

// Begins painting a window in its constructor and ends it in its destructor.
class CPaintDC : public CDC {
 public:
  explicit CPaintDC(CWnd* wnd);
  ~CPaintDC() override;

 private:
  CWnd* m_pWnd;
  bool m_ownsPainter = false;
};

int GetSystemMetrics(int index);  // SM_CXICON, SM_CYICON: 32

}  // namespace sorvane::platform
