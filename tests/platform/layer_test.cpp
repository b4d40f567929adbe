// The layer as the dialog classes use it: notifications, the exchange run, message boxes,
// keys, template layout.

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <QTimer>
#include <functional>
#include <memory>
#include <stdexcept>

#include "platform/qt_glue.h"
#include "platform/testing.h"
#include "platform/toolkit_start.h"
#include "tests/platform/fixture_dialog.h"
#include "tests/support/ui_fixture.h"

using namespace fixture;

namespace {

class LayerTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    RegisterTemplates();
  }
};

std::string TestBinaryName() { return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toStdString(); }

TEST_F(LayerTest, UserActionsNotifyTheOwningDialog) {
  CFixtureDlg dlg;
  QWidget* w = Host(dlg, kFixturePopup);
  ASSERT_NE(w, nullptr);

  Click(w, IDC_BUTTON);
  Click(w, IDC_OTHER);
  EXPECT_EQ(dlg.clicks, 1);
  EXPECT_EQ(dlg.otherClicks, 1);

  // A pick notifies even when it selects the entry already selected.
  Pick(w, IDC_LIST, 1);
  Pick(w, IDC_LIST, 1);
  EXPECT_EQ(dlg.listChanges, 2);
  EXPECT_EQ(static_cast<CComboBox*>(dlg.GetDlgItem(IDC_LIST))->GetCurSel(), 1);

  Type(w, IDC_EDITLIST, "75");
  EXPECT_EQ(dlg.textChanges, 2);  // one per key
  EXPECT_EQ(dlg.editListChanges, 0);
}

TEST_F(LayerTest, LeavingAnEditableListWithAnEntrysTextPicksNothing) {
  CFixtureDlg dlg;
  QWidget* w = Host(dlg, kFixturePopup);
  ASSERT_NE(w, nullptr);
  auto* editList = dynamic_cast<CComboBox*>(dlg.GetDlgItem(IDC_EDITLIST));
  ASSERT_NE(editList, nullptr);

  // "600" is an entry's text; typing it and tabbing away is typing, not a pick.
  Type(w, IDC_EDITLIST, "600");
  Find<QWidget>(w, IDC_A)->setFocus();
  Pump();
  EXPECT_EQ(dlg.editListChanges, 0);
  EXPECT_EQ(editList->GetCurSel(), -1);
  EXPECT_EQ(Text(w, IDC_EDITLIST), "600");
}

TEST_F(LayerTest, ChangesFromCodeRaiseNoHandler) {
  CFixtureDlg dlg;
  QWidget* w = Host(dlg, kFixturePopup);
  ASSERT_NE(w, nullptr);
  auto* list = dynamic_cast<CComboBox*>(dlg.GetDlgItem(IDC_LIST));
  auto* editList = dynamic_cast<CComboBox*>(dlg.GetDlgItem(IDC_EDITLIST));
  auto* radio = dynamic_cast<CButton*>(dlg.GetDlgItem(IDC_R1));
  ASSERT_TRUE(list && editList && radio);

  list->SetCurSel(2);
  editList->SetCurSel(0);
  editList->SetWindowText("1800");
  radio->SetCheck(1);
  dlg.GetDlgItem(IDC_A)->SetWindowText("12.5");

  EXPECT_EQ(dlg.listChanges + dlg.editListChanges + dlg.textChanges + dlg.radioClicks, 0);
  EXPECT_EQ(Text(w, IDC_LIST), "丙");
  EXPECT_EQ(Text(w, IDC_EDITLIST), "1800");
  EXPECT_EQ(Text(w, IDC_A), "12.5");
  EXPECT_EQ(radio->GetCheck(), 1);
}

TEST_F(LayerTest, ComboSelectionFromCode) {
  CFixtureDlg dlg;
  QWidget* w = Host(dlg, kFixturePopup);
  ASSERT_NE(w, nullptr);
  auto* list = dynamic_cast<CComboBox*>(dlg.GetDlgItem(IDC_LIST));
  auto* editList = dynamic_cast<CComboBox*>(dlg.GetDlgItem(IDC_EDITLIST));
  // The initialisation data fills the lists without selecting anything.
  EXPECT_EQ(list->GetCount(), 3);
  EXPECT_EQ(list->GetCurSel(), -1);
  EXPECT_EQ(editList->GetCurSel(), -1);
  EXPECT_EQ(Text(w, IDC_EDITLIST), "");

  EXPECT_EQ(editList->SetCurSel(1), 1);
  EXPECT_EQ(Text(w, IDC_EDITLIST), "600");
  EXPECT_EQ(list->SetCurSel(3), -1);  // out of range clears
  EXPECT_EQ(list->GetCurSel(), -1);
  EXPECT_EQ(editList->SetCurSel(-1), -1);
  EXPECT_EQ(Text(w, IDC_EDITLIST), "");
}

TEST_F(LayerTest, RadioClickChecksItAndClearsItsGroupOnly) {
  CFixtureDlg dlg;
  QWidget* w = Host(dlg, kFixturePopup);
  ASSERT_NE(w, nullptr);
  auto check = [&](int id) { return dynamic_cast<CButton*>(dlg.GetDlgItem(id))->GetCheck(); };

  Click(w, IDC_R0);
  Click(w, IDC_R1);
  EXPECT_EQ(check(IDC_R0), 0);
  EXPECT_EQ(check(IDC_R1), 1);
  EXPECT_EQ(dlg.radioClicks, 1);
  Click(w, IDC_R1);  // clicking the checked button keeps it checked
  EXPECT_EQ(check(IDC_R1), 1);
  EXPECT_EQ(dlg.radioClicks, 2);

  // From code every button can be cleared, which a group shown with no valid position needs.
  dynamic_cast<CButton*>(dlg.GetDlgItem(IDC_R1))->SetCheck(0);
  EXPECT_EQ(check(IDC_R0) + check(IDC_R1) + check(IDC_R2), 0);
}

