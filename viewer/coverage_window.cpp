/*
 * Turns a spectrometer input and a typed laser line into a summary, a plot, a pixel table and
 * bands from a measurement plan, all in one window. A new input or an edit of the laser box goes
 * through Recompute, which first renews the result, the table and the summary held as members and
 * then calls the Show methods that read them. Smaller changes, such as the y axis, the marks or
 * the plan, call just the Show methods they affect. Placement and first sizes are settled once,
 * around the first showing, and afterwards the user's own arrangement is kept.
 */
#include "viewer/coverage_window.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QSplitterHandle>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "calc/numtext.h"
#include "viewer/band_marks.h"
#include "viewer/coverage_text.h"
#include "viewer/placement.h"
#include "viewer/plan_panel.h"
#include "viewer/pixel_table.h"
#include "viewer/pixel_table_model.h"

namespace sorvane::viewer {
namespace {

// The length is passed along because a string_view need not end in a zero byte; the bytes are read
// as UTF-8.
QString ToQ(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

const QColor kWarning(0xA3, 0x2A, 0x0A);

// Plain text is forced because a QLabel otherwise guesses the format, and a text with angle
// brackets in it could be taken for markup. The parent owns the label.
QLabel* NewLabel(const QString& text, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  l->setTextFormat(Qt::PlainText);
  return l;
}

QLabel* WrappingLabel(const QString& text, QWidget* parent) {
  QLabel* l = NewLabel(text, parent);
  l->setWordWrap(true);
  return l;
}

// Works on a copy of the label's palette and changes one role in it, for the active, inactive and
// disabled states alike; the other colours stay as they were.
void Colour(QLabel* label, const QColor& colour) {
  QPalette pal = label->palette();
  pal.setColor(QPalette::WindowText, colour);
  label->setPalette(pal);
}

// The two radio buttons of the y axis, a group a screen reader names.
class AxisGroup : public QWidget {
 public:
  using QWidget::QWidget;
};

// What a screen reader is told each of these is: the window a frame (not a filler), the plot a
// picture, the axis buttons' box a named group.
class RoleAccessible : public QAccessibleWidget {
 public:
  // The role is all that differs from Qt's stock interface; name, description and state still come
  // from the widget.
  RoleAccessible(QWidget* w, QAccessible::Role role) : QAccessibleWidget(w, role) {}
};

// Tells widgets apart by their real C++ type, not by className: AxisGroup has no Q_OBJECT, so its
// meta-object is plain QWidget's. Returning nullptr leaves an object to Qt's other factories.
QAccessibleInterface* AccessibleFactory(const QString& className, QObject* object) {
  (void)className;
  auto* w = qobject_cast<QWidget*>(object);
  if (w == nullptr) return nullptr;
  if (dynamic_cast<CoverageWindow*>(w) != nullptr) return new RoleAccessible(w, QAccessible::Window);
  if (dynamic_cast<PixelPlot*>(w) != nullptr) return new RoleAccessible(w, QAccessible::Graphic);
  if (dynamic_cast<AxisGroup*>(w) != nullptr) return new RoleAccessible(w, QAccessible::Grouping);
  return nullptr;
}


}  // namespace

// A modeless dialog as the desktop knows one: kept above its owner (the window manager is told
// whose it is), yet with the buttons to maximise it for a larger plot.
CoverageWindow::CoverageWindow(QWidget* owner)
    : QWidget(owner, Qt::Dialog | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint) {
  // A static initialiser runs once per process, so later windows do not install the factory again.
  static const bool factory = [] {
    QAccessible::installFactory(AccessibleFactory);
    return true;
  }();
  (void)factory;
  setObjectName(QStringLiteral("coverageWindow"));
  setWindowTitle(QStringLiteral("Sorvane — 覆盖与像素表"));
  setAccessibleName(windowTitle());
  const QFontMetrics fm(font());

  // The laser line and what the order overlap means.
  auto* laserCaption = NewLabel(QStringLiteral("激光波长 (nm):"), this);
  m_laser = new QLineEdit(this);
  m_laser->setObjectName(QStringLiteral("laser"));
  m_laser->setAccessibleName(QStringLiteral("激光波长 (nm)"));
  m_laser->setAccessibleDescription(QStringLiteral("空表示没有激光；改动后立即重算"));
  m_laser->setPlaceholderText(QStringLiteral("无"));
  // Room for nine characters such as "0000.0000", plus one line height for the frame and the text
  // cursor.
  m_laser->setFixedWidth(fm.horizontalAdvance(QStringLiteral("0000.0000")) + fm.height());
  laserCaption->setBuddy(m_laser);
  m_laserNote = NewLabel(QString(), this);
  m_laserNote->setObjectName(QStringLiteral("laserNote"));
  // The colour is set once here; Recompute changes the text alone, and an empty text shows
  // nothing.
  Colour(m_laserNote, kWarning);
  auto* overlapNote = WrappingLabel(
      QStringLiteral("级次重叠：m+1 级中波长为 μ 的光，与 m 级中波长为 μ×(m+1)/m 的光落在探测器的同一处；"
                     "截止波长在两者之间的长波通滤光片可把它滤除。"),
      this);
  overlapNote->setObjectName(QStringLiteral("overlapNote"));

  auto* laserRow = new QHBoxLayout;
  laserRow->addWidget(laserCaption);
  laserRow->addWidget(m_laser);
  // The stretch gives the note the rest of the row, so the box stays beside its caption whether or
  // not there is a note.
  laserRow->addWidget(m_laserNote, 1);

  // The summary, in a scroll area a keyboard user can scroll.
  m_summaryPanel = new QWidget;
  m_summaryPanel->setObjectName(QStringLiteral("summary"));
  m_summaryLayout = new QVBoxLayout(m_summaryPanel);
  m_summaryLayout->setContentsMargins(6, 4, 6, 4);
  auto* summaryScroll = new QScrollArea(this);
  summaryScroll->setObjectName(QStringLiteral("summaryScroll"));
  summaryScroll->setAccessibleName(QStringLiteral("覆盖摘要"));
  // The scroll area takes ownership of the panel, which was made without a parent. The panel needs
  // its layout before this call for its size to be followed.
  summaryScroll->setWidget(m_summaryPanel);
  // The panel follows the viewport's width, so long notes wrap instead of running out of sight;
  // with the horizontal bar off there would be no way to scroll to them.
  summaryScroll->setWidgetResizable(true);
  summaryScroll->setFocusPolicy(Qt::StrongFocus);
  summaryScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Wide enough for the longest caption beside the widest range.
  summaryScroll->setMinimumWidth(fm.horizontalAdvance(QStringLiteral("像素限制带宽(2 像素):")) +
                                 fm.horizontalAdvance(QStringLiteral("-00000.0000 – -00000.0000 nm")) + 3 * fm.height());
  summaryScroll->setMinimumHeight(fm.height() * 3);
  m_summaryScroll = summaryScroll;

  // The plot with its y-axis choice and readout; an explanation takes its place when there is
  // nothing to draw.
  auto* axisBox = new AxisGroup(this);
  axisBox->setObjectName(QStringLiteral("axisGroup"));
  axisBox->setAccessibleName(QStringLiteral("纵轴（线性刻度）"));
  auto* axisRow = new QHBoxLayout(axisBox);
  axisRow->setContentsMargins(0, 0, 0, 0);
  auto* axisCaption = NewLabel(QStringLiteral("纵轴:"), axisBox);
  m_waveAxis = new QRadioButton(QStringLiteral("波长 λ (nm)"), axisBox);
  m_waveAxis->setObjectName(QStringLiteral("axisWavelength"));
  m_shiftAxis = new QRadioButton(QStringLiteral("拉曼位移 (cm-1)"), axisBox);
  m_shiftAxis->setObjectName(QStringLiteral("axisShift"));
  m_waveAxis->setAccessibleDescription(QStringLiteral("曲线按波长线性画出；左轴为波长，有激光时右轴为拉曼位移"));
  m_shiftAxis->setAccessibleDescription(QStringLiteral("曲线按拉曼位移线性画出；需要激光波长"));
  // Checked before toggled is connected further down, so this does not call ShowPlot while the
  // plot and the table are still to be made.
  m_waveAxis->setChecked(true);
  axisCaption->setBuddy(m_waveAxis);
  axisRow->addWidget(axisCaption);
  axisRow->addWidget(m_waveAxis);
  axisRow->addWidget(m_shiftAxis);
  axisRow->addStretch(1);

  m_plot = new PixelPlot(this);
  m_plot->setObjectName(QStringLiteral("plot"));
  m_plot->setAccessibleName(QStringLiteral("探测器曲线"));
  m_plot->setToolTip(QStringLiteral("滚轮缩放，拖出矩形放大，中键或 Shift+拖动平移，双击或 Home 显示整个探测器"));
  m_problem = WrappingLabel(QString(), this);
  m_problem->setObjectName(QStringLiteral("plotProblem"));
  m_problem->setAlignment(Qt::AlignCenter);
  m_problem->setMargin(fm.height());
  Colour(m_problem, kWarning);
  // One page shows at a time; ShowPlot picks it. Both pages share the same place, so the layout
  // does not jump when the curve gives way to the explanation.
  m_plotStack = new QStackedWidget(this);
  m_plotStack->addWidget(m_plot);
  m_plotStack->addWidget(m_problem);
  m_readout = NewLabel(QString(), this);
  m_readout->setObjectName(QStringLiteral("readout"));
  m_readout->setAccessibleName(QStringLiteral("光标读数"));
  // Selectable with the mouse alone, the label takes focus on a click but is no Tab stop.
  m_readout->setTextInteractionFlags(Qt::TextSelectableByMouse);
  m_readout->setWordWrap(true);

  auto* plotColumn = new QWidget(this);
  auto* plotLayout = new QVBoxLayout(plotColumn);
  plotLayout->setContentsMargins(0, 0, 0, 0);
  plotLayout->addWidget(axisBox);
  plotLayout->addWidget(m_plotStack, 1);
  plotLayout->addWidget(m_readout);

  auto* upper = new QSplitter(Qt::Horizontal, this);
  // Kept as a member because ArrangeForWidth turns this splitter between side by side and stacked.
  m_upper = upper;
  upper->addWidget(summaryScroll);
  upper->addWidget(plotColumn);
  // With factors 0 and 1 extra room goes to the plot, while the summary keeps its size.
  upper->setStretchFactor(0, 0);
  upper->setStretchFactor(1, 1);
  upper->setChildrenCollapsible(false);

  // The table and its buttons.
  m_model = new PixelTableModel(this);
  m_view = new QTableView(this);
  m_view->setObjectName(QStringLiteral("pixelTable"));
  m_view->setAccessibleName(QStringLiteral("像素表"));
  m_view->setAccessibleDescription(
      QStringLiteral("每行一个像素：像素号、偏移、x、波长、波数、拉曼位移(有激光时)、像素带宽；Ctrl+C 复制选中的行"));
  // setModel gives the view a new selection model, so it has to come before the currentRowChanged
  // connection below, which would otherwise be tied to the old one.
  m_view->setModel(m_model);
  m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_view->setSelectionMode(QAbstractItemView::ExtendedSelection);
  m_view->setTabKeyNavigation(false);  // Tab leaves the table
  m_view->setWordWrap(false);
  m_view->setAlternatingRowColors(true);
  m_view->verticalHeader()->hide();
  // Rows of one fixed height spare the view from measuring each row, and let showEvent work out
  // the table's height from the default section size.
  m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  m_view->verticalHeader()->setDefaultSectionSize(fm.height() + 6);
  m_view->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  // Two filters because the events arrive at different objects: key presses at the view, resizes
  // of the cell area at its viewport.
  m_view->installEventFilter(this);
  m_view->viewport()->installEventFilter(this);
  m_view->setMinimumHeight(fm.height() * 4);

  m_tableNote = WrappingLabel(QString(), this);
  m_tableNote->setObjectName(QStringLiteral("tableNote"));
  m_copyNote = NewLabel(QString(), this);
  m_copyNote->setObjectName(QStringLiteral("copyNote"));
  m_copy = new QPushButton(QStringLiteral("复制"), this);
  m_copy->setObjectName(QStringLiteral("copy"));
  m_copy->setAccessibleName(QStringLiteral("复制"));
  m_copy->setAccessibleDescription(QStringLiteral("把选中的行（未选中时为全部行）连同表头，以制表符分隔复制到剪贴板"));
  m_export = new QPushButton(QStringLiteral("导出…"), this);
  m_export->setObjectName(QStringLiteral("export"));
  m_export->setAccessibleName(QStringLiteral("导出"));
  m_export->setAccessibleDescription(QStringLiteral("把曲线图存为 PNG 或 SVG，或把全部像素行存为 CSV 文件，在保存对话框中选择文件"));
  auto* close = new QPushButton(QStringLiteral("关闭"), this);
  close->setObjectName(QStringLiteral("close"));
  close->setAccessibleName(QStringLiteral("关闭"));

  auto* buttons = new QHBoxLayout;
  // The stretched table note pushes the buttons to the right edge, and it wraps when the window is
  // narrow.
  buttons->addWidget(m_tableNote, 1);
  buttons->addWidget(m_copyNote);
  buttons->addWidget(m_copy);
  buttons->addWidget(m_export);
  buttons->addWidget(close);

  // The table and the measurement plan share the lower part, one page each.
  m_plan = new PlanPanel(this);
  m_tabs = new QTabWidget(this);
  m_tabs->setObjectName(QStringLiteral("lowerTabs"));
  m_tabs->setDocumentMode(true);
  m_tabs->tabBar()->setObjectName(QStringLiteral("lowerTabBar"));
  m_tabs->tabBar()->setAccessibleName(QStringLiteral("像素表与测量规划"));
  // addTab moves the widget into the tab widget, which owns it from then on.
  m_tabs->addTab(m_view, QStringLiteral("像素表"));
  m_tabs->addTab(m_plan, QStringLiteral("测量规划"));
  auto* lower = new QWidget(this);
  auto* lowerLayout = new QVBoxLayout(lower);
  lowerLayout->setContentsMargins(0, 0, 0, 0);
  lowerLayout->addWidget(m_tabs, 1);
  // The buttons sit below the tabs rather than in the table's page, so copying and exporting stay
  // in reach while the plan is shown.
  lowerLayout->addLayout(buttons);

  m_split = new QSplitter(Qt::Vertical, this);
  m_split->addWidget(upper);
  m_split->addWidget(lower);
  m_split->setStretchFactor(0, 3);
  m_split->setStretchFactor(1, 2);
  m_split->setChildrenCollapsible(false);
  // The handles are dragged with the mouse; a screen reader that meets one knows what it sizes.
  m_split->handle(1)->setAccessibleName(QStringLiteral("摘要与图 / 像素表的分隔条"));
  // Index 1 is the handle between the two panes, which exists once both have been added; a
  // splitter keeps handle 0 hidden.
  upper->handle(1)->setAccessibleName(QStringLiteral("摘要 / 图的分隔条"));

  // Bands to mark on the plot.
  auto* marksCaption = NewLabel(QStringLiteral("标记谱带:"), this);
  m_marks = new QLineEdit(this);
  m_marks->setObjectName(QStringLiteral("marks"));
  m_marks->setAccessibleName(QStringLiteral("标记谱带"));
  m_marks->setAccessibleDescription(
      QStringLiteral("以分号或逗号分隔，每项为可选名称、数值和单位 nm 或 cm-1（拉曼位移），如 Si 520.7 cm-1; Hg 546.07 nm"));
  m_marks->setPlaceholderText(QStringLiteral("如 Si 520.7 cm-1; Hg 546.07 nm"));
  marksCaption->setBuddy(m_marks);
  m_marksNote = WrappingLabel(QString(), this);
  m_marksNote->setObjectName(QStringLiteral("marksNote"));
  auto* marksRow = new QHBoxLayout;
  marksRow->addWidget(marksCaption);
  marksRow->addWidget(m_marks, 1);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(laserRow);
  layout->addWidget(overlapNote);
  layout->addLayout(marksRow);
  layout->addWidget(m_marksNote);
  layout->addWidget(m_split, 1);

  // setTabOrder puts its second widget right after its first, so the calls follow the chain from
  // top to bottom. A control added in the middle needs both links, from the one before and to the
  // one after.
  setTabOrder(m_laser, m_marks);
  setTabOrder(m_marks, summaryScroll);
  setTabOrder(summaryScroll, m_waveAxis);
  setTabOrder(m_waveAxis, m_shiftAxis);
  setTabOrder(m_shiftAxis, m_plot);
  setTabOrder(m_plot, m_tabs);
  setTabOrder(m_tabs, m_view);
  setTabOrder(m_view, m_plan->FromBox());
  setTabOrder(m_plan->FromBox(), m_plan->ToBox());
  setTabOrder(m_plan->ToBox(), m_plan->UnitBox());
  setTabOrder(m_plan->UnitBox(), m_plan->OverlapBox());
  setTabOrder(m_plan->OverlapBox(), m_plan->EdgeBox());
  setTabOrder(m_plan->EdgeBox(), m_plan->List());
  setTabOrder(m_plan->List(), m_plan->ApplyButton());
  setTabOrder(m_plan->ApplyButton(), m_copy);
  setTabOrder(m_copy, m_export);
  setTabOrder(m_export, close);

  // textChanged fires at each keystroke: typing 532 recomputes for 5, 53 and then 532.
  connect(m_laser, &QLineEdit::textChanged, this, [this](const QString&) { Recompute(); });
  // One button is enough: the two exclude each other, so a switch either way toggles this one.
  // Connecting both would draw the plot twice.
  connect(m_waveAxis, &QRadioButton::toggled, this, [this](bool) { ShowPlot(); });

  connect(m_copy, &QPushButton::clicked, this, [this] { Copy(); });
  connect(m_export, &QPushButton::clicked, this, [this] { Export(); });
  // Marks do not enter the calculation, so editing them places them again on the present summary
  // without a Recompute.
  connect(m_marks, &QLineEdit::textChanged, this, [this](const QString&) { ShowMarks(); });
  // Recompute gives the plan its instrument before it builds the first summary; a change reported
  // in that time finds the layout empty and builds nothing. Afterwards the layout holds at least
  // its closing stretch, so the check passes.
  m_plan->onPlanChanged = [this] {
    ShowBands();
    // The filter edge's usable shifts belong to the summary.
    if (m_summaryLayout->count() > 0) ShowSummary();
  };
  // onApplyWindow is looked up when the plan applies a window, not here, so it may be set after
  // construction, as CoverageViewer does.
  m_plan->onApply = [this](const PlanWindow& window) {
    if (onApplyWindow) onApplyWindow(window);
  };
  // this-> is needed because the local button named close hides QWidget::close.
  connect(close, &QPushButton::clicked, this, [this] { this->close(); });
  // Model rows and table rows share one numbering from 0, so the row goes to the plot unchanged.
  // The current index is invalid after the model is reset, and then the plot's cursor is left
  // alone.
  connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current, const QModelIndex&) {
            if (current.isValid()) m_plot->SetCursorRow(static_cast<std::size_t>(current.row()));
          });
  // This link updates the readout alone; the table's current row is not moved along with the
  // plot's cursor.
  m_plot->onCursorMoved = [this](std::size_t row) { ShowReadout(row); };

