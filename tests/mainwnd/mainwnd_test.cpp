// The main window as a user meets it: tabs, pages, closing keys, painting when minimised,
// and the application object's start-up around it.

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QScreen>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTimer>
#include <algorithm>
#include <cstdlib>

#include "app/sorvane_app.h"
#include "platform/testing.h"
#include "platform/qt_glue.h"
#include <QPlainTextEdit>

#include "res/dlg102.h"
#include "res/dlg103.h"
#include "res/dlg105.h"
#include "tests/support/ui_fixture.h"
#include "ui/sorvane_dlg.h"

using namespace sorvane::platform;
using namespace sorvane::ui;
using namespace sorvane::app;

namespace {

using sorvane::res::dlg102::IDC_TAB;
using sorvane::res::dlg102::IDR_MAINFRAME;

class MainWindowTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    main = ShowMain(dlg);
    ASSERT_NE(main, nullptr);
    tab = Find<QWidget>(main, IDC_TAB);
    ASSERT_NE(tab, nullptr);
    page103 = FindDialog(main, sorvane::res::dlg103::IDD_VORSACAL);
    page105 = FindDialog(main, sorvane::res::dlg105::IDD_WAVECAL);
    ASSERT_NE(page103, nullptr);
    ASSERT_NE(page105, nullptr);
  }

  // A box the user can type into, on that page (the pages' own layouts are theirs to test).
  static QLineEdit* SomeBox(QWidget* page) {
    for (QLineEdit* e : page->findChildren<QLineEdit*>()) {
      if (!e->isReadOnly() && e->isEnabled() && !e->objectName().isEmpty()) return e;
    }
    for (QLineEdit* e : page->findChildren<QLineEdit*>()) {
      if (!e->isReadOnly() && e->isEnabled()) return e;
    }
    return nullptr;
  }

  CSorvaneDlg dlg;
  QWidget* main = nullptr;
  QWidget* tab = nullptr;
  QWidget* page103 = nullptr;
  QWidget* page105 = nullptr;
};

