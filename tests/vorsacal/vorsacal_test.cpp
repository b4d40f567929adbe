// The spectrometer page in its real widgets: start-up, picks, Calculate and rejected boxes.

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <string>

#include "calc/numtext.h"
#include "calc/spectrometer.h"
#include "res/dlg103.h"
#include "tests/support/ui_fixture.h"
#include "ui/dlg_vorsacal.h"

using namespace sorvane::platform;
using namespace sorvane::ui;

namespace {

using namespace sorvane::res::dlg103;

// The report as a user sees it in the box (LF line ends).
const std::string kStartupReport =
    "中心位置处线色散: 3.4907 nm/mm \n"
    "中心位置(平均)像素带宽: 0.0524 nm \n"
    "中心位置处单色光带宽(FWHM): 0.1745 nm \n"
    "起始波长(理论): 446.5660 nm,终止波长(理论): 550.9398 nm \n"
    "摄谱范围(理论): 104.3738 nm";

// Both prompts are compared in full with the text of the recorded message box. Real-number boxes
// give the first; the order box, read as an integer, gives the second.
const std::string kNumberPrompt = "请输入一个数字。";
const std::string kIntegerPrompt = "请输入一个整数。";

// Each hit loses only its CR. The LF then sits at the same index, so the search resumes there:
// "a\r\nb" becomes "a\nb". A CR with no LF after it stays.
std::string WithLf(std::string text) {
  for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at)) text.erase(at, 1);
  return text;
}

// The start-up values of the page: row 0 and detector row 0.
sorvane::SpectrometerInput StartupInput() {
  // These numbers repeat what the page shows at start-up, so a change of its defaults must be made
  // here too. Tests copy this input and alter just the fields they typed or picked. No angles are
  // set, since row 0 derives its own.
  sorvane::SpectrometerInput in;
  in.modelRow = 0;
  in.density = 1200;
  in.order = 1;
  in.centerWavelength = 500;
  in.focalLength = 200;
  in.pixelSize = 15;
  in.pixelCount = 2000;
  in.slitWidth = 50;
  return in;
}

// Expected text comes straight from the calculation, bypassing the page. A comparison with it
// checks which values the page passed on, while the literal reports pin the arithmetic itself.
std::string ReportFor(const sorvane::SpectrometerInput& in) {
  return WithLf(sorvane::FormatSpectrometerReport(sorvane::CalculateSpectrometer(in)));
}

class VorsaCalTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // Host runs after the base set-up and gives the widget that every lookup starts from. A fatal
    // failure here makes the test framework skip the test body, so tests use root without a null
    // check.
    root = Host(page, CDlgVorsaCal::IDD);
    ASSERT_NE(root, nullptr);
  }
  void TearDown() override {
    // The reverse of SetUp: the window goes first, then the base fixture.
    page.DestroyWindow();
    UiTest::TearDown();
  }

  // A box's number to four decimals, so a last digit that follows the maths library does not matter.
  std::string Four(int id) const {
    const auto value = sorvane::StrictTextToDouble(Text(root, id));
    // Text that is no number comes back inside a marker, so the comparison fails and prints what
    // the box held instead of passing it off as 0.
    return value ? sorvane::FormatFixed4(*value) : "<no number: " + Text(root, id) + ">";
  }
  std::string Report() const { return Text(root, IDC_RESULT); }
  void Calculate() { Click(root, IDC_CALCULATE); }

  CDlgVorsaCal page;
  QWidget* root = nullptr;
};