TEST_F(LayerTest, MessageMapChainsToTheBaseTable) {
  CDerivedDlg dlg;
  QWidget* w = Host(dlg, kFixturePopup);
  ASSERT_NE(w, nullptr);
  Click(w, IDC_BUTTON);  // bound in both tables: the derived one wins
  Click(w, IDC_OTHER);   // bound only in the base table
  EXPECT_EQ(dlg.derivedClicks, 1);
  EXPECT_EQ(dlg.clicks, 0);
  EXPECT_EQ(dlg.otherClicks, 1);

  AfxMsgArgs args;
  EXPECT_FALSE(dlg.OnCmdMsg(WM_COMMAND, BN_CLICKED, 4711, args));
}

TEST_F(LayerTest, RuntimeClassNamesAndBases) {
  CDialogEx dlg(kFixturePopup);
  const CRuntimeClass* cls = dlg.GetRuntimeClass();
  EXPECT_STREQ(cls->m_lpszClassName, "CDialogEx");
  EXPECT_STREQ(cls->m_pfnGetBaseClass()->m_lpszClassName, "CDialog");
  EXPECT_TRUE(dlg.IsKindOf(CWnd::GetThisClass()));
  EXPECT_TRUE(dlg.IsKindOf(CObject::GetThisClass()));
  EXPECT_FALSE(dlg.IsKindOf(CComboBox::GetThisClass()));
}

TEST_F(LayerTest, LockoutDropsNotificationsAndIsRestoredWhenNested) {
  CFixtureDlg outer, inner;
  QWidget* w = Host(outer, kFixturePopup);
  ASSERT_NE(Host(inner, kFixturePopup), nullptr);

  CWnd* seenInOuter = nullptr;
  CWnd* seenInInner = nullptr;
  CWnd* seenAfterInner = nullptr;
  inner.exchange = [&](CDataExchange*) { seenInInner = AfxGetNotifyLockoutWindow(); };
  outer.exchange = [&](CDataExchange*) {
    seenInOuter = AfxGetNotifyLockoutWindow();
    // A click raised during the run (here by code) is dropped.
    static_cast<QAbstractButton*>(Find<QWidget>(w, IDC_BUTTON))->click();
    inner.UpdateData(FALSE);
    seenAfterInner = AfxGetNotifyLockoutWindow();
  };
  EXPECT_TRUE(outer.UpdateData(TRUE));
  EXPECT_EQ(seenInOuter, &outer);
  EXPECT_EQ(seenInInner, &inner);
  EXPECT_EQ(seenAfterInner, &outer);
  EXPECT_EQ(AfxGetNotifyLockoutWindow(), nullptr);
  EXPECT_EQ(outer.clicks, 0);

  // Only the locked-out window's notifications are dropped.
  CWnd* previous = AfxSetNotifyLockoutWindow(&inner);
  Click(w, IDC_BUTTON);
  EXPECT_EQ(outer.clicks, 1);
  AfxSetNotifyLockoutWindow(&outer);
  Click(w, IDC_BUTTON);
  EXPECT_EQ(outer.clicks, 1);
  AfxSetNotifyLockoutWindow(previous);
}

TEST_F(LayerTest, FailFocusesTheControlAndSelectsItsText) {
  CFixtureDlg dlg;
  QWidget* w = Host(dlg, kFixturePopup);
  ASSERT_NE(w, nullptr);
  Type(w, IDC_B, "abc");
  Type(w, IDC_EDITLIST, "x1");
  Find<QWidget>(w, IDC_A)->setFocus();

  int failAt = IDC_B;
  dlg.exchange = [&](CDataExchange* pDX) {
    pDX->PrepareEditCtrl(IDC_A);
    pDX->PrepareEditCtrl(failAt);
    pDX->Fail();
  };
  EXPECT_FALSE(dlg.UpdateData(TRUE));
  auto* b = Find<QLineEdit>(w, IDC_B);
  EXPECT_EQ(QApplication::focusWidget(), b);
  EXPECT_EQ(b->selectedText(), QStringLiteral("abc"));
  EXPECT_EQ(Text(b), "abc");

  failAt = IDC_EDITLIST;
  EXPECT_FALSE(dlg.UpdateData(TRUE));
  auto* list = Find<QComboBox>(w, IDC_EDITLIST);
  EXPECT_EQ(QApplication::focusWidget(), list);
  EXPECT_EQ(list->lineEdit()->selectedText(), QStringLiteral("x1"));
  EXPECT_TRUE(boxes.empty());  // the bindings show their own prompt, not the run
}

TEST_F(LayerTest, FailureInsideARunShowsItsDescriptionOrTheInternalError) {
  CFixtureDlg dlg;
  ASSERT_NE(Host(dlg, kFixturePopup), nullptr);
  struct Case {
    std::function<void()> thrower;
    const char* text;
  };
  const Case cases[] = {
      {[] { throw CException("参数表已损坏。"); }, "参数表已损坏。"},
      {[] { throw std::runtime_error("boom"); }, "出现内部应用程序错误。"},
      {[] { throw 42; }, "出现内部应用程序错误。"},
      {[] { throw std::bad_alloc(); }, "内存不足。"},
  };
  for (const Case& c : cases) {
    boxes.clear();
    dlg.exchange = [&](CDataExchange*) { c.thrower(); };
    EXPECT_FALSE(dlg.UpdateData(TRUE)) << c.text;
    ASSERT_EQ(boxes.size(), 1u) << c.text;
    EXPECT_EQ(boxes[0].text, c.text);
    EXPECT_EQ(AfxGetNotifyLockoutWindow(), nullptr);
  }
}