  // Narrow enough to stand beside the main window: the summary goes above the plot.
  setMinimumWidth(std::max(m_summaryScroll->minimumWidth(), m_plot->minimumSizeHint().width()) + 3 * fm.height());
  // The larger of the two widths, not their sum: side by side the splitter would ask for both, and
  // the window could then not shrink to the width at which ArrangeForWidth stacks them.
  upper->setMinimumWidth(std::max(m_summaryScroll->minimumWidth(), m_plot->minimumSizeHint().width()));
  // Sized by the font: at a line height of 16 pixels this is 1056 by 768. PlaceOnce asks for the
  // same size and then fits it to the screen.
  resize(fm.height() * 66, fm.height() * 48);
  // setFocus on the window, as CoverageViewer::Open calls it, lands in the laser box.
  setFocusProxy(m_laser);
  // Comes last because it touches nearly all the widgets made above. It fills them from the
  // initial m_input, so they agree with each other before SetInput is called.
  Recompute();
}

CoverageWindow::~CoverageWindow() = default;

// The input is kept since later edits of the laser box recompute from it. The laser line and the
// marks already typed stay and are applied to the new input.
void CoverageWindow::SetInput(const SpectrometerInput& input) {
  m_input = input;
  Recompute();
}

// A rejected text leaves laser.laser empty, so "-5" shows the note and everything below runs as
// with no laser.
void CoverageWindow::Recompute() {
  const LaserReading laser = ReadLaser(m_laser->text().toStdString());
  m_laserNote->setText(laser.rejected ? ToQ(kLaserRejected) : QString());
  // A laser line just given is what the user wants to see the shifts of; without one there are none.
  if (laser.laser.has_value() != m_hadLaser) {
    // An unblocked toggle would run ShowPlot on the old table; the drawing waits for the call at
    // the end. The buttons still exclude each other, as that does not rest on signals. Since this
    // runs when a laser appears or goes, changing 532 to 633 keeps the axis the user chose.
    const QSignalBlocker blockWave(m_waveAxis), blockShift(m_shiftAxis);
    (laser.laser ? m_shiftAxis : m_waveAxis)->setChecked(true);
    m_hadLaser = laser.laser.has_value();
  }
  // The calculation does not depend on the laser; the table and the summary take its result and
  // add what the laser line gives.
  m_result = CalculateSpectrometer(m_input);
  m_table = MakePixelTable(m_input, m_result, laser.laser);
  m_summary = SummarizeCoverage(m_input, m_result, laser.laser);
  m_model->SetTable(m_table);
  // Each column as wide as its header or a number of the usual magnitude, whichever is wider.
  const QFontMetrics header(m_view->horizontalHeader()->font());
  const int number = m_view->fontMetrics().horizontalAdvance(QStringLiteral("-00000.0000"));
  m_naturalWidths.clear();
  for (int c = 0; c < m_model->columnCount(); ++c) {
    const QString title = m_model->headerData(c, Qt::Horizontal).toString();
    // With a title of 60 pixels, a number of 80 and a header height of 16, the column gets 80 + 32
    // = 112. FitColumns reads these widths, so they are complete before it runs.
    m_naturalWidths.push_back(std::max(header.horizontalAdvance(title), number) + 2 * header.height());
  }
  FitColumns();
  // A detector with exactly kMaxListedRows rows gets no such note, as none is left out.
  if (m_table.rows > kMaxListedRows) {
    m_tableNote->setText(QStringLiteral("探测器有 %1 个像素行：表格和复制只含前 %2 行，图中画出全部像素。")
                             .arg(m_table.rows)
                             .arg(kMaxListedRows));
  } else {
    m_tableNote->setText(m_table.rows == 0 ? QStringLiteral("没有像素行。") : QString());
  }
  // The note told of a copy or an export of the previous table.
  m_copyNote->clear();
  // Goes before ShowSummary and ShowBands, which read the plan's filter edge and its outcome.
  m_plan->SetInstrument(m_input, laser.laser);
  ShowSummary();
  ShowPlot();
  ShowMarks();
  ShowBands();
}

