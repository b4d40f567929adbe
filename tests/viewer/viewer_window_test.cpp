// The coverage window as a user meets it from the main window: the report box's context menu and
// Ctrl+I, what it shows for a calculation, the laser box, copying, the keyboard, and its life
// with the main window.

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QTableWidget>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitterHandle>
#include <QTableView>
#include <QImage>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <cmath>
#include <fstream>
#include <sstream>
#include <cstring>
#include <string>

#include "app/coverage_link.h"
#include "calc/numtext.h"
#include "calc/setup.h"
#include "platform/resources.h"
#include "res/dlg103.h"
#include "tests/support/ui_fixture.h"
#include "ui/dlg_vorsacal.h"
#include "ui/sorvane_dlg.h"
#include "viewer/coverage_text.h"
#include "viewer/coverage_window.h"
#include "viewer/axis_ticks.h"
#include "viewer/pixel_table.h"
#include "viewer/plan_panel.h"

using namespace sorvane::platform;
using namespace sorvane::ui;
using namespace sorvane::app;

namespace {

using namespace sorvane::res::dlg103;
using sorvane::viewer::CoverageWindow;
using sorvane::viewer::PlotQuantity;

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

class CoverageWindowTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    main = ShowMain(dlg);
    ASSERT_NE(main, nullptr);
    page = FindDialog(main, IDD_VORSACAL);
    ASSERT_NE(page, nullptr);
    report = Find<QPlainTextEdit>(page, IDC_RESULT);
    ASSERT_NE(report, nullptr);
  }
  void TearDown() override {
    dlg.DestroyWindow();
    UiTest::TearDown();
  }

  CDlgVorsaCal* Page() const { return dynamic_cast<CDlgVorsaCal*>(CWnd::FromWidget(page)); }
  CoverageWindow* Window() const { return link.Viewer().Window(); }
  static int CoverageWindows() {
    int n = 0;
    for (QWidget* w : QApplication::allWidgets()) n += dynamic_cast<CoverageWindow*>(w) != nullptr ? 1 : 0;
    return n;
  }

  void Calculate() { Click(page, IDC_CALCULATE); }

  // The report box's context menu, opened as a right click opens it.
  QMenu* ReportMenu() {
    QWidget* viewport = report->viewport();
    const QPoint pos = viewport->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, viewport->mapToGlobal(pos));
    QApplication::sendEvent(viewport, &event);
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
  }
  void ChooseCoverageEntry() {
    QMenu* menu = ReportMenu();
    ASSERT_NE(menu, nullptr);
    QAction* entry = menu->actions().back();
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(entry).center());
    if (menu->isVisible()) menu->close();
    Pump();
  }
  // Ctrl+I with the keyboard focus in w, a control of the page.
  void CtrlI(QWidget* w) {
    QApplication::setActiveWindow(main);
    w->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(w, Qt::Key_I, Qt::ControlModifier);
    Pump();
  }

  // The texts of the window's summary, one per label.
  static std::vector<std::string> SummaryTexts(const CoverageWindow* w) {
    std::vector<std::string> texts;
    for (const QLabel* l : w->SummaryPanel()->findChildren<QLabel*>()) texts.push_back(U8(l->text()));
    return texts;
  }
  static bool Shows(const CoverageWindow* w, const std::string& text) {
    for (const std::string& t : SummaryTexts(w)) {
      if (t == text) return true;
    }
    return false;
  }
  static std::string Cell(const CoverageWindow* w, int row, int column) {
    const QAbstractItemModel* m = w->TableView()->model();
    return U8(m->data(m->index(row, column)).toString());
  }

  CSorvaneDlg dlg;
  CCoverageLink link{dlg};
  QWidget* main = nullptr;
  QWidget* page = nullptr;
  QPlainTextEdit* report = nullptr;
};

TEST_F(CoverageWindowTest, NothingOfItExistsAndItsEntryIsGreyUntilACalculate) {
  EXPECT_EQ(CoverageWindows(), 0) << "built at start-up";
  QMenu* menu = ReportMenu();
  ASSERT_NE(menu, nullptr);
  const QList<QAction*> actions = menu->actions();
  ASSERT_GE(actions.size(), 3);
  EXPECT_TRUE(actions[actions.size() - 2]->isSeparator());
  EXPECT_EQ(U8(actions.back()->text()), "覆盖与像素表…");
  EXPECT_EQ(actions.back()->shortcut(), QKeySequence(QStringLiteral("Ctrl+I")));
  EXPECT_FALSE(actions.back()->isEnabled());
  QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(actions.back()).center());
  if (menu->isVisible()) menu->close();
  CtrlI(Find<QWidget>(page, IDC_FOCAL));
  EXPECT_EQ(CoverageWindows(), 0);
  EXPECT_FALSE(Page()->LastReportInput().has_value());

  // A report enables it; the window is still made only when asked for.
  Calculate();
  EXPECT_EQ(CoverageWindows(), 0);
  menu = ReportMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(menu->actions().back()->isEnabled());
  menu->close();

  // The help names both ways in.
  const std::string& help = sorvane::platform::HelpText();
  EXPECT_NE(help.find("“覆盖与像素表…”"), std::string::npos);
  EXPECT_NE(help.find("Ctrl+I"), std::string::npos);
}

