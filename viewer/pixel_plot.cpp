/*
 * Draws a pixel table as a curve of wavelength or Raman shift over the detector's rows, and lets
 * mouse and keyboard move a cursor and zoom. SetTable samples the table once and resets the view;
 * zooming and panning then go through SetView, which keeps the view valid, schedules a repaint and
 * tells onViewChanged. PlotFrame and the view together define the mapping between widget
 * coordinates and data, so painting and mouse handling agree as long as both use XOf, YOf and
 * their inverses. Rows count from 0 inside, while the axis shows them from 1.
 */
#include "viewer/pixel_plot.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>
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
const QColor kMark(0x8A, 0x3F, 0xA8);
const QColor kNotPhysical(0x8C, 0x8C, 0x8C);

// Rectangles and lines on whole device pixels: with antialiasing off, a rectangle whose edges fall
// on device pixel boundaries fills exactly those pixels, at 1x, 1.5x and 2x alike.
class DeviceGrid {
 public:
  // The thickness is a whole number of device pixels, at least one: a ratio of 1.5 rounds to 2
  // device pixels, which is 1.33 logical ones.
  explicit DeviceGrid(double dpr) : m_dpr(dpr), m_line(std::max(1L, std::lround(dpr))) {}
  // Rounds a logical coordinate to the nearest device pixel edge: 10.4 at a ratio of 1.5 is 15.6
  // device pixels, rounded to 16, giving 10.67.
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
constexpr double kWheelStep = 0.8;  // the span kept by one notch of the wheel
constexpr double kDragStart = 4;  // logical pixels before a press becomes a drag

// Evenly spread rows from first to last (inclusive), at most kMaxSamples, both ends included.
std::size_t SpreadRow(std::size_t first, std::size_t last, std::size_t k, std::size_t count) {
  // Rounds k * (n - 1) / (count - 1) to the nearest integer. Ten rows from 0 with a count of 4
  // give 0, 3, 6 and 9. Callers pass the smaller of n and kMaxSamples, so a single row leaves by
  // the early return instead of dividing by zero. The 64-bit product keeps large tables from
  // overflowing where size_t is narrower.
  const std::size_t n = last - first + 1;
  if (count == n) return first + k;
  return first + static_cast<std::size_t>((static_cast<std::uint64_t>(k) * (n - 1) + (count - 1) / 2) / (count - 1));
}

}  // namespace

PixelPlot::PixelPlot(QWidget* parent) : QWidget(parent) {
  // Keys need the focus, and tracking delivers mouse moves with no button down, which is how the
  // cursor follows a hovering mouse. The opaque attribute stops Qt from erasing the background, so
  // paintEvent has to fill the whole widget itself.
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
  return QSize(fm.height() * 16, fm.height() * 6);
}

// The value on the curve's scale for a row. A row without a shift falls back to its wavelength.
double PixelPlot::Figure(const PixelRow& row) const {
  if (m_quantity == PlotQuantity::kShift && row.shift) return *row.shift;
  return row.wavelength;
}

// Shift is the laser's wavenumber minus the light's, and 10000000 / nm gives a wavenumber in cm-1.
// With a 532 nm laser a shift of 1000 is 18796.99 - 1000 = 17796.99 cm-1, or 561.89 nm. A shift at
// or beyond the laser's own wavenumber gives an infinite or negative result, so callers have to
// test for that.
double PixelPlot::ToWavelength(double y) const {
  if (m_quantity != PlotQuantity::kShift || !m_table.laser) return y;
  return 10000000 / (10000000 / *m_table.laser - y);
}

// Inverse of ToWavelength. Marks and bands are stored as wavelengths and pass through here when
// drawn, so they stay right when the plotted quantity changes.
double PixelPlot::FromWavelength(double wavelength) const {
  if (m_quantity != PlotQuantity::kShift || !m_table.laser) return wavelength;
  return 10000000 / *m_table.laser - 10000000 / wavelength;
}

