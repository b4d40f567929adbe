#pragma once

// The offscreen harness for widget tests.
//
// Derive a fixture from UiTest (or use TEST_F(UiTest, ...)). For each test it:
//  - makes sure a QApplication exists, on the offscreen platform unless one was chosen, that the
//    program's resources are registered as main() registers them (templates, pictures, prompt
//    and help texts), and that a CWinApp object exists (message-box captions then read the test
//    binary's name);
//  - installs `layer`, a LayerRecorder that sees what the layer reports to tests (DrawIcon calls,
//    handler nesting) and can make a window report itself minimised;
//  - records every QMessageBox shown during the test in `boxes` (caption, text, icon, buttons,
//    parent) and answers it with OK at once, so the handler that raised it goes on;
//  - fails the test (ADD_FAILURE) when any other modal QDialog opens, and closes it, instead of
//    hanging.
//
// Controls are found by their template id, which every control widget carries as objectName;
// the helpers act as a user does (key events, mouse clicks, a pick from the popup list), so
// the layer's notifications run exactly as they do in the program.
//
// Hosting:
//  - Host(dlg, id): dlg.Create(id, nullptr) as a top-level modeless window, shown and active.
//    A page keeps its page behaviour (Enter and Esc do nothing in it).
//  - ShowMain(dlg): opens dlg as DoModal would (fixed size, centred, OnInitDialog, shown, then what
//    the modal loop does at its first idle moment) without blocking, and registers it as the
//    application's main window (so message boxes are parented to it). EndResult(dlg) tells
//    whether and how EndDialog ended it.
//  - A fixture dialog: a platform::DialogTemplate table added with platform::AddDialogTemplate.
//
// A default main() (QApplication + RUN_ALL_TESTS) comes with the library; a suite that defines
// its own main keeps it.

#include <gtest/gtest.h>

#include <QMessageBox>
#include <QString>
#include <QWidget>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "tests/support/layer_recorder.h"

class QTabBar;

struct BoxRecord {
  std::string caption;
  std::string text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
  QWidget* parent = nullptr;  // the window it was modal to (nullptr: none)
  bool applicationModal = false;
};

class UiTest : public ::testing::Test {
 public:
  // Creates the QApplication (offscreen unless QT_QPA_PLATFORM is set) if none exists yet, and
  // registers the program's resources.
  static void EnsureApplication();

 protected:
  void SetUp() override;
  void TearDown() override;

  // Every message box of this test, in the order shown.
  std::vector<BoxRecord> boxes;
  LayerRecorder layer;

  // The control with that template id under root (objectName = decimal id); nullptr when absent
  // or of another type. Child dialogs are searched too (the pages under the tab control).
  template <class W>
  static W* Find(QWidget* root, int id) {
    if (root == nullptr) return nullptr;
    return root->findChild<W*>(QString::number(id));
  }
  // The widget of a dialog made from template id (objectName "dlg<id>").
  static QWidget* FindDialog(QWidget* root, unsigned id);

  // Focus, select all, then one key event per character carrying its text (any UTF-8 text,
  // Chinese and full-width included). Works for line edits, editable lists and multi-line boxes.
  static void Type(QWidget* w, std::string_view utf8);
  // Types text into the box of that id under root.
  static void Type(QWidget* root, int id, std::string_view utf8) { Type(Find<QWidget>(root, id), utf8); }
  // A left click in the middle of the widget (buttons, radio buttons, boxes).
  static void Click(QWidget* w);
  static void Click(QWidget* root, int id) { Click(Find<QWidget>(root, id)); }
  // Opens the combo box's list and picks the entry with Enter, as a user does; `activated` fires
  // even when the entry was already selected.
  static void Pick(QWidget* combo, int index);
  static void Pick(QWidget* root, int id, int index) { Pick(Find<QWidget>(root, id), index); }
  // One key press and release on w (for an editable list, on its edit field).
  static void PressKey(QWidget* w, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
  // The text a user sees: edit box, multi-line box (LF line ends), list field, label, button.
  static std::string Text(QWidget* w);
  static std::string Text(QWidget* root, int id) { return Text(Find<QWidget>(root, id)); }

  // The strip of a tab control (template id of the control), and a click on one of its tabs.
  static QTabBar* TabBarOf(QWidget* tabControl);
  static void ClickTab(QWidget* tabControl, int index);

  // Hosts dialogs; see the header comment.
  static QWidget* Host(CDialog& dlg, UINT templateId);
  static QWidget* ShowMain(CDialog& dlg);
  static std::optional<int> EndResult(const CDialog& dlg);

  // Lets queued events run (timers, deferred deletes).
  static void Pump();

  static QString Q(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
  }
  static std::string U8(const QString& text) { return text.toUtf8().toStdString(); }

 private:
  class Watcher;
  Watcher* m_watcher = nullptr;
};
