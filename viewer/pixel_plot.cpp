#include "viewer/pixel_plot.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "calc/numtext.h"

namespace sorvane::viewer {
namespace {

QString ToQ(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

const QColor kCurve(0x1F, 0x5F, 0xBF);
const QColor kCursor(0xC8, 0x4B, 0x16);
const QColor kLaser(0x1E, 0x8A, 0x3C);

// Rectangles and lines on whole device pixels: with antialiasing off, a rectangle whose edges fall
// on device pixel boundaries fills exactly those pixels, at 1x, 1.5x and 2x alike.
class DeviceGrid {
 public:
  explicit DeviceGrid(double dpr) : m_dpr(dpr), m_line(std::max(1L, std::lround(dpr))) {}
  double Snap(double v) const { return std::round(v * m_dpr) / m_dpr; }
  // A vertical line of the standard thickness whose left device column holds x.
  QRectF VLine(double x, double y0, double y1) const {
    const double c = std::floor(x * m_dpr) / m_dpr;
    return QRectF(c, Snap(y0), static_cast<double>(m_line) / m_dpr, Snap(y1) - Snap(y0));
  }
  QRectF HLine(double y, double x0, double x1) const {
    const double r = std::floor(y * m_dpr) / m_dpr;
    return QRectF(Snap(x0), r, Snap(x1) - Snap(x0), static_cast<double>(m_line) / m_dpr);
  }
  double LineWidth() const { return static_cast<double>(m_line) / m_dpr; }

 private:
  double m_dpr;
  long m_line;  // device pixels
};

constexpr int kYTicks = 6, kXTicks = 8;

}  // namespace

PixelPlot::PixelPlot(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QSize PixelPlot::sizeHint() const {
  const QFontMetrics fm(font());
  return QSize(fm.height() * 32, fm.height() * 18);
}

QSize PixelPlot::minimumSizeHint() const {
  const QFontMetrics fm(font());
  return QSize(fm.height() * 16, fm.height() * 10);
}

double PixelPlot::Figure(const PixelRow& row) const {
  if (m_quantity == PlotQuantity::kShift && row.shift) return *row.shift;
  return row.wavelength;
}

void PixelPlot::SetTable(const PixelTable& table, PlotQuantity quantity) {
  const bool keepCursor = table.rows == m_table.rows && m_cursor < table.rows;
  m_table = table;
  m_quantity = table.laser ? quantity : PlotQuantity::kWavelength;
  m_samples.clear();
  m_finiteSamples = 0;
  const std::size_t rows = table.rows;
  const std::size_t count = std::min(rows, kMaxSamples);
  m_samples.reserve(count);
  double low = 0, high = 0;
  for (std::size_t k = 0; k < count; ++k) {
    // Evenly spread rows, first and last included; (count - 1) * (rows - 1) < 2^43.
    const std::size_t row =
        count == rows ? k
                      : static_cast<std::size_t>((static_cast<std::uint64_t>(k) * (rows - 1) + (count - 1) / 2) / (count - 1));
    const double y = Figure(PixelRowAt(table, row));
    m_samples.push_back({row, y});
    if (std::isfinite(y)) {
      low = m_finiteSamples == 0 ? y : std::min(low, y);
      high = m_finiteSamples == 0 ? y : std::max(high, y);
      ++m_finiteSamples;
    }
  }
  m_yRange = m_finiteSamples > 0 ? PaddedRange(low, high, 0.04) : AxisRange{};
  const std::size_t centre = rows > 0 ? static_cast<std::size_t>(-static_cast<std::int64_t>(table.firstOffset)) : 0;
  m_cursor = keepCursor ? m_cursor : centre;
  update();
  if (onCursorMoved) onCursorMoved(m_cursor);
}

void PixelPlot::SetCursorRow(std::size_t row) {
  if (m_table.rows == 0) return;
  row = std::min(row, m_table.rows - 1);
  if (row == m_cursor) return;
  m_cursor = row;
  update();
  if (onCursorMoved) onCursorMoved(m_cursor);
}

PixelPlot::Frame PixelPlot::PlotFrame() const {
  const QFontMetrics fm(font());
  const DeviceGrid grid(devicePixelRatioF());
  // Room for the widest y label, the rotated title and the ticks.
  int labelWidth = fm.horizontalAdvance(QStringLiteral("0000"));
  const AxisTicks ticks = NiceTicks(m_yRange, kYTicks);
  for (const double v : ticks.values) labelWidth = std::max(labelWidth, fm.horizontalAdvance(ToQ(TickLabel(v, ticks.step))));
  const double left = grid.Snap(fm.height() * 1.6 + labelWidth + 6);
  const double right = grid.Snap(width() - fm.horizontalAdvance(QStringLiteral("00000")) / 2.0 - 6);
  const double top = grid.Snap(fm.height() * 0.8 + 4);
  const double bottom = grid.Snap(height() - fm.height() * 2.6 - 6);
  return {left, top, std::max(right, left + 1), std::max(bottom, top + 1)};
}

double PixelPlot::XOf(const Frame& f, std::size_t row) const {
  if (m_table.rows < 2) return f.left;
  return f.left + (f.right - f.left) * (static_cast<double>(row) / static_cast<double>(m_table.rows - 1));
}

double PixelPlot::YOf(const Frame& f, double y) const {
  // Halves, so that the widest finite range does not overflow.
  const double t = (y / 2 - m_yRange.low / 2) / (m_yRange.high / 2 - m_yRange.low / 2);
  return f.bottom - (f.bottom - f.top) * t;
}

void PixelPlot::paintEvent(QPaintEvent* event) {
  (void)event;
  QPainter p(this);
  const QPalette& pal = palette();
  const DeviceGrid grid(devicePixelRatioF());
  const QFontMetrics fm(font());
  p.fillRect(rect(), pal.window());
  const Frame f = PlotFrame();
  const QRectF area(f.left, f.top, f.right - f.left, f.bottom - f.top);
  p.fillRect(area, pal.base());
  if (m_table.rows == 0) return;

  // Grid lines and tick labels.
  const QColor gridColour = QColor::fromRgbF(0.5, 0.5, 0.5, 0.28);
  const QColor axisColour = pal.color(QPalette::WindowText);
  const AxisTicks yTicks = NiceTicks(m_yRange, kYTicks);
  const AxisTicks xTicks = NiceTicks({1, static_cast<double>(m_table.rows)}, kXTicks, true);
  const double tick = std::max(3.0, fm.height() * 0.3);
  p.setPen(axisColour);
  for (const double v : yTicks.values) {
    const double y = YOf(f, v);
    p.fillRect(grid.HLine(y, f.left, f.right), gridColour);
    p.fillRect(grid.HLine(y, f.left - tick, f.left), axisColour);
    const QRectF box(0, y - fm.height(), f.left - tick - 3, 2.0 * fm.height());
    p.drawText(box, Qt::AlignRight | Qt::AlignVCenter, ToQ(TickLabel(v, yTicks.step)));
  }
  for (const double v : xTicks.values) {
    const double x = XOf(f, static_cast<std::size_t>(v) - 1);
    p.fillRect(grid.VLine(x, f.top, f.bottom), gridColour);
    p.fillRect(grid.VLine(x, f.bottom, f.bottom + tick), axisColour);
    const QString label = ToQ(TickLabel(v, xTicks.step));
    const double w = fm.horizontalAdvance(label);
    p.drawText(QRectF(x - w / 2 - 2, f.bottom + tick + 1, w + 4, fm.height()), Qt::AlignCenter, label);
  }
  // The axes.
  p.fillRect(grid.VLine(f.left, f.top, f.bottom + grid.LineWidth()), axisColour);
  p.fillRect(grid.HLine(f.bottom, f.left, f.right), axisColour);
  // Titles.
  p.drawText(QRectF(f.left, f.bottom + tick + fm.height() + 2, f.right - f.left, fm.height() + 2), Qt::AlignCenter,
             QStringLiteral("像素"));
  p.save();
  p.translate(fm.height() * 0.2, (f.top + f.bottom) / 2);
  p.rotate(-90);
  const QString yTitle = m_quantity == PlotQuantity::kShift ? QStringLiteral("拉曼位移 (cm-1)") : QStringLiteral("波长 λ (nm)");
  p.drawText(QRectF(-(f.bottom - f.top) / 2, 0, f.bottom - f.top, fm.height() + 2), Qt::AlignCenter, yTitle);
  p.restore();

  // The laser line itself: its wavelength, or zero shift.
  if (m_table.laser) {
    const double at = m_quantity == PlotQuantity::kShift ? 0.0 : *m_table.laser;
    if (at >= m_yRange.low && at <= m_yRange.high) {
      const double y = YOf(f, at);
      const double dash = std::max(4.0, fm.height() * 0.4);
      for (double x = f.left; x < f.right; x += 2 * dash) p.fillRect(grid.HLine(y, x, std::min(x + dash, f.right)), kLaser);
      const QString label = m_quantity == PlotQuantity::kShift ? QStringLiteral("激光线 (0 cm-1)")
                                                              : QStringLiteral("激光 %1 nm").arg(ToQ(FormatFixed4(at)));
      const double w = fm.horizontalAdvance(label) + 6;
      const double above = y - fm.height() - 2 >= f.top ? y - fm.height() - 2 : y + 2;
      p.setPen(kLaser);
      p.drawText(QRectF(f.right - w - 4, above, w, fm.height()), Qt::AlignRight | Qt::AlignVCenter, label);
    }
  }

  // The curve, broken where a figure is not finite.
  p.save();
  p.setClipRect(area.adjusted(-1, -1, 1, 1));
  p.setRenderHint(QPainter::Antialiasing, true);
  QPainterPath path;
  bool open = false;
  for (const Sample& s : m_samples) {
    if (!std::isfinite(s.y)) {
      open = false;
      continue;
    }
    const QPointF pt(XOf(f, s.row), YOf(f, s.y));
    if (open) {
      path.lineTo(pt);
    } else {
      path.moveTo(pt);
      open = true;
    }
  }
  p.setPen(QPen(kCurve, std::max(1.5, 2 * grid.LineWidth() * 0.75), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  p.drawPath(path);

  // The cursor: a line through its pixel and a dot on the curve.
  const double cx = XOf(f, m_cursor);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.fillRect(grid.VLine(cx, f.top, f.bottom), kCursor);
  const double cy = Figure(PixelRowAt(m_table, m_cursor));
  if (std::isfinite(cy)) {
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(pal.color(QPalette::Base), grid.LineWidth()));
    p.setBrush(kCursor);
    const double r = std::max(3.5, fm.height() * 0.28);
    p.drawEllipse(QPointF(cx + grid.LineWidth() / 2, YOf(f, cy)), r, r);
  }
  p.restore();

  if (hasFocus()) {
    // The keyboard focus: a frame just inside the plot area.
    const QColor focus = pal.color(QPalette::Highlight);
    const double w = grid.LineWidth();
    p.fillRect(grid.HLine(f.top, f.left, f.right), focus);
    p.fillRect(grid.HLine(f.top + w, f.left, f.right), focus);
    p.fillRect(grid.VLine(f.right - w, f.top, f.bottom), focus);
    p.fillRect(grid.VLine(f.right - 2 * w, f.top, f.bottom), focus);
  }
}

void PixelPlot::CursorFromX(double x) {
  if (m_table.rows == 0) return;
  const Frame f = PlotFrame();
  double t = (x - f.left) / (f.right - f.left);
  t = std::clamp(t, 0.0, 1.0);
  SetCursorRow(static_cast<std::size_t>(std::lround(t * static_cast<double>(m_table.rows - 1))));
}

// Anywhere over the widget: beyond the plot's ends the cursor rests on the first or last pixel.
void PixelPlot::mouseMoveEvent(QMouseEvent* event) {
  CursorFromX(event->position().x());
  QWidget::mouseMoveEvent(event);
}

void PixelPlot::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) CursorFromX(event->position().x());
  QWidget::mousePressEvent(event);
}

void PixelPlot::keyPressEvent(QKeyEvent* event) {
  const std::size_t rows = m_table.rows;
  if (rows == 0) {
    QWidget::keyPressEvent(event);
    return;
  }
  const std::size_t page = std::max<std::size_t>(1, rows / 10);
  const std::size_t by = (event->modifiers() & Qt::ShiftModifier) != 0 ? 10 : 1;
  const std::size_t at = m_cursor;
  switch (event->key()) {
    case Qt::Key_Left:
      SetCursorRow(at >= by ? at - by : 0);
      break;
    case Qt::Key_Right:
      SetCursorRow(at + by);
      break;
    case Qt::Key_PageDown:
      SetCursorRow(at >= page ? at - page : 0);
      break;
    case Qt::Key_PageUp:
      SetCursorRow(at + page);
      break;
    case Qt::Key_Home:
      SetCursorRow(0);
      break;
    case Qt::Key_End:
      SetCursorRow(rows - 1);
      break;
    default:
      QWidget::keyPressEvent(event);
      return;
  }
  event->accept();
}

void PixelPlot::focusInEvent(QFocusEvent* event) {
  update();
  QWidget::focusInEvent(event);
}

void PixelPlot::focusOutEvent(QFocusEvent* event) {
  update();
  QWidget::focusOutEvent(event);
}

}  // namespace sorvane::viewer