TEST_F(CoverageWindowTest, TheEntryShowsTheLastCalculationAsTheCoreComputesIt) {
  Calculate();
  ChooseCoverageEntry();
  CoverageWindow* w = Window();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(U8(w->windowTitle()), "Sorvane — 覆盖与像素表");
  EXPECT_EQ(w->parentWidget(), main) << "owned by the main window";
  EXPECT_TRUE(w->isWindow());
  EXPECT_FALSE(w->isModal());

  // The page's last Calculate, which is the start-up state read as the core's setup reads it.
  const sorvane::SpectrometerInput want = *sorvane::PageInput(0, 0);
  const sorvane::SpectrometerInput& got = w->Input();
  ASSERT_TRUE(Page()->LastReportInput().has_value());
  for (const auto& [a, b] : {std::pair{got.alpha, want.alpha}, {got.beta, want.beta}, {got.density, want.density},
                             {got.centerWavelength, want.centerWavelength}, {got.focalLength, want.focalLength},
                             {got.pixelSize, want.pixelSize}, {got.slitWidth, want.slitWidth},
                             {Page()->LastReportInput()->alpha, want.alpha}}) {
    EXPECT_TRUE(SameBits(a, b)) << a << " vs " << b;
  }
  EXPECT_EQ(got.pixelCount, 2000);
  const sorvane::SpectrometerResult r = sorvane::CalculateSpectrometer(want);

  // The table: every pixel, the CSV's columns, the report's ends.
  QAbstractItemModel* model = w->TableView()->model();
  ASSERT_EQ(model->rowCount(), 2000);
  ASSERT_EQ(model->columnCount(), 7);
  EXPECT_EQ(U8(model->headerData(3, Qt::Horizontal).toString()), "波长 (nm)");
  EXPECT_EQ(U8(model->headerData(3, Qt::Horizontal, Qt::ToolTipRole).toString()), "wavelength_nm");
  EXPECT_EQ(Cell(w, 0, 0), "1");
  EXPECT_EQ(Cell(w, 0, 1), "-999");
  EXPECT_EQ(Cell(w, 0, 3), "446.5660");
  EXPECT_EQ(Cell(w, 1999, 0), "2000");
  EXPECT_EQ(Cell(w, 1999, 3), "550.9398");
  EXPECT_EQ(Cell(w, 999, 1), "0");
  EXPECT_EQ(Cell(w, 999, 5), sorvane::FormatFixed4(w->Summary().centerBandwidth.value()));

  // The plot: every pixel, its ends the report's wavelengths bit for bit.
  const auto& samples = w->Plot()->Samples();
  ASSERT_EQ(samples.size(), 2000u);
  EXPECT_TRUE(SameBits(samples.front().y, r.startWavelength));
  EXPECT_TRUE(SameBits(samples.back().y, r.endWavelength));
  EXPECT_EQ(w->Plot()->Quantity(), PlotQuantity::kWavelength);
  EXPECT_TRUE(w->Plot()->isVisible());
  EXPECT_FALSE(w->ProblemLabel()->isVisible());
  EXPECT_EQ(U8(w->ReadoutLabel()->text()).rfind("像素 1000(偏移 0)  λ 500.0000 nm", 0), 0u) << U8(w->ReadoutLabel()->text());

  // The summary in the core's formats.
  EXPECT_TRUE(Shows(w, "446.5660 – 550.9398 nm"));
  EXPECT_TRUE(Shows(w, "0.1745 nm(受狭缝限制)"));
  EXPECT_FALSE(w->ShiftAxisButton()->isEnabled()) << "no laser, no shift";
}

TEST_F(CoverageWindowTest, CopyPutsTheSelectedRowsOrAllOnTheClipboard) {
  Calculate();
  ChooseCoverageEntry();
  CoverageWindow* w = Window();
  ASSERT_NE(w, nullptr);
  QClipboard* clipboard = QGuiApplication::clipboard();
  const std::string all = sorvane::viewer::PixelTsv(w->Table(), {});

  clipboard->clear();
  Click(w->CopyButton());
  EXPECT_EQ(U8(clipboard->text()), all);

  // A click on pixel 3, Shift+click on pixel 5: three rows, with the header.
  QTableView* view = w->TableView();
  const auto clickRow = [view](int row, Qt::KeyboardModifiers mods) {
    QTest::mouseClick(view->viewport(), Qt::LeftButton, mods, view->visualRect(view->model()->index(row, 2)).center());
  };
  clickRow(2, Qt::NoModifier);
  clickRow(4, Qt::ShiftModifier);
  Click(w->CopyButton());
  const std::vector<std::size_t> rows{2, 3, 4};
  EXPECT_EQ(U8(clipboard->text()), sorvane::viewer::PixelTsv(w->Table(), rows));
  EXPECT_EQ(U8(clipboard->text()).substr(0, 6), "pixel\t");
  EXPECT_EQ(U8(w->findChild<QLabel*>(QStringLiteral("copyNote"))->text()), "已复制选中的 3 行");

  // Ctrl+C in the table copies the same rows, not one cell.
  clipboard->clear();
  view->setFocus();
  QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(U8(clipboard->text()), sorvane::viewer::PixelTsv(w->Table(), rows));
  // The plot's cursor follows the table's current row.
  EXPECT_EQ(w->Plot()->CursorRow(), 4u);
}

TEST_F(CoverageWindowTest, CtrlIAnywhereOnThePageOpensOrRaisesTheOneWindow) {
  Calculate();
  CtrlI(Find<QWidget>(page, IDC_FOCAL));
  CoverageWindow* w = Window();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isVisible());
  Type(w->LaserBox(), "532");

  // Esc closes it; Ctrl+I from another control, the report box itself included, brings the same one back.
  QTest::keyClick(w->LaserBox(), Qt::Key_Escape);
  EXPECT_FALSE(w->isVisible());
  for (int id : {IDC_MODEL, IDC_RESULT}) {
    CtrlI(Find<QWidget>(page, id));
    EXPECT_EQ(Window(), w);
    EXPECT_TRUE(w->isVisible()) << id;
  }
  EXPECT_EQ(CoverageWindows(), 1);
  EXPECT_EQ(U8(w->LaserBox()->text()), "532") << "the laser line stays for the next opening";
  Click(w->findChild<QPushButton*>(QStringLiteral("close")));
  EXPECT_FALSE(w->isVisible());
}