// Without an outcome, or with a refused one, the list stays empty, and passing it on removes the
// bands of the earlier plan.
void CoverageWindow::ShowBands() {
  std::vector<PixelPlot::Band> bands;
  const auto& outcome = m_plan->Outcome();
  if (outcome && !outcome->refusal) {
    for (std::size_t i = 0; i < outcome->plan.windows.size(); ++i) {
      const PlanWindow& w = outcome->plan.windows[i];
      // Numbered from 1 for the reader: the window at index 0 is named 窗口 1.
      bands.push_back({QStringLiteral("窗口 %1").arg(i + 1), w.startWavelength, w.endWavelength});
    }
  }
  m_plot->SetBands(std::move(bands));
}

void CoverageWindow::FitColumns() {
  // The natural widths, and what the table has beyond them shared out: the columns fill its width.
  int total = 0;
  for (const int w : m_naturalWidths) total += w;
  const int room = m_view->viewport()->width();
  // A table narrower than its columns shares out nothing, and they keep their natural widths. With
  // no widths yet, as when a resize comes before the first Recompute, the loop does not run.
  int extra = total > 0 && room > total ? room - total : 0;
  for (std::size_t c = 0; c < m_naturalWidths.size(); ++c) {
    // Dividing by the columns still to come loses no pixel to rounding. With 10 extra pixels and 7
    // columns the shares are 1, 1, 1, 1, 2, 2, 2; the last column divides by 1 and takes what
    // remains.
    const int share = extra / static_cast<int>(m_naturalWidths.size() - c);
    extra -= share;
    m_view->setColumnWidth(static_cast<int>(c), m_naturalWidths[c] + share);
  }
}

