/*
 * Gives widget tests a running Qt application and user-like input. SetUp creates the application
 * and a CWinApp where they are missing, empties the box list and installs an event filter on the
 * application; TearDown takes the filter out again. A test opens a dialog through Host or
 * ShowMain, then passes the returned widget to the input helpers, which send key and mouse events
 * through Qt rather than calling setters. The filter runs while those events are handled, so a
 * message box raised by a handler is already recorded when the helper returns. The application
 * object is shared by the whole run, while the filter and the box list belong to one test.
 */
#include "tests/support/ui_fixture.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include "app/resources.h"
#include "platform/testing.h"

// Catches modal windows as they show: message boxes are recorded and answered with OK, any other
// modal dialog fails the test and is closed.
class UiTest::Watcher : public QObject {
 public:
  explicit Watcher(std::vector<BoxRecord>* boxes) : m_boxes(boxes) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Child widgets get Show events too, so the filter narrows to top-level windows before it
    // looks at the class.
    if (event->type() != QEvent::Show || !watched->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(watched);
    if (!w->isWindow()) return false;
    if (auto* box = qobject_cast<QMessageBox*>(w)) {
      BoxRecord r;
      r.caption = U8(box->windowTitle());
      r.text = U8(box->text());
      r.icon = box->icon();
      r.buttons = box->standardButtons();
      r.parent = box->parentWidget();
      r.applicationModal = box->windowModality() == Qt::ApplicationModal;
      m_boxes->push_back(r);
      // The answer waits for a zero timer because this filter runs while the box is still being
      // shown; the timer fires once the box's own event loop turns. With the box as context
      // object, the timer is dropped if the box is destroyed first.
      QTimer::singleShot(0, box, [box] {
        if (QAbstractButton* ok = box->button(QMessageBox::Ok)) {
          ok->click();
        } else {
          box->done(0);
        }
      });
    } else if (auto* dialog = qobject_cast<QDialog*>(w); dialog != nullptr && dialog->isModal()) {
      // ADD_FAILURE does not return, so the reject below is still scheduled and the blocked caller
      // can go on.
      ADD_FAILURE() << "unexpected modal dialog: " << U8(dialog->windowTitle());
      QTimer::singleShot(0, dialog, [dialog] { dialog->reject(); });
    }
    return false;
  }

 private:
  // Borrowed from the fixture, which has to outlive the watcher.
  std::vector<BoxRecord>* m_boxes;
};

void UiTest::EnsureApplication() {
  // Stands before the early return, so resources are registered even when a suite's own main has
  // already made the application.
  sorvane::app::RegisterResources();
  if (QApplication::instance() != nullptr) return;
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // QApplication keeps references to argc and argv for its whole life, so these are static rather
  // than locals.
  static int argc = 1;
  static char name[] = "uitest";
  static char* argv[] = {name, nullptr};
  // Lives for the whole test run; never destroyed while widgets may still exist.
  new QApplication(argc, argv);
  // A test that closes its only window must not make the shared application quit.
  QApplication::setQuitOnLastWindowClosed(false);
  QApplication::setEffectEnabled(Qt::UI_AnimateCombo, false);
  QApplication::setEffectEnabled(Qt::UI_AnimateMenu, false);
}

void UiTest::SetUp() {
  EnsureApplication();
  // A CWinApp for captions, icons and the main-window registration, as the program has one.
  if (AfxGetApp() == nullptr) new CWinApp();
  boxes.clear();
  m_watcher = new Watcher(&boxes);
  qApp->installEventFilter(m_watcher);
}

void UiTest::TearDown() {
  // ShowMain stores the address of a dialog owned by the test, while the CWinApp lives on; without
  // this reset the next test would start with a dangling main window.
  if (CWinApp* app = AfxGetApp()) app->m_pMainWnd = nullptr;
  qApp->removeEventFilter(m_watcher);
  delete m_watcher;
  m_watcher = nullptr;
}

QWidget* UiTest::FindDialog(QWidget* root, unsigned id) {
  const QString name = QStringLiteral("dlg%1").arg(id);
  if (root == nullptr) return nullptr;
  // findChild looks at descendants only, so the root is compared first. Id 103 gives the name
  // "dlg103".
  if (root->objectName() == name) return root;
  return root->findChild<QWidget*>(name);
}

namespace {

// Where typed keys go: an editable list types into its edit field.
QWidget* KeyTarget(QWidget* w) {
  if (auto* c = qobject_cast<QComboBox*>(w); c != nullptr && c->isEditable()) return c->lineEdit();
  return w;
}

}  // namespace