TEST_F(VorsaCalTest, StartsOnTheFirstModelAndDetector) {
  EXPECT_EQ(Text(root, IDC_MODEL), "Vorsa-200");
  EXPECT_EQ(Text(root, IDC_CCD), "Tavric 2000");
  EXPECT_EQ(Text(root, IDC_ALPHA_UNIT), "度");
  EXPECT_EQ(Text(root, IDC_BETA_UNIT), "度");
  EXPECT_EQ(Text(root, IDC_DENSITY), "1200");
  // Fifteen characters are compared, leaving out the trailing digits that may vary. For this model
  // the second angle is the first plus 30: 3.09435... and 33.09435...
  EXPECT_EQ(Text(root, IDC_ALPHA).substr(0, 15), "3.0943594879800");
  EXPECT_EQ(Text(root, IDC_BETA).substr(0, 15), "33.094359487980");
  EXPECT_EQ(Four(IDC_ALPHA), "3.0944");
  EXPECT_EQ(Four(IDC_BETA), "33.0944");
  EXPECT_EQ(Text(root, IDC_ORDER), "1");
  EXPECT_EQ(Text(root, IDC_CENTER_WAVE), "500");
  EXPECT_EQ(Text(root, IDC_FOCAL), "200");
  EXPECT_EQ(Text(root, IDC_PIXEL_SIZE), "15");
  EXPECT_EQ(Text(root, IDC_PIXEL_COUNT), "2000");
  EXPECT_EQ(Text(root, IDC_SLIT), "50");
  // Loading the first model and detector fills the inputs but calculates nothing.
  EXPECT_EQ(Report(), "");
  EXPECT_TRUE(boxes.empty());
}

TEST_F(VorsaCalTest, ListsHoldTheirEntriesInOrder) {
  const struct {
    int id;
    // The order matters as well as the names, because Pick works by index: model 4 is the custom
    // row and detector 1 is "Mernel 1024".
    std::vector<std::string> entries;
  } lists[] = {
      {IDC_MODEL, {"Vorsa-200", "Vorsa-300", "Vorsa-500", "Vorsa-750", "自定义"}},
      {IDC_CCD, {"Tavric 2000", "Mernel 1024"}},
      {IDC_ALPHA_UNIT, {"度", "弧度"}},
      {IDC_BETA_UNIT, {"度", "弧度"}},
      {IDC_DENSITY, {"150", "300", "600", "1200", "1800", "2400"}},
      {IDC_ORDER, {"-3", "-2", "-1", "0", "1", "2", "3"}},
  };
  for (const auto& list : lists) {
    SCOPED_TRACE(list.id);
    auto* combo = Find<QComboBox>(root, list.id);
    ASSERT_NE(combo, nullptr);
    std::vector<std::string> entries;
    // Reads the entries themselves, whichever one is selected. The vector comparison also catches
    // a missing or extra entry.
    for (int i = 0; i < combo->count(); ++i) entries.push_back(U8(combo->itemText(i)));
    EXPECT_EQ(entries, list.entries);
  }
  // Density and order accept typed values outside their lists; the model can only be picked.
  EXPECT_TRUE(Find<QComboBox>(root, IDC_DENSITY)->isEditable());
  EXPECT_TRUE(Find<QComboBox>(root, IDC_ORDER)->isEditable());
  EXPECT_FALSE(Find<QComboBox>(root, IDC_MODEL)->isEditable());
}

TEST_F(VorsaCalTest, CalculateRightAfterStartUp) {
  Calculate();
  // The figures hang together: 3.4907 nm/mm times 0.015 mm of pixel gives 0.0524 nm, times 0.050
  // mm of slit gives 0.1745 nm, and 550.9398 - 446.5660 gives the range 104.3738 nm.
  EXPECT_EQ(Report(), kStartupReport);
  CString raw;
  // Report() is compared with LF text, so the CR LF ends have to be looked for in what
  // GetWindowText returns.
  page.GetDlgItem(IDC_RESULT)->GetWindowText(raw);
  EXPECT_NE(raw.find("nm/mm \r\n"), std::string::npos) << "the report's lines end in CR LF";
  EXPECT_EQ(Four(IDC_ALPHA), "3.0944");
  EXPECT_EQ(Four(IDC_BETA), "33.0944");
  EXPECT_EQ(Text(root, IDC_FOCAL), "200");
  EXPECT_TRUE(boxes.empty());
}