// Runs again in each Recompute because a place depends on the summary, and so on the detector and
// the laser line as well as on the text.
void CoverageWindow::ShowMarks() {
  const MarksReading reading = ReadMarks(m_marks->text().toStdString());
  const std::vector<PlacedMark> placed = PlaceMarks(reading.marks, m_summary);
  std::vector<PixelPlot::Mark> drawn;
  for (const PlacedMark& p : placed) {
    // A mark off the detector, or one without a wavelength, is not drawn; the note is made from
    // the full list and can still speak of it.
    if (p.onDetector && p.wavelength) drawn.push_back({ToQ(p.mark.text), *p.wavelength});
  }
  m_plot->SetMarks(std::move(drawn));
  const std::string note = viewer::MarksNote(placed, reading.rejected);
  m_marksNote->setText(ToQ(note));
  // Hidden, the note takes no height from the plot and the table.
  m_marksNote->setVisible(!note.empty());
}

// The splitter's orientation is itself the state, so there is no separate flag to keep in step.
bool CoverageWindow::Narrow() const { return m_upper->orientation() == Qt::Vertical; }

void CoverageWindow::ArrangeForWidth() {
  // Side by side while both fit at a comfortable width; else the summary above the plot.
  const int sideBySide = m_summaryScroll->minimumWidth() + m_plot->sizeHint().width() * 3 / 4;
  // With a summary minimum of 400 and a plot hint of 640 the limit is 400 + 480 = 880: at 880 they
  // stand side by side, at 879 stacked.
  const Qt::Orientation want = width() >= sideBySide ? Qt::Horizontal : Qt::Vertical;
  // Sizes are shared out again when the orientation changes and not at each resize, so a handle
  // the user has dragged keeps its effect.
  if (m_upper->orientation() == want) return;
  m_upper->setOrientation(want);
  ShareUpper();
}