TEST_F(LayerTest, MessageBoxCaptionIconAndOwner) {
  AfxMessageBox(AFX_IDP_PARSE_REAL);
  AfxMessageBox(AFX_IDP_PARSE_INT);
  AfxMessageBox("光栅方程无解。");
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0].text, "请输入一个数字。");
  EXPECT_EQ(boxes[1].text, "请输入一个整数。");
  EXPECT_EQ(boxes[2].text, "光栅方程无解。");
  for (const BoxRecord& box : boxes) {
    EXPECT_EQ(box.caption, TestBinaryName());
    EXPECT_EQ(box.icon, QMessageBox::Warning);
    EXPECT_EQ(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_TRUE(box.applicationModal);
  }

  // With a main window registered, boxes are owned by it.
  CFixtureDlg main;
  QWidget* w = ShowMain(main);
  ASSERT_NE(w, nullptr);
  AfxMessageBox(AFX_IDP_PARSE_REAL);
  ASSERT_EQ(boxes.size(), 4u);
  EXPECT_EQ(boxes[3].parent, w);
}

TEST_F(LayerTest, EnterAndEscInsideAPageDoNothing) {
  CFixtureDlg page(kFixturePage);
  QWidget* w = Host(page, kFixturePage);
  ASSERT_NE(w, nullptr);
  Type(w, IDC_A, "3.5");
  Type(w, IDC_EDITLIST, "1200");
  for (int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
    PressKey(Find<QWidget>(w, IDC_A), key);
    PressKey(Find<QWidget>(w, IDC_EDITLIST), key);
    PressKey(Find<QWidget>(w, IDC_BUTTON), key);
  }
  EXPECT_TRUE(w->isVisible());
  EXPECT_FALSE(EndResult(page).has_value());
  EXPECT_EQ(Text(w, IDC_A), "3.5");
  EXPECT_EQ(Text(w, IDC_EDITLIST), "1200");
  // Enter in an editable list must not pick the entry that matches its text.
  EXPECT_EQ(page.editListChanges, 0);
  EXPECT_EQ(page.clicks, 0);
}

TEST_F(LayerTest, TopLevelDialogEndsOnEscEnterAndClose) {
  struct Case {
    std::function<void(QWidget*)> act;
    int result;
    const char* what;
  };
  const Case cases[] = {
      {[](QWidget* w) { PressKey(Find<QWidget>(w, IDC_A), Qt::Key_Escape); }, IDCANCEL, "Esc"},
      {[](QWidget* w) { PressKey(Find<QWidget>(w, IDC_A), Qt::Key_Return); }, IDOK, "Enter"},
      {[](QWidget* w) { w->close(); }, IDCANCEL, "close box"},
  };
  for (const Case& c : cases) {
    CFixtureDlg dlg;
    bool exchanged = false;
    dlg.exchange = [&](CDataExchange* pDX) {
      if (pDX->m_bSaveAndValidate) exchanged = true;
    };
    QWidget* w = ShowMain(dlg);
    ASSERT_NE(w, nullptr) << c.what;
    c.act(w);
    EXPECT_EQ(EndResult(dlg), c.result) << c.what;
    EXPECT_FALSE(w->isVisible()) << c.what;
    EXPECT_EQ(exchanged, c.result == IDOK) << c.what;
  }
}

TEST_F(LayerTest, DoModalRunsUntilEndDialogAndDestroysTheWindow) {
  CFixtureDlg dlg;
  QTimer::singleShot(0, [&] {
    QWidget* w = dlg.Widget();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("固定对话框"));
    Click(w, IDC_BUTTON);
    PressKey(Find<QWidget>(w, IDC_B), Qt::Key_Escape);
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(dlg.m_hWnd, nullptr);
  EXPECT_EQ(dlg.clicks, 1);

  CDialog unknown(4242);
  EXPECT_EQ(unknown.DoModal(), -1);
}

TEST_F(LayerTest, TemplateOrderNamesAndStyles) {
  CFixtureDlg dlg;
  QWidget* w = Host(dlg, kFixturePopup);
  ASSERT_NE(w, nullptr);

  EXPECT_EQ(w->findChildren<QLabel*>(QStringLiteral("-1")).size(), 0);

  // Tab order: the WS_TABSTOP controls in template order; C has no tab stop.
  QWidget* a = Find<QWidget>(w, IDC_A);
  a->setFocus();
  PressKey(a, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), Find<QWidget>(w, IDC_B));
  PressKey(Find<QWidget>(w, IDC_B), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), Find<QWidget>(w, IDC_LIST));
  EXPECT_EQ(Find<QWidget>(w, IDC_C)->focusPolicy(), Qt::ClickFocus);

  // Siblings in template order, styles and dialog codes as the field exchange walks them.
  CWnd* r0 = dlg.GetDlgItem(IDC_R0);
  CWnd* r1 = r0->GetWindow(GW_HWNDNEXT);
  CWnd* r2 = r1->GetWindow(GW_HWNDNEXT);
  CWnd* button = r2->GetWindow(GW_HWNDNEXT);
  EXPECT_EQ(r1, dlg.GetDlgItem(IDC_R1));
  EXPECT_EQ(button->GetDlgCtrlID(), IDC_BUTTON);
  EXPECT_NE(r0->GetStyle() & WS_GROUP, 0u);
  EXPECT_EQ(r1->GetStyle() & WS_GROUP, 0u);
  EXPECT_NE(button->GetStyle() & WS_GROUP, 0u);
  EXPECT_NE(r0->SendMessage(WM_GETDLGCODE) & DLGC_RADIOBUTTON, 0);
  EXPECT_EQ(button->SendMessage(WM_GETDLGCODE) & DLGC_RADIOBUTTON, 0);
  EXPECT_NE(dlg.GetDlgItem(IDC_A)->SendMessage(WM_GETDLGCODE) & DLGC_HASSETSEL, 0);
  EXPECT_NE(dlg.GetDlgItem(IDC_EDITLIST)->SendMessage(WM_GETDLGCODE) & DLGC_HASSETSEL, 0);
  EXPECT_EQ(dlg.GetDlgItem(IDC_LIST)->SendMessage(WM_GETDLGCODE) & DLGC_HASSETSEL, 0);
  EXPECT_EQ(dlg.GetDlgItem(-1), nullptr);
  EXPECT_EQ(dlg.GetDlgItem(777), nullptr);
}

