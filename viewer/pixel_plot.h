#pragma once

// The detector drawn as a curve: x is the pixel (from 1), y the wavelength on the left axis and,
// with a laser line, the Raman shift on the right; the grid follows the quantity chosen as the
// plot's linear one. Axes with round ticks, the laser line, marked bands, the rows whose figures
// are not physical drawn apart, and a cursor on one pixel that follows the pointer and the arrow
// keys (Shift for ten pixels, Page Up/Down for a tenth of the detector in the table's direction,
// Home/End). Zoom and pan: the wheel zooms about the pointer, a dragged rectangle zooms to it,
// the middle button or a Shift drag pans, + and − zoom about the cursor, and Home or a double
// click shows the whole detector again. Lines sit on whole device pixels at any scale factor, so
// the drawing stays sharp.

#include <QString>
#include <QWidget>
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "calc/coverage.h"
#include "viewer/axis_ticks.h"
#include "viewer/physical_range.h"

namespace sorvane::viewer {

enum class PlotQuantity { kWavelength, kShift };

class PixelPlot : public QWidget {
 public:
  explicit PixelPlot(QWidget* parent = nullptr);

  // Draws table with quantity as the linear y scale (kShift without a laser line draws the
  // wavelength), showing the whole detector. The cursor keeps its row when the new table has it,
  // else goes to the centre pixel.
  void SetTable(const PixelTable& table, PlotQuantity quantity);
  PlotQuantity Quantity() const { return m_quantity; }

  // The row (from 0) under the cursor; SetCursorRow clamps to the table and reports the move.
  std::size_t CursorRow() const { return m_cursor; }
  void SetCursorRow(std::size_t row);
  std::function<void(std::size_t row)> onCursorMoved;

  // Bands marked by the user, each a labelled line where it falls.
  struct Mark {
    QString label;
    double wavelength;  // nm
  };
  void SetMarks(std::vector<Mark> marks);

  // The windows of a measurement plan, each a band from one wavelength to another.
  struct Band {
    QString label;
    double from, to;  // nm
  };
  void SetBands(std::vector<Band> bands);
  const std::vector<Band>& Bands() const { return m_bands; }

  // What is drawn of the whole detector: every row, or for a long detector evenly spread rows
  // with the first and the last among them; y is not finite where the curve has a gap.
  struct Sample {
    std::size_t row;
    double y;
  };
  static constexpr std::size_t kMaxSamples = 4096;
  const std::vector<Sample>& Samples() const { return m_samples; }
  bool HasCurve() const { return m_finiteSamples > 0; }
  // The y axis's range for the whole detector (padded around the finite samples).
  AxisRange YRange() const { return m_yRange; }
  // The physical rows (see physical_range.h); empty when none is.
  const std::optional<PhysicalRows>& Physical() const { return m_physical; }

  // The part shown: rows from x0 to x1 (from 0, fractions between rows) and y0 to y1 in the
  // plotted quantity.
  struct View {
    double x0, x1, y0, y1;
  };
  View CurrentView() const { return m_view; }
  bool Zoomed() const { return m_zoomed; }
  void ResetView();
  std::function<void()> onViewChanged;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  struct Frame {
    double left, top, right, bottom;  // the plot area, logical pixels on device-pixel edges
  };
  Frame PlotFrame() const;
  double XOf(const Frame& f, double row) const;
  double YOf(const Frame& f, double y) const;
  double RowOfX(const Frame& f, double x) const;
  double ValueOfY(const Frame& f, double y) const;
  double Figure(const PixelRow& row) const;
  // Between the plotted quantity and the wavelength, through the laser line.
  double ToWavelength(double y) const;
  double FromWavelength(double wavelength) const;
  void CursorFromX(double x);
  void SetView(View view);
  void ZoomAbout(double row, double y, double factor);
  void KeepCursorInView();

  PixelTable m_table;
  PlotQuantity m_quantity = PlotQuantity::kWavelength;
  std::vector<Sample> m_samples;
  std::size_t m_finiteSamples = 0;
  AxisRange m_yRange;
  std::optional<PhysicalRows> m_physical;
  std::vector<Mark> m_marks;
  std::vector<Band> m_bands;
  std::size_t m_cursor = 0;
  View m_view{0, 1, 0, 1};
  bool m_zoomed = false;

  enum class Drag { kNone, kPress, kBand, kPan };
  Drag m_drag = Drag::kNone;
  QPointF m_pressAt, m_dragAt;
  View m_pressView{0, 1, 0, 1};
};

}  // namespace sorvane::viewer
