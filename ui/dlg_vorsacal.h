#pragma once

#include <optional>

#include "platform/platform.h"
#include "res/dlg103.h"

#include "calc/spectrometer.h"

namespace sorvane::ui {

using namespace sorvane::platform;

class ReportListener;

// The spectrometer parameter page: picks a model and a detector, fills in their values and
// writes the five-line report on Calculate.
class CDlgVorsaCal : public CDialog {
  DECLARE_DYNAMIC(CDlgVorsaCal)
 public:
  enum { IDD = sorvane::res::dlg103::IDD_VORSACAL };
  CDlgVorsaCal();
  ~CDlgVorsaCal() override;

  // The input of the last Calculate that wrote a report; empty until the first.
  const std::optional<sorvane::SpectrometerInput>& LastReportInput() const { return m_lastReportInput; }
  // Told of each report and of the user's request for the coverage window; nullptr for nobody.
  void SetReportListener(sorvane::ui::ReportListener* listener) { m_pReportListener = listener; }

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;

  void OnCbnSelchangeModel();
  void OnCbnSelchangeCcd();
  void OnCbnSelchangeAngleUnit();
  void OnBnClickedCalculate();
  void OnCoverage();

  double m_dDensity = 0;  // lines/mm
  double m_dAlpha = 0;  // in the unit of list IDC_ALPHA_UNIT
  double m_dBeta = 0;  // in the unit of list IDC_BETA_UNIT
  int m_nOrder = 0;
  double m_dCenterWave = 0;  // nm
  double m_dFocal = 0;  // mm
  double m_dPixelSize = 0;  // um
  int m_nPixelCount = 0;
  double m_dSlit = 0;  // um

  CComboBox m_cbModel;
  CComboBox m_cbAlphaUnit;
  CComboBox m_cbBetaUnit;
  CComboBox m_cbCcd;

 private:
  // What fills a text box when a list pick changes: the model's row or the detector's.
  enum class FilledBy { Model, Detector };

  void LoadSpectrometerRow(int row);
  sorvane::SpectrometerInput Input() const;
  // Exchanges the text boxes, in the exchange order, all of them or only those `only` fills.
  void ExchangeBoxes(CDataExchange* pDX, std::optional<FilledBy> only);
  // Shows the members of the boxes that source fills, and writes no other box.
  void ShowBoxes(FilledBy source);

  std::optional<sorvane::SpectrometerInput> m_lastReportInput;
  sorvane::ui::ReportListener* m_pReportListener = nullptr;

  DECLARE_MESSAGE_MAP()
};

}  // namespace sorvane::ui