// The arrow keys inside a radio group, as the dialog manager handles them: the next or previous
// enabled button of the group, wrapping, takes the focus and is clicked (the handler runs as for a
// mouse click); they never leave the group.
TEST_F(LayerTest, ArrowKeysMoveWithinTheRadioGroupWrappingAndClick) {
  CFixtureDlg dlg;
  QWidget* w = Host(dlg, kFixturePopup);
  ASSERT_NE(w, nullptr);
  auto checkedId = [&]() {
    int id = 0;
    for (int r : {IDC_R0, IDC_R1, IDC_R2}) {
      if (dynamic_cast<CButton*>(dlg.GetDlgItem(r))->GetCheck() != 0) id = id == 0 ? r : -1;
    }
    return id;  // -1: more than one
  };
  Click(w, IDC_R0);
  ASSERT_EQ(QApplication::focusWidget(), Find<QWidget>(w, IDC_R0));
  struct Step {
    int key;
    int lands;  // the button focused and checked afterwards
    int clicksOnR1;  // the handler count of R1 afterwards
  };
  const Step steps[] = {
      {Qt::Key_Right, IDC_R1, 1}, {Qt::Key_Down, IDC_R2, 1}, {Qt::Key_Right, IDC_R0, 1},  // wraps forward
      {Qt::Key_Left, IDC_R2, 1},  {Qt::Key_Up, IDC_R1, 2},   {Qt::Key_Up, IDC_R0, 2},
  };
  for (const Step& step : steps) {
    PressKey(QApplication::focusWidget(), step.key);
    EXPECT_EQ(QApplication::focusWidget(), Find<QWidget>(w, step.lands)) << "after key " << step.key;
    EXPECT_EQ(checkedId(), step.lands) << "after key " << step.key;
    EXPECT_EQ(dlg.radioClicks, step.clicksOnR1) << "after key " << step.key;
  }
  EXPECT_TRUE(w->testAttribute(Qt::WA_KeyboardFocusChange));  // the focus frame shows

  // A disabled button is passed over; so is a hidden one.
  dlg.GetDlgItem(IDC_R1)->EnableWindow(FALSE);
  PressKey(QApplication::focusWidget(), Qt::Key_Right);
  EXPECT_EQ(checkedId(), IDC_R2);
  dlg.GetDlgItem(IDC_R0)->ShowWindow(SW_HIDE);
  PressKey(QApplication::focusWidget(), Qt::Key_Down);  // alone in its group now: nothing moves
  EXPECT_EQ(QApplication::focusWidget(), Find<QWidget>(w, IDC_R2));
  EXPECT_EQ(checkedId(), IDC_R2);
  EXPECT_EQ(dlg.radioClicks, 2);
}

// Tab reaches a radio group at its checked button only (its first when none is checked), in the
// group's place in the template order, whether the check came from a click or from code.
TEST_F(LayerTest, OnlyTheCheckedRadioButtonIsATabStop) {
  CFixtureDlg dlg;
  QWidget* w = Host(dlg, kFixturePopup);
  ASSERT_NE(w, nullptr);
  QWidget* editList = Find<QWidget>(w, IDC_EDITLIST);
  QWidget* button = Find<QWidget>(w, IDC_BUTTON);
  auto tabFrom = [&](QWidget* from, bool back = false) {
    from->setFocus(Qt::OtherFocusReason);
    PressKey(from, back ? Qt::Key_Backtab : Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
    return QApplication::focusWidget();
  };
  EXPECT_EQ(tabFrom(editList), Find<QWidget>(w, IDC_R0));  // none checked yet: the first
  EXPECT_EQ(tabFrom(button, true), Find<QWidget>(w, IDC_R0));

  dynamic_cast<CButton*>(dlg.GetDlgItem(IDC_R2))->SetCheck(1);
  EXPECT_EQ(tabFrom(editList), Find<QWidget>(w, IDC_R2));
  EXPECT_EQ(tabFrom(Find<QWidget>(w, IDC_R2)), button);
  EXPECT_EQ(tabFrom(button, true), Find<QWidget>(w, IDC_R2));

  Click(w, IDC_R1);
  EXPECT_EQ(tabFrom(editList), Find<QWidget>(w, IDC_R1));
  for (int id : {IDC_R0, IDC_R2}) EXPECT_EQ(Find<QWidget>(w, id)->focusPolicy(), Qt::ClickFocus) << id;
}

// What a screen reader is given: names and descriptions from the template's rows, the label tie,
// radio buttons with their own role under their group's object, and a tree whose parents and
// indexes agree whichever way it is walked.
TEST_F(LayerTest, AccessibleNamesRolesAndRadioGroup) {
  CFixtureDlg dlg;
  QWidget* w = Host(dlg, kFixturePopup);
  ASSERT_NE(w, nullptr);
  auto iface = [&](int id) { return QAccessible::queryAccessibleInterface(Find<QWidget>(w, id)); };

  EXPECT_EQ(iface(IDC_A)->text(QAccessible::Name), QStringLiteral("长度 A"));
  EXPECT_EQ(iface(IDC_B)->text(QAccessible::Name), QStringLiteral("长度 B"));
  EXPECT_EQ(iface(IDC_B)->text(QAccessible::Description), QStringLiteral("单位"));
  EXPECT_TRUE(iface(IDC_C)->text(QAccessible::Name).isEmpty());  // no row names it: no guess
  // "长度 B" names a box and a list; the list is the one labelled by it.
  QAccessibleInterface* list = iface(IDC_LIST);
  const auto labels = list->relations(QAccessible::Label);
  ASSERT_EQ(labels.size(), 1);
  EXPECT_EQ(labels[0].first->text(QAccessible::Name), QStringLiteral("长度 B"));
  EXPECT_TRUE(iface(IDC_B)->relations(QAccessible::Label).isEmpty());

  QAccessibleInterface* dialog = QAccessible::queryAccessibleInterface(w);
  QAccessibleInterface* r1 = iface(IDC_R1);
  EXPECT_EQ(r1->role(), QAccessible::RadioButton);
  EXPECT_EQ(r1->text(QAccessible::Name), QStringLiteral("弧度"));
  Click(w, IDC_R1);
  EXPECT_TRUE(r1->state().checked);
  EXPECT_FALSE(iface(IDC_R0)->state().checked);

  QAccessibleInterface* group = r1->parent();
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->role(), QAccessible::Grouping);
  EXPECT_EQ(group->text(QAccessible::Name), QStringLiteral("角度单位"));
  ASSERT_EQ(group->childCount(), 3);
  EXPECT_EQ(group->child(1), r1);
  EXPECT_EQ(group->indexOfChild(r1), 1);
  EXPECT_EQ(group->parent(), dialog);
  // The group takes its first button's place among the dialog's children, which walk both ways.
  const int at = dialog->indexOfChild(group);
  ASSERT_GE(at, 0);
  EXPECT_EQ(dialog->child(at), group);
  EXPECT_EQ(dialog->child(at + 1), iface(IDC_BUTTON));
  for (int i = 0; i < dialog->childCount(); ++i) {
    EXPECT_EQ(dialog->child(i)->parent(), dialog) << i;
    EXPECT_EQ(dialog->indexOfChild(dialog->child(i)), i) << i;
  }

  // Pressing a radio button from assistive technology is a click.
  QAccessibleActionInterface* action = iface(IDC_R2)->actionInterface();
  ASSERT_NE(action, nullptr);
  action->doAction(QAccessibleActionInterface::toggleAction());
  EXPECT_TRUE(iface(IDC_R2)->state().checked);
  EXPECT_FALSE(r1->state().checked);
}

