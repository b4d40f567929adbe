// The tab control and the dialog font.

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QImage>
#include <QPainter>
#include <QResource>
#include <QStringList>
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "platform/qt_glue.h"

namespace sorvane::platform {

// Computes a * b / c in 64 bits and rounds halves away from zero; a zero divisor or a result
// outside int gives -1. MulDiv(5, 3, 2) adds 1 to 15 and divides 16 by 2, giving 8; MulDiv(-5, 3,
// 2) gives -8.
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
  // These two names stay out of the family list, so the desktop font leads it. Another name comes
  // first, with the desktop font next as its fallback.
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
  // baseX is the mean letter width, rounded: 390 pixels for the 52 letters give 390 / 26 = 15,
  // then (15 + 1) / 2 = 8. Both units are at least 1.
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

// Every tab is as wide as the longest text plus one font height on each side: text 40 and height
// 16 make 72 by 26.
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
      // A one-pixel outline reaches one pixel past the rectangle's width and height, so it is
      // shrunk to stay within the fill.
      p.drawRect(r.adjusted(0, 0, -1, -1));
    } else if (hot) {
      p.fillRect(r, QColor(0xE9, 0xF0, 0xFA));
      p.setPen(QColor(0xA9, 0xC0, 0xE0));
      p.drawRect(r.adjusted(0, 0, -1, -1));
    }
    // No separator follows the last tab or touches either side of the selected one.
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
  // The callback runs only when this input moved the selection; a setCurrentIndex call from code
  // does not pass through here.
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

// Ignoring the event keeps the wheel from switching tabs and passes it on to the parent.
void TabBar::wheelEvent(QWheelEvent* event) { event->ignore(); }

TabControlWidget::TabControlWidget(QWidget* parent) : QWidget(parent), bar(new TabBar(this)) {}

void TabControlWidget::Relayout() {
  const QSize hint = bar->sizeHint();
  // A control 300 wide with a hint of 350 gives the bar 296. The inner max keeps the width from
  // going negative in a control narrower than 4.
  bar->setGeometry(2, 2, std::min(hint.width(), std::max(0, width() - 4)), hint.height());
}

// Decodes a 16-byte header (SVRI, width, height, QImage format) and then runs of pixels until
// width * height are filled. A missing, short, malformed or overlong resource gives a null image.
QImage ResourceImage(const QString& name) {
  const QResource resource(QStringLiteral(":/sorvane/%1.raw").arg(name));
  const QByteArray bytes = resource.uncompressedData();
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
  const std::size_t size = static_cast<std::size_t>(bytes.size());
  // Little-endian words at any offset: the embedded bytes carry no alignment.
  const auto word = [data](std::size_t at) {
    return quint32(data[at]) | quint32(data[at + 1]) << 8 | quint32(data[at + 2]) << 16 | quint32(data[at + 3]) << 24;
  };
  if (size < 16 || std::memcmp(data, "SVRI", 4) != 0) return {};
  const quint32 width = word(4), height = word(8), format = word(12);
  if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied) return {};
  if (width == 0 || height == 0 || width > 4096 || height > 4096) return {};
  QImage image(static_cast<int>(width), static_cast<int>(height), static_cast<QImage::Format>(format));
  // Runs may cross row ends, so the rows must follow one another without padding.
  if (image.isNull() || image.bytesPerLine() != static_cast<qsizetype>(width) * 4) return {};
  auto* out = reinterpret_cast<quint32*>(image.bits());
  const std::size_t total = std::size_t{width} * height;
  std::size_t done = 0, at = 16;
  while (done < total) {
    // The checks keep at from passing size, so this unsigned difference cannot wrap.
    if (size - at < 4) return {};
    const quint32 run = word(at);
    at += 4;
    // The top bit picks the kind of run and the low 31 bits count its pixels: 0x80000005 repeats
    // the next word five times, 0x00000003 is followed by three separate pixels.
    const std::size_t count = run & 0x7FFFFFFFu;
    if (count == 0 || count > total - done) return {};
    if ((run & 0x80000000u) != 0) {
      if (size - at < 4) return {};
      std::fill_n(out + done, count, word(at));
      at += 4;
    } else {
      // Dividing the bytes left, rather than multiplying count by 4, cannot overflow a 32-bit
      // size_t.
      if ((size - at) / 4 < count) return {};
      if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(out + done, data + at, count * 4);
      } else {
        for (std::size_t k = 0; k < count; ++k) out[done + k] = word(at + k * 4);
      }
      at += count * 4;
    }
    done += count;
  }
  return at == size ? image : QImage();
}

}  // namespace sorvane::platform