void PixelPlot::SetTable(const PixelTable& table, PlotQuantity quantity) {
  // Must be read before m_table is replaced. With an unchanged row count the user's cursor stays
  // on its pixel; otherwise it returns to the centre row.
  const bool keepCursor = table.rows == m_table.rows && m_cursor < table.rows;
  m_table = table;
  // Without a laser there is no shift to plot. Forcing wavelength here lets the painting code take
  // kShift to mean that a laser value exists.
  m_quantity = table.laser ? quantity : PlotQuantity::kWavelength;
  m_samples.clear();
  m_finiteSamples = 0;
  const std::size_t rows = table.rows;
  const std::size_t count = std::min(rows, kMaxSamples);
  m_samples.reserve(count);
  double low = 0, high = 0;
  for (std::size_t k = 0; k < count; ++k) {
    // With an empty table count is 0, so rows - 1 is not evaluated here.
    const std::size_t row = SpreadRow(0, rows - 1, k, count);
    const double y = Figure(PixelRowAt(table, row));
    m_samples.push_back({row, y});
    if (std::isfinite(y)) {
      // The first finite sample sets both ends, so the initial zeros do not stretch the range.
      low = m_finiteSamples == 0 ? y : std::min(low, y);
      high = m_finiteSamples == 0 ? y : std::max(high, y);
      ++m_finiteSamples;
    }
  }
  m_yRange = m_finiteSamples > 0 ? PaddedRange(low, high, 0.04) : AxisRange{};
  m_physical = FindPhysicalRows(table);
  // Row 0 lies at firstOffset from the centre, so the centre row is its negative: an offset of
  // -512 puts it at row 512.
  const std::size_t centre = rows > 0 ? static_cast<std::size_t>(-static_cast<std::int64_t>(table.firstOffset)) : 0;
  m_cursor = keepCursor ? m_cursor : centre;
  // Comes after m_yRange and m_cursor are set, because it copies the range into the view and calls
  // onViewChanged at once. The cursor callback follows even when the row is unchanged, since its
  // figures may be new.
  ResetView();
  if (onCursorMoved) onCursorMoved(m_cursor);
}

void PixelPlot::SetMarks(std::vector<Mark> marks) {
  m_marks = std::move(marks);
  update();
}

void PixelPlot::SetBands(std::vector<Band> bands) {
  m_bands = std::move(bands);
  update();
}

void PixelPlot::ResetView() {
  // The x range is at least 1 wide even for one row or none, which keeps the division in XOf away
  // from zero.
  m_view = {0, std::max(1.0, static_cast<double>(m_table.rows) - 1), m_yRange.low, m_yRange.high};
  m_zoomed = false;
  update();
  if (onViewChanged) onViewChanged();
}

// Brings a requested view within bounds before storing it. Too wide a span shrinks to the
// detector, and a view past an end slides back with its span kept. The y range is free to leave
// the data, but an inverted, vanishing or non-finite one is dropped for the present range.
void PixelPlot::SetView(View v) {
  const double fullX = std::max(1.0, static_cast<double>(m_table.rows) - 1);
  // At least two rows across, at most the whole detector, and inside it.
  double span = std::clamp(v.x1 - v.x0, std::min(2.0, fullX), fullX);
  if (!std::isfinite(span)) span = fullX;
  // std::clamp hands a NaN straight back, which is why the finite tests follow the clamps.
  double x0 = std::clamp(v.x0, 0.0, fullX - span);
  if (!std::isfinite(x0)) x0 = 0;
  // A y span too small to tell its ends apart keeps the last one.
  const double ySpan = v.y1 - v.y0;
  // Halved before adding so that two huge ends do not overflow. The limit is relative: around 1000
  // nm the span must exceed 0.000000001 nm.
  const double yMid = v.y0 / 2 + v.y1 / 2;
  if (!std::isfinite(ySpan) || !(ySpan > std::fabs(yMid) * 1e-12) || !std::isfinite(v.y0) || !std::isfinite(v.y1)) {
    v.y0 = m_view.y0;
    v.y1 = m_view.y1;
  }
  m_view = {x0, x0 + span, v.y0, v.y1};
  // Exact comparison works because ResetView and the clamps above produce these same values. When
  // this is false the view spans the whole detector, and paintEvent relies on that to use
  // m_samples as they are.
  m_zoomed = !(m_view.x0 == 0 && m_view.x1 == fullX && m_view.y0 == m_yRange.low && m_view.y1 == m_yRange.high);
  update();
  if (onViewChanged) onViewChanged();
}

