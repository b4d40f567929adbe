// Random user actions through the real main window, offscreen, with the window's invariants
// checked after every one. SORVANE_SOAK_ACTIONS sets how many (3000 by default) and
// SORVANE_SOAK_SEED the seed; a failure names both and the action, so it can be replayed.

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "res/dlg102.h"
#include "res/dlg103.h"
#include "res/dlg105.h"
#include "tests/support/ui_fixture.h"
#include "ui/sorvane_dlg.h"

using namespace sorvane::platform;
using namespace sorvane::ui;

namespace {

namespace p103 = sorvane::res::dlg103;
namespace p105 = sorvane::res::dlg105;
using sorvane::res::dlg102::IDC_TAB;

// An id may sit in two groups: IDC_DENSITY and IDC_ORDER can be typed into and picked from, so
// they are in both boxes and lists. No group may be empty, because Any draws an index from 0 to
// size - 1.
struct PageControls {
  std::vector<int> boxes;    // edit boxes and editable lists: typed into
  std::vector<int> lists;    // every list, editable or not: picked from
  std::vector<int> buttons;  // push buttons and radio buttons: clicked
};

// Template 103: the spectrometer page.
const PageControls kPage103{
    {p103::IDC_ALPHA, p103::IDC_BETA, p103::IDC_CENTER_WAVE, p103::IDC_FOCAL, p103::IDC_PIXEL_SIZE, p103::IDC_SLIT,
     p103::IDC_PIXEL_COUNT, p103::IDC_DENSITY, p103::IDC_ORDER, p103::IDC_RESULT},
    {p103::IDC_MODEL, p103::IDC_CCD, p103::IDC_ALPHA_UNIT, p103::IDC_BETA_UNIT, p103::IDC_DENSITY, p103::IDC_ORDER},
    {p103::IDC_CALCULATE},
};
// Template 105: the grating and conversion page.
const PageControls kPage105{
    {p105::IDC_ALPHA, p105::IDC_BETA, p105::IDC_WAVELENGTH, p105::IDC_ORDER, p105::IDC_DENSITY, p105::IDC_LASER,
     p105::IDC_RAW_VALUE, p105::IDC_RESULT_VALUE},
    {p105::IDC_ORDER, p105::IDC_FROM_UNIT, p105::IDC_TO_UNIT},
    {p105::IDC_CALC_CONVERT, p105::IDC_CALC_GRATING, p105::IDC_DEGREES, p105::IDC_RADIANS, p105::IDC_SOLVE_ALPHA,
     p105::IDC_SOLVE_BETA, p105::IDC_SOLVE_WAVELENGTH, p105::IDC_RELATIVE, p105::IDC_ABSOLUTE},
};

// The nine bound boxes of page 103, all shown again by Calculate.
const std::set<int> k103Bound{p103::IDC_DENSITY,     p103::IDC_ALPHA,      p103::IDC_BETA,
                              p103::IDC_ORDER,       p103::IDC_CENTER_WAVE, p103::IDC_FOCAL,
                              p103::IDC_PIXEL_SIZE,  p103::IDC_PIXEL_COUNT, p103::IDC_SLIT};

// Compared in full with each message raised, so rewording a prompt in the pages means changing it
// here too.
const std::set<std::string> kKnownMessages{
    "请输入一个数字。",
    "请输入一个整数。",
    "中心波长为大于等于0的自然数,入射角,衍射角的范围为[0,90],弧度下[0,pi/2]",
    "原始值的波长要大于激光波长",
};

// Unset and empty both give the fallback. Text with no leading number gives 0 instead, and 0
// actions means the loop never runs.
int EnvInt(const char* name, int fallback) {
  const char* v = std::getenv(name);
  if (v == nullptr || *v == '\0') return fallback;
  return std::atoi(v);
}

// The index into pages, 0 for template 103 and 1 for template 105, is also the tab index and the
// first half of each key in State and mayChange, so the three must stay in step.
class SoakTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    main = ShowMain(dlg);
    ASSERT_NE(main, nullptr);
    tab = Find<QWidget>(main, IDC_TAB);
    pages[0] = FindDialog(main, p103::IDD_VORSACAL);
    pages[1] = FindDialog(main, p105::IDD_WAVECAL);
    ASSERT_NE(tab, nullptr);
    ASSERT_NE(pages[0], nullptr);
    ASSERT_NE(pages[1], nullptr);
    for (int p = 0; p < 2; ++p) {
      const PageControls& c = p == 0 ? kPage103 : kPage105;
      // Looking up every id here, before the test body runs, lets Act and CheckInvariants use what
      // Find returns without a null check. A fatal failure in SetUp makes the test framework skip
      // the body.
      for (const auto* ids : {&c.boxes, &c.lists, &c.buttons}) {
        for (int id : *ids) ASSERT_NE(Find<QWidget>(pages[p], id), nullptr) << "page " << p << " id " << id;
      }
    }
  }

  // Everything a handler could write: text, enabled state, check state and list selection.
  using State = std::map<std::pair<int, int>, std::string>;
  // Controls are recognised by an object name that is a number; widgets with any other name are
  // left out. The page is part of the key so that equal ids on two pages stay apart. An enabled
  // list showing 1200 with its third entry selected is stored as "1200|on|sel2".
  State Snapshot() const {
    State s;
    for (int p = 0; p < 2; ++p) {
      for (QWidget* w : pages[p]->findChildren<QWidget*>()) {
        bool ok = false;
        const int id = w->objectName().toInt(&ok);
        if (!ok) continue;
        std::string v = Text(w);
        v += w->isEnabled() ? "|on" : "|off";
        if (auto* b = qobject_cast<QAbstractButton*>(w)) v += b->isChecked() ? "|checked" : "|clear";
        if (auto* c = qobject_cast<QComboBox*>(w)) v += "|sel" + std::to_string(c->currentIndex());
        s[{p, id}] = v;
      }
    }
    return s;
  }

  // Number shapes get 45% of the draws, ASCII 20%, Chinese and full-width text 10% each, 500
  // characters 3% and the edge values 12%. Every part of a number may be missing, so the first
  // branch gives "  -12.5e+3k" but also "-", "." or nothing. Adding or reordering a draw changes
  // what every later action of a seed does.
  std::string RandomText() {
    static const char* const kChinese[] = {"谱", "仪", "参", "数", "计", "算", "光", "栅", "波", "长", "度", "弧"};
    // Strings, not chars, because each of these characters takes three bytes in UTF-8.
    static const char* const kWide[] = {"０", "１", "２", "３", "５", "９", "．", "－", "＋", "ｅ", "　"};
    std::string t;
    const int kind = Uniform(0, 99);
    if (kind < 45) {  // number-shaped, sometimes with junk around it
      if (Uniform(0, 4) == 0) t += std::string(static_cast<std::size_t>(Uniform(1, 3)), ' ');
      if (Uniform(0, 2) == 0) t += "+-"[Uniform(0, 1)];
      for (int i = Uniform(0, 6); i > 0; --i) t += static_cast<char>('0' + Uniform(0, 9));
      if (Uniform(0, 1)) {
        t += '.';
        for (int i = Uniform(0, 6); i > 0; --i) t += static_cast<char>('0' + Uniform(0, 9));
      }
      if (Uniform(0, 4) == 0) {
        t += "eEdD"[Uniform(0, 3)];
        if (Uniform(0, 1)) t += "+-"[Uniform(0, 1)];
        for (int i = Uniform(0, 3); i > 0; --i) t += static_cast<char>('0' + Uniform(0, 9));
      }
      // Index 4 is the trailing space; 5 would append the literal's terminating zero.
      if (Uniform(0, 5) == 0) t += "kg,x "[Uniform(0, 4)];
    } else if (kind < 65) {  // printable ASCII
      for (int i = Uniform(0, 16); i > 0; --i) t += static_cast<char>(Uniform(0x20, 0x7e));
    } else if (kind < 75) {
      for (int i = Uniform(1, 6); i > 0; --i) t += kChinese[Uniform(0, 11)];
    } else if (kind < 85) {
      for (int i = Uniform(1, 6); i > 0; --i) t += kWide[Uniform(0, 10)];
    } else if (kind < 88) {  // 500 characters: a huge number, or noise
      const bool digits = Uniform(0, 1) == 1;
      for (int i = 0; i < 500; ++i) t += digits ? static_cast<char>('0' + Uniform(0, 9)) : static_cast<char>(Uniform(0x21, 0x7e));
    } else {  // values the pages treat specially
      // Among these are the integers one past each end of a 32-bit int, exponents too large or too
      // small for a double, pi/2 and a decimal comma. The upper bound of the draw below must
      // follow the length of this table.
      static const char* const kEdge[] = {"",      "0",         "-0",   "90",    "1.5707963267948966", "2147483648",
                                          "-2147483649", "1e400", "-1e400", "1e-400", "inf",   "nan",
                                          "0x1A",  "1,5",       "532",  "785",   "1200",  "-1"};
      t = kEdge[Uniform(0, 17)];
    }
    return t;
  }

  // Both ends are included and lo must not exceed hi. How a distribution maps engine output to a
  // range is left to the standard library, so a seed repeats a run only with the same one.
  int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
  template <class T>
  T Any(const std::vector<T>& v) {
    return v[static_cast<std::size_t>(Uniform(0, static_cast<int>(v.size()) - 1))];
  }

  // Runs one random action; returns its description and fills what its handler may change and
  // whether it may raise a message box.
  std::string Act(std::set<std::pair<int, int>>& mayChange, bool& mayPrompt) {
    // Only the page of the current tab is acted on. The index is used unchecked, which holds
    // because CheckInvariants has confirmed it is 0 or 1 before each action.
    const int p = TabBarOf(tab)->currentIndex();
    QWidget* page = pages[p];
    const PageControls& c = p == 0 ? kPage103 : kPage105;
    std::ostringstream what;
    // Typing takes 40% of the actions, picking 20%, clicking 28%, and tabs and keys 6% each. What
    // goes into mayChange is a permission, not a demand: a listed box may keep its value.
    const int kind = Uniform(0, 99);
    if (kind < 40) {
      const int id = Any(c.boxes);
      const std::string text = RandomText();
      what << "type \"" << text << "\" into " << id << " on page " << p;
      mayChange.insert({p, id});
      Type(page, id, text);
    } else if (kind < 60) {
      const int id = Any(c.lists);
      auto* combo = Find<QComboBox>(page, id);
      const int count = combo->count();
      // Nothing is sent and mayChange stays empty, so the two snapshots must match. It also keeps
      // Uniform from being called with an upper bound of -1.
      if (count == 0) return "pick from the empty list " + std::to_string(id);
      const int index = Uniform(0, count - 1);
      what << "pick " << index << " in " << id << " on page " << p;
      mayChange.insert({p, id});
      if (p == 0 && id == p103::IDC_MODEL) {
        for (int w : {p103::IDC_DENSITY, p103::IDC_ALPHA, p103::IDC_BETA, p103::IDC_ORDER, p103::IDC_CENTER_WAVE,
                      p103::IDC_FOCAL, p103::IDC_SLIT, p103::IDC_ALPHA_UNIT, p103::IDC_BETA_UNIT}) {
          mayChange.insert({0, w});
        }
      } else if (p == 0 && id == p103::IDC_CCD) {
        for (int w : {p103::IDC_PIXEL_SIZE, p103::IDC_PIXEL_COUNT}) mayChange.insert({0, w});
      }
      Pick(combo, index);
    } else if (kind < 88) {
      const int id = Any(c.buttons);
      what << "click " << id << " on page " << p;
      // The page alone decides here since IDC_CALCULATE is its only button; a second one would
      // need its own branch.
      if (p == 0) {  // Calculate
        for (int w : k103Bound) mayChange.insert({0, w});
        mayChange.insert({0, p103::IDC_RESULT});
        mayPrompt = true;
      } else if (id == p105::IDC_CALC_CONVERT) {
        mayChange.insert({1, p105::IDC_RESULT_VALUE});
        mayPrompt = true;
      } else if (id == p105::IDC_CALC_GRATING) {
        for (int w : {p105::IDC_ALPHA, p105::IDC_BETA, p105::IDC_WAVELENGTH}) mayChange.insert({1, w});
        mayPrompt = true;
      } else {
        // A radio changes its own group; the target group also moves the disabled box.
        const std::vector<int> group =
            id <= p105::IDC_RADIANS ? std::vector<int>{p105::IDC_DEGREES, p105::IDC_RADIANS}
            : id <= p105::IDC_SOLVE_WAVELENGTH
                ? std::vector<int>{p105::IDC_SOLVE_ALPHA, p105::IDC_SOLVE_BETA, p105::IDC_SOLVE_WAVELENGTH,
                                   p105::IDC_ALPHA, p105::IDC_BETA, p105::IDC_WAVELENGTH}
                : std::vector<int>{p105::IDC_RELATIVE, p105::IDC_ABSOLUTE};
        // The group was chosen by comparing ids, which relies on the degree and radian buttons
        // being numbered first, then the three solve buttons, then the last pair. The target boxes
        // are listed because a snapshot includes the enabled state.
        for (int w : group) mayChange.insert({1, w});
      }
      Click(page, id);
    } else if (kind < 94) {
      // mayChange stays empty, so switching pages must leave every control on both of them as it
      // was.
      const int index = Uniform(0, 1);
      what << "click tab " << index;
      ClickTab(tab, index);
    } else {
      const int id = Any(c.boxes);
      const bool enter = Uniform(0, 1) == 1;
      what << (enter ? "Enter" : "Esc") << " in " << id << " on page " << p;
      // The report box takes Enter as a new line, as typing.
      if (enter) mayChange.insert({p, id});
      // Esc is allowed to change nothing, and neither key may raise a message or end the dialog.
      PressKey(Find<QWidget>(page, id), enter ? Qt::Key_Return : Qt::Key_Escape);
    }
    return what.str();
  }

  // The invariants of the window; an empty text means they hold.
  std::string CheckInvariants() const {
    // Breaches are collected rather than stopping at the first, giving for example "2 of the three
    // target boxes disabled; page 1 shown; ".
    std::ostringstream bad;
    int disabled = 0;
    // A widget also counts as disabled when its parent is, so disabling the whole page would
    // report 3.
    for (int id : {p105::IDC_ALPHA, p105::IDC_BETA, p105::IDC_WAVELENGTH}) {
      disabled += Find<QWidget>(pages[1], id)->isEnabled() ? 0 : 1;
    }
    if (disabled != 1) bad << disabled << " of the three target boxes disabled; ";
    const int sel = TabBarOf(tab)->currentIndex();
    if (sel != 0 && sel != 1) bad << "tab selection " << sel << "; ";
    for (int p = 0; p < 2; ++p) {
      if (pages[p]->isVisible() != (p == sel)) bad << "page " << p << (pages[p]->isVisible() ? " shown" : " hidden") << "; ";
      // Leaves 8 pixels at the left, right and bottom and 30 at the top: a 600 by 400 tab control
      // expects a page of 584 by 362 at (8, 30).
      const QRect expected(8, 30, tab->width() - 16, tab->height() - 38);
      if (pages[p]->geometry() != expected) bad << "page " << p << " moved; ";
    }
    if (layer.DeepestHandlerNesting() > 1) bad << "a handler ran inside another; ";
    if (EndResult(dlg).has_value() || !main->isVisible()) bad << "the window closed; ";
    return bad.str();
  }

  CSorvaneDlg dlg;
  QWidget* main = nullptr;
  QWidget* tab = nullptr;
  QWidget* pages[2] = {nullptr, nullptr};
  // Seeded in the test body, so a draw made in SetUp would not follow SORVANE_SOAK_SEED.
  std::mt19937_64 rng;
};