TEST_F(VorsaCalTest, PickingAModelFillsItsValuesAndResetsTheUnits) {
  // Both units leave degrees first; otherwise the reset by the model pick could not be seen.
  Pick(root, IDC_ALPHA_UNIT, 1);
  Pick(root, IDC_BETA_UNIT, 1);
  Pick(root, IDC_MODEL, 1);
  EXPECT_EQ(Text(root, IDC_MODEL), "Vorsa-300");
  EXPECT_EQ(Text(root, IDC_FOCAL), "320");
  // The angles are already those of the new model, before any Calculate. Here they lie 26 apart,
  // not 30 as on row 0.
  EXPECT_EQ(Four(IDC_ALPHA), "4.9322");
  EXPECT_EQ(Four(IDC_BETA), "30.9322");
  EXPECT_EQ(Text(root, IDC_ALPHA_UNIT), "度");
  EXPECT_EQ(Text(root, IDC_BETA_UNIT), "度");
  // The detector's values do not belong to the model and stay.
  EXPECT_EQ(Text(root, IDC_PIXEL_SIZE), "15");
  EXPECT_EQ(Text(root, IDC_PIXEL_COUNT), "2000");

  Pick(root, IDC_MODEL, 4);
  EXPECT_EQ(Text(root, IDC_ALPHA), "3.1");
  EXPECT_EQ(Text(root, IDC_BETA), "33.1");
  EXPECT_EQ(Text(root, IDC_FOCAL), "1000");
  EXPECT_EQ(Text(root, IDC_DENSITY), "1200");
  EXPECT_EQ(Text(root, IDC_SLIT), "50");

  Calculate();
  // The focal length is five times that of row 0 at almost the same angles, so the dispersion is
  // about a fifth: 3.4907 / 5 = 0.6981.
  EXPECT_EQ(Report(),
            "中心位置处线色散: 0.6981 nm/mm \n"
            "中心位置(平均)像素带宽: 0.0105 nm \n"
            "中心位置处单色光带宽(FWHM): 0.0349 nm \n"
            "起始波长(理论): 489.6397 nm,终止波长(理论): 510.5698 nm \n"
            "摄谱范围(理论): 20.9300 nm");

  // The first row loads again after another one.
  Pick(root, IDC_MODEL, 1);
  Pick(root, IDC_MODEL, 0);
  EXPECT_EQ(Text(root, IDC_MODEL), "Vorsa-200");
  EXPECT_EQ(Text(root, IDC_FOCAL), "200");
  EXPECT_EQ(Four(IDC_ALPHA), "3.0944");
  EXPECT_EQ(Four(IDC_BETA), "33.0944");
  EXPECT_TRUE(boxes.empty());
}

TEST_F(VorsaCalTest, CustomModelIgnoresTheCentreWavelength) {
  Pick(root, IDC_MODEL, 4);
  Calculate();
  // The first report serves as the reference, so only the effect of the new wavelength is tested.
  // On this row the angles in the boxes decide the result.
  const std::string before = Report();
  Type(root, IDC_CENTER_WAVE, "800");
  Calculate();
  EXPECT_EQ(Report(), before);
  EXPECT_EQ(Text(root, IDC_CENTER_WAVE), "800");
}

TEST_F(VorsaCalTest, PickingADetectorChangesOnlyItsTwoValues) {
  Pick(root, IDC_CCD, 1);
  EXPECT_EQ(Text(root, IDC_CCD), "Mernel 1024");
  EXPECT_EQ(Text(root, IDC_PIXEL_SIZE), "24");
  EXPECT_EQ(Text(root, IDC_PIXEL_COUNT), "1024");
  EXPECT_EQ(Text(root, IDC_FOCAL), "200");
  EXPECT_EQ(Text(root, IDC_SLIT), "50");
  // The angle depends on model, density, order and centre wavelength, none of which a detector
  // pick touches.
  EXPECT_EQ(Four(IDC_ALPHA), "3.0944");

  Calculate();
  sorvane::SpectrometerInput in = StartupInput();
  in.pixelSize = 24;
  in.pixelCount = 1024;
  EXPECT_EQ(Report(), ReportFor(in));
}