TEST_F(CoverageWindowTest, ALaterCalculateUpdatesTheOpenWindowAndAPickAloneDoesNot) {
  Calculate();
  ChooseCoverageEntry();
  CoverageWindow* w = Window();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(Cell(w, 0, 3), "446.5660");

  Pick(page, IDC_MODEL, 1);  // Vorsa-300: the report, and so the window, stay until Calculate
  EXPECT_EQ(w->Input().modelRow, 0);
  EXPECT_EQ(Cell(w, 0, 3), "446.5660");

  Calculate();
  const sorvane::SpectrometerResult r = sorvane::CalculateSpectrometer(*Page()->LastReportInput());
  EXPECT_EQ(w->Input().modelRow, 1);
  EXPECT_EQ(Cell(w, 0, 3), sorvane::FormatFixed4(r.startWavelength));
  EXPECT_EQ(Cell(w, 1999, 3), sorvane::FormatFixed4(r.endWavelength));
  EXPECT_TRUE(SameBits(w->Plot()->Samples().back().y, r.endWavelength));

  // Closed, it still follows, so it opens on the report that stands.
  w->close();
  Type(page, IDC_PIXEL_COUNT, "1024");
  Calculate();
  EXPECT_EQ(w->TableView()->model()->rowCount(), 1024);
}

TEST_F(CoverageWindowTest, TypingALaserLineRecomputesAtOnce) {
  Calculate();
  ChooseCoverageEntry();
  CoverageWindow* w = Window();
  ASSERT_NE(w, nullptr);
  const std::vector<std::string> before = SummaryTexts(w);

  Type(w->LaserBox(), "532");
  EXPECT_NE(SummaryTexts(w), before);
  EXPECT_TRUE(Shows(w, "532.0000 nm"));
  EXPECT_TRUE(Shows(w, "激光线落在探测器的波长范围内：瑞利散射光会直接照到探测器。"));
  EXPECT_EQ(w->TableView()->model()->columnCount(), 8);
  EXPECT_EQ(U8(w->TableView()->model()->headerData(5, Qt::Horizontal, Qt::ToolTipRole).toString()), "shift_cm1");
  EXPECT_TRUE(w->ShiftAxisButton()->isEnabled());
  EXPECT_TRUE(w->ShiftAxisButton()->isChecked()) << "a laser line just given shows its shifts";
  ASSERT_EQ(w->Plot()->Quantity(), PlotQuantity::kShift);
  const sorvane::PixelRow first = sorvane::PixelRowAt(w->Table(), 0);
  EXPECT_TRUE(SameBits(w->Plot()->Samples().front().y, *first.shift));
  EXPECT_NE(U8(w->ReadoutLabel()->text()).find("拉曼位移"), std::string::npos);

  // The wavelength axis again, by the user's choice; the laser stays.
  Click(w->WavelengthAxisButton());
  EXPECT_EQ(w->Plot()->Quantity(), PlotQuantity::kWavelength);
  EXPECT_TRUE(SameBits(w->Plot()->Samples().front().y, first.wavelength));

  // No positive wavelength: no laser, said beside the box.
  Type(w->LaserBox(), "-5");
  EXPECT_EQ(U8(w->findChild<QLabel*>(QStringLiteral("laserNote"))->text()), sorvane::viewer::kLaserRejected);
  EXPECT_EQ(w->TableView()->model()->columnCount(), 7);
  EXPECT_FALSE(w->ShiftAxisButton()->isEnabled());
  Type(w->LaserBox(), "");
  EXPECT_EQ(SummaryTexts(w), before);
  EXPECT_TRUE(w->findChild<QLabel*>(QStringLiteral("laserNote"))->text().isEmpty());
}

TEST_F(CoverageWindowTest, NonFiniteFiguresShowADashAndAnExplanationInsteadOfThePlot) {
  struct Case {
    int box;
    const char* text;
    const char* explanation;
  };
  const Case cases[] = {
      {IDC_CENTER_WAVE, "5000", "反正弦"},  // beyond the grating's reach: asin of more than 1
      {IDC_PIXEL_COUNT, "1", "像元数少于 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Pick(page, IDC_MODEL, 0);
    Type(page, c.box, c.text);
    Calculate();
    CtrlI(Find<QWidget>(page, IDC_FOCAL));
    CoverageWindow* w = Window();
    ASSERT_NE(w, nullptr);
    Type(w->LaserBox(), "532");
    EXPECT_TRUE(w->ProblemLabel()->isVisible());
    EXPECT_FALSE(w->Plot()->isVisible());
    EXPECT_NE(U8(w->ProblemLabel()->text()).find(c.explanation), std::string::npos) << U8(w->ProblemLabel()->text());
    EXPECT_EQ(U8(w->ReadoutLabel()->text()), "—");
    EXPECT_TRUE(Shows(w, "—"));
    for (const std::string& t : SummaryTexts(w)) {
      EXPECT_EQ(t.find("nan"), std::string::npos) << t;
      EXPECT_EQ(t.find("inf"), std::string::npos) << t;
    }
    EXPECT_FALSE(w->WavelengthAxisButton()->isEnabled());
    EXPECT_FALSE(w->ShiftAxisButton()->isEnabled());
    Click(w->CopyButton());  // a table of NaN (or none) copies, no crash
    EXPECT_EQ(U8(QGuiApplication::clipboard()->text()), sorvane::viewer::PixelTsv(w->Table(), {}));
    w->close();
    Type(page, c.box, c.box == IDC_CENTER_WAVE ? "500" : "2000");
  }
  // Good figures again: the plot is back.
  Calculate();
  CoverageWindow* w = Window();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->Plot()->HasCurve());
  CtrlI(Find<QWidget>(page, IDC_FOCAL));
  EXPECT_TRUE(w->Plot()->isVisible());
}

