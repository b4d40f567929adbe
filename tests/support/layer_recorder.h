#pragma once

// Records what the layer reports to its test observer (platform/testing.h), from construction
// to destruction: every DrawIcon call, the idle kicks sent, how deeply control notification handlers ran one inside
// another, and which windows are to report themselves minimised.

#include <set>
#include <vector>

#include "platform/testing.h"

// The suites speak the layer's names as the pages do.
using namespace sorvane::platform;

class LayerRecorder : public sorvane::platform::testing::Observer {
 public:
  LayerRecorder();
  ~LayerRecorder() override;
  LayerRecorder(const LayerRecorder&) = delete;
  LayerRecorder& operator=(const LayerRecorder&) = delete;

  struct DrawIconCall {
    int x, y;
    HICON icon;
  };
  // Every DrawIcon call since construction or the last clear().
  std::vector<DrawIconCall> drawIconCalls;
  // WM_KICKIDLE messages sent since construction.
  int idleKicks = 0;

  // Makes IsIconic report true (or stop forcing it) for that window.
  void SetIconic(const CWnd& wnd, bool iconic);

  // The most handlers that have run one inside another since the last reset: 1 when each ran to
  // its end before the next began.
  int DeepestHandlerNesting() const { return m_deepest; }
  // Starts the count again from the handlers running now.
  void ResetHandlerNesting() { m_deepest = m_depth; }

  void OnDrawIcon(int x, int y, HICON icon) override;
  void OnIdleKick() override { ++idleKicks; }
  void OnHandlerBegin() override;
  void OnHandlerEnd() override;
  bool ForcesIconic(const CWnd& wnd) const override;

 private:
  Observer* m_previous;
  std::set<const CWnd*> m_iconic;
  int m_depth = 0;
  int m_deepest = 0;
};
