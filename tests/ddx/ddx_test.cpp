// The bindings on a small host dialog, driven through its real widgets.

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>
#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>

#include "platform/resources.h"
#include "tests/support/ui_fixture.h"
#include "ui/ddx.h"

using namespace sorvane::ui;

namespace {

using sorvane::platform::ControlKind;
using sorvane::platform::DialogControl;
using sorvane::platform::DialogInitItem;
using sorvane::platform::DialogTemplate;

constexpr unsigned kHostTemplate = 9301;
constexpr int kBoxA = 2001, kBoxB = 2002, kBoxC = 2003, kIntBox = 2004, kEditableList = 2005;
constexpr int kRadio0 = 2010, kRadio1 = 2011, kPushInGroup = 2012, kRadio2 = 2013, kNextGroupRadio = 2021;
constexpr int kList = 2030;
// No control in kControls carries this id, so a binding to it finds nothing.
constexpr int kMissing = 2999;

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kBox = kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;

// Three boxes read in order, an int box, an editable list, a radio group with a push button inside
// it, a label that starts the next group, and a drop-down list.
constexpr DialogControl kControls[] = {
    {kBoxA, ControlKind::Edit, kBox, 10, 10, 60, 14, nullptr},
    {kBoxB, ControlKind::Edit, kBox, 10, 30, 60, 14, nullptr},
    {kBoxC, ControlKind::Edit, kBox, 10, 50, 60, 14, nullptr},
    {kIntBox, ControlKind::Edit, kBox, 10, 70, 60, 14, nullptr},
    {kEditableList, ControlKind::ComboBox, kChild | CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP, 10, 90, 60, 60, nullptr},
    {kRadio0, ControlKind::RadioButton, kChild | BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 100, 10, 18, 10, "r0"},
    {kRadio1, ControlKind::RadioButton, kChild | BS_AUTORADIOBUTTON, 100, 22, 18, 10, "r1"},
    {kPushInGroup, ControlKind::PushButton, kChild | BS_PUSHBUTTON, 100, 34, 50, 12, "p"},
    {kRadio2, ControlKind::RadioButton, kChild | BS_AUTORADIOBUTTON, 100, 48, 18, 10, "r2"},
    {-1, ControlKind::Static, kChild | SS_LEFT | WS_GROUP, 100, 62, 50, 8, "next"},
    {kNextGroupRadio, ControlKind::RadioButton, kChild | BS_AUTORADIOBUTTON, 100, 72, 18, 10, "n0"},
    {kList, ControlKind::ComboBox, kChild | CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_GROUP, 10, 110, 60, 60,
     nullptr},
};

// Entries are added to each list in this order, and their indexes count per list: "300" is entry 1
// of kEditableList and "one" is entry 1 of kList.
constexpr DialogInitItem kItems[] = {
    {kEditableList, "150"}, {kEditableList, "300"}, {kList, "zero"}, {kList, "one"}, {kList, "two"},
};

constexpr DialogTemplate kTemplate{kHostTemplate, 0, 0, 200, 140, WS_POPUP | WS_CAPTION | DS_SHELLFONT, 0,
                                   "host", "MS Shell Dlg", 9, kControls, kItems};

// Runs whatever bindings a test gives it; none at start-up.
class CExchangeHost : public CDialog {
 public:
  CExchangeHost() : CDialog(kHostTemplate) {}
  // The tests assign lambdas that capture their own locals by reference, so no exchange may run
  // after the test body returns. Assigning again swaps the bindings for the next run.
  std::function<void(CDataExchange*)> bindings;

