/*
 * A panel that plans which grating positions cover a wavelength or Raman shift range. Edits to the
 * boxes, a change of unit and SetInstrument all lead to Replan, which reads the inputs, asks
 * PlanMeasurement for an outcome, words the message, refills the list through ShowPlan and then
 * calls onPlanChanged. Apply hands the chosen window to onApply. The list's rows mirror the
 * windows held in m_outcome, so a row number serves as an index into them.
 */
#include "viewer/plan_panel.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <cmath>
#include <string>

#include "calc/numtext.h"
#include "viewer/coverage_text.h"

namespace sorvane::viewer {
namespace {

QString ToQ(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// A box read as the page reads its number boxes: empty (or blank) is none, else a finite number or nothing.
struct BoxReading {
  // Three states: blank means nothing was typed; not blank without a value means the text is no
  // finite number; otherwise value holds the number. Replan accepts a blank overlap or filter but
  // refuses a malformed one.
  std::optional<double> value;
  bool blank = true;
};
BoxReading Read(const QLineEdit* box) {
  const std::string text = box->text().trimmed().toStdString();
  if (text.empty()) return {};
  const std::optional<double> v = StrictTextToDouble(text);
  return {v && std::isfinite(*v) ? v : std::nullopt, false};
}

QLineEdit* NumberBox(const QString& name, const QString& accessible, QWidget* parent) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(name);
  box->setAccessibleName(accessible);
  // Wide enough for ten characters in the box's font, with one line height to spare for its frame
  // and margins.
  box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("00000.0000")) + box->fontMetrics().height());
  return box;
}

QLabel* Caption(const QString& text, QWidget* buddy, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  l->setTextFormat(Qt::PlainText);
  if (buddy != nullptr) l->setBuddy(buddy);
  return l;
}

// The header labels and the cells built in ShowPlan must both have this many entries, in the same
// order.
constexpr int kColumns = 7;

}  // namespace

PlanPanel::PlanPanel(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("planPanel"));
  m_from = NumberBox(QStringLiteral("planFrom"), QStringLiteral("规划范围起点"), this);
  m_to = NumberBox(QStringLiteral("planTo"), QStringLiteral("规划范围终点"), this);
  m_unit = new QComboBox(this);
  m_unit->setObjectName(QStringLiteral("planUnit"));
  m_unit->setAccessibleName(QStringLiteral("规划范围的单位"));
  m_unit->setAccessibleDescription(QStringLiteral("纳米，或相对激光线的拉曼位移（每厘米，需要激光波长）"));
  m_unit->addItem(QStringLiteral("nm"));
  m_unit->addItem(QStringLiteral("cm-1 (拉曼位移)"));
  m_overlap = NumberBox(QStringLiteral("planOverlap"), QStringLiteral("相邻窗口重叠像素数"), this);
  m_overlap->setText(QStringLiteral("20"));
  m_edge = NumberBox(QStringLiteral("planEdge"), QStringLiteral("长波通滤光片截止"), this);
  m_edge->setPlaceholderText(QStringLiteral("无"));
  m_edge->setAccessibleDescription(QStringLiteral("单位同规划范围；空表示没有滤光片"));

  m_message = new QLabel(this);
  m_message->setObjectName(QStringLiteral("planMessage"));
  m_message->setTextFormat(Qt::PlainText);
  m_message->setWordWrap(true);

  m_list = new QTableWidget(0, kColumns, this);
  m_list->setObjectName(QStringLiteral("planList"));
  m_list->setAccessibleName(QStringLiteral("规划的窗口"));
  m_list->setAccessibleDescription(QStringLiteral("每行一个窗口：中心波长、入射角、衍射角、波长范围、拉曼位移范围、与前一窗口的重叠"));
  m_list->setHorizontalHeaderLabels({QStringLiteral("窗口"), QStringLiteral("中心波长 (nm)"), QStringLiteral("α (度)"),
                                     QStringLiteral("β (度)"), QStringLiteral("波长 (nm)"), QStringLiteral("拉曼位移 (cm-1)"),
                                     QStringLiteral("重叠 (像素)")});
  m_list->verticalHeader()->hide();
  m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_list->setSelectionMode(QAbstractItemView::SingleSelection);
  m_list->setTabKeyNavigation(false);
  m_list->setWordWrap(false);
  m_list->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  m_list->horizontalHeader()->setStretchLastSection(true);
  m_list->setMinimumHeight(fontMetrics().height() * 3);

  m_apply = new QPushButton(QStringLiteral("应用所选窗口"), this);
  m_apply->setObjectName(QStringLiteral("planApply"));
  m_apply->setAccessibleDescription(
      QStringLiteral("把所选窗口的中心波长（自定义型号为入射角和衍射角）填入谱仪参数页并计算，如同在那里输入后按“计算”"));
  m_apply->setEnabled(false);

  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(Caption(QStringLiteral("范围:"), m_from, this));
  row->addWidget(m_from);
  row->addWidget(Caption(QStringLiteral("到"), m_to, this));
  row->addWidget(m_to);
  row->addWidget(m_unit);
  row->addStretch(1);
  auto* row2 = new QHBoxLayout;
  row2->setContentsMargins(0, 0, 0, 0);
  row2->addWidget(Caption(QStringLiteral("重叠:"), m_overlap, this));
  row2->addWidget(m_overlap);
  row2->addWidget(Caption(QStringLiteral("像素"), nullptr, this));
  row2->addSpacing(fontMetrics().height());
  row2->addWidget(Caption(QStringLiteral("长波通滤光片:"), m_edge, this));
  row2->addWidget(m_edge);
  row2->addStretch(1);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(m_message, 1);
  bottom->addWidget(m_apply);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addLayout(row);
  layout->addLayout(row2);
  layout->addWidget(m_list, 1);
  layout->addLayout(bottom);

  // Connected last: setting the default overlap above would otherwise run Replan before m_message
  // and m_list exist.
  for (QLineEdit* box : {m_from, m_to, m_overlap, m_edge}) {
    connect(box, &QLineEdit::textChanged, this, [this](const QString&) { Replan(); });
  }
  connect(m_unit, &QComboBox::currentIndexChanged, this, [this](int) { Replan(); });
  // Applying needs both an accepted plan and a selected row, so the button follows the selection
  // as well as the outcome.
  connect(m_list, &QTableWidget::itemSelectionChanged, this,
          [this] { m_apply->setEnabled(m_outcome && !m_outcome->refusal && !m_list->selectedItems().isEmpty()); });
  connect(m_list, &QTableWidget::cellDoubleClicked, this, [this](int, int) { Apply(); });
  connect(m_apply, &QPushButton::clicked, this, [this] { Apply(); });
}

