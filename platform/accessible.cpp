// What assistive technology reads from a dialog: each control's name, description and label from
// the template's speech data, and radio buttons with their own role gathered under their group's
// name.

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QFocusFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QRadioButton>
#include <algorithm>
#include <map>
#include <vector>

#include "platform/qt_glue.h"

namespace sorvane::platform {

namespace {

QString StripMnemonic(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == QLatin1Char('&') && i + 1 < text.size()) ++i;
    out += text[i];
  }
  return out;
}

// The text of the template row a control's speech names; empty for no row or a row without text.
QString SpokenRowText(const DialogTemplate& tpl, int row) { return StripMnemonic(ToQ(RowText(tpl.controls, row))); }

// The name of the radio group starting at position first of the dialog's template; empty when the
// group has none.
QString GroupName(const DialogWidget& dialog, std::size_t first) {
  const char* name = dialog.tpl->controls[first].speech.groupName;
  return name != nullptr ? QString::fromUtf8(name) : QString();
}

// The first row of the named radio group the widget belongs to, or -1.
int NamedGroupOf(const QWidget* w) {
  const WndLink* link = LinkOf(w);
  if (link == nullptr || link->dialog == nullptr || link->control->kind != ControlKind::RadioButton) return -1;
  const std::size_t first = link->dialog->GroupOf(static_cast<std::size_t>(link->index)).first;
  return GroupName(*link->dialog, first).isEmpty() ? -1 : static_cast<int>(first);
}

class DialogAccessible;

// A radio group as one object: its name, and its radio buttons as children. It has no widget of
// its own; the dialog's accessible object owns it.
class RadioGroupAccessible : public QAccessibleInterface {
 public:
  RadioGroupAccessible(DialogWidget* dialog, std::size_t first) : m_dialog(dialog), m_first(first) {}

  bool isValid() const override { return !m_dialog.isNull(); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return m_dialog.isNull() ? nullptr : m_dialog->window()->windowHandle(); }
  QAccessible::Role role() const override { return QAccessible::Grouping; }
  QAccessible::State state() const override {
    QAccessible::State s;
    bool shown = false;
    for (QWidget* w : Radios()) shown = shown || w->isVisible();
    s.invisible = !shown;
    return s;
  }
  QRect rect() const override {
    QRect r;
    for (QWidget* w : Radios()) r |= QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
    return r;
  }
  QString text(QAccessible::Text t) const override {
    return t == QAccessible::Name && !m_dialog.isNull() ? GroupName(*m_dialog, m_first) : QString();
  }
  void setText(QAccessible::Text, const QString&) override {}
  QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_dialog.data()); }
  int childCount() const override { return static_cast<int>(Radios().size()); }
  QAccessibleInterface* child(int index) const override {
    const std::vector<QWidget*> radios = Radios();
    if (index < 0 || static_cast<std::size_t>(index) >= radios.size()) return nullptr;
    return QAccessible::queryAccessibleInterface(radios[static_cast<std::size_t>(index)]);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    const std::vector<QWidget*> radios = Radios();
    for (std::size_t i = 0; child != nullptr && i < radios.size(); ++i) {
      if (radios[i] == child->object()) return static_cast<int>(i);
    }
    return -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    for (QWidget* w : Radios()) {
      if (w->isVisible() && QRect(w->mapToGlobal(QPoint(0, 0)), w->size()).contains(x, y)) {
        return QAccessible::queryAccessibleInterface(w);
      }
    }
    return nullptr;
  }

  std::size_t First() const { return m_first; }
  const DialogWidget* Dialog() const { return m_dialog.data(); }

 private:
  std::vector<QWidget*> Radios() const {
    std::vector<QWidget*> radios;
    if (m_dialog.isNull()) return radios;
    const auto [first, end] = m_dialog->GroupOf(m_first);
    for (std::size_t i = first; i < end; ++i) {
      QWidget* w = m_dialog->controls[i].widget;
      if (LinkOf(w)->control->kind == ControlKind::RadioButton) radios.push_back(w);
    }
    return radios;
  }

  QPointer<DialogWidget> m_dialog;
  std::size_t m_first;
};

// A dialog's children as the toolkit lists them, except that the radio buttons of a named group
// sit under the group's object, which takes the place of the group's first button.
class DialogAccessible : public QAccessibleWidget {
 public:
  // A window made from a template is a dialog; a child dialog (a page) is a plain pane.
  explicit DialogAccessible(DialogWidget* dialog)
      : QAccessibleWidget(dialog, dialog->isWindow() ? QAccessible::Dialog : QAccessible::Client) {}
  ~DialogAccessible() override {
    for (const auto& entry : m_groups) QAccessible::deleteAccessibleInterface(entry.second);
  }

  int childCount() const override { return static_cast<int>(Children().size()); }
  QAccessibleInterface* child(int index) const override {
    const std::vector<Entry> children = Children();
    if (index < 0 || static_cast<std::size_t>(index) >= children.size()) return nullptr;
    const Entry& e = children[static_cast<std::size_t>(index)];
    return e.group >= 0 ? Group(static_cast<std::size_t>(e.group)) : QAccessible::queryAccessibleInterface(e.widget);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    if (child == nullptr) return -1;
    int group = -1;
    QObject* object = child->object();
    if (const auto* g = dynamic_cast<const RadioGroupAccessible*>(child)) {
      if (g->Dialog() != widget()) return -1;
      group = static_cast<int>(g->First());
      object = nullptr;
    }
    const std::vector<Entry> children = Children();
    for (std::size_t i = 0; i < children.size(); ++i) {
      if ((group >= 0 && children[i].group == group) || (object != nullptr && children[i].widget == object)) {
        return static_cast<int>(i);
      }
    }
    return -1;
  }

