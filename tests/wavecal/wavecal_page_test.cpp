// The grating and conversion page driven as a user drives it: typing into the boxes, clicking the
// radios and buttons, picking units, and reading back what the boxes show.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "calc/grating.h"
#include "calc/waveconv.h"
#include "res/dlg105.h"
#include "tests/support/ui_fixture.h"
#include "ui/dlg_wavecal.h"

using namespace sorvane::platform;
using namespace sorvane::ui;

namespace {

using namespace sorvane::res;
using sorvane::platform::ControlKind;
using sorvane::platform::DialogControl;
using namespace sorvane::res::dlg105;

// Every box a user can type into or pick in.
constexpr int kBoxes[] = {IDC_ALPHA, IDC_BETA,      IDC_WAVELENGTH,   IDC_ORDER,     IDC_DENSITY,
                          IDC_LASER, IDC_RAW_VALUE, IDC_RESULT_VALUE, IDC_FROM_UNIT, IDC_TO_UNIT};

// One user session on a fresh page: radios to click, unit picks, texts to type, then a Calculate.
struct Script {
  // Prepare runs the lists in the order of these members: clicks, picks, then typing.
  std::vector<int> clicks;
  std::vector<std::pair<int, int>> picks;  // list id, entry index
  std::vector<std::pair<int, const char*>> typed;
  // The id of the button to press. Prepare leaves it alone so that a test can record the boxes
  // just before the click.
  int calculate;
};

class WaveCalPage : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Open();
  }

  void Open() {
    // May be called again within a test to start over. Assigning the new page destroys the
    // previous one, so a widget pointer looked up earlier must not be kept across this call.
    page = std::make_unique<CDlgWaveCal>();
    root = Host(*page, CDlgWaveCal::IDD);
    ASSERT_NE(root, nullptr);
  }

  // The clicks, picks and typing of a script, without its Calculate.
  void Prepare(const Script& script) {
    // Radios come first because they decide which box is disabled. Solving for β, for example, has
    // to enable α's box before a value is typed into it.
    for (int id : script.clicks) Click(root, id);
    for (auto [id, index] : script.picks) Pick(root, id, index);
    for (auto [id, text] : script.typed) Type(root, id, text);
  }

  std::string Box(int id) const { return Text(root, id); }
  bool Checked(int id) const {
    auto* button = Find<QAbstractButton>(root, id);
    // A missing control reads as unchecked, and in Enabled below as disabled, instead of crashing
    // the test.
    return button != nullptr && button->isChecked();
  }
  bool Enabled(int id) const {
    QWidget* w = Find<QWidget>(root, id);
    return w != nullptr && w->isEnabled();
  }
  // Holds texts only, keyed by control id. Comparing two snapshots shows that no box was
  // rewritten, but says nothing about radios or enabled states.
  std::map<int, std::string> Snapshot() const {
    std::map<int, std::string> texts;
    for (int id : kBoxes) texts[id] = Box(id);
    return texts;
  }

  // A message box of this page: the given text, the executable's name, the exclamation icon, OK.
  void ExpectOneMessage(std::string_view text) {
    // Fatal, because the lines below index the first entry.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, text);
    // Taken from the running test program, so the caption follows its name. baseName() stops at
    // the first dot of the file name.
    EXPECT_EQ(boxes[0].caption, U8(QFileInfo(QCoreApplication::applicationFilePath()).baseName()));
    EXPECT_EQ(boxes[0].icon, QMessageBox::Warning);
    EXPECT_EQ(boxes[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    // Emptied so that a later message in the same test is counted from zero again.
    boxes.clear();
  }

  std::unique_ptr<CDlgWaveCal> page;
  QWidget* root = nullptr;
};

TEST_F(WaveCalPage, StartsWithDegreesAlphaRelativeAndOrderOne) {
  EXPECT_TRUE(Checked(IDC_DEGREES));
  EXPECT_FALSE(Checked(IDC_RADIANS));
  EXPECT_TRUE(Checked(IDC_SOLVE_ALPHA));
  EXPECT_FALSE(Checked(IDC_SOLVE_BETA));
  EXPECT_FALSE(Checked(IDC_SOLVE_WAVELENGTH));
  EXPECT_TRUE(Checked(IDC_RELATIVE));
  EXPECT_FALSE(Checked(IDC_ABSOLUTE));

  // α is the target, so its box is the disabled one.
  EXPECT_FALSE(Enabled(IDC_ALPHA));
  EXPECT_TRUE(Enabled(IDC_BETA));
  EXPECT_TRUE(Enabled(IDC_WAVELENGTH));

  auto* order = Find<QComboBox>(root, IDC_ORDER);
  ASSERT_NE(order, nullptr);
  EXPECT_TRUE(order->isEditable());
  EXPECT_EQ(Box(IDC_ORDER), "1");
  // "1" is also an entry of the list, at index 4, but the box was given it as text. The index
  // therefore says nothing about the order in use.
  EXPECT_EQ(order->currentIndex(), -1) << "the text is set, no entry is selected";
  std::vector<std::string> orders;
  for (int i = 0; i < order->count(); ++i) orders.push_back(U8(order->itemText(i)));
  EXPECT_THAT(orders, ::testing::ElementsAre("-3", "-2", "-1", "0", "1", "2", "3"));

  for (int id : {IDC_FROM_UNIT, IDC_TO_UNIT}) {
    auto* list = Find<QComboBox>(root, id);
    ASSERT_NE(list, nullptr) << id;
    EXPECT_FALSE(list->isEditable()) << id;
    std::vector<std::string> units;
    for (int i = 0; i < list->count(); ++i) units.push_back(U8(list->itemText(i)));
    // These positions are the indexes passed to Pick throughout: 0 for nm, 1 for cm-1, 2 for eV.
    EXPECT_THAT(units, ::testing::ElementsAre("nm", "cm-1", "eV")) << id;
    EXPECT_EQ(list->currentIndex(), 0) << id;
  }
  // The order box is left out, as it starts with "1".
  for (int id : {IDC_ALPHA, IDC_BETA, IDC_WAVELENGTH, IDC_DENSITY, IDC_LASER, IDC_RAW_VALUE, IDC_RESULT_VALUE}) {
    EXPECT_EQ(Box(id), "") << id;
  }
  // The radio members hold the position of the checked button in its group and the unit members
  // the list index, so 0 stands for the first choice.
  EXPECT_EQ(page->m_nAngleUnit, 0);
  EXPECT_EQ(page->m_nSolveFor, 0);
  EXPECT_EQ(page->m_nWavenumberMode, 0);
  EXPECT_EQ(page->m_nFromUnit, 0);
  EXPECT_EQ(page->m_nToUnit, 0);

  // The hint along the bottom, with its full-width colon and commas and the blanks around "2".
  std::vector<std::string> hints;
  // The label is found by its opening words. ElementsAre gets one string, joined from three
  // literals, so it also fails if a second label starts the same way.
  for (QLabel* label : root->findChildren<QLabel*>()) {
    if (label->text().startsWith(Q("使用提示"))) hints.push_back(U8(label->text()));
  }
  EXPECT_THAT(hints, ::testing::ElementsAre(
                         "使用提示：1 光栅计算中，将待计算的参数前选中，即可进行求解，有且仅能进行一个参数求解。"
                         "      2  波长波数转换中，在结果值的后面选择目标转换的单位，在绝对波数的计算中，"
                         "激光波长不起作用。"));
  EXPECT_TRUE(boxes.empty());
}

struct WorkedExample {
  const char* name;
  Script script;
  // The one box that Calculate may change; the test leaves it out when it compares the rest.
  int resultBox;
  const char* expected;
};

TEST_F(WaveCalPage, WorkedExamplesThroughThePage) {
  const std::pair<int, const char*> n1200{IDC_DENSITY, "1200"};
  // What a script leaves out keeps its start-up value: degrees, order 1, relative wavenumbers.
  // Relative nm to cm-1 is 1e7/532 - 1e7/600 = 18796.9925 - 16666.6667 = 2130.3258. Conversions to
  // and from eV use 1242, as in 1242/500 = 2.4840.
  const WorkedExample examples[] = {
      {"alpha, degrees",
       {{IDC_SOLVE_ALPHA}, {}, {{IDC_BETA, "33.1"}, {IDC_WAVELENGTH, "500"}, n1200}, IDC_CALC_GRATING},
       IDC_ALPHA,
       "3.0896"},
      {"beta, degrees",
       {{IDC_SOLVE_BETA}, {}, {{IDC_ALPHA, "3.1"}, {IDC_WAVELENGTH, "500"}, n1200}, IDC_CALC_GRATING},
       IDC_BETA,
       "33.0876"},
      {"wavelength, degrees",
       {{IDC_SOLVE_WAVELENGTH}, {}, {{IDC_ALPHA, "3.1"}, {IDC_BETA, "33.1"}, n1200}, IDC_CALC_GRATING},
       IDC_WAVELENGTH,
       "500.1506"},
      {"beta, radians",
       {{IDC_RADIANS, IDC_SOLVE_BETA}, {}, {{IDC_ALPHA, "0.1"}, {IDC_WAVELENGTH, "500"}, n1200}, IDC_CALC_GRATING},
       IDC_BETA,
       "0.5238"},
      {"nm to cm-1, absolute",
       {{IDC_ABSOLUTE}, {{IDC_FROM_UNIT, 0}, {IDC_TO_UNIT, 1}}, {{IDC_LASER, "abc"}, {IDC_RAW_VALUE, "500"}},
        IDC_CALC_CONVERT},
       IDC_RESULT_VALUE,
       "20000.0000"},
      {"nm to cm-1, relative",
       {{}, {{IDC_FROM_UNIT, 0}, {IDC_TO_UNIT, 1}}, {{IDC_LASER, "532"}, {IDC_RAW_VALUE, "600"}}, IDC_CALC_CONVERT},
       IDC_RESULT_VALUE,
       "2130.3258"},
      {"cm-1 to nm, relative",
       {{}, {{IDC_FROM_UNIT, 1}, {IDC_TO_UNIT, 0}}, {{IDC_LASER, "532"}, {IDC_RAW_VALUE, "2130"}}, IDC_CALC_CONVERT},
       IDC_RESULT_VALUE,
       "599.9883"},
      {"cm-1 to eV, relative",
       {{}, {{IDC_FROM_UNIT, 1}, {IDC_TO_UNIT, 2}}, {{IDC_LASER, "532"}, {IDC_RAW_VALUE, "2130"}}, IDC_CALC_CONVERT},
       IDC_RESULT_VALUE,
       "2.0700"},
      {"cm-1 to eV, absolute",
       {{IDC_ABSOLUTE}, {{IDC_FROM_UNIT, 1}, {IDC_TO_UNIT, 2}}, {{IDC_RAW_VALUE, "20000"}}, IDC_CALC_CONVERT},
       IDC_RESULT_VALUE,
       "2.4840"},
      {"nm to eV",
       {{}, {{IDC_FROM_UNIT, 0}, {IDC_TO_UNIT, 2}}, {{IDC_LASER, "532"}, {IDC_RAW_VALUE, "500"}}, IDC_CALC_CONVERT},
       IDC_RESULT_VALUE,
       "2.4840"},
      {"eV to nm",
       {{IDC_ABSOLUTE}, {{IDC_FROM_UNIT, 2}, {IDC_TO_UNIT, 0}}, {{IDC_RAW_VALUE, "2.5"}}, IDC_CALC_CONVERT},
       IDC_RESULT_VALUE,
       "496.8000"},
      {"eV to cm-1, absolute",
       {{IDC_ABSOLUTE}, {{IDC_FROM_UNIT, 2}, {IDC_TO_UNIT, 1}}, {{IDC_RAW_VALUE, "2.31"}}, IDC_CALC_CONVERT},
       IDC_RESULT_VALUE,
       "18587.3606"},
      {"eV to cm-1, relative",
       {{}, {{IDC_FROM_UNIT, 2}, {IDC_TO_UNIT, 1}}, {{IDC_LASER, "532"}, {IDC_RAW_VALUE, "2.31"}}, IDC_CALC_CONVERT},
       IDC_RESULT_VALUE,
       "209.6319"},
      {"nm to nm",
       {{}, {{IDC_FROM_UNIT, 0}, {IDC_TO_UNIT, 0}}, {{IDC_LASER, "532"}, {IDC_RAW_VALUE, "12.3"}}, IDC_CALC_CONVERT},
       IDC_RESULT_VALUE,
       "12.3000"},
  };
  for (const WorkedExample& example : examples) {
    SCOPED_TRACE(example.name);
    // A fresh page for each example, or the radios, units and texts of the one before would carry
    // over.
    Open();
    Prepare(example.script);
    // Recorded after the typing and before the click, so any difference comes from Calculate.
    auto before = Snapshot();
    Click(root, example.script.calculate);
    EXPECT_EQ(Box(example.resultBox), example.expected);
    // Every box but the result keeps its text.
    auto after = Snapshot();
    // Erased on both sides, which makes the map comparison cover exactly the other boxes.
    before.erase(example.resultBox);
    after.erase(example.resultBox);
    EXPECT_EQ(after, before);
    EXPECT_TRUE(boxes.empty());
    boxes.clear();
  }
}

TEST_F(WaveCalPage, RangeTestAtTheRightAngleBound) {
  struct Case {
    bool radians;
    const char* beta;
    const char* alpha;  // the result, or nullptr for the range message
  };
  // The bound itself is allowed: at 90 degrees sin α = 0.6 - 1 = -0.4, so α is -23.5782. The next
  // representable number above it is refused. In radians the pair is the double nearest π/2 and
  // the one after it.
  const Case cases[] = {
      {false, "90", "-23.5782"},
      {false, "90.00000000000001", nullptr},
      {true, "1.5707963267948966", "-0.4115"},
      {true, "1.5707963267948968", nullptr},
      {true, "1.5708", nullptr},  // the four-decimal text of a radian result at π/2
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.beta);
    Open();
    // Leave something in α's box so a rejection can be seen to keep it.
    Click(root, IDC_SOLVE_BETA);
    // α's box is disabled while α is the target, so the target moves to β for the typing and back
    // afterwards.
    Type(root, IDC_ALPHA, "7");
    Click(root, IDC_SOLVE_ALPHA);
    if (c.radians) Click(root, IDC_RADIANS);
    Type(root, IDC_BETA, c.beta);
    Type(root, IDC_WAVELENGTH, "500");
    Type(root, IDC_DENSITY, "1200");
    const auto before = Snapshot();
    Click(root, IDC_CALC_GRATING);
    if (c.alpha != nullptr) {
      EXPECT_TRUE(boxes.empty());
      EXPECT_EQ(Box(IDC_ALPHA), c.alpha);
    } else {
      ExpectOneMessage(sorvane::kGratingRangeMessage);
      // The 7 is still in α's box: a refused calculation neither clears nor overwrites the old
      // result.
      EXPECT_EQ(Snapshot(), before);
    }
    boxes.clear();
  }
}