TEST_F(SoakTest, RandomActionsKeepTheWindowsInvariants) {
  const int actions = EnvInt("SORVANE_SOAK_ACTIONS", 3000);
  const int seed = EnvInt("SORVANE_SOAK_SEED", 20240611);
  rng.seed(static_cast<std::uint64_t>(seed));
  // Checked once before the loop so that a window wrong from the start is not blamed on action 0.
  ASSERT_EQ(CheckInvariants(), "");
  int prompts = 0;
  for (int i = 0; i < actions; ++i) {
    const State before = Snapshot();
    std::set<std::pair<int, int>> mayChange;
    bool mayPrompt = false;
    // The deepest nesting is a running maximum; without the reset, one nested call would count
    // against all later actions.
    layer.ResetHandlerNesting();
    const std::string what = Act(mayChange, mayPrompt);
    const std::string where = "seed " + std::to_string(seed) + ", action " + std::to_string(i) + ": " + what;

    const std::string broken = CheckInvariants();
    ASSERT_EQ(broken, "") << where;
    const State after = Snapshot();
    // Judges only controls present in both snapshots; a change in their number is left to the size
    // comparison below.
    for (const auto& [key, value] : after) {
      const auto old = before.find(key);
      if (old != before.end() && old->second != value && mayChange.count(key) == 0) {
        ADD_FAILURE() << where << ": box " << key.second << " on page " << key.first << " changed from \"" << old->second
               << "\" to \"" << value << "\"";
        return;
      }
    }
    ASSERT_EQ(before.size(), after.size()) << where;
    for (const BoxRecord& box : boxes) {
      ASSERT_TRUE(mayPrompt) << where << ": unexpected message \"" << box.text << "\"";
      ASSERT_EQ(kKnownMessages.count(box.text), 1u) << where << ": message \"" << box.text << "\"";
      ++prompts;
    }
    // A message left here would be judged again after the next action, and fail if that one may
    // not prompt.
    boxes.clear();
  }
  // The run reached the prompts, so the random texts did exercise the rejections.
  if (actions >= 1000) {
    // Shorter runs are exempt, as they may by chance meet no rejected input.
    EXPECT_GT(prompts, 0);
  }
  RecordProperty("actions", actions);
  RecordProperty("prompts", prompts);
}

}  // namespace