void CoverageWindow::ShareUpper() {
  // Beside the plot the summary gets its least width; above it, what it needs up to half the height.
  const bool narrow = m_upper->orientation() == Qt::Vertical;
  const int total = narrow ? m_upper->height() : m_upper->width();
  // Stacked in 500 pixels, a summary of 180 gets 184 and the plot 316; one of 400 is held to 250
  // and scrolls.
  const int summary = narrow ? std::min(total / 2, m_summaryPanel->sizeHint().height() + 4) : m_summaryScroll->minimumWidth();
  // The plot's share is at least 1 even when the splitter is smaller than the summary's part.
  m_upper->setSizes({summary, std::max(1, total - summary)});
}

void CoverageWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  ArrangeForWidth();
  // Before the window is shown its frame is not known, so there is nothing to fit yet.
  if (isVisible()) FitFrameIntoArea();
}

// Called before show, so the window appears in its place. Later openings return at once and leave
// it where the user moved it; the flag is set before the screen is looked up, so a missing screen
// counts as placed too.
void CoverageWindow::PlaceOnce(const QWidget* owner) {
  if (m_placed) return;
  m_placed = true;
  QScreen* screen = owner != nullptr ? owner->screen() : QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  const QFontMetrics fm(font());
  const QSize wanted(fm.height() * 66, fm.height() * 48);
  // The frame the window manager puts round the owner; this window gets the same.
  QMargins margins;
  // With no owner, this is a strip of zero width at the screen's left edge, which takes no room
  // from the area.
  QRect ownerFrame = screen->availableGeometry().adjusted(0, 0, -screen->availableGeometry().width(), 0);
  if (owner != nullptr) {
    ownerFrame = owner->frameGeometry();
    const QRect inner = owner->geometry();
    // The frame's thickness on each side: a frame at (100, 100) round a client area at (101, 130)
    // gives 1 on the left and 30 on top.
    margins = QMargins(inner.left() - ownerFrame.left(), inner.top() - ownerFrame.top(), ownerFrame.right() - inner.right(),
                       ownerFrame.bottom() - inner.bottom());
  }
  // The larger of the two in each direction: the constructor sets a minimum width but no height,
  // which comes from the hint.
  const QSize minimum = minimumSizeHint().expandedTo(minimumSize());
  const Placement at = PlaceBeside(screen->availableGeometry(), ownerFrame, margins, wanted, minimum);
  resize(at.client);
  move(at.frame.topLeft());  // a window's position is its frame's
  // The window manager may frame this window otherwise than its owner (a resize handle): once
  // its own frame is known, it is fitted into the area again.
  m_fitArea = screen->availableGeometry();
}

