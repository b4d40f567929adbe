// The tab control: its strip of flat buttons, the widget that hosts the pages, and CTabCtrl.

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "platform/controls.h"
#include "platform/qt_glue.h"

namespace sorvane::platform {

TabBar::TabBar(QWidget* parent) : QTabBar(parent) {
  setDrawBase(false);
  setExpanding(false);
  setUsesScrollButtons(false);
  setElideMode(Qt::ElideNone);
  // Without tracking, move events come only while a button is held, and the hover highlight would
  // not follow the pointer.
  setMouseTracking(true);
}

// Every tab gets the width of the widest text, so the index plays no part. With a widest text of
// 40 and a font height of 16, each tab is 72 wide and 26 high.
QSize TabBar::tabSizeHint(int index) const {
  (void)index;
  const QFontMetrics fm(font());
  int widest = 0;
  for (int i = 0; i < count(); ++i) widest = std::max(widest, fm.horizontalAdvance(tabText(i)));
  return QSize(widest + 2 * fm.height(), fm.height() + 10);
}

void TabBar::paintEvent(QPaintEvent* event) {
  (void)event;
  QPainter p(this);
  const QPalette& pal = palette();
  for (int i = 0; i < count(); ++i) {
    // A tab covering columns 0 to 71 is painted in 1 to 69, which leaves column 70 free for the
    // separator.
    QRect r = tabRect(i).adjusted(1, 1, -2, -1);
    const bool selected = i == currentIndex();
    const bool hot = i == m_hover && isEnabled();
    if (selected) {
      p.fillRect(r, QColor(0xD6, 0xE4, 0xF5));
      p.setPen(QColor(0x6F, 0x92, 0xC2));
      // A one-pixel outline reaches one pixel past the rectangle's size, so it is shrunk to stay
      // on the filled area.
      p.drawRect(r.adjusted(0, 0, -1, -1));
    } else if (hot) {
      p.fillRect(r, QColor(0xE9, 0xF0, 0xFA));
      p.setPen(QColor(0xA9, 0xC0, 0xE0));
      p.drawRect(r.adjusted(0, 0, -1, -1));
    }
    if (i + 1 < count() && !selected && i + 1 != currentIndex()) {
      // Flat buttons are parted by a thin separator.
      p.setPen(pal.color(QPalette::Mid));
      p.drawLine(r.right() + 1, r.top() + 3, r.right() + 1, r.bottom() - 3);
    }
    p.setPen(pal.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    p.drawText(r, Qt::AlignCenter, tabText(i));
    if (selected && hasFocus()) {
      p.setPen(QPen(pal.color(QPalette::ButtonText), 1, Qt::DotLine));
      p.drawRect(r.adjusted(3, 3, -4, -4));
    }
  }
}

// The base class moves the selection; comparing the index around that call keeps a press on the
// tab already selected from being reported.
void TabBar::mousePressEvent(QMouseEvent* event) {
  const int before = currentIndex();
  QTabBar::mousePressEvent(event);
  if (currentIndex() != before && onUserChange) onUserChange();
}

void TabBar::mouseMoveEvent(QMouseEvent* event) {
  // tabAt gives -1 off the tabs, the same value leaveEvent stores for no hover.
  const int hover = tabAt(event->position().toPoint());
  if (hover != m_hover) {
    m_hover = hover;
    update();
  }
  QTabBar::mouseMoveEvent(event);
}

void TabBar::leaveEvent(QEvent* event) {
  m_hover = -1;
  update();
  QTabBar::leaveEvent(event);
}

void TabBar::keyPressEvent(QKeyEvent* event) {
  const int before = currentIndex();
  QTabBar::keyPressEvent(event);
  if (currentIndex() != before && onUserChange) onUserChange();
}

// QTabBar would switch tabs on the wheel; ignoring the event passes it on to the parent instead.
void TabBar::wheelEvent(QWheelEvent* event) { event->ignore(); }

void TabBar::StepByUser(int delta) {
  const int n = count();
  if (n < 2 || currentIndex() < 0) return;
  // The remainder takes the sign of delta, so n is added to bring it into 0 to n - 1. With three
  // tabs, a delta of -1 gives step 2, from tab 0 round to tab 2; a delta of 3 gives 0 and reports
  // nothing.
  const int step = ((delta % n) + n) % n;
  if (step == 0) return;
  setCurrentIndex((currentIndex() + step) % n);
  if (onUserChange) onUserChange();
}

TabControlWidget::TabControlWidget(QWidget* parent) : QWidget(parent), bar(new TabBar(this)) {}

void TabControlWidget::Relayout() {
  const QSize hint = bar->sizeHint();
  // Two pixels stay free on either side: a hint of 216 in a control 200 wide is cut to 196. The
  // inner max keeps the width from going negative in a control narrower than 4.
  bar->setGeometry(2, 2, std::min(hint.width(), std::max(0, width() - 4)), hint.height());
}

IMPLEMENT_DYNAMIC(CTabCtrl, CWnd)

LONG CTabCtrl::InsertItem(int item, std::string_view text) {
  auto* tab = dynamic_cast<TabControlWidget*>(Widget());
  if (tab == nullptr) return -1;
  const int count = tab->bar->count();
  // Out-of-range positions are clamped: with three tabs, -2 inserts at 0 and 9 at 3.
  const int at = item < 0 ? 0 : (item > count ? count : item);
  const int index = tab->bar->insertTab(at, ToQ(text));
  // The bar's size hint depends on the number of tabs and the widest text, so it is placed again
  // after an insertion.
  tab->Relayout();
  return index;
}

int CTabCtrl::GetCurSel() const {
  auto* tab = dynamic_cast<TabControlWidget*>(Widget());
  return tab != nullptr ? tab->bar->currentIndex() : -1;
}

}  // namespace sorvane::platform