TEST_F(MainWindowTest, StartsOnTheSpectrometerPage) {
  EXPECT_EQ(main->windowTitle(), QStringLiteral("Sorvane"));
  QTabBar* bar = TabBarOf(tab);
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(bar->count(), 2);
  EXPECT_EQ(bar->tabText(0), QStringLiteral("谱仪参数计算"));
  EXPECT_EQ(bar->tabText(1), QStringLiteral("光栅计算"));
  EXPECT_EQ(bar->currentIndex(), 0);
  EXPECT_EQ(bar->tabRect(0).width(), bar->tabRect(1).width());
  EXPECT_TRUE(page103->isVisible());
  EXPECT_FALSE(page105->isVisible());
  // The pages are children of the tab control.
  EXPECT_EQ(page103->parentWidget(), tab);
  EXPECT_EQ(page105->parentWidget(), tab);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(MainWindowTest, WindowIsFixedWithoutMinimiseOrMaximise) {
  EXPECT_EQ(main->minimumSize(), main->maximumSize());
  const Qt::WindowFlags flags = main->windowFlags();
  EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  // The window icon is the installed set, each size drawn for itself rather than scaled.
  QList<QSize> sizes = main->windowIcon().availableSizes();
  std::sort(sizes.begin(), sizes.end(), [](QSize a, QSize b) { return a.width() < b.width(); });
  const QList<QSize> expected{{16, 16}, {22, 22}, {24, 24}, {32, 32}, {48, 48}, {64, 64}, {128, 128}};
  EXPECT_EQ(sizes, expected);
}

// Centred on the screen, but never pushed off its top or left edge. The suite's own screen is
// narrower than the window; CTest runs this again on a 1920 x 1080 screen, named by
// SORVANE_TEST_SCREEN, where the window fits and the centring itself shows.
TEST_F(MainWindowTest, CentredOnTheScreenButNeverPushedOffIt) {
  const QRect area = main->screen()->availableGeometry();
  if (const char* screen = std::getenv("SORVANE_TEST_SCREEN")) {
    ASSERT_EQ(QString::fromUtf8(screen), QStringLiteral("%1x%2").arg(area.width()).arg(area.height()))
        << "the screen asked for is not the one the test got";
    ASSERT_LT(main->frameGeometry().width(), area.width());
    ASSERT_LT(main->frameGeometry().height(), area.height());
  }
  EXPECT_EQ(main->frameGeometry().x(), std::max(area.x(), area.x() + (area.width() - main->width()) / 2));
  EXPECT_EQ(main->frameGeometry().y(), std::max(area.y(), area.y() + (area.height() - main->height()) / 2));
}

TEST_F(MainWindowTest, LayoutFollowsTheTemplateInDialogUnits) {
  // Positions and sizes convert separately, as a template's x, y, cx and cy do.
  CRect client{0, 0, 514, 287}, tabPos{0, 19, 0, 19}, tabSize{0, 0, 355, 267}, diagram{354, 41, 354, 41},
      banner{256, 0, 256, 0};
  dlg.MapDialogRect(&client);
  dlg.MapDialogRect(&tabPos);
  dlg.MapDialogRect(&tabSize);
  dlg.MapDialogRect(&diagram);
  dlg.MapDialogRect(&banner);
  EXPECT_EQ(main->size(), QSize(client.Width(), client.Height()));
  EXPECT_EQ(tab->geometry(), QRect(tabPos.left, tabPos.top, tabSize.Width(), tabSize.Height()));

  // The pictures keep their own pixel sizes at their template places.
  QRect diagramRect, bannerRect;
  for (QWidget* w : main->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    auto* picture = dynamic_cast<sorvane::platform::PictureWidget*>(w);
    if (picture != nullptr && picture->PictureSize() == QSize(270, 411)) diagramRect = w->geometry();
    if (picture != nullptr && picture->PictureSize() == QSize(447, 64)) bannerRect = w->geometry();
  }
  EXPECT_EQ(diagramRect, QRect(diagram.left, diagram.top, 270, 411));
  EXPECT_EQ(bannerRect, QRect(banner.left, banner.top, 447, 64));
}

TEST_F(MainWindowTest, PagesFillTheTabClientAreaInsideFixedMargins) {
  const int w = tab->width(), h = tab->height();
  const QRect expected(8, 30, w - 16, h - 38);
  EXPECT_EQ(page103->geometry(), expected);
  EXPECT_EQ(page105->geometry(), expected);
  // The tabs stay clear of the pages.
  EXPECT_LE(TabBarOf(tab)->geometry().bottom(), 30);
}

TEST_F(MainWindowTest, TabClicksSwitchPagesAndKeepTypedText) {
  QLineEdit* a = SomeBox(page103);
  QLineEdit* b = SomeBox(page105);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  Type(a, "123.25");
  ClickTab(tab, 1);
  EXPECT_FALSE(page103->isVisible());
  EXPECT_TRUE(page105->isVisible());
  Type(b, "６３２．８");  // full-width digits are text like any other
  for (int round = 0; round < 3; ++round) {
    ClickTab(tab, 0);
    EXPECT_TRUE(page103->isVisible());
    EXPECT_FALSE(page105->isVisible());
    ClickTab(tab, 0);  // the selected tab again changes nothing
    EXPECT_TRUE(page103->isVisible());
    ClickTab(tab, 1);
    EXPECT_TRUE(page105->isVisible());
    EXPECT_FALSE(page103->isVisible());
  }
  EXPECT_EQ(Text(a), "123.25");
  EXPECT_EQ(Text(b), "６３２．８");
  EXPECT_TRUE(boxes.empty());
}

TEST_F(MainWindowTest, ArrowKeysOnTheTabsSwitchPagesToo) {
  QTabBar* bar = TabBarOf(tab);
  bar->setFocus();
  PressKey(bar, Qt::Key_Right);
  EXPECT_EQ(bar->currentIndex(), 1);
  EXPECT_TRUE(page105->isVisible());
  PressKey(bar, Qt::Key_Left);
  EXPECT_TRUE(page103->isVisible());
  EXPECT_FALSE(page105->isVisible());
}

// Ctrl+Tab / Ctrl+PageDown and Ctrl+Shift+Tab / Ctrl+PageUp, wherever the focus is in the window,
// act as a click on the next or previous tab: the tab changes, its notification runs the window's
// handler (which alone shows and hides pages), wrapping at either end. The page shown takes the
// focus at its first Tab stop.
TEST_F(MainWindowTest, PageKeysSwitchPagesFromAnywhereAsATabClickDoes) {
  QTabBar* bar = TabBarOf(tab);
  QWidget* report = Find<QWidget>(page103, sorvane::res::dlg103::IDC_RESULT);
  QWidget* density = Find<QWidget>(page103, sorvane::res::dlg103::IDC_DENSITY);
  QWidget* firstOf103 = Find<QWidget>(page103, sorvane::res::dlg103::IDC_MODEL);
  QWidget* firstOf105 = Find<QWidget>(page105, sorvane::res::dlg105::IDC_DEGREES);
  Type(density, "600");
  struct Step {
    QWidget* from;  // nullptr: wherever the last step left the focus
    int key;
    Qt::KeyboardModifiers mods;
    int tab;
  };
  const Qt::KeyboardModifiers ctrl = Qt::ControlModifier, ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
  const Step steps[] = {
      {density, Qt::Key_Tab, ctrl, 1},    {nullptr, Qt::Key_Tab, ctrl, 0},         // wraps forward
      {report, Qt::Key_Backtab, ctrlShift, 1},                                     // wraps back
      {nullptr, Qt::Key_Tab, ctrlShift, 0},  {report, Qt::Key_PageDown, ctrl, 1},
      {nullptr, Qt::Key_PageDown, ctrl, 0},  {bar, Qt::Key_PageUp, ctrl, 1},
      {nullptr, Qt::Key_PageUp, ctrl, 0},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(::testing::Message() << "key " << step.key << " to tab " << step.tab);
    QWidget* from = step.from != nullptr ? step.from : QApplication::focusWidget();
    ASSERT_NE(from, nullptr);
    from->setFocus(Qt::OtherFocusReason);
    layer.ResetHandlerNesting();
    PressKey(from, step.key, step.mods);
    EXPECT_EQ(layer.DeepestHandlerNesting(), 1);
    EXPECT_EQ(bar->currentIndex(), step.tab);
    EXPECT_EQ(page103->isVisible(), step.tab == 0);
    EXPECT_EQ(page105->isVisible(), step.tab == 1);
    EXPECT_EQ(QApplication::focusWidget(), step.tab == 0 ? firstOf103 : firstOf105);
  }
  // The keys change no text; without Ctrl, or with Alt as well, they are not page keys.
  EXPECT_EQ(Text(density), "600");
  PressKey(firstOf103, Qt::Key_PageDown, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_EQ(bar->currentIndex(), 0);
  // (On a list, such as the density, plain Page Up and Page Down pick another entry.)
  QWidget* focal = Find<QWidget>(page103, sorvane::res::dlg103::IDC_FOCAL);
  const std::string focalText = Text(focal);
  const Qt::KeyboardModifiers ctrlAlt = Qt::ControlModifier | Qt::AltModifier;
  const Step notPageKeys[] = {
      {focal, Qt::Key_PageUp, Qt::NoModifier, 0},     {focal, Qt::Key_PageDown, Qt::NoModifier, 0},
      {focal, Qt::Key_PageDown, ctrlAlt, 0},          {focal, Qt::Key_PageUp, ctrlAlt, 0},
      {report, Qt::Key_PageUp, Qt::NoModifier, 0},    {report, Qt::Key_PageDown, Qt::NoModifier, 0},
      {bar, Qt::Key_PageUp, Qt::NoModifier, 0},       {bar, Qt::Key_PageDown, Qt::NoModifier, 0},
      {bar, Qt::Key_PageDown, ctrlAlt, 0},
  };
  for (const Step& step : notPageKeys) {
    SCOPED_TRACE(::testing::Message() << "key " << step.key << " modifiers " << int(step.mods) << " on "
                                    << U8(step.from->objectName()));
    step.from->setFocus(Qt::OtherFocusReason);
    PressKey(step.from, step.key, step.mods);
    EXPECT_EQ(bar->currentIndex(), 0);
    EXPECT_TRUE(page103->isVisible());
    EXPECT_FALSE(page105->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), step.from);
  }
  EXPECT_EQ(Text(focal), focalText);
  EXPECT_FALSE(EndResult(dlg).has_value());
  EXPECT_TRUE(boxes.empty());
}

// The first Tab stop has the focus when the window opens, with its frame drawn from the first
// frame on: the window is marked as used from the keyboard.
TEST_F(MainWindowTest, StartsWithTheFocusFrameOnTheFirstTabStop) {
  EXPECT_EQ(main->focusWidget(), Find<QWidget>(page103, sorvane::res::dlg103::IDC_MODEL));
  EXPECT_TRUE(main->testAttribute(Qt::WA_KeyboardFocusChange));
}

TEST_F(MainWindowTest, SelectionFromCodeRunsNoHandler) {
  TabBarOf(tab)->setCurrentIndex(1);
  // The pages follow only the user's clicks.
  EXPECT_TRUE(page103->isVisible());
  EXPECT_FALSE(page105->isVisible());
}

TEST_F(MainWindowTest, EscOnTheTabsEndsAsCancel) {
  QTabBar* bar = TabBarOf(tab);
  bar->setFocus();
  PressKey(bar, Qt::Key_Escape);
  EXPECT_EQ(EndResult(dlg), IDCANCEL);
  EXPECT_FALSE(main->isVisible());
}

TEST_F(MainWindowTest, EnterOnTheTabsEndsAsOk) {
  QTabBar* bar = TabBarOf(tab);
  bar->setFocus();
  PressKey(bar, Qt::Key_Return);
  EXPECT_EQ(EndResult(dlg), IDOK);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(MainWindowTest, CloseBoxEndsAsCancel) {
  main->close();
  EXPECT_EQ(EndResult(dlg), IDCANCEL);
}

TEST_F(MainWindowTest, EnterAndEscInsideAPageKeepTheWindowOpen) {
  struct Case {
    QWidget* page;
    QWidget* box;
    const char* after;  // the box's text after "42", Return, Enter and Esc
  };
  const Case cases[] = {
      {page103, SomeBox(page103), "42"},
      {page105, SomeBox(page105), "42"},
      // The report box wants Return: Return and Enter each add a line there.
      {page103, Find<QPlainTextEdit>(page103, sorvane::res::dlg103::IDC_RESULT), "42\n\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(U8(c.box != nullptr ? c.box->objectName() : QString()));
    ClickTab(tab, c.page == page105 ? 1 : 0);
    ASSERT_NE(c.box, nullptr);
    Type(c.box, "42");
    for (int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) PressKey(c.box, key);
    PressKey(c.page, Qt::Key_Escape);
    EXPECT_FALSE(EndResult(dlg).has_value());
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(c.page->isVisible());
    EXPECT_EQ(Text(c.box), c.after);
  }
}

TEST_F(MainWindowTest, MinimisedWindowDrawsTheIconCentred) {
  struct Case {
    int side, expected;
  };
  // (side - 32 + 1) / 2, truncated toward zero: 30 gives 0, not -1.
  const Case cases[] = {{36, 2}, {37, 3}, {32, 0}, {30, 0}, {29, -1}, {100, 34}};
  layer.SetIconic(dlg, true);
  for (const Case& c : cases) {
    main->setFixedSize(c.side, c.side);
    layer.drawIconCalls.clear();
    (void)main->grab();
    ASSERT_EQ(layer.drawIconCalls.size(), 1u) << c.side;
    EXPECT_EQ(layer.drawIconCalls[0].x, c.expected) << c.side;
    EXPECT_EQ(layer.drawIconCalls[0].y, c.expected) << c.side;
    EXPECT_EQ(layer.drawIconCalls[0].icon, AfxGetApp()->LoadIcon(IDR_MAINFRAME));
  }
  layer.SetIconic(dlg, false);
  layer.drawIconCalls.clear();
  (void)main->grab();
  EXPECT_TRUE(layer.drawIconCalls.empty());
}

TEST_F(MainWindowTest, DragIconIsTheApplicationIcon) {
  EXPECT_EQ(dlg.SendMessage(WM_QUERYDRAGICON), reinterpret_cast<LRESULT>(AfxGetApp()->LoadIcon(IDR_MAINFRAME)));
  EXPECT_NE(AfxGetApp()->LoadIcon(IDR_MAINFRAME), nullptr);
}

TEST_F(MainWindowTest, MessageBoxesBelongToTheMainWindow) {
  AfxMessageBox(AFX_IDP_PARSE_INT);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].parent, main);
  EXPECT_EQ(boxes[0].icon, QMessageBox::Warning);
  EXPECT_EQ(boxes[0].caption, U8(QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName()));
}

TEST_F(MainWindowTest, F1ShowsTheHelpBox) {
  PressKey(TabBarOf(tab), Qt::Key_F1);
  PressKey(SomeBox(page103), Qt::Key_F1);
  ASSERT_EQ(boxes.size(), 2u);
  // A radio button passes F1 on as well, and stays as it was.
  ClickTab(tab, 1);
  auto* degrees = Find<QAbstractButton>(page105, sorvane::res::dlg105::IDC_DEGREES);
  ASSERT_NE(degrees, nullptr);
  degrees->setFocus(Qt::OtherFocusReason);
  const bool checked = degrees->isChecked();
  PressKey(degrees, Qt::Key_F1);
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[2].text, boxes[0].text);
  EXPECT_EQ(degrees->isChecked(), checked);
  EXPECT_NE(boxes[0].text.find("1.0.0"), std::string::npos);
  EXPECT_NE(boxes[0].text.find("谱仪参数计算"), std::string::npos);
  EXPECT_NE(boxes[0].text.find("光栅计算"), std::string::npos);
  EXPECT_NE(boxes[0].text.find("Ctrl+Tab"), std::string::npos);
  EXPECT_NE(boxes[0].text.find("Ctrl+PageUp"), std::string::npos);
  EXPECT_EQ(boxes[0].parent, main);
  EXPECT_FALSE(EndResult(dlg).has_value());
}