// Acts once for each placement: a null m_fitArea means there is nothing left to do. Until the
// window manager has framed the window, the area is kept for a later event.
void CoverageWindow::FitFrameIntoArea() {
  const QRect frame = frameGeometry(), inner = geometry();
  if (m_fitArea.isNull() || frame == inner) return;  // not framed yet
  const QRect area = m_fitArea;
  // Cleared before resize and move below, because their events lead back here.
  m_fitArea = QRect();
  const QSize extra = frame.size() - inner.size();
  // In an area of 1920 by 1040 with a frame adding 2 by 31, the client is held to 1918 by 1009.
  // The minimum is applied last, so it wins over the area.
  const QSize client = inner.size().boundedTo(area.size() - extra).expandedTo(minimumSize());
  // QRect's right() is one less than left plus width, hence the + 1: a frame 1000 wide in an area
  // from 0 to 1919 may start at 920 at most. The inner max keeps clamp's bounds in order when the
  // window is larger than the area; it then sits at the area's top left.
  const QPoint at(std::clamp(frame.left(), area.left(), std::max(area.left(), area.right() + 1 - (client.width() + extra.width()))),
                  std::clamp(frame.top(), area.top(), std::max(area.top(), area.bottom() + 1 - (client.height() + extra.height()))));
  if (client != inner.size()) resize(client);
  if (at != frame.topLeft()) move(at);
}

// The real frame may first be known at a move or at a resize, so both events try the fit.
void CoverageWindow::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  FitFrameIntoArea();
}

