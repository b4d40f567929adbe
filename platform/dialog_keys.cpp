// The dialog manager's keyboard rules: radio groups and their arrow keys, a group's one Tab stop,
// the Tab order, the first Tab stop, and the keys that switch a tab control's pages.

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>

#include "platform/qt_glue.h"

namespace sorvane::platform {

namespace {

bool StartsGroup(const DialogWidget::Control& c) { return (LinkOf(c.widget)->control->style & WS_GROUP) != 0; }

bool IsRadio(const DialogWidget::Control& c) { return LinkOf(c.widget)->control->kind == ControlKind::RadioButton; }

QAbstractButton* Button(const DialogWidget::Control& c) { return static_cast<QAbstractButton*>(c.widget); }

// Whether Tab reaches the group at all: one of its radio buttons carries WS_TABSTOP.
bool GroupHasTabStop(const DialogWidget& dialog, std::size_t first, std::size_t end) {
  for (std::size_t i = first; i < end; ++i) {
    if (IsRadio(dialog.controls[i]) && (LinkOf(dialog.controls[i].widget)->control->style & WS_TABSTOP) != 0) return true;
  }
  return false;
}

// Steps a tab control of the window that received a page key; see InstallPageKeys.
class PageKeys : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
    const int step = Step(*static_cast<QKeyEvent*>(event));
    if (step == 0) return false;
    auto* dialog = dynamic_cast<DialogWidget*>(static_cast<QWidget*>(watched)->window());
    if (dialog == nullptr) return false;
    for (const DialogWidget::Control& c : dialog->controls) {
      auto* tab = dynamic_cast<TabControlWidget*>(c.widget);
      if (tab == nullptr || !tab->isVisible() || !tab->isEnabled()) continue;
      tab->bar->StepByUser(step);
      // The page now shown takes the keyboard: the focus may have been on the one just hidden.
      if (QWidget* stop = FirstTabStop(tab)) FocusByKeyboard(stop);
      return true;
    }
    return false;
  }

 private:
  // +1 for the next page, -1 for the previous one, 0 for any other key.
  static int Step(const QKeyEvent& key) {
    const Qt::KeyboardModifiers mods = key.modifiers() & ~Qt::KeypadModifier;
    switch (key.key()) {
      case Qt::Key_Tab:
        if (mods == Qt::ControlModifier) return 1;
        return mods == (Qt::ControlModifier | Qt::ShiftModifier) ? -1 : 0;
      case Qt::Key_Backtab:
        return mods == (Qt::ControlModifier | Qt::ShiftModifier) ? -1 : 0;
      case Qt::Key_PageDown:
        return mods == Qt::ControlModifier ? 1 : 0;
      case Qt::Key_PageUp:
        return mods == Qt::ControlModifier ? -1 : 0;
      default:
        return 0;
    }
  }
};

}  // namespace

std::pair<std::size_t, std::size_t> DialogWidget::GroupOf(std::size_t index) const {
  std::size_t first = index;
  while (first > 0 && !StartsGroup(controls[first])) --first;
  std::size_t end = index + 1;
  while (end < controls.size() && !StartsGroup(controls[end])) ++end;
  return {first, end};
}

void DialogWidget::RadioClicked(int index) {
  const auto [first, end] = GroupOf(static_cast<std::size_t>(index));
  for (std::size_t i = first; i < end; ++i) {
    if (static_cast<int>(i) != index && IsRadio(controls[i])) Button(controls[i])->setChecked(false);
  }
}

void DialogWidget::RadioArrow(int index, bool forward) {
  const auto [first, end] = GroupOf(static_cast<std::size_t>(index));
  const std::size_t count = end - first;
  std::size_t at = static_cast<std::size_t>(index);
  for (std::size_t step = 1; step < count; ++step) {
    at = forward ? (at + 1 < end ? at + 1 : first) : (at > first ? at - 1 : end - 1);
    const Control& c = controls[at];
    if (!IsRadio(c) || !c.widget->isEnabled() || c.widget->isHidden()) continue;
    FocusByKeyboard(c.widget);
    // For an automatic radio button checking is a click, with the notification a mouse click gives.
    if (!Button(c)->isChecked()) Button(c)->click();
    return;
  }
}

void DialogWidget::UpdateGroupTabStop(std::size_t index) {
  const auto [first, end] = GroupOf(index);
  if (!GroupHasTabStop(*this, first, end)) return;
  QWidget* stop = nullptr;
  for (std::size_t i = first; i < end && stop == nullptr; ++i) {
    if (IsRadio(controls[i]) && Button(controls[i])->isChecked()) stop = controls[i].widget;
  }
  for (std::size_t i = first; i < end; ++i) {
    if (!IsRadio(controls[i])) continue;
    if (stop == nullptr) stop = controls[i].widget;
    controls[i].widget->setFocusPolicy(controls[i].widget == stop ? Qt::StrongFocus : Qt::ClickFocus);
  }
}

void DialogWidget::BuildTabChain() {
  QWidget* previous = nullptr;
  std::size_t stopsSet = controls.size();  // the group whose Tab stop was last chosen
  for (std::size_t i = 0; i < controls.size(); ++i) {
    QWidget* w = controls[i].widget;
    const DialogControl* ctl = LinkOf(w)->control;
    bool chained = (ctl->style & WS_TABSTOP) != 0 && w->focusPolicy() != Qt::NoFocus;
    if (ctl->kind == ControlKind::RadioButton) {
      const auto [first, end] = GroupOf(i);
      chained = GroupHasTabStop(*this, first, end);
      if (chained && stopsSet != first) {
        UpdateGroupTabStop(i);
        stopsSet = first;
      }
    }
    if (!chained) continue;
    QWidget* target = ctl->kind == ControlKind::TabControl ? static_cast<TabControlWidget*>(w)->bar : w;
    if (previous != nullptr) QWidget::setTabOrder(previous, target);
    previous = target;
  }
}

QWidget* FirstTabStop(QWidget* root) {
  if (root == nullptr) return nullptr;
  QWidget* window = root->window();
  for (QWidget* w = root->nextInFocusChain(); w != nullptr && w != root; w = w->nextInFocusChain()) {
    // A widget whose focus goes to a proxy is reached through that proxy.
    if (!root->isAncestorOf(w) || w->focusProxy() != nullptr) continue;
    if ((w->focusPolicy() & Qt::TabFocus) != 0 && w->isEnabled() && w->isVisibleTo(window)) return w;
  }
  return nullptr;
}

void FocusByKeyboard(QWidget* w) {
  if (w == nullptr) return;
  // Styles draw focus frames only in a window that is being used from the keyboard.
  w->window()->setAttribute(Qt::WA_KeyboardFocusChange);
  w->setFocus(Qt::TabFocusReason);
}

void InstallPageKeys() {
  // On the application, so that no control (an edit box, a list's field) keeps these keys for
  // itself; one filter for each application object.
  static QPointer<PageKeys> installed;
  QCoreApplication* app = QCoreApplication::instance();
  if (app == nullptr || !installed.isNull()) return;
  installed = new PageKeys(app);
  app->installEventFilter(installed);
}

}  // namespace sorvane::platform