TEST_F(CoverageWindowTest, EveryControlHasANameAndTheKeyboardReachesThemAndTheCursor) {
  Calculate();
  CtrlI(Find<QWidget>(page, IDC_FOCAL));
  CoverageWindow* w = Window();
  ASSERT_NE(w, nullptr);
  QApplication::setActiveWindow(w);
  Type(w->LaserBox(), "532");

  // Tab from the laser box goes round every control that takes the focus, and each has a name.
  w->LaserBox()->setFocus(Qt::TabFocusReason);
  std::vector<QString> chain;
  for (QWidget* at = w->LaserBox(); chain.size() < 20;) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(at);
    ASSERT_NE(a, nullptr);
    EXPECT_FALSE(a->text(QAccessible::Name).isEmpty()) << U8(at->objectName());
    chain.push_back(at->objectName());
    at = at->nextInFocusChain();
    // As Tab goes: only Tab stops (the unchecked axis button is none), shown and enabled ones.
    while ((at->focusPolicy() & Qt::TabFocus) == 0 || !at->isVisibleTo(w) || !at->isEnabled() || at->focusProxy() != nullptr) {
      at = at->nextInFocusChain();
    }
    if (at == w->LaserBox()) break;
  }
  const std::vector<QString> want{"laser", "marks", "summaryScroll", "axisShift", "plot", "lowerTabBar", "pixelTable", "copy", "export", "close"};
  EXPECT_EQ(chain, want);
  EXPECT_FALSE(w->Plot()->accessibleDescription().isEmpty());

  // The cursor by keys: one pixel, ten pixels, the ends; the readout follows.
  {
    auto* plot = w->Plot();
    plot->setFocus(Qt::TabFocusReason);
    const std::size_t centre = plot->CursorRow();
    EXPECT_EQ(centre, 999u);
    QTest::keyClick(plot, Qt::Key_Right);
    EXPECT_EQ(plot->CursorRow(), 1000u);
    EXPECT_EQ(U8(w->ReadoutLabel()->text()).rfind("像素 1001(偏移 1)", 0), 0u);
    QTest::keyClick(plot, Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(plot->CursorRow(), 990u);
    QTest::keyClick(plot, Qt::Key_End);
    EXPECT_EQ(plot->CursorRow(), 1999u);
    QTest::keyClick(plot, Qt::Key_Right);
    EXPECT_EQ(plot->CursorRow(), 1999u);
    QTest::keyClick(plot, Qt::Key_Home);
    EXPECT_EQ(plot->CursorRow(), 0u);
    EXPECT_NE(U8(plot->accessibleDescription()).find("像素 1(偏移 -999)"), std::string::npos);
    // The pointer too.
    const QPointF at(plot->width() - 2, plot->height() / 2);
    QMouseEvent move(QEvent::MouseMove, at, plot->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(plot, &move);
    EXPECT_EQ(plot->CursorRow(), 1999u);
  }
  // Space on the focused copy button copies.
  QGuiApplication::clipboard()->clear();
  w->CopyButton()->setFocus(Qt::TabFocusReason);
  QTest::keyClick(w->CopyButton(), Qt::Key_Space);
  EXPECT_FALSE(QGuiApplication::clipboard()->text().isEmpty());
}

TEST_F(CoverageWindowTest, ClosingTheMainWindowTakesTheCoverageWindowWithIt) {
  Calculate();
  ChooseCoverageEntry();
  ASSERT_NE(Window(), nullptr);
  dlg.DestroyWindow();
  Pump();
  EXPECT_EQ(Window(), nullptr);
  EXPECT_EQ(CoverageWindows(), 0);
}


// What a Raman user reads: the readout with a 532 nm laser, the padding of the y axis, Page
// Up/Down in the table's direction, the table's headers, alignment and dashes, the copy note.
TEST_F(CoverageWindowTest, ReadoutPaddingPagesTableAndCopyNote) {
  Calculate();
  CtrlI(Find<QWidget>(page, IDC_FOCAL));
  CoverageWindow* w = Window();
  ASSERT_NE(w, nullptr);
  Type(w->LaserBox(), "532");
  const sorvane::PixelRow centre = sorvane::PixelRowAt(w->Table(), 999);
  EXPECT_EQ(U8(w->ReadoutLabel()->text()), "像素 1000(偏移 0)  λ 500.0000 nm  波数 20000.0000 cm-1  拉曼位移 " +
                                                 sorvane::FormatFixed4(*centre.shift) + " cm-1");
  // The y axis: the finite figures' range and 4 % of it on each side.
  const sorvane::PixelRow first = sorvane::PixelRowAt(w->Table(), 0), last = sorvane::PixelRowAt(w->Table(), 1999);
  const sorvane::viewer::AxisRange want = sorvane::viewer::PaddedRange(*first.shift, *last.shift, 0.04);
  EXPECT_EQ(w->Plot()->YRange().low, want.low);
  EXPECT_EQ(w->Plot()->YRange().high, want.high);
  EXPECT_LT(want.low, *first.shift);

  // Page Down goes on to later pixels in the plot as in the table.
  auto* plot = w->Plot();
  plot->setFocus();
  QTest::keyClick(plot, Qt::Key_PageDown);
  EXPECT_EQ(plot->CursorRow(), 999u + 200u);
  QTest::keyClick(plot, Qt::Key_PageUp);
  QTest::keyClick(plot, Qt::Key_PageUp);
  EXPECT_EQ(plot->CursorRow(), 799u);
  QTableView* view = w->TableView();
  view->setFocus();
  view->setCurrentIndex(view->model()->index(10, 0));
  QTest::keyClick(view, Qt::Key_PageDown);
  EXPECT_GT(view->currentIndex().row(), 10);

  // Headers, right-aligned figures; the columns fill the table's width.
  const QAbstractItemModel* m = view->model();
  std::vector<std::string> headers;
  for (int c = 0; c < m->columnCount(); ++c) headers.push_back(U8(m->headerData(c, Qt::Horizontal).toString()));
  EXPECT_EQ(headers, (std::vector<std::string>{"像素", "偏移", "x (mm)", "波长 (nm)", "波数 (cm-1)", "拉曼位移 (cm-1)", "带宽 (nm)",
                                               "带宽 (cm-1)"}));
  EXPECT_EQ(m->data(m->index(0, 3), Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::AlignRight | Qt::AlignVCenter);
  w->resize(1400, 800);
  Pump();
  int sum = 0;
  for (int c = 0; c < m->columnCount(); ++c) sum += view->columnWidth(c);
  EXPECT_EQ(sum, view->viewport()->width());

  // A note of the last copy does not outlive a recalculation.
  Click(w->CopyButton());
  EXPECT_FALSE(w->CopyNote()->text().isEmpty());
  Calculate();
  EXPECT_TRUE(w->CopyNote()->text().isEmpty());

  // Cells that are not finite show a dash.
  Type(page, IDC_CENTER_WAVE, "5000");
  Calculate();
  EXPECT_EQ(Cell(w, 0, 3), "—");
  EXPECT_EQ(Cell(w, 0, 0), "1");
}

// The curve is drawn where the figures put it: in a grab of the plot, the curve's blue lies on the
// centre pixel's column near the centre wavelength's height, and nowhere near the far corner.
TEST_F(CoverageWindowTest, TheCurveIsDrawnInsideThePlot) {
  Calculate();
  CtrlI(Find<QWidget>(page, IDC_FOCAL));
  CoverageWindow* w = Window();
  ASSERT_NE(w, nullptr);
  w->resize(1400, 900);
  Pump();
  auto* plot = w->Plot();
  plot->SetCursorRow(0);  // the cursor's line away from the middle
  const QImage image = plot->grab().toImage();
  const QColor curve(0x1F, 0x5F, 0xBF);
  const auto blueIn = [&](int x0, int x1) {
    std::vector<int> ys;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = x0; x <= x1; ++x) {
        const QColor c = image.pixelColor(x, y);
        if (std::abs(c.red() - curve.red()) < 40 && std::abs(c.green() - curve.green()) < 40 && std::abs(c.blue() - curve.blue()) < 40) {
          ys.push_back(y);
          break;
        }
      }
    }
    return ys;
  };
  const int mid = image.width() / 2;
  const std::vector<int> atMiddle = blueIn(mid - 2, mid + 2);
  ASSERT_FALSE(atMiddle.empty()) << "no curve in the middle column";
  // Wavelength grows with the pixel: the curve runs from low left to high right.
  const std::vector<int> nearLeft = blueIn(image.width() / 5, image.width() / 5 + 3);
  const std::vector<int> nearRight = blueIn(image.width() * 4 / 5, image.width() * 4 / 5 + 3);
  ASSERT_FALSE(nearLeft.empty());
  ASSERT_FALSE(nearRight.empty());
  EXPECT_GT(nearLeft.front(), atMiddle.front());
  EXPECT_LT(nearRight.front(), atMiddle.front());
  // 500 nm in the padded range 446.57 .. 550.94 sits a little below the middle of the height.
  const double t = (500 - plot->YRange().low) / (plot->YRange().high - plot->YRange().low);
  EXPECT_NEAR(atMiddle.front(), image.height() * (1 - t), image.height() * 0.12);
}

