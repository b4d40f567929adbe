#pragma once

#include "platform/platform.h"
#include "res/dlg105.h"

namespace sorvane::ui {

using namespace sorvane::platform;

// The grating and conversion page: solves the grating equation for one marked quantity and
// converts one value between nm, cm-1 and eV. Box texts are read directly at each Calculate,
// so a box without a number counts as 0 and never raises a number prompt.
class CDlgWaveCal : public CDialog {
  DECLARE_DYNAMIC(CDlgWaveCal)
 public:
  enum { IDD = sorvane::res::dlg105::IDD_WAVECAL };
  CDlgWaveCal();
  ~CDlgWaveCal() override;

  CString m_strAlpha;       // IDC_ALPHA, incidence angle
  CString m_strBeta;        // IDC_BETA, diffraction angle
  CString m_strWavelength;  // IDC_WAVELENGTH, nm
  CString m_strOrder;       // IDC_ORDER, diffraction order
  CString m_strDensity;     // IDC_DENSITY, lines/mm
  CString m_strRawValue;    // IDC_RAW_VALUE; after eV -> cm-1 the rounded wavelength
  CString m_strLaser;       // IDC_LASER, laser wavelength, nm
  int m_nAngleUnit;         // AngleUnit
  int m_nSolveFor;          // SolveFor
  int m_nWavenumberMode;    // WavenumberMode
  int m_nFromUnit;          // WaveUnit
  int m_nToUnit;            // WaveUnit

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;

  void OnBnClickedSolveAlpha();
  void OnBnClickedSolveBeta();
  void OnBnClickedSolveWavelength();
  void OnBnClickedCalcGrating();
  void OnBnClickedCalcConvert();

 private:
  // Enables the three target boxes and disables the one being solved for.
  void MarkTargetBox(int disabledId);
  CString ReadText(int id) const;
  void WriteText(int id, const CString& text);

  DECLARE_MESSAGE_MAP()
};

}  // namespace sorvane::ui