TEST_F(LayerTest, MultiLineTextKeepsCrLfLineEnds) {
  CFixtureDlg dlg;
  QWidget* w = Host(dlg, kFixturePopup);
  ASSERT_NE(w, nullptr);
  CWnd* report = dlg.GetDlgItem(IDC_REPORT);
  report->SetWindowText("第一行\r\n第二行");
  EXPECT_EQ(Text(w, IDC_REPORT), "第一行\n第二行");
  CString back;
  report->GetWindowText(back);
  EXPECT_EQ(back, "第一行\r\n第二行");
}

// A key pressed with the focus in w, as the shortcut of its dialog sees it.
void PressWithFocusIn(QWidget* w, int key, Qt::KeyboardModifiers modifiers) {
  QApplication::setActiveWindow(w->window());
  w->setFocus(Qt::OtherFocusReason);
  QTest::keyClick(w, static_cast<Qt::Key>(key), modifiers);
}

// The context menu a right click opens on an edit box (the request the toolkit makes of it).
QMenu* OpenContextMenu(QWidget* edit) {
  auto* text = qobject_cast<QPlainTextEdit*>(edit);
  QWidget* target = text != nullptr ? text->viewport() : edit;
  const QPoint pos = target->rect().center();
  QContextMenuEvent event(QContextMenuEvent::Mouse, pos, target->mapToGlobal(pos));
  QApplication::sendEvent(target, &event);
  return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

TEST_F(LayerTest, ContextCommandsFollowTheToolkitsEntriesAndReachTheDialog) {
  CFixtureDlg dlg;
  QWidget* w = Host(dlg, kFixturePopup);
  ASSERT_NE(w, nullptr);
  CWnd* report = dlg.GetDlgItem(IDC_REPORT);
  EXPECT_FALSE(dlg.GetDlgItem(IDC_LIST)->AppendContextCommand(kCommand, "更多…")) << "a list is no edit box";
  ASSERT_TRUE(report->AppendContextCommand(kCommand, "更多…", "Ctrl+I"));
  EXPECT_FALSE(report->AppendContextCommand(kCommand, "再一次")) << "one entry per command id";
  EXPECT_FALSE(dlg.GetDlgItem(IDC_A)->EnableContextCommand(kCommand, TRUE)) << "the command is the report's";

  QMenu* menu = OpenContextMenu(Find<QWidget>(w, IDC_REPORT));
  ASSERT_NE(menu, nullptr);
  const QList<QAction*> actions = menu->actions();
  ASSERT_GE(actions.size(), 3);
  EXPECT_FALSE(actions[0]->isSeparator()) << "the toolkit's own entries come first";
  EXPECT_TRUE(actions[actions.size() - 2]->isSeparator());
  QAction* ours = actions.back();
  EXPECT_EQ(U8(ours->text()), "更多…");
  EXPECT_EQ(ours->shortcut(), QKeySequence(QStringLiteral("Ctrl+I")));
  QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(ours).center());
  EXPECT_EQ(dlg.commands, 1);
  Pump();

  // The shortcut works from any control of the dialog.
  PressWithFocusIn(Find<QWidget>(w, IDC_A), Qt::Key_I, Qt::ControlModifier);
  PressWithFocusIn(Find<QWidget>(w, IDC_LIST), Qt::Key_I, Qt::ControlModifier);
  EXPECT_EQ(dlg.commands, 3);

  // Greyed out: the entry stays in the menu, and neither it nor the shortcut reaches the dialog.
  ASSERT_TRUE(report->EnableContextCommand(kCommand, FALSE));
  menu = OpenContextMenu(Find<QWidget>(w, IDC_REPORT));
  ASSERT_NE(menu, nullptr);
  EXPECT_FALSE(menu->actions().back()->isEnabled());
  QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(menu->actions().back()).center());
  menu->close();
  PressWithFocusIn(Find<QWidget>(w, IDC_A), Qt::Key_I, Qt::ControlModifier);
  EXPECT_EQ(dlg.commands, 3);

  // A single-line box takes commands too, and a second dialog's shortcut stays in its dialog.
  ASSERT_TRUE(dlg.GetDlgItem(IDC_B)->AppendContextCommand(kCommand, "行内"));
  menu = OpenContextMenu(Find<QWidget>(w, IDC_B));
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(U8(menu->actions().back()->text()), "行内");
  menu->actions().back()->trigger();
  menu->close();
  EXPECT_EQ(dlg.commands, 4);
  Pump();

  CFixtureDlg other;
  QWidget* o = Host(other, kFixturePopup);
  ASSERT_NE(o, nullptr);
  ASSERT_TRUE(report->EnableContextCommand(kCommand, TRUE));
  PressWithFocusIn(Find<QWidget>(o, IDC_A), Qt::Key_I, Qt::ControlModifier);
  EXPECT_EQ(dlg.commands, 4);
  EXPECT_EQ(other.commands, 0);
}