// Zoom and pan: the wheel about the pointer, a dragged rectangle, Home; the readout under a fixed
// point of the plot changes as it zooms, the keys go on working.
TEST_F(CoverageWindowTest, ZoomAndPanKeepTheCursorWorking) {
  Calculate();
  CtrlI(Find<QWidget>(page, IDC_FOCAL));
  CoverageWindow* w = Window();
  ASSERT_NE(w, nullptr);
  w->resize(1400, 900);
  Pump();
  auto* plot = w->Plot();
  const QPointF at(plot->width() * 0.3, plot->height() / 2);
  const auto moveTo = [plot](QPointF p) {
    QMouseEvent move(QEvent::MouseMove, p, plot->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(plot, &move);
    return plot->CursorRow();
  };
  const std::size_t before = moveTo(at);
  const std::size_t edge = moveTo(QPointF(plot->width() * 0.6, plot->height() / 2));
  QWheelEvent wheel(at, plot->mapToGlobal(at), QPoint(), QPoint(0, 120 * 3), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(plot, &wheel);
  EXPECT_TRUE(plot->Zoomed());
  EXPECT_LT(plot->CurrentView().x1 - plot->CurrentView().x0, 1999 * 0.6);
  EXPECT_NEAR(static_cast<double>(moveTo(at)), static_cast<double>(before), 2.0) << "the point under the pointer stays";
  EXPECT_NE(moveTo(QPointF(plot->width() * 0.6, plot->height() / 2)), edge) << "elsewhere the pixel under a point changed";
  EXPECT_NE(U8(w->ReadoutLabel()->text()).find("像素 "), std::string::npos);

  // Keys still move the cursor, and the view follows it.
  plot->setFocus();
  QTest::keyClick(plot, Qt::Key_End);
  EXPECT_EQ(plot->CursorRow(), 1999u);
  EXPECT_GE(plot->CurrentView().x1, 1999.0 - 1e-9);
  // Home shows the whole detector again; once more goes to the first pixel.
  QTest::keyClick(plot, Qt::Key_Home);
  EXPECT_FALSE(plot->Zoomed());
  EXPECT_EQ(plot->CursorRow(), 1999u);
  QTest::keyClick(plot, Qt::Key_Home);
  EXPECT_EQ(plot->CursorRow(), 0u);

  // A dragged rectangle zooms to it; a double click restores.
  const QPoint a(plot->width() / 3, plot->height() / 3), b(plot->width() / 2, plot->height() / 2);
  QTest::mousePress(plot, Qt::LeftButton, Qt::NoModifier, a);
  QMouseEvent drag(QEvent::MouseMove, QPointF(b), plot->mapToGlobal(QPointF(b)), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(plot, &drag);
  QTest::mouseRelease(plot, Qt::LeftButton, Qt::NoModifier, b);
  EXPECT_TRUE(plot->Zoomed());
  const auto view = plot->CurrentView();
  EXPECT_LT(view.y1 - view.y0, (plot->YRange().high - plot->YRange().low) / 2);
  // Shift+drag pans: the view moves, its span stays.
  QTest::mousePress(plot, Qt::LeftButton, Qt::ShiftModifier, b);
  QMouseEvent pan(QEvent::MouseMove, QPointF(a), plot->mapToGlobal(QPointF(a)), Qt::NoButton, Qt::LeftButton, Qt::ShiftModifier);
  QApplication::sendEvent(plot, &pan);
  QTest::mouseRelease(plot, Qt::LeftButton, Qt::ShiftModifier, a);
  EXPECT_NE(plot->CurrentView().x0, view.x0);
  EXPECT_NEAR(plot->CurrentView().x1 - plot->CurrentView().x0, view.x1 - view.x0, 1e-9);
  QTest::mouseDClick(plot, Qt::LeftButton, Qt::NoModifier, b);
  EXPECT_FALSE(plot->Zoomed());
}

// Export: each format written to the chosen file and nothing else; PNG and SVG decode, the CSV
// is the command line's.
TEST_F(CoverageWindowTest, ExportWritesTheChosenFileInEachFormat) {
  Calculate();
  CtrlI(Find<QWidget>(page, IDC_FOCAL));
  CoverageWindow* w = Window();
  ASSERT_NE(w, nullptr);
  Type(w->LaserBox(), "532");
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  using sorvane::viewer::ExportFormat;
  EXPECT_EQ(U8(w->ExportTo(ExportFormat::kPng, dir.filePath("plot.png"))), "");
  EXPECT_EQ(U8(w->ExportTo(ExportFormat::kSvg, dir.filePath("plot.svg"))), "");
  EXPECT_EQ(U8(w->ExportTo(ExportFormat::kCsv, dir.filePath("pixels.csv"))), "");
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), (QStringList{"pixels.csv", "plot.png", "plot.svg"}));
  const QImage png(dir.filePath("plot.png"));
  ASSERT_FALSE(png.isNull());
  EXPECT_EQ(png.size(), w->Plot()->size() * w->Plot()->devicePixelRatio());
  QSvgRenderer svg(dir.filePath("plot.svg"));
  EXPECT_TRUE(svg.isValid());
  std::ifstream csvFile(dir.filePath("pixels.csv").toStdString(), std::ios::binary);
  std::stringstream csv;
  csv << csvFile.rdbuf();
  std::string tsv = sorvane::viewer::PixelTsv(w->Table(), {});
  for (char& c : tsv) {
    if (c == '\t') c = ',';
  }
  EXPECT_EQ(csv.str(), tsv);
  EXPECT_NE(U8(w->CopyNote()->text()).find("已导出到"), std::string::npos);
  // A folder that cannot be written says so and writes nothing.
  EXPECT_NE(U8(w->ExportTo(ExportFormat::kCsv, dir.filePath("no/such/folder/x.csv"))), "");
  EXPECT_EQ(sorvane::viewer::FormatOfName(QStringLiteral("a.SVG")), ExportFormat::kSvg);
  EXPECT_EQ(sorvane::viewer::FormatOfName(QStringLiteral("a.txt")), std::nullopt);
}

// A screen reader's view: the window a frame, the plot a picture described by its data's range
// (not the padded axis) and the readout, the axis buttons in one named group, the handles named.
TEST_F(CoverageWindowTest, AScreenReaderHearsRolesRangesAndGroups) {
  Calculate();
  CtrlI(Find<QWidget>(page, IDC_FOCAL));
  CoverageWindow* w = Window();
  ASSERT_NE(w, nullptr);
  Type(w->LaserBox(), "532");
  QAccessibleInterface* window = QAccessible::queryAccessibleInterface(w);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->role(), QAccessible::Window);
  QAccessibleInterface* plot = QAccessible::queryAccessibleInterface(w->Plot());
  ASSERT_NE(plot, nullptr);
  EXPECT_EQ(plot->role(), QAccessible::Graphic);
  const std::string description = U8(plot->text(QAccessible::Description));
  const sorvane::PixelRow first = sorvane::PixelRowAt(w->Table(), 0), last = sorvane::PixelRowAt(w->Table(), 1999);
  for (const std::string& part : {std::string("波长 446.5660 nm 到 550.9398 nm"), "拉曼位移 " + sorvane::FormatFixed4(*first.shift) + " cm-1 到 " +
                                                                           sorvane::FormatFixed4(*last.shift) + " cm-1",
                                  "光标：" + U8(w->ReadoutLabel()->text())}) {
    EXPECT_NE(description.find(part), std::string::npos) << part << "\nin: " << description;
  }
  EXPECT_EQ(description.find(sorvane::FormatFixed4(w->Plot()->YRange().low)), std::string::npos) << "the padded limit";
  // Both radio buttons in the one named group.
  QAccessibleInterface* shift = QAccessible::queryAccessibleInterface(w->ShiftAxisButton());
  QAccessibleInterface* wave = QAccessible::queryAccessibleInterface(w->WavelengthAxisButton());
  ASSERT_NE(shift->parent(), nullptr);
  EXPECT_EQ(shift->parent()->role(), QAccessible::Grouping);
  EXPECT_EQ(shift->parent()->object(), wave->parent()->object());
  EXPECT_FALSE(shift->parent()->text(QAccessible::Name).isEmpty());
  EXPECT_FALSE(shift->text(QAccessible::Description).isEmpty());
  for (QSplitterHandle* h : w->findChildren<QSplitterHandle*>()) {
    EXPECT_TRUE(!h->accessibleName().isEmpty() || (h->focusPolicy() & Qt::TabFocus) == 0);
  }
  // F1 shows this window's help.
  QApplication::setActiveWindow(w);
  w->LaserBox()->setFocus();
  QTest::keyClick(w->LaserBox(), Qt::Key_F1);
  ASSERT_FALSE(boxes.empty());
  EXPECT_NE(boxes.back().text.find("Page Up"), std::string::npos);
  EXPECT_NE(boxes.back().text.find("导出"), std::string::npos);
}

