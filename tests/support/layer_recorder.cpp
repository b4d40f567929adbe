/*
 * Installs itself as the layer's observer on construction and puts the previous one back on
 * destruction, so nested recorders must be destroyed in reverse order of creation.
 */
#include "tests/support/layer_recorder.h"

namespace testing = sorvane::platform::testing;

LayerRecorder::LayerRecorder() : m_previous(testing::SetObserver(this)) {}

LayerRecorder::~LayerRecorder() { testing::SetObserver(m_previous); }

void LayerRecorder::SetIconic(const CWnd& wnd, bool iconic) {
  if (iconic) {
    m_iconic.insert(&wnd);
  } else {
    m_iconic.erase(&wnd);
  }
}

void LayerRecorder::OnDrawIcon(int x, int y, HICON icon) { drawIconCalls.push_back(DrawIconCall{x, y, icon}); }

void LayerRecorder::OnHandlerBegin() {
  ++m_depth;
  // A handler starting inside another takes the depth from 1 to 2.
  if (m_depth > m_deepest) m_deepest = m_depth;
}

void LayerRecorder::OnHandlerEnd() { --m_depth; }

bool LayerRecorder::ForcesIconic(const CWnd& wnd) const { return m_iconic.count(&wnd) != 0; }
