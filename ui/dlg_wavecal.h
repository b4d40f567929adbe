#pragma once

#include "platform/platform.h"

// The grating and conversion page: solves the grating equation for one marked quantity and
// converts one value between nm, cm-1 and eV. Box texts are read directly at each Calculate,
// so a box without a number counts as 0 and never raises a number prompt.
class CDlgWaveCal : public CDialog {
  DECLARE_DYNAMIC(CDlgWaveCal)
 public:
  enum { IDD = 105 };
  CDlgWaveCal();
  ~CDlgWaveCal() override;

  CString m_strAlpha;       // 1027, incidence angle
  CString m_strBeta;        // 1028, diffraction angle
  CString m_strWavelength;  // 1029, centre wavelength, nm
  CString m_strOrder;       // 1030, diffraction order
  CString m_strDensity;     // 1031, groove density, lines/mm
  CString m_strRawValue;    // 1036; after eV -> cm-1 the rounded wavelength, not the box text
  CString m_strLaser;       // 1035, laser wavelength, nm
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