// Narrow beside the main window: the summary goes above the plot; a minimised window comes back
// with Ctrl+I; marked bands are drawn or listed.
TEST_F(CoverageWindowTest, NarrowMinimisedAndMarkedBands) {
  Calculate();
  CtrlI(Find<QWidget>(page, IDC_FOCAL));
  CoverageWindow* w = Window();
  ASSERT_NE(w, nullptr);
  // Small enough for a 1024 x 600 screen beside or over the main window.
  EXPECT_LE(w->minimumSizeHint().expandedTo(w->minimumSize()).width(), 560);
  w->resize(540, 400);
  Pump();
  EXPECT_LE(w->minimumSizeHint().height(), 540);
  w->resize(540, 700);
  Pump();
  EXPECT_EQ(w->width(), 540);
  EXPECT_TRUE(w->Narrow());
  EXPECT_GT(w->Plot()->height(), 100);
  w->resize(1400, 800);
  Pump();
  EXPECT_FALSE(w->Narrow());

  w->showMinimized();
  Pump();
  ASSERT_TRUE(w->isMinimized());
  CtrlI(Find<QWidget>(page, IDC_FOCAL));
  EXPECT_FALSE(w->isMinimized());
  EXPECT_TRUE(w->isVisible());

  Type(w->LaserBox(), "532");
  Type(w->MarksBox(), "Si 520.7 cm-1; 1332 cm-1");
  EXPECT_EQ(U8(w->MarksNote()->text()), "不在探测器上：1332 cm-1。");
  Type(w->MarksBox(), "Si 520.7 cm-1");
  EXPECT_TRUE(w->MarksNote()->text().isEmpty());
}