TEST_F(WaveCalPage, LaserTestRejectsRawNotAboveLaserAndKeepsEveryBox) {
  Pick(root, IDC_TO_UNIT, 1);
  Type(root, IDC_LASER, "532");
  Type(root, IDC_RAW_VALUE, "600");
  Click(root, IDC_CALC_CONVERT);
  // A good result has to be in the box first, so that the rejections below can be seen to leave
  // it.
  ASSERT_EQ(Box(IDC_RESULT_VALUE), "2130.3258");
  EXPECT_TRUE(boxes.empty());

  // The raw value must be strictly above the laser, so an equal 532 is refused. An empty box
  // counts as 0 and fails the same test.
  for (const char* raw : {"532", ""}) {
    SCOPED_TRACE(raw);
    Type(root, IDC_RAW_VALUE, raw);
    const auto before = Snapshot();
    Click(root, IDC_CALC_CONVERT);
    ExpectOneMessage(sorvane::kLaserMessage);
    EXPECT_EQ(Snapshot(), before) << "the previous result stays too";
  }

  // An empty laser is 0, below any raw value: the test passes and the quotient is infinite.
  Type(root, IDC_LASER, "");
  Type(root, IDC_RAW_VALUE, "600");
  Click(root, IDC_CALC_CONVERT);
  EXPECT_TRUE(boxes.empty());
  // 1e7 / 0 is infinite in floating point, and subtracting the finite 1e7/600 leaves it so. The
  // page shows this as text and raises no message.
  EXPECT_EQ(Box(IDC_RESULT_VALUE), "inf");
}