// Scales the distances from a fixed point, which therefore stays put on screen. A view of 0 to
// 1000 about row 250 with factor 0.8 becomes 50 to 850, and row 250 is still a quarter of the way
// across. Near an end of the detector SetView may slide the result.
void PixelPlot::ZoomAbout(double row, double y, double factor) {
  SetView({row + (m_view.x0 - row) * factor, row + (m_view.x1 - row) * factor, y + (m_view.y0 - y) * factor,
           y + (m_view.y1 - y) * factor});
}

void PixelPlot::SetCursorRow(std::size_t row) {
  if (m_table.rows == 0) return;
  // Callers may overshoot the end, as Right and Page Down do; the row stops at the last one. An
  // unchanged row returns without a repaint or a callback.
  row = std::min(row, m_table.rows - 1);
  if (row == m_cursor) return;
  m_cursor = row;
  update();
  if (onCursorMoved) onCursorMoved(m_cursor);
}

void PixelPlot::KeepCursorInView() {
  const double at = static_cast<double>(m_cursor);
  if (at >= m_view.x0 && at <= m_view.x1) return;
  const double span = m_view.x1 - m_view.x0;
  // Centres the cursor and keeps both spans. Near an end SetView slides the view instead: a span
  // of 200 around row 50 asks for -50 to 150 and gets 0 to 200.
  SetView({at - span / 2, at + span / 2, m_view.y0, m_view.y1});
}

// The margins come from the font and fixed sample texts, not from the labels in view, so zooming
// does not shift the plot under the mouse. The frame is at least 1 wide and 1 high, even in a tiny
// widget, because the mappings divide by its size.
PixelPlot::Frame PixelPlot::PlotFrame() const {
  const QFontMetrics fm(font());
  const DeviceGrid grid(devicePixelRatioF());
  // Room for the widest label of each side, the rotated titles and the ticks.
  const int minLabel = fm.horizontalAdvance(QStringLiteral("0000"));
  const int leftLabel = std::max(minLabel, fm.horizontalAdvance(QStringLiteral("0000.00")));
  const double left = grid.Snap(fm.height() * 1.6 + leftLabel + 6);
  const double rightRoom = m_table.laser ? fm.height() * 1.6 + std::max(minLabel, fm.horizontalAdvance(QStringLiteral("-0000.0"))) + 6
                                         : fm.horizontalAdvance(QStringLiteral("00000")) / 2.0 + 6;
  const double right = grid.Snap(width() - rightRoom);
  const double top = grid.Snap(fm.height() * 0.8 + 4);
  const double bottom = grid.Snap(height() - fm.height() * 2.6 - 6);
  return {left, top, std::max(right, left + 1), std::max(bottom, top + 1)};
}

double PixelPlot::XOf(const Frame& f, double row) const {
  return f.left + (f.right - f.left) * ((row - m_view.x0) / (m_view.x1 - m_view.x0));
}

double PixelPlot::YOf(const Frame& f, double y) const {
  // Halves, so that the widest finite range does not overflow.
  const double t = (y / 2 - m_view.y0 / 2) / (m_view.y1 / 2 - m_view.y0 / 2);
  // Widget y grows downwards while values grow upwards, so the view's low end lands on f.bottom.
  return f.bottom - (f.bottom - f.top) * t;
}

double PixelPlot::RowOfX(const Frame& f, double x) const {
  return m_view.x0 + (x - f.left) / (f.right - f.left) * (m_view.x1 - m_view.x0);
}

