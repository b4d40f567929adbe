#pragma once

#include "platform/platform.h"

namespace sorvane {
struct SpectrometerInput;
}

// The spectrometer parameter page: picks a model and a detector, fills in their values and
// writes the five-line report on Calculate.
class CDlgVorsaCal : public CDialog {
  DECLARE_DYNAMIC(CDlgVorsaCal)
 public:
  enum { IDD = 103 };
  CDlgVorsaCal();
  ~CDlgVorsaCal() override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;

  void OnCbnSelchangeModel();
  void OnCbnSelchangeCcd();
  void OnCbnSelchangeAngleUnit();
  void OnBnClickedCalculate();

  double m_dDensity = 0;  // lines/mm
  double m_dAlpha = 0;  // in the unit of list 1016
  double m_dBeta = 0;  // in the unit of list 1017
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
  void LoadSpectrometerRow(int row);
  sorvane::SpectrometerInput Input() const;
  // Writes the members of the model's boxes, or of the detector's boxes, and no other box.
  void ShowSpectrometerBoxes();
  void ShowDetectorBoxes();

  DECLARE_MESSAGE_MAP()
};
