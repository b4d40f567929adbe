#pragma once

// Hooks for tests that drive the layer in-process: open a dialog as DoModal would without
// blocking, make a window report itself minimised, and watch what DrawIcon draws.

#include <optional>
#include <vector>

#include "platform/dialog.h"
#include "platform/paint.h"

namespace sorvane::platform::testing {

// Creates dlg's top-level window as DoModal does (fixed size, centred, OnInitDialog run, shown)
// but returns at once. EndDialog then hides the window and records its result; the window lives
// until dlg.DestroyWindow() or dlg's destruction. False when the template is unknown or no
// QApplication exists.
bool OpenModeless(CDialog& dlg);
// The value passed to EndDialog since the window opened; empty while it is still running.
std::optional<int> EndResult(const CDialog& dlg);

// Makes IsIconic report true (or stop forcing it) for that window.
void SetIconic(CWnd& wnd, bool iconic);

struct DrawIconCall {
  int x, y;
  HICON icon;
};
// Every DrawIcon call since the last ClearDrawIconCalls.
const std::vector<DrawIconCall>& DrawIconCalls();
void ClearDrawIconCalls();

// The most control notification handlers (WM_COMMAND, WM_NOTIFY) that have run one inside
// another since the last reset: 1 when each ran to its end before the next began.
int DeepestHandlerNesting();
// Starts the count again from the handlers running now.
void ResetHandlerNesting();

}  // namespace sorvane::platform::testing