void CoverageWindow::ShowSummary() {
  // The lines change with the laser line (the shifts, the warning), so they are made again.
  while (QLayoutItem* item = m_summaryLayout->takeAt(0)) {
    if (QLayout* inner = item->layout()) {
      // Deleting a layout does not delete its widgets: the old labels would stay in the panel
      // beneath the new ones, so each cell's label is deleted first.
      while (QLayoutItem* cell = inner->takeAt(0)) {
        delete cell->widget();
        delete cell;
      }
    }
    // For the grid and for spacing widget() is null, and deleting null does nothing. The grid is
    // its own layout item, so the next line deletes it.
    delete item->widget();
    delete item;
  }
  QGridLayout* grid = nullptr;
  SummaryExtras extras;
  extras.table = &m_table;
  extras.filterEdge = m_plan->EdgeNm();
  const std::vector<SummaryLine> lines = SummaryLines(m_summary, m_input.order, extras);
  for (const SummaryLine& line : lines) {
    if (line.kind == LineKind::kFigure) {
      // Figures that follow each other share one grid, so their values line up. Any other kind of
      // line ends it, and the next figure starts a new one.
      if (grid == nullptr) {
        grid = new QGridLayout;
        grid->setHorizontalSpacing(12);
        grid->setColumnStretch(1, 1);
        m_summaryLayout->addLayout(grid);
      }
      // An empty QGridLayout already counts one row, so the first figure goes into row 1; the
      // unused row 0 takes no height.
      const int row = grid->rowCount();
      QLabel* caption = NewLabel(ToQ(line.caption) + QStringLiteral(":"), m_summaryPanel);
      QLabel* value = NewLabel(ToQ(line.value), m_summaryPanel);
      // A screen reader reads a label's name: the caption and the figure together.
      value->setAccessibleName(ToQ(line.caption) + QStringLiteral(": ") + ToQ(line.value));
      value->setTextInteractionFlags(Qt::TextSelectableByMouse);
      grid->addWidget(caption, row, 0);
      grid->addWidget(value, row, 1);
      continue;
    }
    grid = nullptr;
    QLabel* label = WrappingLabel(ToQ(line.caption), m_summaryPanel);
    if (line.kind == LineKind::kHeading) {
      QFont bold = label->font();
      bold.setBold(true);
      label->setFont(bold);
      // Half a line sets a heading off from what is above it; the count is taken before the
      // heading is added, so the first line gets no gap.
      if (m_summaryLayout->count() > 0) m_summaryLayout->addSpacing(label->fontMetrics().height() / 2);
    } else if (line.kind == LineKind::kWarning) {
      Colour(label, kWarning);
    }
    m_summaryLayout->addWidget(label);
  }
  // Keeps the lines at the top when the panel is taller than they are.
  m_summaryLayout->addStretch(1);
}

void CoverageWindow::ShowPlot() {
  const bool laser = m_table.laser.has_value();
  m_shiftAxis->setEnabled(laser);
  if (!laser && m_shiftAxis->isChecked()) {
    // The wavelength button's toggled signal would start ShowPlot again from inside itself.
    const QSignalBlocker block(m_waveAxis);
    m_waveAxis->setChecked(true);
  }
  // Only the checked button of the pair is a Tab stop, so Tab enters the group on it; the arrow
  // keys still move between the two.
  for (QRadioButton* b : {m_waveAxis, m_shiftAxis}) b->setFocusPolicy(b->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
  const PlotQuantity quantity = laser && m_shiftAxis->isChecked() ? PlotQuantity::kShift : PlotQuantity::kWavelength;
  // Comes before HasCurve, whose answer is about the table the plot now holds.
  m_plot->SetTable(m_table, quantity);
  const std::string problem = PlotProblem(m_result, m_table.rows, m_plot->HasCurve());
  m_problem->setText(ToQ(problem));
  m_plotStack->setCurrentWidget(problem.empty() ? static_cast<QWidget*>(m_plot) : m_problem);
  // With nothing to draw, neither axis can be chosen; otherwise the shift button stays as the
  // laser line set it above.
  m_waveAxis->setEnabled(problem.empty());
  if (!problem.empty()) m_shiftAxis->setEnabled(false);
  // Runs after m_problem has its text, since without a curve the readout gives that text as the
  // plot's description.
  ShowReadout(m_plot->CursorRow());
}

void CoverageWindow::ShowReadout(std::size_t row) {
  // This also keeps m_table.rows - 1 below from wrapping round on an empty table.
  if (m_table.rows == 0 || !m_plot->HasCurve()) {
    m_readout->setText(ToQ(kMissingFigure));
    m_plot->setAccessibleDescription(m_problem->text());
    return;
  }
  const QString cursor = ToQ(CursorText(PixelRowAt(m_table, row)));
  m_readout->setText(cursor);
  // The data's own range (the first and last pixel), not the axis' padded limits.
  const PixelRow first = PixelRowAt(m_table, 0), last = PixelRowAt(m_table, m_table.rows - 1);
  QString range = QStringLiteral("波长 %1 到 %2").arg(ToQ(Figure(first.wavelength, "nm")), ToQ(Figure(last.wavelength, "nm")));
  // The shifts are named when both ends have one; with no laser line the range is wavelengths
  // alone.
  if (first.shift && last.shift) {
    range += QStringLiteral("，拉曼位移 %1 到 %2").arg(ToQ(Figure(*first.shift, "cm-1")), ToQ(Figure(*last.shift, "cm-1")));
  }
  const bool shift = m_plot->Quantity() == PlotQuantity::kShift;
  // The first arg fills %1; the call with three texts fills %2, %3 and %4 in one pass, so a text
  // put in for one is not searched for the others.
  m_plot->setAccessibleDescription(QStringLiteral("横轴为像素 1 到 %1；首末像素的%2；曲线按%3线性画出。光标：%4")
                                       .arg(m_table.rows)
                                       .arg(range, shift ? QStringLiteral("拉曼位移") : QStringLiteral("波长"), cursor));
  m_readout->setAccessibleDescription(cursor);
  if (QAccessible::isActive()) {
    QAccessibleEvent changed(m_plot, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&changed);
  }
}

// The selection lists cells, so a row comes up once per column. The set reduces them to rows in
// rising order: with rows 5 and 2 selected, row 2 is copied first. With no selection the list is
// empty, which stands for all the listed rows.
std::string CoverageWindow::CopyText() const {
  std::set<std::size_t> rows;
  for (const QModelIndex& index : m_view->selectionModel()->selectedIndexes()) {
    rows.insert(static_cast<std::size_t>(index.row()));
  }
  const std::vector<std::size_t> ordered(rows.begin(), rows.end());
  return PixelTsv(m_table, ordered);
}

void CoverageWindow::Copy() {
  const bool selection = m_view->selectionModel()->hasSelection();
  const std::string text = CopyText();
  QGuiApplication::clipboard()->setText(ToQ(text));
  // The header line is taken off: two copied rows make three line ends, and 3 - 1 = 2.
  const auto lines = static_cast<long long>(std::count(text.begin(), text.end(), '\n')) - 1;
  m_copyNote->setText(selection ? QStringLiteral("已复制选中的 %1 行").arg(lines)
                                : QStringLiteral("已复制全部 %1 行").arg(lines));
}

void CoverageWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The first time: the summary and plot get most of the height, the table eight rows or so.
  if (!m_sized) {
    m_sized = true;
    const int total = m_split->height();
    // Rows of 22 pixels and a header of 24 give 9 × 22 + 24 = 222; in a splitter 400 high the
    // table is held to 200.
    const int table = std::min(total / 2, m_view->verticalHeader()->defaultSectionSize() * 9 + m_view->horizontalHeader()->height());
    m_split->setSizes({total - table, table});
    // Follows setSizes because, stacked, it shares out the height the upper part has just been
    // given.
    ShareUpper();
  }
}

