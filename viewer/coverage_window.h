#pragma once

// The coverage window: for the input of one Calculate, what the detector sees. A laser-line box
// (nm; empty for none) that recomputes at once, the coverage summary, the detector drawn pixel by
// pixel (wavelength or Raman shift) with a cursor readout, the pixel table, and "复制", which
// puts the selected rows (or all) on the clipboard as tab-separated text with a header row, and
// "导出…", which writes the plot (PNG, SVG) or the table (CSV) to a file chosen in a save dialog.
// Plain Qt Widgets on the coverage core; it writes nothing anywhere but the clipboard and that file.

#include <QRect>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "calc/coverage.h"
#include "calc/plan.h"
#include "calc/spectrometer.h"
#include "viewer/export.h"
#include "viewer/pixel_plot.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSplitter;
class QStackedWidget;
class QTabWidget;
class QTableView;
class QVBoxLayout;

namespace sorvane::viewer {

class PixelTableModel;
class PlanPanel;

class CoverageWindow : public QWidget {
 public:
  // A window of its own, owned by owner (nullptr: none): it stays above it and goes with it.
  explicit CoverageWindow(QWidget* owner);
  ~CoverageWindow() override;

  // Shows the coverage of input (the laser box keeps its text).
  void SetInput(const SpectrometerInput& input);

  // The first time only: size and place it beside owner on owner's screen (see placement.h).
  // Later openings keep where the user put it.
  void PlaceOnce(const QWidget* owner);

  // Writes what format stands for to path, as "导出…" does once a file is chosen; an empty text
  // when done, else why not (also shown in the window).
  QString ExportTo(ExportFormat format, const QString& path);

  // Called with the plan's window the user chose to apply (nobody: the button does nothing).
  std::function<void(const PlanWindow& window)> onApplyWindow;
  PlanPanel* Planner() const { return m_plan; }
  QTabWidget* LowerTabs() const { return m_tabs; }

  // The window's help: what it shows and its keys (F1).
  static QString HelpText();

  // What it shows, for its tests.
  const SpectrometerInput& Input() const { return m_input; }
  const PixelTable& Table() const { return m_table; }
  const CoverageSummary& Summary() const { return m_summary; }
  // The clipboard text "复制" makes now.
  std::string CopyText() const;

  QLineEdit* LaserBox() const { return m_laser; }
  PixelPlot* Plot() const { return m_plot; }
  QTableView* TableView() const { return m_view; }
  QPushButton* CopyButton() const { return m_copy; }
  QRadioButton* ShiftAxisButton() const { return m_shiftAxis; }
  QRadioButton* WavelengthAxisButton() const { return m_waveAxis; }
  QLabel* ProblemLabel() const { return m_problem; }
  QLabel* ReadoutLabel() const { return m_readout; }
  QWidget* SummaryPanel() const { return m_summaryPanel; }
  QPushButton* ExportButton() const { return m_export; }
  QLineEdit* MarksBox() const { return m_marks; }
  QLabel* MarksNote() const { return m_marksNote; }
  QLabel* CopyNote() const { return m_copyNote; }
  // Whether the summary stands above the plot (a narrow window) rather than beside it.
  bool Narrow() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Recompute();
  void ShowSummary();
  void ShowPlot();
  void ShowReadout(std::size_t row);
  void ShowMarks();
  void ShowBands();
  void FitColumns();
  void ArrangeForWidth();
  void ShareUpper();
  void FitFrameIntoArea();
  void Copy();
  void Export();
  void ShowHelp();

  SpectrometerInput m_input;
  SpectrometerResult m_result;
  PixelTable m_table;
  CoverageSummary m_summary;

  QLineEdit* m_laser = nullptr;
  QLabel* m_laserNote = nullptr;
  QWidget* m_summaryPanel = nullptr;
  bool m_hadLaser = false;
  bool m_sized = false;  // the splitter's first sizes are set
  QVBoxLayout* m_summaryLayout = nullptr;
  QRadioButton* m_waveAxis = nullptr;
  QRadioButton* m_shiftAxis = nullptr;
  QStackedWidget* m_plotStack = nullptr;
  PixelPlot* m_plot = nullptr;
  QLabel* m_problem = nullptr;
  QLabel* m_readout = nullptr;
  PixelTableModel* m_model = nullptr;
  QTableView* m_view = nullptr;
  QLabel* m_tableNote = nullptr;
  QPushButton* m_copy = nullptr;
  QLabel* m_copyNote = nullptr;
  QPushButton* m_export = nullptr;
  QLineEdit* m_marks = nullptr;
  QLabel* m_marksNote = nullptr;
  QSplitter* m_split = nullptr;
  QSplitter* m_upper = nullptr;
  QWidget* m_summaryScroll = nullptr;
  std::vector<int> m_naturalWidths;  // each column's width for its header and usual figures
  bool m_placed = false;
  QRect m_fitArea;
  PlanPanel* m_plan = nullptr;
  QTabWidget* m_tabs = nullptr;  // the area to fit the frame into once the window manager has framed it
};

}  // namespace sorvane::viewer