// Both values are stored before planning, since Replan reads them from the members. A new laser
// line also changes what a filter edge given as a shift means in nanometres.
void PlanPanel::SetInstrument(const SpectrometerInput& input, std::optional<double> laser) {
  m_input = input;
  m_laser = laser;
  Replan();
}

// Runs on each edit, so half-typed input is normal and ends in a message, not a plan. The old
// outcome is dropped first, so a plan never outlives the inputs it came from.
void PlanPanel::Replan() {
  const bool shift = m_unit->currentIndex() == 1;
  const BoxReading from = Read(m_from), to = Read(m_to), overlap = Read(m_overlap), edge = Read(m_edge);
  // The edge in nanometres is worked out apart from the plan, so it is available even while the
  // range is still blank.
  m_edgeNm.reset();
  if (edge.value) {
    if (!shift) {
      m_edgeNm = *edge.value;
    } else if (m_laser) {
      // A shift is counted down from the laser's wavenumber, with 10000000 converting between nm
      // and cm-1. With a 532 nm laser and a 1000 cm-1 edge: 18796.99 - 1000 = 17796.99 cm-1, or
      // about 561.89 nm.
      m_edgeNm = 10000000 / (10000000 / *m_laser - *edge.value);
    }
    // A shift equal to the laser's wavenumber divides by zero and a larger one gives a negative
    // wavelength; either way there is no edge, as for a typed 0 nm.
    if (m_edgeNm && !(std::isfinite(*m_edgeNm) && *m_edgeNm > 0)) m_edgeNm.reset();
  }
  m_outcome.reset();
  m_message->clear();
  if (from.blank || to.blank) {
    m_message->setText(QStringLiteral("填入范围的两端即给出规划。"));
  } else if (!from.value || !to.value || (!overlap.blank && !overlap.value) || (!edge.blank && !edge.value)) {
    m_message->setText(QStringLiteral("范围、重叠和滤光片须为数值。"));
  } else {
    PlanRequest request;
    request.instrument = m_input;
    request.unit = shift ? PlanUnit::kShift : PlanUnit::kNm;
    request.from = *from.value;
    request.to = *to.value;
    request.laser = m_laser;
    // A blank overlap leaves the request's own default in place.
    if (overlap.value) request.overlap = *overlap.value;
    // Passed as typed, in the unit set above, not as the converted m_edgeNm.
    request.edge = edge.value;
    m_outcome = PlanMeasurement(request);
    if (m_outcome->refusal) {
      m_message->setText(ToQ(PlanRefusalMessage(*m_outcome->refusal)));
    } else {
      const Plan& plan = m_outcome->plan;
      QString text = plan.oneWindow ? QStringLiteral("一个窗口即可覆盖。")
                                    : QStringLiteral("需要 %1 个窗口。").arg(plan.windows.size());
      if (plan.target.raisedByEdge) {
        text += QStringLiteral("范围起点按滤光片提高到 %1。").arg(ToQ(Figure(plan.target.fromNm, "nm")));
      }
      // Margins are told only when a single window covers the range and the low margin is known.
      if (plan.oneWindow && !plan.windows.empty() && plan.windows.front().marginLowPixels) {
        const PlanWindow& w = plan.windows.front();
        text += QStringLiteral("两端余量 %1 与 %2 像素。")
                    .arg(ToQ(FormatFixed4(*w.marginLowPixels)), ToQ(FormatFixed4(w.marginHighPixels.value_or(std::nan("")))));
      }
      m_message->setText(text);
    }
  }
  // Also run without a plan, to empty the list. It comes before the callback so that a listener
  // finds the list and the outcome in agreement.
  ShowPlan();
  if (onPlanChanged) onPlanChanged();
}