 protected:
  void DoDataExchange(CDataExchange* pDX) override {
    // Calling an empty std::function throws, so an exchange that runs before a test has set its
    // bindings must be skipped here.
    if (bindings) bindings(pDX);
  }
};

// Each test gets a fresh host window, puts bindings in host, then drives them with Show (variables
// to widgets) and Read (widgets to variables). Message boxes raised on the way are collected in
// the inherited boxes.
class DdxTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // The host names its template only by number, so the template is registered before the window
    // is made from it.
    sorvane::platform::AddDialogTemplate(&kTemplate);
    root = Host(host, kHostTemplate);
    // A fatal failure here keeps the test body from running with a null root; TearDown still runs.
    ASSERT_NE(root, nullptr);
  }
  void TearDown() override {
    host.DestroyWindow();
    UiTest::TearDown();
  }

  QLineEdit* Box(int id) const { return Find<QLineEdit>(root, id); }
  QRadioButton* Radio(int id) const { return Find<QRadioButton>(root, id); }
  QComboBox* Combo(int id) const { return Find<QComboBox>(root, id); }
  // TRUE moves widget contents into the bound variables. The result is FALSE when a binding
  // rejects its control, and variables bound earlier in that run keep their new values.
  BOOL Read() { return host.UpdateData(TRUE); }
  BOOL Show() { return host.UpdateData(FALSE); }

  CExchangeHost host;
  QWidget* root = nullptr;
};

// The type of the bound variable picks the prompt: a double that can't be read gives this one, an
// int the next.
const std::string kNumberPrompt = "请输入一个数字。";
const std::string kIntegerPrompt = "请输入一个整数。";

// Box A is read into a before box B is rejected, so a becomes 10 while b and everything bound
// after it keep their starting values. The starting values differ from what the controls would
// give, so a stray write shows.
TEST_F(DdxTest, RejectedBoxEndsTheRunWithAPartialUpdate) {
  double a = 1, b = 2, c = 3;
  int index = 7, radio = 7;
  host.bindings = [&](CDataExchange* pDX) {
    DDX_Text(pDX, kBoxA, a);
    DDX_Text(pDX, kBoxB, b);
    DDX_Text(pDX, kBoxC, c);
    DDX_CBIndex(pDX, kList, index);
    DDX_Radio(pDX, kRadio0, radio);
  };
  Type(root, kBoxA, "10");
  Type(root, kBoxB, "abc");
  Type(root, kBoxC, "30");

  EXPECT_EQ(Read(), FALSE);

  // ASSERT rather than EXPECT, because boxes[0] is indexed next.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, kNumberPrompt);
  EXPECT_EQ(boxes[0].caption, U8(QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName()));
  EXPECT_EQ(boxes[0].icon, QMessageBox::Warning);
  EXPECT_EQ(boxes[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
  EXPECT_EQ(a, 10);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(c, 3);
  EXPECT_EQ(index, 7) << "a binding after the rejection ran";
  EXPECT_EQ(radio, 7) << "a binding after the rejection ran";
  // The rejected box gets the focus with its whole text selected, so the next typing replaces it.
  // The texts themselves stay as typed.
  EXPECT_EQ(root->focusWidget(), Box(kBoxB));
  EXPECT_EQ(Box(kBoxB)->selectedText(), "abc");
  EXPECT_EQ(Text(root, kBoxA), "10");
  EXPECT_EQ(Text(root, kBoxB), "abc");
  EXPECT_EQ(Text(root, kBoxC), "30");
}

// A reading takes the longest leading number after any spaces and ignores the rest. "1e3" is 1000
// as a double, but 1 as an int because the int stops at the "e"; "2e+" falls back to 2 since no
// exponent digit follows.
TEST_F(DdxTest, StrictReadingsOfTheSameText) {
  struct Row {
    const char* text;
    // An empty optional means the text is rejected: one box appears and the variable keeps its old
    // value.
    std::optional<double> asDouble;
    std::optional<int> asInt;
  };
  const double inf = std::numeric_limits<double>::infinity();
  const Row rows[] = {
      {"", std::nullopt, std::nullopt},
      {"   ", std::nullopt, std::nullopt},
      {"  12.5kg", 12.5, 12},
      {"+3", 3, 3},
      {"-.5", -0.5, std::nullopt},
      {"5.", 5, 5},
      {".", std::nullopt, std::nullopt},
      {"-", std::nullopt, std::nullopt},
      {"1e3", 1000, 1},
      {"2e", 2, 2},
      {"2e+", 2, 2},
      {"1d3", 1, 1},
      {"1,5", 1, 1},
      {"0x1A", 0, 0},
      {"abc", std::nullopt, std::nullopt},
      {"e5", std::nullopt, std::nullopt},
      {"inf", std::nullopt, std::nullopt},
      {"nan", std::nullopt, std::nullopt},
      {"１２", std::nullopt, std::nullopt},
      {"1e400", inf, 1},
      {"-1e400", -inf, -1},
      {"2147483647", 2147483647.0, INT_MAX},
      {"-2147483648", -2147483648.0, INT_MIN},
      {"2147483648", 2147483648.0, std::nullopt},  // out of range: rejected, never wrapped
      {"-2147483649", -2147483649.0, std::nullopt},
      {"99999999999999999999", 1e20, std::nullopt},
  };
  // Neither old value is an expected result of any row, so an unchanged variable can't be mistaken
  // for a successful read.
  constexpr double kOldDouble = -7.25;
  constexpr int kOldInt = -7;
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string("box text \"") + row.text + "\"");
    double d = kOldDouble;
    int n = kOldInt;
    // The list of boxes is emptied before each of the two readings, so the count checked below is
    // 0 or 1 for that reading alone.
    boxes.clear();
    host.bindings = [&](CDataExchange* pDX) { DDX_Text(pDX, kBoxA, d); };
    Type(root, kBoxA, row.text);
    EXPECT_EQ(Read(), row.asDouble ? TRUE : FALSE);
    EXPECT_EQ(d, row.asDouble.value_or(kOldDouble));
    ASSERT_EQ(boxes.size(), row.asDouble ? 0u : 1u);
    if (!row.asDouble) {
      EXPECT_EQ(boxes[0].text, kNumberPrompt);
    }
    EXPECT_EQ(Text(root, kBoxA), row.text);

    boxes.clear();
    host.bindings = [&](CDataExchange* pDX) { DDX_Text(pDX, kIntBox, n); };
    Type(root, kIntBox, row.text);
    EXPECT_EQ(Read(), row.asInt ? TRUE : FALSE);
    EXPECT_EQ(n, row.asInt.value_or(kOldInt));
    ASSERT_EQ(boxes.size(), row.asInt ? 0u : 1u);
    if (!row.asInt) {
      EXPECT_EQ(boxes[0].text, kIntegerPrompt);
    }
    EXPECT_EQ(Text(root, kIntBox), row.text);
  }
}