TEST_F(WaveCalPage, DisabledTargetBoxStillReceivesItsResult) {
  Click(root, IDC_SOLVE_BETA);
  // Typed while β is the target, since α's box is enabled only then.
  Type(root, IDC_ALPHA, "77");
  Click(root, IDC_SOLVE_ALPHA);
  ASSERT_FALSE(Enabled(IDC_ALPHA));
  EXPECT_EQ(Box(IDC_ALPHA), "77") << "a disabled box keeps showing its text";

  Type(root, IDC_BETA, "33.1");
  Type(root, IDC_WAVELENGTH, "500");
  Type(root, IDC_DENSITY, "1200");
  Click(root, IDC_CALC_GRATING);
  EXPECT_EQ(Box(IDC_ALPHA), "3.0896") << "the old 77 was never read";
  EXPECT_FALSE(Enabled(IDC_ALPHA));
  // The member holds the same text as the box, so the result is written to both.
  EXPECT_EQ(page->m_strAlpha, "3.0896");
}

TEST_F(WaveCalPage, TargetRadiosMoveTheDisabledBoxOnly) {
  Type(root, IDC_BETA, "1");
  Type(root, IDC_WAVELENGTH, "2");
  const auto before = Snapshot();
  // α is the target at the start and comes last here, so each click really moves the disabled box.
  const std::pair<int, int> targets[] = {
      {IDC_SOLVE_BETA, IDC_BETA}, {IDC_SOLVE_WAVELENGTH, IDC_WAVELENGTH}, {IDC_SOLVE_ALPHA, IDC_ALPHA}};
  for (auto [radio, disabled] : targets) {
    SCOPED_TRACE(radio);
    Click(root, radio);
    // Exactly one of the three boxes is disabled after each click.
    for (int box : {IDC_ALPHA, IDC_BETA, IDC_WAVELENGTH}) EXPECT_EQ(Enabled(box), box != disabled) << box;
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(page->m_nSolveFor, 0) << "the member follows only at the next Calculate";
  }
}

