#pragma once

// The coverage window's "测量规划": a range to measure (from, to, in nm or as Raman shifts from
// the window's laser line), the overlap neighbouring windows share and a long-pass filter's edge;
// the plan for the instrument of the last Calculate listed one row per window, and the chosen
// window handed on to be applied ("应用所选窗口"). It plans again on every change. Whoever
// applies a window (the application, on the spectrometer page) is not known here.

#include <QWidget>
#include <functional>
#include <optional>

#include "calc/plan.h"
#include "calc/spectrometer.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace sorvane::viewer {

class PlanPanel : public QWidget {
 public:
  explicit PlanPanel(QWidget* parent = nullptr);

  // The instrument planned for and the laser line for shifts; plans again.
  void SetInstrument(const SpectrometerInput& input, std::optional<double> laser);

  // The last plan or refusal; empty until a range is given.
  const std::optional<PlanOutcome>& Outcome() const { return m_outcome; }
  // The filter edge in nm, when one is given that reads as a wavelength.
  std::optional<double> EdgeNm() const { return m_edgeNm; }

  // After each new plan (or none), and with the window the user chose to apply.
  std::function<void()> onPlanChanged;
  std::function<void(const PlanWindow& window)> onApply;

  QLineEdit* FromBox() const { return m_from; }
  QLineEdit* ToBox() const { return m_to; }
  QComboBox* UnitBox() const { return m_unit; }
  QLineEdit* OverlapBox() const { return m_overlap; }
  QLineEdit* EdgeBox() const { return m_edge; }
  QTableWidget* List() const { return m_list; }
  QPushButton* ApplyButton() const { return m_apply; }
  QLabel* Message() const { return m_message; }

 private:
  void Replan();
  void ShowPlan();
  void Apply();

  SpectrometerInput m_input;
  std::optional<double> m_laser;
  std::optional<PlanOutcome> m_outcome;
  std::optional<double> m_edgeNm;

  QLineEdit* m_from = nullptr;
  QLineEdit* m_to = nullptr;
  QComboBox* m_unit = nullptr;
  QLineEdit* m_overlap = nullptr;
  QLineEdit* m_edge = nullptr;
  QLabel* m_message = nullptr;
  QTableWidget* m_list = nullptr;
  QPushButton* m_apply = nullptr;
};

}  // namespace sorvane::viewer
