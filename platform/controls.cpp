// The tab control and the dialog font.

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStringList>
#include <algorithm>
#include <cstdint>

#include "platform/qt_glue.h"

namespace sorvane::platform {

int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  const std::int64_t product = static_cast<std::int64_t>(a) * b;
  const std::int64_t half = (c < 0 ? -static_cast<std::int64_t>(c) : c) / 2;
  const bool negative = (product < 0) != (c < 0);
  const std::int64_t magnitude = (product < 0 ? -product : product) + half;
  const std::int64_t divisor = c < 0 ? -static_cast<std::int64_t>(c) : c;
  std::int64_t q = magnitude / divisor;
  if (negative) q = -q;
  if (q > INT32_MAX || q < INT32_MIN) return -1;
  return static_cast<int>(q);
}

QFont DialogFont(const char* fontName, int pointSize) {
  const QString name = fontName != nullptr ? QString::fromUtf8(fontName) : QString();
  QFont font = QApplication::font();  // the desktop's general font
  QStringList families;
  if (!name.isEmpty() && name != QLatin1String("MS Shell Dlg") && name != QLatin1String("MS Shell Dlg 2")) {
    families << name;
  }
  families << font.family() << QStringLiteral("WenQuanYi Micro Hei") << QStringLiteral("Noto Sans CJK SC")
           << QStringLiteral("Noto Sans SC") << QStringLiteral("Droid Sans Fallback");
  font.setFamilies(families);
  font.setPointSize(pointSize > 0 ? pointSize : 9);
  font.setWeight(QFont::Normal);
  font.setItalic(false);
  return font;
}

void DialogBaseUnits(const QFont& font, int* baseX, int* baseY) {
  const QFontMetrics fm(font);
  const int width = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  *baseX = std::max(1, (width / 26 + 1) / 2);
  *baseY = std::max(1, fm.height());
}

// Tab strip.

TabBar::TabBar(QWidget* parent) : QTabBar(parent) {
  setDrawBase(false);
  setExpanding(false);
  setUsesScrollButtons(false);
  setElideMode(Qt::ElideNone);
  setMouseTracking(true);
}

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
    QRect r = tabRect(i).adjusted(1, 1, -2, -1);
    const bool selected = i == currentIndex();
    const bool hot = i == m_hover && isEnabled();
    if (selected) {
      p.fillRect(r, QColor(0xD6, 0xE4, 0xF5));
      p.setPen(QColor(0x6F, 0x92, 0xC2));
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

void TabBar::mousePressEvent(QMouseEvent* event) {
  const int before = currentIndex();
  QTabBar::mousePressEvent(event);
  if (currentIndex() != before && onUserChange) onUserChange();
}

void TabBar::mouseMoveEvent(QMouseEvent* event) {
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

void TabBar::wheelEvent(QWheelEvent* event) { event->ignore(); }

TabControlWidget::TabControlWidget(QWidget* parent) : QWidget(parent), bar(new TabBar(this)) {}

void TabControlWidget::Relayout() {
  const QSize hint = bar->sizeHint();
  bar->setGeometry(2, 2, std::min(hint.width(), std::max(0, width() - 4)), hint.height());
}

}  // namespace sorvane::platform