TEST_F(WaveCalPage, SwitchingToRadiansReadsTheShownAngleAsRadians) {
  Type(root, IDC_BETA, "33.1");
  Type(root, IDC_WAVELENGTH, "500");
  Type(root, IDC_DENSITY, "1200");
  Click(root, IDC_CALC_GRATING);
  ASSERT_EQ(Box(IDC_ALPHA), "3.0896");

  Click(root, IDC_RADIANS);
  EXPECT_EQ(Box(IDC_BETA), "33.1") << "switching converts nothing that is shown";
  const auto before = Snapshot();
  Click(root, IDC_CALC_GRATING);
  // 33.1 is now taken as radians, far above the bound of π/2 (about 1.5708).
  ExpectOneMessage(sorvane::kGratingRangeMessage);
  EXPECT_EQ(Snapshot(), before);
  // The member has followed the radio although the calculation was refused: the controls are read
  // before the range is tested.
  EXPECT_EQ(page->m_nAngleUnit, 1);
}

TEST_F(WaveCalPage, ResultOfOneTargetIsInputForTheNext) {
  Type(root, IDC_BETA, "33.1");
  Type(root, IDC_WAVELENGTH, "500");
  Type(root, IDC_DENSITY, "1200");
  Click(root, IDC_CALC_GRATING);
  ASSERT_EQ(Box(IDC_ALPHA), "3.0896");

  // Changing the target clears nothing, so the α just calculated stays in its box and is read as
  // an input.
  Click(root, IDC_SOLVE_WAVELENGTH);
  Click(root, IDC_CALC_GRATING);
  EXPECT_EQ(Box(IDC_WAVELENGTH), "499.9996") << "from the rounded α 3.0896";

  Click(root, IDC_SOLVE_BETA);
  Click(root, IDC_CALC_GRATING);
  // The rounding of the two earlier results is too small to show in four decimals. The text
  // differs from the typed "33.1" because results are written with four decimals.
  EXPECT_EQ(Box(IDC_BETA), "33.1000");
  EXPECT_TRUE(boxes.empty());
}