double PixelPlot::ValueOfY(const Frame& f, double y) const {
  const double t = (f.bottom - y) / (f.bottom - f.top);
  return m_view.y0 + t * (m_view.y1 / 2 - m_view.y0 / 2) * 2;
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
  // Past this point there is at least one row, so the rows - 1 further down cannot wrap.
  if (m_table.rows == 0) return;

  const QColor gridColour = QColor::fromRgbF(0.5, 0.5, 0.5, 0.28);
  const QColor axisColour = pal.color(QPalette::WindowText);
  const double tick = std::max(3.0, fm.height() * 0.3);
  // The plotted quantity has evenly spaced ticks; the other is its reciprocal relation, so its
  // round values fall at uneven heights and are placed through otherY.
  const bool shiftLinear = m_quantity == PlotQuantity::kShift;
  const bool laser = m_table.laser.has_value();
  p.setPen(axisColour);

  // The linear axis: ticks, labels and grid lines; the other one (with a laser line) its ticks
  // where its round values fall on the curve's scale.
  const AxisTicks linear = NiceTicks({m_view.y0, m_view.y1}, kYTicks);
  const std::vector<std::string> linearLabels = TickLabels(linear);
  AxisTicks other;
  if (laser) {
    // Both ends of the view as wavelengths. If either is not finite and positive, or they do not
    // increase, the second axis stays without ticks: with a 532 nm laser a view reaching 20000
    // cm-1 has no wavelength at its top.
    const double a = shiftLinear ? ToWavelength(m_view.y0) : m_view.y0;
    const double b = shiftLinear ? ToWavelength(m_view.y1) : m_view.y1;
    // Through the laser line, wavelength and shift grow together while the wavelength is positive.
    if (std::isfinite(a) && std::isfinite(b) && a > 0 && b > a) {
      const double sa = 10000000 / *m_table.laser - 10000000 / a, sb = 10000000 / *m_table.laser - 10000000 / b;
      if (!shiftLinear && std::isfinite(sa) && std::isfinite(sb) && sb > sa) other = NiceTicks({sa, sb}, kYTicks);
      if (shiftLinear) other = NiceTicks({a, b}, kYTicks);
    }
  }
  const std::vector<std::string> otherLabels = TickLabels(other);
  // Where an "other" value lies on the linear scale.
  const auto otherY = [&](double v) {
    if (shiftLinear) return YOf(f, 10000000 / *m_table.laser - 10000000 / v);  // v a wavelength
    return YOf(f, 10000000 / (10000000 / *m_table.laser - v));  // v a shift
  };
  const auto leftLabel = [&](double y, const std::string& text) {
    p.fillRect(grid.HLine(y, f.left - tick, f.left), axisColour);
    p.drawText(QRectF(0, y - fm.height(), f.left - tick - 3, 2.0 * fm.height()), Qt::AlignRight | Qt::AlignVCenter, ToQ(text));
  };
  const auto rightLabel = [&](double y, const std::string& text) {
    p.fillRect(grid.HLine(y, f.right, f.right + tick), axisColour);
    p.drawText(QRectF(f.right + tick + 3, y - fm.height(), width() - f.right - tick - 3 - fm.height() * 1.4, 2.0 * fm.height()),
               Qt::AlignLeft | Qt::AlignVCenter, ToQ(text));
  };
  for (std::size_t i = 0; i < linear.values.size(); ++i) {
    const double y = YOf(f, linear.values[i]);
    p.fillRect(grid.HLine(y, f.left, f.right), gridColour);
    shiftLinear ? rightLabel(y, linearLabels[i]) : leftLabel(y, linearLabels[i]);
  }
  for (std::size_t i = 0; i < other.values.size(); ++i) {
    const double y = otherY(other.values[i]);
    // Half a pixel of slack keeps a tick that rounding puts just outside the frame. Written as a
    // negated test, it also drops NaN.
    if (!(y >= f.top - 0.5 && y <= f.bottom + 0.5)) continue;
    shiftLinear ? leftLabel(y, otherLabels[i]) : rightLabel(y, otherLabels[i]);
  }
  // Pixel numbers start at 1 and rows at 0, so the range is shifted up before ticks are chosen and
  // each tick is shifted back to be placed: label 1 stands at row 0.
  const AxisTicks xTicks = NiceTicks({m_view.x0 + 1, m_view.x1 + 1}, kXTicks, true);
  const std::vector<std::string> xLabels = TickLabels(xTicks);
  for (std::size_t i = 0; i < xTicks.values.size(); ++i) {
    const double x = XOf(f, xTicks.values[i] - 1);
    p.fillRect(grid.VLine(x, f.top, f.bottom), gridColour);
    p.fillRect(grid.VLine(x, f.bottom, f.bottom + tick), axisColour);
    const QString label = ToQ(xLabels[i]);
    const double w = fm.horizontalAdvance(label);
    p.drawText(QRectF(x - w / 2 - 2, f.bottom + tick + 1, w + 4, fm.height()), Qt::AlignCenter, label);
  }
  // The axes.
  p.fillRect(grid.VLine(f.left, f.top, f.bottom + grid.LineWidth()), axisColour);
  p.fillRect(grid.HLine(f.bottom, f.left, f.right), axisColour);
  if (laser) p.fillRect(grid.VLine(f.right, f.top, f.bottom + grid.LineWidth()), axisColour);
  // Titles: the wavelength on the left, the shift on the right.
  p.drawText(QRectF(f.left, f.bottom + tick + fm.height() + 2, f.right - f.left, fm.height() + 2), Qt::AlignCenter,
             QStringLiteral("像素"));
  // After turning by -90 degrees the text runs upwards, so the box is as wide as the frame is
  // high. The save and restore keep the turn from affecting later drawing.
  const auto verticalTitle = [&](double x, const QString& title) {
    p.save();
    p.translate(x, (f.top + f.bottom) / 2);
    p.rotate(-90);
    p.drawText(QRectF(-(f.bottom - f.top) / 2, 0, f.bottom - f.top, fm.height() + 2), Qt::AlignCenter, title);
    p.restore();
  };
  verticalTitle(fm.height() * 0.2, QStringLiteral("波长 λ (nm)"));
  if (laser) verticalTitle(width() - fm.height() * 1.3, QStringLiteral("拉曼位移 (cm-1)"));

  // Bands, marks, curve and cursor are clipped to the plot until the matching restore; the
  // selection band is drawn after it and cuts itself to the area.
  p.save();
  p.setClipRect(area);
  // The plan's windows: light bands, every other one a little darker, numbered at the right.
  for (std::size_t i = 0; i < m_bands.size(); ++i) {
    const Band& b = m_bands[i];
    const double y0 = YOf(f, FromWavelength(b.from)), y1 = YOf(f, FromWavelength(b.to));
    if (!std::isfinite(y0) || !std::isfinite(y1)) continue;
    // Cutting the band to the visible area also centres its label in the part that can be seen.
    const QRectF band = QRectF(QPointF(f.left, std::min(y0, y1)), QPointF(f.right, std::max(y0, y1))).intersected(area);
    if (band.isEmpty()) continue;
    QColor tint = kMark;
    tint.setAlphaF(i % 2 == 0 ? 0.10 : 0.18);
    p.fillRect(band, tint);
    p.setPen(kMark);
    p.drawText(band.adjusted(0, 0, -6, 0), Qt::AlignRight | Qt::AlignVCenter, b.label);
  }
  // A horizontal dashed line across the plot with its label near one end.
  const auto dashedLine = [&](double y, const QColor& colour, const QString& label, bool labelRight) {
    const double dash = std::max(4.0, fm.height() * 0.4);
    // Dashes and gaps are equally long, and the last dash is cut at the right edge.
    for (double x = f.left; x < f.right; x += 2 * dash) p.fillRect(grid.HLine(y, x, std::min(x + dash, f.right)), colour);
    const double w = fm.horizontalAdvance(label) + 6;
    // The label stands above its line, unless that would cross the top of the frame; then it goes
    // below.
    const double above = y - fm.height() - 2 >= f.top ? y - fm.height() - 2 : y + 2;
    p.setPen(colour);
    const QRectF box = labelRight ? QRectF(f.right - w - 4, above, w, fm.height()) : QRectF(f.left + 4, above, w, fm.height());
    p.drawText(box, (labelRight ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, label);
  };
  // The laser line itself: its wavelength, or zero shift.
  if (laser) {
    const double at = shiftLinear ? 0.0 : *m_table.laser;
    if (at >= m_view.y0 && at <= m_view.y1) {
      dashedLine(YOf(f, at), kLaser,
                 shiftLinear ? QStringLiteral("激光线 (0 cm-1)") : QStringLiteral("激光 %1 nm").arg(ToQ(FormatFixed4(at))), true);
    }
  }
  for (const Mark& m : m_marks) {
    const double at = FromWavelength(m.wavelength);
    if (std::isfinite(at) && at >= m_view.y0 && at <= m_view.y1) dashedLine(YOf(f, at), kMark, m.label, false);
  }

  // The curve over the rows in view, broken where a figure is not finite; the rows that are not
  // physical in grey, dashed.
  const auto rows = m_table.rows;
  // Rounded outwards so that the curve runs on to the frame's edges: a view from 10.3 to 20.6
  // draws rows 10 to 21, and the clip cuts the rest.
  const std::size_t firstRow = static_cast<std::size_t>(std::clamp(std::floor(m_view.x0), 0.0, static_cast<double>(rows - 1)));
  const std::size_t lastRow = static_cast<std::size_t>(std::clamp(std::ceil(m_view.x1), 0.0, static_cast<double>(rows - 1)));
  // Long ranges are thinned to kMaxSamples points. Zooming in spreads the same number over fewer
  // rows, so skipped rows come into view.
  const std::size_t count = std::min(lastRow - firstRow + 1, kMaxSamples);
  const auto physical = [&](std::size_t row) { return m_physical && row >= m_physical->first && row <= m_physical->last; };
  p.setRenderHint(QPainter::Antialiasing, true);
  QPainterPath real, unreal;
  bool openReal = false, openUnreal = false;
  std::optional<QPointF> last;
  bool lastPhysical = true;
  for (std::size_t k = 0; k < count; ++k) {
    // Unzoomed, firstRow and lastRow span the whole table, so count equals the size of m_samples
    // and the stored figures can be used without computing them again.
    const std::size_t row = m_zoomed ? SpreadRow(firstRow, lastRow, k, count) : m_samples[k].row;
    const double y = m_zoomed ? Figure(PixelRowAt(m_table, row)) : m_samples[k].y;
    if (!std::isfinite(y)) {
      // Forgetting the last point as well makes the next run start at its own first point, so
      // nothing bridges the gap.
      openReal = openUnreal = false;
      last.reset();
      continue;
    }
    const QPointF pt(XOf(f, static_cast<double>(row)), YOf(f, y));
    const bool isPhysical = physical(row);
    QPainterPath& path = isPhysical ? real : unreal;
    // At most one of the two paths is open at a time. For rows A physical, B not, C physical, the
    // grey path starts at A and draws A to B, then the blue one starts again at B and draws B to
    // C. Each segment thus takes the style of its right end.
    bool& open = isPhysical ? openReal : openUnreal;
    if (!open) {
      // A run that starts next to the other kind joins it, so the curve has no hole.
      path.moveTo(last && lastPhysical != isPhysical ? *last : pt);
      open = true;
    }
    path.lineTo(pt);
    (isPhysical ? openUnreal : openReal) = false;
    last = pt;
    lastPhysical = isPhysical;
  }
  const double curveWidth = std::max(1.5, 2 * grid.LineWidth() * 0.75);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(kNotPhysical, curveWidth, Qt::DashLine, Qt::FlatCap, Qt::RoundJoin));
  p.drawPath(unreal);
  // Drawn after the grey path, so the solid curve lies on top where the two meet.
  p.setPen(QPen(kCurve, curveWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(real);

  // The cursor: a line through its pixel and a dot on the curve.
  const double cx = XOf(f, static_cast<double>(m_cursor));
  // Antialiasing goes off again because DeviceGrid's rectangles fill exact device pixels only
  // without it.
  p.setRenderHint(QPainter::Antialiasing, false);
  if (cx >= f.left - 0.5 && cx <= f.right + 0.5) {
    p.fillRect(grid.VLine(cx, f.top, f.bottom), kCursor);
    const double cy = Figure(PixelRowAt(m_table, m_cursor));
    if (std::isfinite(cy)) {
      p.setRenderHint(QPainter::Antialiasing, true);
      p.setPen(QPen(pal.color(QPalette::Base), grid.LineWidth()));
      p.setBrush(kCursor);
      const double r = std::max(3.5, fm.height() * 0.28);
      // VLine puts x in its left device column, so half a line width centres the dot on the line.
      p.drawEllipse(QPointF(cx + grid.LineWidth() / 2, YOf(f, cy)), r, r);
    }
  }
  p.restore();

  if (m_drag == Drag::kBand) {
    const QRectF band = QRectF(m_pressAt, m_dragAt).normalized().intersected(area);
    QColor fill = pal.color(QPalette::Highlight);
    fill.setAlphaF(0.18);
    p.fillRect(band, fill);
    p.setPen(QPen(pal.color(QPalette::Highlight), grid.LineWidth()));
    p.setBrush(Qt::NoBrush);
    p.drawRect(band);
  }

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
  // Clamped before the conversion to an unsigned row: left of an unzoomed plot the row is
  // negative, would wrap to a huge number and send the cursor to the last pixel. Within range, the
  // nearest row wins.
  const double row = std::clamp(RowOfX(PlotFrame(), x), 0.0, static_cast<double>(m_table.rows - 1));
  SetCursorRow(static_cast<std::size_t>(std::lround(row)));
}

// Anywhere over the widget: beyond the plot's ends the cursor rests on the first or last pixel
// shown (or of the detector).
void PixelPlot::mouseMoveEvent(QMouseEvent* event) {
  const QPointF at = event->position();
  const Frame f = PlotFrame();
  switch (m_drag) {
    case Drag::kPan: {
      // Measured from the press against the view held then, not from the last move, so steps do
      // not add up errors and a view stopped at an end follows the hand again on the way back.
      // With rows 200 to 400 shown, a drag right by half the frame gives 100 to 300.
      const double dx = (at.x() - m_pressAt.x()) / (f.right - f.left) * (m_pressView.x1 - m_pressView.x0);
      const double dy = (at.y() - m_pressAt.y()) / (f.bottom - f.top) * (m_pressView.y1 - m_pressView.y0);
      // The y shift is added because widget y grows downwards: dragging down brings higher values
      // into view.
      SetView({m_pressView.x0 - dx, m_pressView.x1 - dx, m_pressView.y0 + dy, m_pressView.y1 + dy});
      break;
    }
    case Drag::kPress:
      // Across and down are summed, so 3 + 1 pixels already start a band. Both cases fall through,
      // and the cursor goes on following the mouse during the drag.
      if (std::fabs(at.x() - m_pressAt.x()) + std::fabs(at.y() - m_pressAt.y()) >= kDragStart) m_drag = Drag::kBand;
      [[fallthrough]];
    case Drag::kBand:
      m_dragAt = at;
      update();
      [[fallthrough]];
    case Drag::kNone:
      CursorFromX(at.x());
      break;
  }
  QWidget::mouseMoveEvent(event);
}

void PixelPlot::mousePressEvent(QMouseEvent* event) {
  m_pressAt = m_dragAt = event->position();
  m_pressView = m_view;
  if (event->button() == Qt::MiddleButton ||
      (event->button() == Qt::LeftButton && (event->modifiers() & Qt::ShiftModifier) != 0)) {
    m_drag = Drag::kPan;
    setCursor(Qt::ClosedHandCursor);
  } else if (event->button() == Qt::LeftButton) {
    m_drag = Drag::kPress;
    CursorFromX(event->position().x());
  }
  QWidget::mousePressEvent(event);
}

void PixelPlot::mouseReleaseEvent(QMouseEvent* event) {
  // The state is cleared before SetView runs, so its callback and the next paint no longer see a
  // drag. A click that stayed a press changes no view here.
  const Drag drag = m_drag;
  m_drag = Drag::kNone;
  unsetCursor();
  if (drag == Drag::kBand && m_table.rows > 0) {
    const Frame f = PlotFrame();
    const QRectF band = QRectF(m_pressAt, event->position()).normalized();
    // A band flatter than a few pixels zooms the pixels only.
    View v = m_view;
    // Each direction counts on its own, and a band under 4 pixels in one keeps that range. Both
    // edges are converted with the old view, so SetView has to come last. The band's bottom is the
    // lower value.
    if (band.width() >= kDragStart) {
      v.x0 = RowOfX(f, band.left());
      v.x1 = RowOfX(f, band.right());
    }
    if (band.height() >= kDragStart) {
      v.y0 = ValueOfY(f, band.bottom());
      v.y1 = ValueOfY(f, band.top());
    }
    SetView(v);
  }
  update();
  QWidget::mouseReleaseEvent(event);
}

void PixelPlot::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    // Qt sends this event in place of the second press, so with no drag set the release that
    // follows only repaints.
    m_drag = Drag::kNone;
    ResetView();
    event->accept();
    return;
  }
  // The base handler passes the event to mousePressEvent, so a second quick middle press still
  // starts a pan.
  QWidget::mouseDoubleClickEvent(event);
}

