// Extra commands in an edit box's context menu, with an optional shortcut for the whole dialog.

#include <QAction>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>

#include "platform/qt_glue.h"

namespace sorvane::platform {

namespace {

QAction* FindCommand(const WndLink* link, UINT commandId) {
  if (link == nullptr) return nullptr;
  for (const auto& [id, action] : link->contextCommands) {
    if (id == commandId) return action;
  }
  return nullptr;
}

// The toolkit's menu for the box, then a separator and the box's own commands; it deletes itself
// once closed. pos is where the toolkit reported the request (a multi-line box's viewport).
void PopUpMenu(QWidget* edit, const QPoint& pos) {
  const WndLink* link = LinkOf(edit);
  QMenu* menu = nullptr;
  QPoint global;
  if (auto* text = qobject_cast<QPlainTextEdit*>(edit)) {
    menu = text->createStandardContextMenu(pos);
    global = text->viewport()->mapToGlobal(pos);
  } else if (auto* line = qobject_cast<QLineEdit*>(edit)) {
    menu = line->createStandardContextMenu();
    global = line->mapToGlobal(pos);
  }
  if (menu == nullptr || link == nullptr) return;
  menu->addSeparator();
  for (const auto& command : link->contextCommands) menu->addAction(command.second);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(global);
}

}  // namespace

BOOL CWnd::AppendContextCommand(UINT commandId, std::string_view text, std::string_view shortcut) {
  QWidget* w = Widget();
  WndLink* link = LinkOf(w);
  if (link == nullptr || link->dialog == nullptr) return FALSE;
  if (qobject_cast<QLineEdit*>(w) == nullptr && qobject_cast<QPlainTextEdit*>(w) == nullptr) return FALSE;
  if (FindCommand(link, commandId) != nullptr) return FALSE;

  DialogWidget* dialog = link->dialog;
  auto* action = new QAction(ToQ(text), dialog);
  if (!shortcut.empty()) {
    action->setShortcut(QKeySequence(ToQ(shortcut)));
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    dialog->addAction(action);
  }
  QObject::connect(action, &QAction::triggered, dialog, [dialog, commandId](bool) {
    dialog->owner->OnChildNotify(WM_COMMAND, 0, commandId);
  });
  if (link->contextCommands.empty()) {
    w->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(w, &QWidget::customContextMenuRequested, w, [w](const QPoint& pos) { PopUpMenu(w, pos); });
  }
  link->contextCommands.emplace_back(commandId, action);
  return TRUE;
}

BOOL CWnd::EnableContextCommand(UINT commandId, BOOL enable) {
  QAction* action = FindCommand(LinkOf(Widget()), commandId);
  if (action == nullptr) return FALSE;
  action->setEnabled(enable != FALSE);
  return TRUE;
}

}  // namespace sorvane::platform