// Whether any image-format plugin is mapped into this process.
bool ImagePluginLoaded() {
  QFile maps(QStringLiteral("/proc/self/maps"));
  return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/imageformats/");
}

// Painting decodes no bitmap of the toolkit's, so the image-format plugins (and the libraries
// they bring) stay unloaded.
TEST_F(MainWindowTest, PaintsBothPagesWithoutLoadingAnImagePlugin) {
  if (ImagePluginLoaded()) GTEST_SKIP() << "an earlier test of this process has loaded one";
  (void)main->grab();
  ClickTab(tab, 1);
  (void)main->grab();
  EXPECT_FALSE(ImagePluginLoaded());
}

class HiddenPageTest : public UiTest {
 protected:
  // What a user and a screen reader can tell of a page: each control's kind, id, place, state,
  // text and names, then the Tab order through the page and where the focus is.
  static std::vector<std::string> PageState(QWidget* page) {
    std::vector<std::string> state;
    const auto rect = [](const QRect& r) {
      return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
             std::to_string(r.height());
    };
    state.push_back("page " + rect(page->geometry()) + (page->isVisible() ? " shown" : " hidden"));
    for (QWidget* w : page->findChildren<QWidget*>()) {
      std::string line = std::string(w->metaObject()->className()) + " " + U8(w->objectName()) + " " +
                         rect(w->geometry()) + (w->isVisibleTo(page) ? " shown" : " hidden") +
                         (w->isEnabled() ? "" : " disabled") + " focus " + std::to_string(int(w->focusPolicy())) +
                         " [" + Text(w) + "] name [" + U8(w->accessibleName()) + "] description [" +
                         U8(w->accessibleDescription()) + "]";
      if (auto* b = qobject_cast<QAbstractButton*>(w)) line += b->isChecked() ? " checked" : " unchecked";
      if (auto* e = qobject_cast<QLineEdit*>(w)) {
        line += " cursor " + std::to_string(e->cursorPosition()) + (e->isReadOnly() ? " read-only" : "") +
                (e->isUndoAvailable() ? " undo" : "");
      }
      if (auto* c = qobject_cast<QComboBox*>(w)) line += " entry " + std::to_string(c->currentIndex()) + "/" + std::to_string(c->count());
      state.push_back(line);
    }
    std::string chain = "tab order:";
    for (QWidget* w = page->nextInFocusChain(); w != page && w != nullptr; w = w->nextInFocusChain()) {
      if (page->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) != 0) chain += " " + U8(w->objectName());
    }
    state.push_back(chain);
    QWidget* focus = QApplication::focusWidget();
    state.push_back("focus: " + (focus != nullptr ? std::string(focus->metaObject()->className()) + " " + U8(focus->objectName()) : "none"));
    return state;
  }
};

