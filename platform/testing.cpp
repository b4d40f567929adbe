/*
 * Reaches the DialogWidget behind a dialog through DialogOf, and keeps one process-wide observer
 * pointer that it does not own.
 */
#include "platform/testing.h"

#include "platform/qt_glue.h"

namespace sorvane::platform::testing {

namespace {
Observer* g_observer = nullptr;
}  // namespace

bool OpenModeless(CDialog& dlg) {
  if (dlg.m_hWnd != nullptr) return false;
  return OpenModalWindow(&dlg, dlg.GetTemplateId()) != nullptr;
}

std::optional<int> EndResult(const CDialog& dlg) {
  DialogWidget* w = DialogOf(&dlg);
  return w != nullptr ? w->result : std::nullopt;
}

void KickIdle(CDialog& dlg) {
  DialogWidget* w = DialogOf(&dlg);
  if (w == nullptr) return;
  w->idleSeen = true;
  w->idleArmed = false;
  // The cap of 1000 rounds ends this even when the handler never stops asking for more.
  for (int i = 0; i < 1000 && w->SendKickIdle() != 0; ++i) {
  }
}

Observer* SetObserver(Observer* observer) {
  Observer* previous = g_observer;
  g_observer = observer;
  return previous;
}

Observer* CurrentObserver() { return g_observer; }

}  // namespace sorvane::platform::testing