// "测量规划": a range beyond the detector needs two windows, drawn as bands; applying the second
// types its centre wavelength into the page's box as the page shows it and runs Calculate, so
// the report and the window follow; a later Calculate follows too.
TEST_F(CoverageWindowTest, ThePlannerAppliesAWindowThroughThePage) {
  Calculate();
  CtrlI(Find<QWidget>(page, IDC_FOCAL));
  CoverageWindow* w = Window();
  ASSERT_NE(w, nullptr);
  sorvane::viewer::PlanPanel* plan = w->Planner();
  ASSERT_NE(plan, nullptr);
  w->LowerTabs()->setCurrentWidget(plan);
  Type(plan->FromBox(), "500");
  Type(plan->ToBox(), "640");
  ASSERT_TRUE(plan->Outcome().has_value());
  ASSERT_FALSE(plan->Outcome()->refusal.has_value()) << U8(plan->Message()->text());
  sorvane::PlanRequest request;
  request.instrument = w->Input();
  request.from = 500;
  request.to = 640;
  const sorvane::PlanOutcome want = sorvane::PlanMeasurement(request);
  ASSERT_EQ(plan->Outcome()->plan.windows.size(), want.plan.windows.size());
  ASSERT_GE(want.plan.windows.size(), 2u);
  EXPECT_EQ(plan->List()->rowCount(), static_cast<int>(want.plan.windows.size()));
  EXPECT_EQ(U8(plan->List()->item(1, 1)->text()), sorvane::FormatFixed4(want.plan.windows[1].centerWavelength));
  EXPECT_EQ(w->Plot()->Bands().size(), want.plan.windows.size());

  // The second window, by a click on its row and on the button.
  const sorvane::PlanWindow second = want.plan.windows[1];
  QTest::mouseClick(plan->List()->viewport(), Qt::LeftButton, Qt::NoModifier,
                    plan->List()->visualItemRect(plan->List()->item(1, 0)).center());
  ASSERT_TRUE(plan->ApplyButton()->isEnabled());
  const std::string reportBefore = U8(report->toPlainText());
  Click(plan->ApplyButton());
  EXPECT_EQ(U8(Find<QLineEdit>(page, IDC_CENTER_WAVE)->text()), sorvane::FormatShown15(second.centerWavelength));
  ASSERT_TRUE(Page()->LastReportInput().has_value());
  EXPECT_TRUE(SameBits(Page()->LastReportInput()->centerWavelength, second.centerWavelength));
  EXPECT_NE(U8(report->toPlainText()), reportBefore);
  EXPECT_TRUE(SameBits(w->Input().centerWavelength, second.centerWavelength));
  EXPECT_TRUE(SameBits(w->Plot()->Samples().front().y, second.startWavelength));
  EXPECT_TRUE(SameBits(w->Plot()->Samples().back().y, second.endWavelength));
  EXPECT_TRUE(boxes.empty()) << boxes.front().text;

  // A later Calculate on the page follows, and the plan is made for it.
  Type(page, IDC_CENTER_WAVE, "520");
  Calculate();
  EXPECT_EQ(w->Input().centerWavelength, 520);
  EXPECT_EQ(plan->Outcome()->plan.windows.size(), want.plan.windows.size());

  // A filter edge in the planner gives the summary its usable shifts; a refusal is said.
  Type(w->LaserBox(), "532");
  plan->UnitBox()->setCurrentIndex(1);
  Type(plan->FromBox(), "200");
  Type(plan->ToBox(), "3500");
  Type(plan->EdgeBox(), "150");
  EXPECT_TRUE(Shows(w, "滤光片(" + sorvane::FormatFixed4(10000000 / (10000000 / 532.0 - 150)) + " nm 以上)可用拉曼位移:"));
  EXPECT_FALSE(plan->Outcome()->refusal.has_value()) << U8(plan->Message()->text());
  Type(plan->ToBox(), "100");
  ASSERT_TRUE(plan->Outcome()->refusal.has_value());
  EXPECT_EQ(U8(plan->Message()->text()), sorvane::PlanRefusalMessage(*plan->Outcome()->refusal));
  EXPECT_EQ(plan->List()->rowCount(), 0);
  EXPECT_FALSE(plan->ApplyButton()->isEnabled());
}