// The grating page is made at the window's first idle moment, not before its first frame; a
// switch to its tab before then makes it at once. Made either way it is the same page.
TEST_F(HiddenPageTest, MadeAtTheFirstIdleMomentOrOnDemandAlike) {
  using sorvane::res::dlg105::IDD_WAVECAL;
  std::vector<std::string> atIdle, onDemand;
  {
    CSorvaneDlg dlg;
    ASSERT_TRUE(sorvane::platform::testing::OpenModeless(dlg));
    QWidget* main = dlg.Widget();
    EXPECT_NE(FindDialog(main, sorvane::res::dlg103::IDD_VORSACAL), nullptr);
    EXPECT_EQ(FindDialog(main, IDD_WAVECAL), nullptr) << "made before the first idle moment";
    sorvane::platform::testing::KickIdle(dlg);
    QWidget* page = FindDialog(main, IDD_WAVECAL);
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->isVisible());
    ClickTab(Find<QWidget>(main, IDC_TAB), 1);
    atIdle = PageState(page);
    dlg.DestroyWindow();
  }
  {
    CSorvaneDlg dlg;
    ASSERT_TRUE(sorvane::platform::testing::OpenModeless(dlg));
    QWidget* main = dlg.Widget();
    ClickTab(Find<QWidget>(main, IDC_TAB), 1);
    QWidget* page = FindDialog(main, IDD_WAVECAL);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->isVisible());
    EXPECT_FALSE(FindDialog(main, sorvane::res::dlg103::IDD_VORSACAL)->isVisible());
    onDemand = PageState(page);
    // The idle moment that comes later makes nothing again.
    sorvane::platform::testing::KickIdle(dlg);
    EXPECT_EQ(main->findChildren<QWidget*>(QStringLiteral("dlg%1").arg(IDD_WAVECAL)).size(), 1);
    dlg.DestroyWindow();
  }
  EXPECT_EQ(atIdle, onDemand);
}