TEST_F(VorsaCalTest, RadiansShowTheDerivedAngleInRadiansAtTheNextCalculate) {
  Pick(root, IDC_ALPHA_UNIT, 1);
  // A unit change converts nothing by itself.
  EXPECT_EQ(Four(IDC_ALPHA), "3.0944");
  Calculate();
  // Calculate derives the angle afresh and shows it in the picked unit: 3.0944 * π / 180 = 0.0540.
  // The other angle has its own unit and stays in degrees, and the report does not depend on
  // either unit.
  EXPECT_EQ(Four(IDC_ALPHA), "0.0540");
  EXPECT_EQ(Four(IDC_BETA), "33.0944");
  EXPECT_EQ(Report(), kStartupReport);
}

TEST_F(VorsaCalTest, CustomModelReadsATypedAngleInItsUnit) {
  // The model comes first because a model pick can put both units back to degrees, as the test for
  // row 1 shows.
  Pick(root, IDC_MODEL, 4);
  Pick(root, IDC_ALPHA_UNIT, 1);
  Pick(root, IDC_BETA_UNIT, 1);
  // 3.1 * π / 180 with 15 significant digits, enough for the text to come back unchanged after
  // being read and written again.
  Type(root, IDC_ALPHA, "0.0541052068118242");
  Type(root, IDC_BETA, "0.577703982410123");
  Calculate();
  // The same angles as 3.1 and 33.1 degrees, given in radians and shown back in radians.
  EXPECT_EQ(Text(root, IDC_ALPHA), "0.0541052068118242");
  EXPECT_EQ(Text(root, IDC_BETA), "0.577703982410123");
  EXPECT_NE(Report().find("0.6981 nm/mm"), std::string::npos) << Report();
}

TEST_F(VorsaCalTest, PresetRowIgnoresTypedAngles) {
  // Both are valid numbers, so nothing is rejected. A preset row still derives its angles from the
  // wavelength and writes them over the 10 and 20.
  Type(root, IDC_ALPHA, "10");
  Type(root, IDC_BETA, "20");
  Calculate();
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(Four(IDC_ALPHA), "3.0944");
  EXPECT_EQ(Four(IDC_BETA), "33.0944");
  EXPECT_EQ(Report(), kStartupReport);
}

TEST_F(VorsaCalTest, OrderIsReadAsAnInteger) {
  Type(root, IDC_ORDER, "2.5");
  Calculate();
  EXPECT_TRUE(boxes.empty());
  // The fraction is dropped, not rounded or refused, and the box is rewritten with the value used.
  EXPECT_EQ(Text(root, IDC_ORDER), "2");
  sorvane::SpectrometerInput in = StartupInput();
  in.order = 2;
  EXPECT_EQ(Report(), ReportFor(in));
}

// A rejected box ends Calculate: one prompt, the focus on that box, nothing rewritten, no new report.
TEST_F(VorsaCalTest, RejectedBoxStopsCalculate) {
  Calculate();
  ASSERT_EQ(Report(), kStartupReport);
  // A valid number in a form the page would rewrite as "1200". If it still reads "1200.0" after
  // the rejection, no box was written back, not even one that was accepted.
  Type(root, IDC_DENSITY, "1200.0");
  Type(root, IDC_FOCAL, "f300");
  Type(root, IDC_PIXEL_SIZE, "16");
  Type(root, IDC_SLIT, "40");
  Calculate();

  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, kNumberPrompt);
  EXPECT_EQ(boxes[0].icon, QMessageBox::Warning);
  auto* focal = Find<QLineEdit>(root, IDC_FOCAL);
  EXPECT_EQ(root->focusWidget(), focal);
  // The whole text is selected, so the user's next keystroke replaces it.
  EXPECT_EQ(focal->selectedText(), "f300");
  EXPECT_EQ(Text(root, IDC_DENSITY), "1200.0");
  EXPECT_EQ(Text(root, IDC_FOCAL), "f300");
  EXPECT_EQ(Text(root, IDC_PIXEL_SIZE), "16");
  EXPECT_EQ(Text(root, IDC_SLIT), "40");
  EXPECT_EQ(Report(), kStartupReport);

  // Once the box holds a number, everything typed is used.
  boxes.clear();
  // Only the rejected box is retyped; the 16 and 40 are still waiting in theirs.
  Type(root, IDC_FOCAL, "300");
  Calculate();
  EXPECT_TRUE(boxes.empty());
  sorvane::SpectrometerInput in = StartupInput();
  in.focalLength = 300;
  in.pixelSize = 16;
  in.slitWidth = 40;
  EXPECT_EQ(Report(), ReportFor(in));
  EXPECT_EQ(Text(root, IDC_DENSITY), "1200");
}