// Counts the paints that reach one widget.
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(QWidget* w) { w->installEventFilter(this); }
  int paints = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return QObject::eventFilter(watched, event);
  }
};

// A replace leaves a box with its new text shown from the start, nothing selected and nothing to
// undo. A box that already holds the text that way is left as it is and repaints nothing; one that
// holds the same text any other way is reset as a replace resets it.
TEST_F(LayerTest, ReplacingATextWithItselfRepaintsNothingYetResetsTheBox) {
  CFixtureDlg dlg;
  QWidget* w = Host(dlg, kFixturePopup);
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
  struct Box {
    int id;
    const char* text;
  };
  const Box boxes[] = {{IDC_A, "3.0943594878"}, {IDC_EDITLIST, "1200"}, {IDC_REPORT, "第一行\r\n第二行\r\n第三行"}};
  for (const Box& box : boxes) {
    CWnd* wnd = dlg.GetDlgItem(box.id);
    ASSERT_NE(wnd, nullptr) << box.id;
    QWidget* control = Find<QWidget>(w, box.id);
    auto* combo = qobject_cast<QComboBox*>(control);
    auto* line = combo != nullptr ? combo->lineEdit() : qobject_cast<QLineEdit*>(control);
    auto* multi = qobject_cast<QPlainTextEdit*>(control);
    QWidget* painted = multi != nullptr ? multi->viewport() : static_cast<QWidget*>(line);
    const auto state = [&] {
      if (multi != nullptr) {
        return std::to_string(multi->textCursor().position()) + (multi->textCursor().hasSelection() ? " selection" : "") +
               (multi->document()->isUndoAvailable() ? " undo" : "");
      }
      return std::to_string(line->cursorPosition()) + (line->hasSelectedText() ? " selection" : "") +
             (line->isUndoAvailable() ? " undo" : "");
    };
    wnd->SetWindowText(box.text);
    Pump();
    const std::string replaced = state();
    EXPECT_EQ(replaced, "0") << box.id;

    PaintCounter counter(painted);
    wnd->SetWindowText(box.text);
    Pump();
    EXPECT_EQ(counter.paints, 0) << box.id << ": repainted for the text it already held";
    EXPECT_EQ(state(), replaced) << box.id;

    // The same text held another way: typed by the user (something to undo), part of it selected
    // and the cursor away from the start. A replace clears all that.
    if (multi != nullptr) {
      QTextCursor cursor = multi->textCursor();
      cursor.movePosition(QTextCursor::End);
      cursor.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor);
      multi->setTextCursor(cursor);
    } else {
      Type(control, box.text);
      line->setSelection(2, 1);
    }
    ASSERT_NE(state(), replaced) << box.id;
    wnd->SetWindowText(box.text);
    EXPECT_EQ(state(), replaced) << box.id;
    CString back;
    wnd->GetWindowText(back);
    EXPECT_EQ(back, box.text) << box.id;
  }
}

// A button pressed and released, a box typed into or given a new text, a radio button checked:
// each repaints itself, not the dialog, the group box or the controls around it.
TEST_F(LayerTest, ActingOnAControlRepaintsThatControlAlone) {
  CFixtureDlg dlg;
  QWidget* w = Host(dlg, kFixturePopup);
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
  QWidget* box = w->findChild<QGroupBox*>();
  ASSERT_NE(box, nullptr);
  struct Action {
    const char* what;
    int id;
    std::function<void()> act;
  };
  const Action actions[] = {
      {"button clicked", IDC_BUTTON, [&] { Click(w, IDC_BUTTON); }},
      {"box typed into", IDC_A, [&] { Type(w, IDC_A, "42"); }},
      {"box given a text", IDC_B, [&] { dlg.GetDlgItem(IDC_B)->SetWindowText("17.5"); }},
      {"list picked from", IDC_LIST, [&] { Pick(w, IDC_LIST, 2); }},
      {"radio button checked", IDC_R2, [&] { Click(w, IDC_R2); }},
  };
  for (const Action& a : actions) {
    Pump();
    PaintCounter dialogPaints(w), boxPaints(box), controlPaints(Find<QWidget>(w, a.id)), otherPaints(Find<QWidget>(w, IDC_OTHER));
    a.act();
    Pump();
    EXPECT_GT(controlPaints.paints, 0) << a.what;
    EXPECT_EQ(dialogPaints.paints, 0) << a.what;
    EXPECT_EQ(boxPaints.paints, 0) << a.what;
    EXPECT_EQ(otherPaints.paints, 0) << a.what;
  }
}