TEST_F(DdxTest, OnlyTheFirst399CharactersOfADoubleAndThe63OfAnIntCount) {
  double d = 0;
  int n = 0;
  host.bindings = [&](CDataExchange* pDX) {
    DDX_Text(pDX, kBoxA, d);
    DDX_Text(pDX, kIntBox, n);
  };
  // The boxes must hold more than either limit, so that the cut comes from the binding and not
  // from the widget.
  Box(kBoxA)->setMaxLength(1000);
  Box(kIntBox)->setMaxLength(1000);
  // Digits past the limit are never looked at.
  Type(root, kBoxA, std::string(399, ' ') + "5");
  // 64 characters in all: the first 63 are the zeros and the "4", so the value is 4 and not 42.
  Type(root, kIntBox, std::string(62, '0') + "42");
  // The "5" is character 400, leaving the double only spaces. That rejection ends the run before
  // the int box is read, so n is checked only after the second read.
  EXPECT_EQ(Read(), FALSE);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, kNumberPrompt);

  boxes.clear();
  // Now the "5" is character 399, the last one that counts.
  Type(root, kBoxA, std::string(398, ' ') + "5");
  EXPECT_EQ(Read(), TRUE);
  EXPECT_EQ(d, 5);
  EXPECT_EQ(n, 4);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(DdxTest, EditableListReadsItsFieldAndSelectsItOnRejection) {
  double d = 0;
  int n = 0;
  host.bindings = [&](CDataExchange* pDX) { DDX_Text(pDX, kEditableList, d); };
  Pick(root, kEditableList, 1);
  EXPECT_EQ(Read(), TRUE);
  EXPECT_EQ(d, 300);
  Type(root, kEditableList, "12.5kg");
  EXPECT_EQ(Read(), TRUE);
  EXPECT_EQ(d, 12.5);

  host.bindings = [&](CDataExchange* pDX) { DDX_Text(pDX, kEditableList, n); };
  Type(root, kEditableList, "x1");
  EXPECT_EQ(Read(), FALSE);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, kIntegerPrompt);
  EXPECT_EQ(n, 0);
  QLineEdit* field = Combo(kEditableList)->lineEdit();
  // The field's focus goes to its list, which hands the keys to the field.
  EXPECT_TRUE(root->focusWidget() == Combo(kEditableList) || root->focusWidget() == field);
  EXPECT_EQ(field->selectedText(), "x1");
}

