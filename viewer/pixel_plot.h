#pragma once

// The detector drawn as a curve: x is the pixel (from 1), y the wavelength or the Raman shift of
// that pixel. Axes with round ticks, a grid, and a cursor on one pixel that follows the pointer
// and the arrow keys (Shift for ten pixels, Page Up/Down for a tenth of the detector, Home/End).
// Lines sit on whole device pixels at any scale factor, so the drawing stays sharp.

#include <QWidget>
#include <cstddef>
#include <functional>
#include <vector>

#include "calc/coverage.h"
#include "viewer/axis_ticks.h"

namespace sorvane::viewer {

enum class PlotQuantity { kWavelength, kShift };

class PixelPlot : public QWidget {
 public:
  explicit PixelPlot(QWidget* parent = nullptr);

  // Draws table with quantity on the y axis (kShift without a laser line draws the wavelength).
  // The cursor keeps its row when the new table has it, else goes to the centre pixel.
  void SetTable(const PixelTable& table, PlotQuantity quantity);
  PlotQuantity Quantity() const { return m_quantity; }

  // The row (from 0) under the cursor; SetCursorRow clamps to the table and reports the move.
  std::size_t CursorRow() const { return m_cursor; }
  void SetCursorRow(std::size_t row);
  std::function<void(std::size_t row)> onCursorMoved;

  // What is drawn: every row, or for a long detector evenly spread rows with the first and the
  // last among them; y is not finite where the curve has a gap.
  struct Sample {
    std::size_t row;
    double y;
  };
  static constexpr std::size_t kMaxSamples = 4096;
  const std::vector<Sample>& Samples() const { return m_samples; }
  bool HasCurve() const { return m_finiteSamples > 0; }
  // The y axis's range (padded around the finite samples).
  AxisRange YRange() const { return m_yRange; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  struct Frame {
    double left, top, right, bottom;  // the plot area, logical pixels on device-pixel edges
  };
  Frame PlotFrame() const;
  double XOf(const Frame& f, std::size_t row) const;
  double YOf(const Frame& f, double y) const;
  double Figure(const PixelRow& row) const;
  void CursorFromX(double x);

  PixelTable m_table;
  PlotQuantity m_quantity = PlotQuantity::kWavelength;
  std::vector<Sample> m_samples;
  std::size_t m_finiteSamples = 0;
  AxisRange m_yRange;
  std::size_t m_cursor = 0;
};

}  // namespace sorvane::viewer