TEST_F(LayerTest, DialogUnitsFollowTheDialogFont) {
  CFixtureDlg normal(kFixturePopup), large(kFixtureLarge);
  ASSERT_NE(Host(normal, kFixturePopup), nullptr);
  ASSERT_NE(Host(large, kFixtureLarge), nullptr);

  for (CFixtureDlg* dlg : {&normal, &large}) {
    const QFontMetrics fm(dlg->Widget()->font());
    const int avg = (fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 26 + 1) / 2;
    CRect r{0, 0, 100, 80};
    dlg->MapDialogRect(&r);
    EXPECT_EQ(r.right, (100 * avg + 2) / 4);
    EXPECT_EQ(r.bottom, (80 * fm.height() + 4) / 8);
    // The client area is the template's size through the same units.
    EXPECT_EQ(dlg->Widget()->width(), (190 * avg + 2) / 4);
  }
  CRect small{0, 0, 100, 80}, big{0, 0, 100, 80};
  normal.MapDialogRect(&small);
  large.MapDialogRect(&big);
  EXPECT_GT(big.right, small.right * 3 / 2);
  EXPECT_GT(big.bottom, small.bottom * 3 / 2);
  EXPECT_EQ(normal.Widget()->font().pointSize(), 9);
}

TEST_F(LayerTest, GroupBoxIsAThinEtchedFrameWithItsTitleInTheTopEdge) {
  CFixtureDlg dlg;
  QWidget* w = Host(dlg, kFixturePopup);
  ASSERT_NE(w, nullptr);
  QGroupBox* box = w->findChild<QGroupBox*>();
  ASSERT_NE(box, nullptr);
  const QImage shot = w->grab().toImage();
  const QPalette& pal = box->palette();
  const QFontMetrics fm(box->font());
  const QRect g = box->geometry();
  const int edge = g.top() + fm.height() / 2;  // the top edge runs through the middle of the title's line
  const auto at = [&](int x, int y) { return QColor(shot.pixel(x, y)).name().toStdString(); };
  const std::string dark = pal.dark().color().name().toStdString(), light = pal.light().color().name().toStdString(),
                    ground = pal.window().color().name().toStdString();
  struct Probe {
    const char* what;
    QPoint where;
    std::string expected;
  };
  const Probe probes[] = {
      {"top edge, dark line", {g.right() - 10, edge}, dark},
      {"top edge, light line", {g.right() - 10, edge + 1}, light},
      {"left edge, dark line", {g.left(), g.bottom() - 4}, dark},
      {"left edge, light line", {g.left() + 1, g.bottom() - 4}, light},
      {"bottom edge, light line", {g.center().x(), g.bottom()}, light},
      {"inside, under the edge", {g.right() - 10, edge + 3}, ground},
      {"inside, near the bottom", {g.right() - 10, g.bottom() - 3}, ground},
      {"outside, above the edge", {g.right() - 10, edge - 2}, ground},
  };
  for (const Probe& p : probes) EXPECT_EQ(at(p.where.x(), p.where.y()), p.expected) << p.what;
  // The title's own line cuts the edge: no frame colour where its first letter begins.
  const int titleLeft = g.left() + 8;
  EXPECT_NE(at(titleLeft + 1, edge), dark);
  EXPECT_NE(at(titleLeft + 1, edge + 1), light);
  // The title is in the dialog font's own weight.
  EXPECT_EQ(box->font().weight(), QFont::Normal);
}

// A tall button's bevel is drawn band by band; it must come out as the desktop style draws it
// whole, at rest and held down, for heights on and off the band's multiples.
TEST_F(LayerTest, TallPushButtonLooksAsTheDesktopStyleDrawsIt) {
  CFixtureDlg dlg;
  QWidget* w = Host(dlg, kFixturePopup);
  ASSERT_NE(w, nullptr);
  auto* button = Find<QPushButton>(w, IDC_BUTTON);
  ASSERT_NE(button, nullptr);
  QStyle* ours = button->style();
  ASSERT_NE(ours, QApplication::style()) << "the dialog's buttons are drawn with the dialog's style";
  for (const int height : {23, 64, 65, 100, 128, 200}) {
    for (const bool down : {false, true}) {
      button->resize(86, height);
      button->setDown(down);
      button->setStyle(ours);
      const QImage banded = button->grab().toImage();
      button->setStyle(QApplication::style());
      const QImage whole = button->grab().toImage();
      EXPECT_EQ(banded, whole) << "height " << height << (down ? ", held down" : ", at rest");
    }
  }
  button->setStyle(ours);
  button->setDown(false);
}

TEST_F(LayerTest, EmbeddedPicturesUnpackToTheirDrawings) {
  struct Row {
    QString name, png;
  };
  std::vector<Row> rows;
  for (const char* name : {"bitmap137", "bitmap137@2x", "bitmap136", "bitmap136@2x"}) {
    rows.push_back({QLatin1String(name), QStringLiteral(SORVANE_IMAGES_DIR "/%1.png").arg(QLatin1String(name))});
  }
  for (int size : {16, 22, 24, 32, 48, 64, 128}) {
    rows.push_back({QStringLiteral("icon128/%1").arg(size),
                    QStringLiteral(SORVANE_ICONS_DIR "/%1x%1/apps/org.sorvane.sorvane.png").arg(size)});
  }
  for (const Row& row : rows) {
    const QImage png(row.png);
    ASSERT_FALSE(png.isNull()) << row.png.toStdString();
    const QImage embedded = sorvane::platform::ResourceImage(row.name);
    ASSERT_FALSE(embedded.isNull()) << row.name.toStdString();
    EXPECT_EQ(embedded.size(), png.size()) << row.name.toStdString();
    EXPECT_EQ(embedded, png.convertToFormat(embedded.format())) << row.name.toStdString();
  }
  EXPECT_TRUE(sorvane::platform::ResourceImage(QStringLiteral("bitmap999")).isNull());
}