// In a real modal run the loop sends the first idle kick by itself once the window is painted.
TEST_F(HiddenPageTest, TheModalLoopMakesItOnceTheWindowIsOnScreen) {
  CSorvaneDlg dlg;
  bool madeWhileRunning = false;
  QTimer::singleShot(300, [&] {
    QWidget* main = dlg.Widget();
    ASSERT_NE(main, nullptr);
    madeWhileRunning = FindDialog(main, sorvane::res::dlg105::IDD_WAVECAL) != nullptr;
    main->close();
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_TRUE(madeWhileRunning);
}

// Its one job done, the window waits: the loop going idle again and again with nothing happening
// sends no second kick, and goes to sleep each time (a handler asking for more each time, or a
// kick that stays armed, would keep the program busy for ever).
TEST_F(HiddenPageTest, TheIdleHandlerRunsOnceWhenNothingHappens) {
  CSorvaneDlg dlg;
  int roundsAfterMade = 0;
  // How often the loop went to sleep once the page was made: once for each wake-up, give or take
  // the events a wake-up brings, where a loop that kept waking itself would count without end.
  int sleeps = 0;
  QTimer waker;  // wakes the loop, so that it goes idle again; it changes nothing
  waker.setInterval(10);
  QObject::connect(&waker, &QTimer::timeout, [&] {
    QWidget* main = dlg.Widget();
    if (main == nullptr || FindDialog(main, sorvane::res::dlg105::IDD_WAVECAL) == nullptr) return;
    if (++roundsAfterMade == 10) main->close();
  });
  QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &waker,
                   [&] { sleeps += roundsAfterMade > 0 ? 1 : 0; });
  waker.start();
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(roundsAfterMade, 10);
  EXPECT_EQ(layer.idleKicks, 1);
  EXPECT_LE(sleeps, 2 * roundsAfterMade + 10);
}

// The application object's start-up, with the window closed by the "user" once it shows.
class AppTest : public UiTest {};

TEST_F(AppTest, InitInstanceRunsTheMainWindowModallyAndReturnsFalse) {
  EXPECT_EQ(AfxGetApp(), &theApp);
  EXPECT_EQ(theApp.m_dwRestartManagerSupportFlags, AFX_RESTART_MANAGER_SUPPORT_RESTART);

  bool sawWindow = false;
  QTimer::singleShot(0, [&] {
    CWnd* mainWnd = theApp.m_pMainWnd;
    ASSERT_NE(mainWnd, nullptr);
    QWidget* w = mainWnd->Widget();
    ASSERT_NE(w, nullptr);
    sawWindow = w->isVisible() && w->windowTitle() == QStringLiteral("Sorvane");
    w->close();
  });
  EXPECT_EQ(theApp.InitInstance(), FALSE);
  EXPECT_TRUE(sawWindow);
  EXPECT_STREQ(theApp.m_pszRegistryKey, "应用程序向导生成的本地应用程序");
  EXPECT_EQ(theApp.ExitInstance(), 0);
}

}  // namespace