// 0.1 + 0.2 is slightly more than 0.3, but fifteen digits round it to "0.3". Showing and then
// reading therefore changes the variable to exactly 0.3.
TEST_F(DdxTest, ShowWritesTheFifteenDigitFormAndReadsItBack) {
  double d = 0.1 + 0.2;
  int n = INT_MIN;
  host.bindings = [&](CDataExchange* pDX) {
    DDX_Text(pDX, kBoxA, d);
    DDX_Text(pDX, kIntBox, n);
  };
  EXPECT_EQ(Show(), TRUE);
  EXPECT_EQ(Text(root, kBoxA), "0.3");
  EXPECT_EQ(Text(root, kIntBox), "-2147483648");
  EXPECT_EQ(Read(), TRUE);
  EXPECT_EQ(d, 0.3);
  // Confirms that the two doubles differ; if they were equal, the check of d above would prove
  // nothing about rounding.
  EXPECT_NE(0.1 + 0.2, 0.3);
  EXPECT_EQ(n, INT_MIN);

  d = 2.0 / 3.0;
  Show();
  EXPECT_EQ(Text(root, kBoxA), "0.666666666666667");
  // The sign of a negative zero survives in the text.
  d = -0.0;
  Show();
  EXPECT_EQ(Text(root, kBoxA), "-0");
}

// Show can thus write text that Read refuses: the value appears without complaint, and the next
// read gives the number prompt and leaves the text alone.
TEST_F(DdxTest, NonFiniteValuesShowInTheCoresSpellingAndAreRejectedOnRead) {
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    double value;
    const char* text;
  } rows[] = {{inf, "inf"}, {-inf, "-inf"}, {std::numeric_limits<double>::quiet_NaN(), "nan"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    double d = row.value;
    host.bindings = [&](CDataExchange* pDX) { DDX_Text(pDX, kBoxA, d); };
    boxes.clear();
    EXPECT_EQ(Show(), TRUE);
    EXPECT_EQ(Text(root, kBoxA), row.text);
    EXPECT_EQ(Read(), FALSE);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, kNumberPrompt);
    EXPECT_EQ(Text(root, kBoxA), row.text);
  }
}

TEST_F(DdxTest, UnchangedShowKeepsCaretAndSelection) {
  double d = 12.5;
  double listValue = 150;
  host.bindings = [&](CDataExchange* pDX) {
    DDX_Text(pDX, kBoxA, d);
    DDX_Text(pDX, kEditableList, listValue);
  };
  Show();
  QLineEdit* box = Box(kBoxA);
  QLineEdit* field = Combo(kEditableList)->lineEdit();
  // Setting a QLineEdit's text moves the caret to the end, here 4 in "12.5", so a caret still at 2
  // shows that the text was not rewritten.
  box->setCursorPosition(2);
  // Two characters from position 1 of "150", which is "50".
  field->setSelection(1, 2);

  Show();
  EXPECT_EQ(box->cursorPosition(), 2);
  EXPECT_EQ(field->selectedText(), "50");

  // A value whose text differs replaces the text.
  d = 7;
  Show();
  EXPECT_EQ(Text(root, kBoxA), "7");
}