TEST_F(WaveCalPage, OrderBoxTakesAnyTypedText) {
  Type(root, IDC_BETA, "33.1");
  Type(root, IDC_WAVELENGTH, "500");
  Type(root, IDC_DENSITY, "1200");
  // "1.5" counts as order 1, giving the same 3.0896. Empty text and "x" count as 0, which leaves
  // sin α = -sin β and so α = -33.1.
  const std::pair<const char*, const char*> cases[] = {{"1.5", "3.0896"}, {"", "-33.1000"}, {"x", "-33.1000"}};
  for (auto [order, alpha] : cases) {
    SCOPED_TRACE(order);
    Type(root, IDC_ORDER, order);
    Click(root, IDC_CALC_GRATING);
    EXPECT_EQ(Box(IDC_ALPHA), alpha);
    // The order box keeps what was typed, even where another value was used.
    EXPECT_EQ(Box(IDC_ORDER), order);
  }
  EXPECT_TRUE(boxes.empty()) << "no number prompt on this page";
}

TEST_F(WaveCalPage, AbsoluteModeIgnoresTheLaserBox) {
  Pick(root, IDC_TO_UNIT, 1);
  Type(root, IDC_LASER, "600");  // above the raw value: relative mode would refuse it
  Type(root, IDC_RAW_VALUE, "500");
  Click(root, IDC_CALC_CONVERT);
  ExpectOneMessage(sorvane::kLaserMessage);

  Click(root, IDC_ABSOLUTE);
  for (const char* laser : {"600", "", "abc"}) {
    SCOPED_TRACE(laser);
    Type(root, IDC_LASER, laser);
    // Emptied each time, so the 20000.0000 (1e7 / 500) must come from this click and not from the
    // previous round.
    Type(root, IDC_RESULT_VALUE, "");
    Click(root, IDC_CALC_CONVERT);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(Box(IDC_RESULT_VALUE), "20000.0000");
    EXPECT_EQ(Box(IDC_LASER), laser);
    // Absolute mode ignores the laser box but does not disable it.
    EXPECT_TRUE(Enabled(IDC_LASER));
  }
}