TEST_F(VorsaCalTest, RejectedOrderSelectsTheListText) {
  Type(root, IDC_ORDER, "m");
  Calculate();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, kIntegerPrompt);
  auto* order = Find<QComboBox>(root, IDC_ORDER);
  // An editable combo box keeps its text in an inner line edit, and either of the two may report
  // the focus.
  EXPECT_TRUE(root->focusWidget() == order || root->focusWidget() == order->lineEdit());
  EXPECT_EQ(order->lineEdit()->selectedText(), "m");
  EXPECT_EQ(Report(), "");
}

TEST_F(VorsaCalTest, OrderOutsideTheIntRangeIsRejected) {
  // One above the largest 32-bit int, 2147483647. It is refused like text that is no number,
  // neither wrapped nor clamped, and stays in the box.
  Type(root, IDC_ORDER, "2147483648");
  Calculate();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, kIntegerPrompt);
  EXPECT_EQ(Text(root, IDC_ORDER), "2147483648");
  EXPECT_EQ(Report(), "");
}

TEST_F(VorsaCalTest, ModelChangeKeepsTextTypedInTheDetectorBoxes) {
  Calculate();
  Type(root, IDC_PIXEL_SIZE, "20");
  // Not a number, yet the model pick raises no prompt and leaves it alone. The 999 typed next is
  // lost, because the focal length belongs to the model.
  Type(root, IDC_PIXEL_COUNT, "n/a");
  Type(root, IDC_FOCAL, "999");
  Pick(root, IDC_MODEL, 1);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(Text(root, IDC_PIXEL_SIZE), "20");
  EXPECT_EQ(Text(root, IDC_PIXEL_COUNT), "n/a");
  EXPECT_EQ(Text(root, IDC_FOCAL), "320");
  EXPECT_EQ(Report(), kStartupReport) << "a model change touched the result box";

  // Calculate needs a number here again. It equals the start-up count, so the expected input below
  // does not set it.
  Type(root, IDC_PIXEL_COUNT, "2000");
  Calculate();
  sorvane::SpectrometerInput in = StartupInput();
  in.modelRow = 1;
  in.focalLength = 320;
  in.pixelSize = 20;
  EXPECT_EQ(Report(), ReportFor(in));
}

TEST_F(VorsaCalTest, DetectorChangeKeepsTextTypedInTheOtherBoxes) {
  Type(root, IDC_FOCAL, "250.0");
  Type(root, IDC_ALPHA, "abc");
  Type(root, IDC_ORDER, "2");
  Pick(root, IDC_CCD, 1);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(Text(root, IDC_FOCAL), "250.0");
  EXPECT_EQ(Text(root, IDC_ALPHA), "abc");
  EXPECT_EQ(Text(root, IDC_ORDER), "2");
  EXPECT_EQ(Text(root, IDC_PIXEL_SIZE), "24");
  EXPECT_EQ(Text(root, IDC_PIXEL_COUNT), "1024");

  // The 1 does not appear in the expected input, since row 0 derives its angles. The "250.0" kept
  // through the pick counts as 250.
  Type(root, IDC_ALPHA, "1");
  Calculate();
  sorvane::SpectrometerInput in = StartupInput();
  in.focalLength = 250;
  in.order = 2;
  in.pixelSize = 24;
  in.pixelCount = 1024;
  EXPECT_EQ(Report(), ReportFor(in));
}

}  // namespace