TEST_F(LayerTest, ToolkitTextsFollowTheRegisteredLanguage) {
  const auto okText = [] {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("t"), QStringLiteral("t"), QMessageBox::Ok);
    return box.button(QMessageBox::Ok)->text().toStdString();
  };
  const auto menuTexts = [] {
    QLineEdit edit(QStringLiteral("text"));
    const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList texts;
    for (const QAction* action : menu->actions()) {
      if (!action->isSeparator()) texts << action->text().section(QLatin1Char('\t'), 0, 0);
    }
    return texts.join(QLatin1Char(' ')).toStdString();
  };
  {
    const auto translation = sorvane::platform::LoadToolkitTranslation("zh_CN");
    ASSERT_NE(translation, nullptr) << "Qt's zh_CN translation (qt6-translations-l10n) is not installed";
    EXPECT_EQ(okText(), "确定");
    // The toolkit's own words, 撤消 among them.
    EXPECT_EQ(menuTexts(), "撤消(&U) 重做(&R) 剪切(&T) 复制(&C) 粘贴(&P) 删除 全选");
  }
  // Gone with its object; a language without a file, or none, keeps the toolkit's own texts.
  EXPECT_EQ(okText(), "OK");
  for (const char* language : {"xx_XX", ""}) {
    EXPECT_EQ(sorvane::platform::LoadToolkitTranslation(language), nullptr) << language;
    EXPECT_EQ(okText(), "OK") << language;
  }
}

// A 3 x 2 picture: row 0 a literal run of two pixels and a repeat of one, row 1 a repeat of three.
std::vector<unsigned char> SmallPackedPicture() {
  std::vector<unsigned char> out;
  const auto put = [&out](std::uint32_t w) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<unsigned char>(w >> shift));
  };
  out.insert(out.end(), {'R', 'L', 'E', 'I'});
  for (std::uint32_t w : {3u, 2u, 4u, 24u, 44u, 2u, 0xFF112233u, 0xFF445566u, 0x80000001u, 0xFF778899u, 0x80000003u, 0xFFAABBCCu}) put(w);
  return out;
}

TEST(PackedPicture, UnpacksRowsAndRefusesMalformedData) {
  namespace raw = sorvane::platform::rawimage;
  const std::vector<unsigned char> good = SmallPackedPicture();
  raw::Packed p;
  ASSERT_TRUE(raw::Parse(good.data(), good.size(), &p));
  std::uint32_t row[3] = {};
  ASSERT_TRUE(raw::UnpackRow(p, 0, 0, 3, row));
  EXPECT_EQ(std::vector<std::uint32_t>(row, row + 3), (std::vector<std::uint32_t>{0xFF112233u, 0xFF445566u, 0xFF778899u}));
  std::uint32_t part[2] = {};
  ASSERT_TRUE(raw::UnpackRow(p, 0, 1, 3, part));  // columns 1 and 2 only
  EXPECT_EQ(std::vector<std::uint32_t>(part, part + 2), (std::vector<std::uint32_t>{0xFF445566u, 0xFF778899u}));
  ASSERT_TRUE(raw::UnpackRow(p, 1, 2, 3, part));
  EXPECT_EQ(part[0], 0xFFAABBCCu);
  EXPECT_FALSE(raw::UnpackRow(p, 2, 0, 1, row));  // no such row
  EXPECT_FALSE(raw::UnpackRow(p, 0, 2, 4, row));  // past the width

  struct Fault {
    const char* what;
    std::size_t at;  // byte offset of the word replaced
    std::uint32_t word;
    bool parses;  // the header and row table are still sound; a row's runs are not
  };
  const Fault faults[] = {
      {"magic", 0, 0x49454C53u, false},
      {"zero width", 4, 0, false},
      {"too tall", 8, raw::kMaxSide + 1, false},
      {"unknown pixel format", 12, 5, false},
      {"first row not after the table", 16, 28, false},
      {"second row before the first ends", 20, 28, false},
      {"second row past the end", 20, 60, false},
      {"run longer than its row", 24, 4, true},
      {"empty run", 24, 0, true},
      {"literal run reaching into the next row", 24, 3, true},
      {"repeat longer than its row", 44, 0x80000004u, true},
  };
  for (const Fault& f : faults) {
    std::vector<unsigned char> bad = good;
    for (int k = 0; k < 4; ++k) bad[f.at + static_cast<std::size_t>(k)] = static_cast<unsigned char>(f.word >> (8 * k));
    raw::Packed q;
    const bool parsed = raw::Parse(bad.data(), bad.size(), &q);
    EXPECT_EQ(parsed, f.parses) << f.what;
    if (parsed) {
      const bool whole = raw::UnpackRow(q, 0, 0, 3, row) && raw::UnpackRow(q, 1, 0, 3, row);
      EXPECT_FALSE(whole) << f.what;
    }
    EXPECT_TRUE(sorvane::platform::DecodeRawImage(bad.data(), bad.size()).isNull()) << f.what;
  }
  for (std::size_t cut = 0; cut < good.size(); ++cut) {
    EXPECT_TRUE(sorvane::platform::DecodeRawImage(good.data(), cut).isNull()) << "cut at " << cut;
  }
}

TEST(MulDiv, RoundsHalfAwayFromZeroWithoutOverflow) {
  using sorvane::platform::MulDiv;
  struct Row {
    int a, b, c, expected;
  };
  const Row rows[] = {
      {514, 7, 4, 900},   // 899.5 rounds up
      {287, 15, 8, 538},  // 538.125
      {-3, 1, 2, -2},     // -1.5 rounds away from zero
      {3, 1, -2, -2},
      {2147483647, 2, 2, 2147483647},  // the product overflows 32 bits, the result does not
      {2147483647, 4, 2, -1},          // the result does not fit
      {5, 5, 0, -1},
  };
  for (const Row& r : rows) EXPECT_EQ(MulDiv(r.a, r.b, r.c), r.expected) << r.a << "*" << r.b << "/" << r.c;
}

}  // namespace