void PixelPlot::wheelEvent(QWheelEvent* event) {
  const int notches = event->angleDelta().y();
  if (m_table.rows == 0 || notches == 0) {
    QWidget::wheelEvent(event);
    return;
  }
  const Frame f = PlotFrame();
  const QPointF at = event->position();
  // A notch is 120 units, so one forward keeps 0.8 of the span, two keep 0.64 and one back gives
  // 1.25. Fine-grained wheels send less and zoom by the matching fraction. The point under the
  // mouse is the fixed one.
  ZoomAbout(RowOfX(f, at.x()), ValueOfY(f, at.y()), std::pow(kWheelStep, notches / 120.0));
  event->accept();
}

void PixelPlot::keyPressEvent(QKeyEvent* event) {
  const std::size_t rows = m_table.rows;
  if (rows == 0) {
    QWidget::keyPressEvent(event);
    return;
  }
  // A tenth of the detector, at least one row: 1024 rows give steps of 102.
  const std::size_t page = std::max<std::size_t>(1, rows / 10);
  const std::size_t by = (event->modifiers() & Qt::ShiftModifier) != 0 ? 10 : 1;
  const std::size_t at = m_cursor;
  switch (event->key()) {
    case Qt::Key_Left:
      // Rows are unsigned, so going back is tested first rather than letting the subtraction wrap.
      SetCursorRow(at >= by ? at - by : 0);
      break;
    case Qt::Key_Right:
      SetCursorRow(at + by);
      break;
    // As in the table below: Page Down goes on to the later pixels.
    case Qt::Key_PageUp:
      SetCursorRow(at >= page ? at - page : 0);
      break;
    case Qt::Key_PageDown:
      SetCursorRow(at + page);
      break;
    case Qt::Key_Home:
      // Zoomed, Home shows the whole detector first.
      if (m_zoomed) {
        ResetView();
      } else {
        SetCursorRow(0);
      }
      break;
    case Qt::Key_End:
      SetCursorRow(rows - 1);
      break;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
    case Qt::Key_Minus: {
      const double y = Figure(PixelRowAt(m_table, m_cursor));
      // A figure that is not finite cannot serve as the fixed point, so the middle of the view
      // takes its place.
      const double about = std::isfinite(y) ? y : (m_view.y0 / 2 + m_view.y1 / 2);
      ZoomAbout(static_cast<double>(m_cursor), about, event->key() == Qt::Key_Minus ? 1 / kWheelStep : kWheelStep);
      break;
    }
    default:
      QWidget::keyPressEvent(event);
      return;
  }
  // Handled keys end here, so a cursor moved out of a zoomed view takes the view along. Unhandled
  // ones have already returned and went to the base class, which lets the parent act on them.
  KeepCursorInView();
  event->accept();
}

// Both focus handlers repaint because paintEvent draws the highlight only while the widget has the
// focus.
void PixelPlot::focusInEvent(QFocusEvent* event) {
  update();
  QWidget::focusInEvent(event);
}

void PixelPlot::focusOutEvent(QFocusEvent* event) {
  update();
  QWidget::focusOutEvent(event);
}

}  // namespace sorvane::viewer