TEST_F(WaveCalPage, EnergyToWavenumberKeepsTheTypedEnergy) {
  Pick(root, IDC_FROM_UNIT, 2);
  Pick(root, IDC_TO_UNIT, 1);
  Click(root, IDC_ABSOLUTE);
  Type(root, IDC_RAW_VALUE, "2.31");
  // The second run shows that the energy is read again from the box. Starting from the 538 left in
  // the member would give another result.
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    Click(root, IDC_CALC_CONVERT);
    EXPECT_EQ(Box(IDC_RESULT_VALUE), "18587.3606");
    EXPECT_EQ(Box(IDC_RAW_VALUE), "2.31");
    // The energy goes through a whole-number wavelength: 1242 / 2.31 = 537.66, rounded to 538, and
    // 1e7 / 538 = 18587.3606.
    EXPECT_EQ(page->m_strRawValue, "538") << "the member holds the rounded wavelength";
  }
  EXPECT_TRUE(boxes.empty());
}

TEST_F(WaveCalPage, RadioGroupsAreIndependentAndCountOnlyRadios) {
  // Each click changes one group, and the checks after it look at the other groups too.
  Click(root, IDC_RADIANS);
  EXPECT_TRUE(Checked(IDC_RADIANS));
  EXPECT_FALSE(Checked(IDC_DEGREES));
  EXPECT_TRUE(Checked(IDC_SOLVE_ALPHA));
  EXPECT_TRUE(Checked(IDC_RELATIVE));

  Click(root, IDC_SOLVE_WAVELENGTH);
  EXPECT_TRUE(Checked(IDC_SOLVE_WAVELENGTH));
  EXPECT_FALSE(Checked(IDC_SOLVE_ALPHA));
  EXPECT_TRUE(Checked(IDC_RADIANS));

  Click(root, IDC_ABSOLUTE);
  EXPECT_FALSE(Checked(IDC_RELATIVE));
  EXPECT_TRUE(Checked(IDC_SOLVE_WAVELENGTH));

  // Positions count radio buttons only. The edit boxes that share this group in the template do
  // not shift them.
  const std::pair<int, int> targets[] = {{IDC_SOLVE_ALPHA, 0}, {IDC_SOLVE_BETA, 1}, {IDC_SOLVE_WAVELENGTH, 2}};
  for (auto [radio, position] : targets) {
    Click(root, radio);
    // TRUE copies the controls into the members, as Calculate would, but without calculating.
    page->UpdateData(TRUE);
    EXPECT_EQ(page->m_nSolveFor, position) << radio;
    // Still 1 from the clicks on radians and absolute above: reading one group leaves the others'
    // values correct.
    EXPECT_EQ(page->m_nAngleUnit, 1);
    EXPECT_EQ(page->m_nWavenumberMode, 1);
  }

  // Showing position 1 checks the second radio, wherever the edit boxes sit in the group.
  page->m_nSolveFor = 1;
  // Both values differ from what is checked at this point, so UpdateData(FALSE) has to move two
  // radios.
  page->m_nAngleUnit = 0;
  page->UpdateData(FALSE);
  EXPECT_TRUE(Checked(IDC_SOLVE_BETA));
  EXPECT_FALSE(Checked(IDC_SOLVE_WAVELENGTH));
  EXPECT_TRUE(Checked(IDC_DEGREES));
  EXPECT_TRUE(boxes.empty());
}