void PlanPanel::ShowPlan() {
  // The chosen row stays chosen when the new plan has it (applying a window plans again).
  const int chosen = m_list->currentRow();
  // The current row had to be read before this, because emptying the list loses it.
  m_list->clearContents();
  const bool any = m_outcome && !m_outcome->refusal;
  // Gives the reference below something to bind to when there is no plan, so the code after it
  // simply sees zero windows.
  const std::vector<PlanWindow> none;
  const std::vector<PlanWindow>& windows = any ? m_outcome->plan.windows : none;
  m_list->setRowCount(static_cast<int>(windows.size()));
  // Both ends must be known, else the cell shows the missing mark. For 500 and 550.5 with an empty
  // unit the text is "500.0000 – 550.5000".
  const auto range = [](std::optional<double> a, std::optional<double> b, const char* unit) {
    if (!a || !b) return std::string(kMissingFigure);
    return FormatFixed4(*a) + " – " + FormatFixed4(*b) + (*unit != 0 ? std::string(" ") + unit : std::string());
  };
  for (std::size_t i = 0; i < windows.size(); ++i) {
    const PlanWindow& w = windows[i];
    const std::string cells[kColumns] = {
        std::to_string(i + 1),
        FormatFixed4(w.centerWavelength),
        FormatFixed4(w.alphaDeg),
        FormatFixed4(w.betaDeg),
        range(w.startWavelength, w.endWavelength, ""),
        range(w.startShift, w.endShift, ""),
        w.overlapPixelsPrevious ? FormatFixed4(*w.overlapPixelsPrevious) : std::string(kMissingFigure),
    };
    for (int c = 0; c < kColumns; ++c) {
      auto* item = new QTableWidgetItem(ToQ(cells[c]));
      item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      m_list->setItem(static_cast<int>(i), c, item);
    }
  }
  // Disabled before selecting, because selectRow triggers the selection handler, which enables the
  // button again. The other order would leave it off with a row chosen.
  m_apply->setEnabled(false);
  // The row is matched by position, not by wavelength: the third window stays chosen if the new
  // plan has at least three. If the plan shrinks to one window, that one is selected, and a lone
  // window needs no click.
  if (chosen >= 0 && chosen < static_cast<int>(windows.size())) {
    m_list->selectRow(chosen);
  } else if (windows.size() == 1) {
    m_list->selectRow(0);
  }
}

// Reached from the button and from a double click, which doesn't depend on the button being
// enabled, so the outcome, the callback and the row are checked here again.
void PlanPanel::Apply() {
  if (!m_outcome || m_outcome->refusal || !onApply) return;
  const int row = m_list->currentRow();
  if (row < 0 || row >= static_cast<int>(m_outcome->plan.windows.size())) return;
  // A copy: applying recalculates, which plans again and replaces the outcome.
  const PlanWindow window = m_outcome->plan.windows[static_cast<std::size_t>(row)];
  onApply(window);
}

}  // namespace sorvane::viewer