  // The object of the named group starting at template position first, made on first use.
  QAccessibleInterface* Group(std::size_t first) const {
    if (auto it = m_groups.find(first); it != m_groups.end()) return QAccessible::accessibleInterface(it->second);
    auto* group = new RadioGroupAccessible(static_cast<DialogWidget*>(widget()), first);
    m_groups.emplace(first, QAccessible::registerAccessibleInterface(group));
    return group;
  }

 private:
  struct Entry {
    QWidget* widget;
    int group;  // >= 0: the named group starting at that template position
  };

  // The child widgets the toolkit itself would list, in the same order.
  std::vector<Entry> Children() const {
    std::vector<Entry> entries;
    int lastGroup = -1;
    for (QObject* o : widget()->children()) {
      auto* w = qobject_cast<QWidget*>(o);
      if (w == nullptr || w->isWindow() || qobject_cast<QFocusFrame*>(w) != nullptr || qobject_cast<QMenu*>(w) != nullptr) {
        continue;
      }
      const int group = NamedGroupOf(w);
      if (group < 0) {
        entries.push_back({w, -1});
      } else if (group != lastGroup) {
        entries.push_back({nullptr, group});
      }
      lastGroup = group;
    }
    return entries;
  }

  mutable std::map<std::size_t, QAccessible::Id> m_groups;
};

// An automatic radio button: the radio-button role (the toolkit would report a check box, as the
// dialog, not the toolkit, keeps the group exclusive), checked state, and its group as parent.
class RadioAccessible : public QAccessibleWidget {
 public:
  explicit RadioAccessible(QAbstractButton* button) : QAccessibleWidget(button, QAccessible::RadioButton) {}

  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.checkable = true;
    s.checked = Button()->isChecked();
    return s;
  }
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) return StripMnemonic(Button()->text());
    return QAccessibleWidget::text(t);
  }
  QAccessibleInterface* parent() const override {
    const int group = NamedGroupOf(widget());
    if (group >= 0) {
      if (auto* dialog = dynamic_cast<DialogAccessible*>(QAccessible::queryAccessibleInterface(LinkOf(widget())->dialog))) {
        return dialog->Group(static_cast<std::size_t>(group));
      }
    }
    return QAccessibleWidget::parent();
  }
  QStringList actionNames() const override {
    QStringList names;
    if (widget()->isEnabled()) names << toggleAction();
    return names + QAccessibleWidget::actionNames();
  }
  // Checking from assistive technology is a click, with the notification a mouse click gives.
  void doAction(const QString& action) override {
    if ((action == toggleAction() || action == pressAction()) && widget()->isEnabled()) {
      Button()->click();
      return;
    }
    QAccessibleWidget::doAction(action);
  }

 private:
  QAbstractButton* Button() const { return static_cast<QAbstractButton*>(widget()); }
};

QAccessibleInterface* Factory(const QString& className, QObject* object) {
  (void)className;
  if (object == nullptr || !object->isWidgetType()) return nullptr;
  auto* w = static_cast<QWidget*>(object);
  if (auto* dialog = dynamic_cast<DialogWidget*>(w)) return new DialogAccessible(dialog);
  // Asked for while the control is still being made (a text set in its constructor is already
  // announced), so it is recognised by its place, a child of a dialog, not by its link.
  if (dynamic_cast<DialogWidget*>(w->parentWidget()) == nullptr) return nullptr;
  if (auto* radio = qobject_cast<QRadioButton*>(w)) return new RadioAccessible(radio);
  // A picture paints itself, so nothing tells the toolkit it is one; it is read as an image.
  if (dynamic_cast<PictureWidget*>(w) != nullptr) return new QAccessibleWidget(w, QAccessible::Graphic);
  return nullptr;
}

}  // namespace

void ApplySpeech(DialogWidget& dialog) {
  std::vector<const QLabel*> kept;  // labels tied to a box that keeps them
  for (const DialogWidget::Control& c : dialog.controls) {
    const ControlSpeech& speech = LinkOf(c.widget)->control->speech;
    const QString name = speech.nameRow >= 0 ? SpokenRowText(*dialog.tpl, speech.nameRow) : QString::fromUtf8(speech.name);
    const QString description = speech.description != nullptr ? QString::fromUtf8(speech.description)
                                : speech.descriptionRow >= 0   ? SpokenRowText(*dialog.tpl, speech.descriptionRow)
                                                               : QString();
    std::vector<QWidget*> targets{c.widget};
    auto* combo = qobject_cast<QComboBox*>(c.widget);
    // Inside an editable list the field is what holds the keyboard; it is read the same way.
    if (combo != nullptr && combo->lineEdit() != nullptr) targets.push_back(combo->lineEdit());
    for (QWidget* w : targets) {
      if (!name.isEmpty()) w->setAccessibleName(name);
      if (!description.isEmpty()) w->setAccessibleDescription(description);
    }
    // The label is also tied to the control ("labelled by"). On this platform a list is named by its
    // current entry and announced with the label it is labelled by, so when a label names both a
    // box and a list, the tie goes to the list (unless the box keeps it); the box has the label's
    // text as its name.
    const auto row = static_cast<std::size_t>(speech.nameRow);
    auto* label = speech.nameRow >= 0 && row < dialog.controls.size() ? qobject_cast<QLabel*>(dialog.controls[row].widget)
                                                                      : nullptr;
    const bool keptBefore = std::find(kept.begin(), kept.end(), label) != kept.end();
    if (label != nullptr && (speech.keepsLabel || (!keptBefore && (label->buddy() == nullptr || combo != nullptr)))) {
      label->setBuddy(c.widget);
      if (speech.keepsLabel) kept.push_back(label);
    }
  }
}

void InstallAccessibility() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  QAccessible::installFactory(&Factory);
}

}  // namespace sorvane::platform
