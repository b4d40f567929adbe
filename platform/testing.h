#pragma once

// What tests that drive the layer in-process may use: open a dialog as DoModal would without
// blocking, and watch the layer from inside through an observer. The layer calls the observer
// only while a test has one installed; the program installs none, so it keeps no record of any
// of this.

#include <optional>

#include "platform/dialog.h"
#include "platform/types.h"

namespace sorvane::platform::testing {

// Creates dlg's top-level window as DoModal does (fixed size, centred, OnInitDialog run, shown)
// but returns at once. EndDialog then hides the window and records its result; the window lives
// until dlg.DestroyWindow() or dlg's destruction. False when the template is unknown or no
// QApplication exists.
bool OpenModeless(CDialog& dlg);
// The value passed to EndDialog since the window opened; empty while it is still running.
std::optional<int> EndResult(const CDialog& dlg);
// Runs now what the modal loop does at the window's first idle moment: WM_KICKIDLE, again while
// the handler asks for more. The loop itself then sends none.
void KickIdle(CDialog& dlg);

class Observer {
 public:
  virtual ~Observer() = default;
  // Every CDC::DrawIcon call, drawn or not.
  virtual void OnDrawIcon(int x, int y, HICON icon) {
    (void)x, (void)y, (void)icon;
  }
  // WM_KICKIDLE is about to be sent to a modal window (by its loop or by KickIdle above).
  virtual void OnIdleKick() {}
  // A control notification handler (WM_COMMAND, WM_NOTIFY) starts, and ends.
  virtual void OnHandlerBegin() {}
  virtual void OnHandlerEnd() {}
  // True makes wnd.IsIconic() report the window minimised.
  virtual bool ForcesIconic(const CWnd& wnd) const {
    (void)wnd;
    return false;
  }
};

// Installs observer (nullptr removes it) and returns the one installed before.
Observer* SetObserver(Observer* observer);
Observer* CurrentObserver();

}  // namespace sorvane::platform::testing