TEST_F(DdxTest, RadioGroupCountsRadiosInTemplateOrderUpToTheNextGroup) {
  int value = 0;
  host.bindings = [&](CDataExchange* pDX) { DDX_Radio(pDX, kRadio0, value); };
  // Checked before any exchange, so each row can tell whether the binding reached into the next
  // group.
  Find<QRadioButton>(root, kNextGroupRadio)->setChecked(true);

  // The push button inside the group takes no position.
  const struct {
    // Position 2 is kRadio2 although a push button stands before it. 3 and -1 match no radio, so
    // they leave the group unchecked.
    int value;
    bool r0, r1, r2;
  } rows[] = {{0, true, false, false}, {2, false, false, true}, {1, false, true, false},
              {3, false, false, false}, {-1, false, false, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.value);
    value = row.value;
    EXPECT_EQ(Show(), TRUE);
    EXPECT_EQ(Radio(kRadio0)->isChecked(), row.r0);
    EXPECT_EQ(Radio(kRadio1)->isChecked(), row.r1);
    EXPECT_EQ(Radio(kRadio2)->isChecked(), row.r2);
    EXPECT_TRUE(Radio(kNextGroupRadio)->isChecked()) << "the group ran past the control with WS_GROUP";
    EXPECT_EQ(Read(), TRUE);
    // A value outside 0 to 2 doesn't survive the round trip: 3 is shown as no selection and read
    // back as -1.
    EXPECT_EQ(value, row.value >= 0 && row.value <= 2 ? row.value : -1);
  }

  Click(root, kRadio2);
  EXPECT_EQ(Read(), TRUE);
  EXPECT_EQ(value, 2);

  // With two buttons checked the later one wins.
  Radio(kRadio0)->setChecked(true);
  Radio(kRadio1)->setChecked(true);
  // kRadio2 is still checked from the click above and would win as the last button; with it
  // cleared, 0 and 1 remain and 1 is read.
  Radio(kRadio2)->setChecked(false);
  EXPECT_EQ(Read(), TRUE);
  EXPECT_EQ(value, 1);
}

TEST_F(DdxTest, ListIndexShowsAndReadsTheSelection) {
  int index = 2;
  host.bindings = [&](CDataExchange* pDX) { DDX_CBIndex(pDX, kList, index); };
  EXPECT_EQ(Show(), TRUE);
  EXPECT_EQ(Text(root, kList), "two");

  Pick(root, kList, 1);
  EXPECT_EQ(Read(), TRUE);
  EXPECT_EQ(index, 1);

  index = -1;
  EXPECT_EQ(Show(), TRUE);
  EXPECT_EQ(Combo(kList)->currentIndex(), -1);
  // A value the list can't give, so the -1 below must have been written by the read. An empty
  // selection is a valid reading and raises no box.
  index = 5;
  EXPECT_EQ(Read(), TRUE);
  EXPECT_EQ(index, -1);
  EXPECT_TRUE(boxes.empty());
}

// The first exchange attaches the object even though it is a Show. The second finds it attached
// and must leave its handle as it was.
TEST_F(DdxTest, ControlAttachesOnTheFirstRunOnly) {
  CComboBox list;
  host.bindings = [&](CDataExchange* pDX) { DDX_Control(pDX, kList, list); };
  ASSERT_EQ(list.m_hWnd, nullptr);
  EXPECT_EQ(Show(), TRUE);
  ASSERT_NE(list.m_hWnd, nullptr);
  EXPECT_EQ(host.GetDlgItem(kList), &list);
  const HWND attached = list.m_hWnd;
  EXPECT_EQ(Read(), TRUE);
  EXPECT_EQ(list.m_hWnd, attached);
  // Selecting through the attached object changes the dialog's own combo box, which proves that
  // both are the same control.
  list.SetCurSel(1);
  EXPECT_EQ(Text(root, kList), "one");
}

// An absent control stops the run just as a rejected text does, but with a different message. Box
// C holds a valid "30", so after staying 3 shows that its binding was not reached.
TEST_F(DdxTest, MissingControlFailsTheRunWithTheInternalErrorText) {
  double before = 1, missing = 2, after = 3;
  host.bindings = [&](CDataExchange* pDX) {
    DDX_Text(pDX, kBoxA, before);
    DDX_Text(pDX, kMissing, missing);
    DDX_Text(pDX, kBoxC, after);
  };
  Type(root, kBoxA, "10");
  Type(root, kBoxC, "30");
  EXPECT_EQ(Read(), FALSE);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "出现内部应用程序错误。");
  EXPECT_EQ(before, 10);
  EXPECT_EQ(missing, 2);
  EXPECT_EQ(after, 3);
}

}  // namespace