TEST_F(WaveCalPage, TabFromConversionCalculateGoesToDensity) {
  QWidget* convert = Find<QWidget>(root, IDC_CALC_CONVERT);
  ASSERT_NE(convert, nullptr);
  Find<QWidget>(root, IDC_TO_UNIT)->setFocus(Qt::TabFocusReason);
  // The key goes to whichever widget has the focus, so each press starts where the one before
  // ended.
  PressKey(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), convert);
  PressKey(QApplication::focusWidget(), Qt::Key_Tab);
  ASSERT_NE(QApplication::focusWidget(), nullptr);
  // A widget's object name is its control id in decimal. Density follows the conversion button
  // because it is the last tab stop of the template.
  EXPECT_EQ(U8(QApplication::focusWidget()->objectName()), std::to_string(IDC_DENSITY));
}

// The template as data: the radio groups as the field exchange counts them, and the tab stops.
TEST(WaveCalTemplate, RadioGroupsEndAtTheNextGroupStart) {
  const auto& controls = kDialog105.controls;
  // Adding or removing a control changes this count; the group and tab lists below then need
  // checking as well.
  ASSERT_EQ(controls.size(), 31u);
  // Lists the controls of one kind from firstId up to the next control with WS_GROUP. An unknown
  // id runs to the end of the template and gives an empty list, which fails the comparison.
  auto group = [&](int firstId, ControlKind kind) {
    std::vector<int> ids;
    std::size_t i = 0;
    while (i < controls.size() && controls[i].id != firstId) ++i;
    for (std::size_t j = i; j < controls.size(); ++j) {
      // The first control carries the flag for its own group, so it must not end the walk; hence j
      // != i.
      if (j != i && (controls[j].style & WS_GROUP) != 0) break;
      if (controls[j].kind == kind) ids.push_back(controls[j].id);
    }
    return ids;
  };
  using ::testing::ElementsAre;
  EXPECT_THAT(group(IDC_DEGREES, ControlKind::RadioButton), ElementsAre(IDC_DEGREES, IDC_RADIANS));
  EXPECT_THAT(group(IDC_SOLVE_ALPHA, ControlKind::RadioButton),
              ElementsAre(IDC_SOLVE_ALPHA, IDC_SOLVE_BETA, IDC_SOLVE_WAVELENGTH));
  // The same walk for edit boxes shows that the three inputs lie inside the target radios' group.
  // This is why a radio's position cannot be its plain offset from the first control.
  EXPECT_THAT(group(IDC_SOLVE_ALPHA, ControlKind::Edit), ElementsAre(IDC_ALPHA, IDC_BETA, IDC_WAVELENGTH));
  EXPECT_THAT(group(IDC_RELATIVE, ControlKind::RadioButton), ElementsAre(IDC_RELATIVE, IDC_ABSOLUTE));

  std::vector<int> tabStops;
  for (const DialogControl& c : controls) {
    if ((c.style & WS_TABSTOP) != 0) tabStops.push_back(c.id);
  }
  // Template order is tab order. Only the first radio of each group is a stop here, so a
  // WS_TABSTOP on another radio would fail this list.
  EXPECT_THAT(tabStops, ElementsAre(IDC_DEGREES, IDC_SOLVE_ALPHA, IDC_ALPHA, IDC_BETA, IDC_WAVELENGTH, IDC_ORDER,
                                    IDC_CALC_GRATING, IDC_RELATIVE, IDC_LASER, IDC_RAW_VALUE, IDC_RESULT_VALUE,
                                    IDC_FROM_UNIT, IDC_TO_UNIT, IDC_CALC_CONVERT, IDC_DENSITY));
  for (const DialogControl& c : controls) {
    // Comparing with the full mask requires both bits; testing for non-zero would accept either
    // one.
    EXPECT_EQ(c.style & (WS_CHILD | WS_VISIBLE), WS_CHILD | WS_VISIBLE) << c.id;
    // This includes α's box: the page disables it at start-up, the template does not.
    EXPECT_EQ(c.style & WS_DISABLED, 0u) << c.id;
    if (c.kind == ControlKind::Edit) {
      EXPECT_EQ(c.style & (ES_READONLY | ES_MULTILINE), 0u) << c.id;
    }
    if (c.kind == ControlKind::PushButton) {
      // The low four bits of a button's style hold its type, so a default push button would differ
      // here.
      EXPECT_EQ(c.style & 0xFu, BS_PUSHBUTTON) << "no default button";
    }
  }
}

}  // namespace