// Returns an empty text on success and the error otherwise, and opens no dialog itself. viewer::
// picks the free function; the bare name would find this method.
QString CoverageWindow::ExportTo(ExportFormat format, const QString& path) {
  const QString error = viewer::ExportTo(format, path, *m_plot, m_table);
  m_copyNote->setText(error.isEmpty() ? QStringLiteral("已导出到 %1").arg(QDir::toNativeSeparators(path)) : QString());
  return error;
}

void CoverageWindow::Export() {
  const std::optional<ExportChoice> choice = ChooseExportFile(this);
  // No choice means the dialog was cancelled, and the copy note stays as it was.
  if (!choice) return;
  const QString error = ExportTo(choice->format, choice->path);
  if (!error.isEmpty()) QMessageBox::warning(this, QStringLiteral("导出"), error);
}

// The keys and rules told here are carried out elsewhere, in keyPressEvent, eventFilter, the plot
// and the plan, so a change to one of them needs its sentence here changed too.
QString CoverageWindow::HelpText() {
  return QStringLiteral(
      "覆盖与像素表：上一次“计算”的探测器逐像素看到的波长。\n\n"
      "激光波长：填入后立即重算拉曼位移；留空表示没有激光。\n"
      "标记谱带：如 Si 520.7 cm-1; Hg 546.07 nm，落在探测器上的画成带名称的线，其余列为“不在探测器上”。\n"
      "摘要：两端的波长、波数和拉曼位移，中心像素，级次重叠与滤光片，分辨率（nm 与 cm-1）。\n"
      "曲线图：左轴波长，有激光时右轴拉曼位移；“纵轴”选择按哪一个线性画出。\n"
      "  左右方向键移动光标一个像素，Shift 加方向键十个像素，Page Up/Page Down 十分之一个探测器（与下方表格同向），End 到最后一个像素；\n"
      "  滚轮以指针为中心缩放，拖出矩形放大，中键或 Shift+拖动平移，+ 和 − 以光标为中心缩放；"
      "双击或 Home 显示整个探测器（未缩放时 Home 到第一个像素）。\n"
      "像素表：Ctrl+C 或“复制”把选中的行（未选中时为全部行）以制表符分隔复制到剪贴板。\n"
      "测量规划：填入范围（nm，或有激光时的拉曼位移 cm-1）、相邻窗口的重叠像素数和长波通滤光片，列出覆盖该范围的窗口并在图中画出；"
      "“应用所选窗口”把所选窗口的中心波长（自定义型号为两个角度）填入谱仪参数页并计算。\n"
      "导出…：把曲线图存为 PNG 或 SVG，或把全部像素行存为 CSV（与 sorvane-calc pixels --format csv 相同）。\n"
      "Esc 关闭窗口，F1 显示本帮助。");
}

void CoverageWindow::ShowHelp() { QMessageBox::information(this, QStringLiteral("覆盖与像素表 — 帮助"), HelpText()); }

// Gets the keys the focused child has not used. The window has a dialog's flag but is a plain
// QWidget, so Esc would not close it without this. The modifiers must be none: Shift+Esc goes on
// to QWidget.
void CoverageWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    close();
    event->accept();
    return;
  }
  if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
    ShowHelp();
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}

bool CoverageWindow::eventFilter(QObject* watched, QEvent* event) {
  // No return here: the viewport still needs its resize event for its own layout.
  if (watched == m_view->viewport() && event->type() == QEvent::Resize) FitColumns();
  // Ctrl+C in the table copies what "复制" copies, not the one cell the view would.
  if (watched == m_view && event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
    Copy();
    // Returning true ends the key press here, so the view's own copy does not replace the
    // clipboard text.
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace sorvane::viewer