void UiTest::Type(QWidget* w, std::string_view utf8) {
  ASSERT_NE(w, nullptr) << "no control to type into";
  QWidget* target = KeyTarget(w);
  target->setFocus(Qt::MouseFocusReason);
  // With everything selected, the first character typed replaces the old text.
  if (auto* e = qobject_cast<QLineEdit*>(target)) e->selectAll();
  if (auto* e = qobject_cast<QPlainTextEdit*>(target)) e->selectAll();
  const QString text = Q(utf8);
  if (text.isEmpty()) {
    // Selecting all and pressing Delete empties the box as a user would.
    PressKey(target, Qt::Key_Delete);
    return;
  }
  // Goes by code points, not UTF-16 units, so a character outside the basic plane arrives as one
  // key event holding its surrogate pair.
  const QList<uint> codePoints = text.toUcs4();
  for (uint cp : codePoints) {
    const QString ch = QString::fromUcs4(reinterpret_cast<const char32_t*>(&cp), 1);
    int key = Qt::Key_unknown;
    // Qt's key codes for printable ASCII equal the upper-case character: 'a' (0x61) is sent as
    // 0x41, Key_A. Other characters keep Key_unknown and are inserted from the event's text.
    if (cp >= 0x20 && cp < 0x7F) key = static_cast<int>(QChar(static_cast<char16_t>(cp)).toUpper().unicode());
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, ch);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, ch);
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
  }
}

void UiTest::Click(QWidget* w) {
  ASSERT_NE(w, nullptr) << "no control to click";
  QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
}

void UiTest::Pick(QWidget* w, int index) {
  auto* combo = qobject_cast<QComboBox*>(w);
  ASSERT_NE(combo, nullptr) << "not a combo box";
  ASSERT_TRUE(index >= 0 && index < combo->count()) << "no entry " << index;
  combo->setFocus(Qt::MouseFocusReason);
  combo->showPopup();
  QAbstractItemView* view = combo->view();
  // Only moves the highlight in the popup; the Return key that follows makes the choice.
  view->setCurrentIndex(combo->model()->index(index, combo->modelColumn(), combo->rootModelIndex()));
  QTest::keyClick(view, Qt::Key_Return);
  if (view->isVisible()) combo->hidePopup();
}

void UiTest::PressKey(QWidget* w, int key, Qt::KeyboardModifiers modifiers) {
  ASSERT_NE(w, nullptr) << "no control for the key";
  QTest::keyClick(KeyTarget(w), static_cast<Qt::Key>(key), modifiers);
}

std::string UiTest::Text(QWidget* w) {
  // A missing control gives a readable text, so the caller's comparison fails with it instead of
  // crashing.
  if (w == nullptr) return "<no control>";
  if (auto* e = qobject_cast<QLineEdit*>(w)) return U8(e->text());
  if (auto* e = qobject_cast<QPlainTextEdit*>(w)) return U8(e->toPlainText());
  if (auto* c = qobject_cast<QComboBox*>(w)) return U8(c->isEditable() ? c->lineEdit()->text() : c->currentText());
  if (auto* l = qobject_cast<QLabel*>(w)) return U8(l->text());
  if (auto* b = qobject_cast<QAbstractButton*>(w)) return U8(b->text());
  if (auto* g = qobject_cast<QGroupBox*>(w)) return U8(g->title());
  return U8(w->windowTitle());
}

QTabBar* UiTest::TabBarOf(QWidget* tabControl) {
  return tabControl != nullptr ? tabControl->findChild<QTabBar*>() : nullptr;
}

void UiTest::ClickTab(QWidget* tabControl, int index) {
  QTabBar* bar = TabBarOf(tabControl);
  ASSERT_NE(bar, nullptr) << "not a tab control";
  ASSERT_TRUE(index >= 0 && index < bar->count()) << "no tab " << index;
  QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(index).center());
}

QWidget* UiTest::Host(CDialog& dlg, UINT templateId) {
  EnsureApplication();
  if (dlg.Create(templateId, nullptr) == FALSE) return nullptr;
  QWidget* w = dlg.Widget();
  w->show();
  w->activateWindow();
  QApplication::setActiveWindow(w);
  return w;
}

QWidget* UiTest::ShowMain(CDialog& dlg) {
  EnsureApplication();
  // Set before the dialog opens, so code that runs during opening already finds its main window.
  if (CWinApp* app = AfxGetApp()) app->m_pMainWnd = &dlg;
  if (!sorvane::platform::testing::OpenModeless(dlg)) return nullptr;
  // As a user meets it a moment after it opens: after the window's first idle moment.
  sorvane::platform::testing::KickIdle(dlg);
  QWidget* w = dlg.Widget();
  QApplication::setActiveWindow(w);
  return w;
}

std::optional<int> UiTest::EndResult(const CDialog& dlg) { return sorvane::platform::testing::EndResult(dlg); }

void UiTest::Pump() {
  // processEvents does not deliver deferred deletes on its own, so they are sent explicitly first.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
}