// The report box (the coverage window's way in) shows when it has the keyboard focus: its frame
// changes, as a one-line box's does.
TEST_F(CoverageWindowTest, TheReportBoxShowsItsFocus) {
  Calculate();
  QApplication::setActiveWindow(main);
  Find<QWidget>(page, IDC_FOCAL)->setFocus(Qt::TabFocusReason);
  Pump();
  const QImage without = report->grab().toImage();
  report->setFocus(Qt::TabFocusReason);
  Pump();
  ASSERT_TRUE(report->hasFocus());
  const QImage with = report->grab().toImage();
  ASSERT_EQ(with.size(), without.size());
  // The frame's pixels: the outermost two rings.
  int changed = 0;
  for (int x = 0; x < with.width(); ++x) {
    for (const int y : {0, 1, with.height() - 2, with.height() - 1}) changed += with.pixel(x, y) != without.pixel(x, y) ? 1 : 0;
  }
  EXPECT_GT(changed, with.width()) << "the frame looks the same with and without the focus";
}

// On the custom row a window's setting is its two angles: both go into the page's boxes as the
// page shows them, and the page's Calculate reproduces the window bit for bit.
TEST_F(CoverageWindowTest, ThePlannerAppliesACustomWindowsAngles) {
  Pick(page, IDC_MODEL, 4);
  Calculate();
  CtrlI(Find<QWidget>(page, IDC_FOCAL));
  CoverageWindow* w = Window();
  ASSERT_NE(w, nullptr);
  sorvane::viewer::PlanPanel* plan = w->Planner();
  w->LowerTabs()->setCurrentWidget(plan);
  Type(plan->FromBox(), "520");
  Type(plan->ToBox(), "700");
  ASSERT_TRUE(plan->Outcome().has_value());
  ASSERT_FALSE(plan->Outcome()->refusal.has_value()) << U8(plan->Message()->text());
  ASSERT_GE(plan->Outcome()->plan.windows.size(), 2u);
  const sorvane::PlanWindow last = plan->Outcome()->plan.windows.back();
  plan->List()->selectRow(static_cast<int>(plan->Outcome()->plan.windows.size()) - 1);
  Click(plan->ApplyButton());
  EXPECT_EQ(U8(Find<QLineEdit>(page, IDC_ALPHA)->text()), sorvane::FormatShown15(last.input.alpha));
  EXPECT_EQ(U8(Find<QLineEdit>(page, IDC_BETA)->text()), sorvane::FormatShown15(last.input.beta));
  ASSERT_TRUE(Page()->LastReportInput().has_value());
  EXPECT_TRUE(SameBits(Page()->LastReportInput()->alpha, last.input.alpha));
  EXPECT_TRUE(SameBits(Page()->LastReportInput()->beta, last.input.beta));
  EXPECT_TRUE(SameBits(w->Plot()->Samples().front().y, last.startWavelength));
  EXPECT_TRUE(SameBits(w->Plot()->Samples().back().y, last.endWavelength));
  EXPECT_TRUE(boxes.empty()) << boxes.front().text;
}
}  // namespace
