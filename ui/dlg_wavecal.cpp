#include "ui/dlg_wavecal.h"

#include "calc/grating.h"
#include "calc/waveconv.h"
#include "res/dlg105.h"
#include "ui/ddx.h"

namespace sorvane::ui {

using namespace sorvane;
using namespace sorvane::res::dlg105;

IMPLEMENT_DYNAMIC(CDlgWaveCal, CDialog)

BEGIN_MESSAGE_MAP(CDlgWaveCal, CDialog)
  ON_BN_CLICKED(IDC_SOLVE_ALPHA, OnBnClickedSolveAlpha)
  ON_BN_CLICKED(IDC_SOLVE_BETA, OnBnClickedSolveBeta)
  ON_BN_CLICKED(IDC_SOLVE_WAVELENGTH, OnBnClickedSolveWavelength)
  ON_BN_CLICKED(IDC_CALC_GRATING, OnBnClickedCalcGrating)
  ON_BN_CLICKED(IDC_CALC_CONVERT, OnBnClickedCalcConvert)
END_MESSAGE_MAP()

// Degrees, target α, relative wavenumber, nm to nm.
CDlgWaveCal::CDlgWaveCal()
    : CDialog(IDD, nullptr), m_nAngleUnit(0), m_nSolveFor(0), m_nWavenumberMode(0), m_nFromUnit(0), m_nToUnit(0) {}

CDlgWaveCal::~CDlgWaveCal() = default;

// Only the radio groups and unit lists are bound; the texts are read at the moment of use.
void CDlgWaveCal::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Radio(pDX, IDC_SOLVE_ALPHA, m_nSolveFor);
  DDX_Radio(pDX, IDC_DEGREES, m_nAngleUnit);
  DDX_Radio(pDX, IDC_RELATIVE, m_nWavenumberMode);
  DDX_CBIndex(pDX, IDC_FROM_UNIT, m_nFromUnit);
  DDX_CBIndex(pDX, IDC_TO_UNIT, m_nToUnit);
}

BOOL CDlgWaveCal::OnInitDialog() {
  CDialog::OnInitDialog();
  // Only the edit field: the order list keeps no selection.
  WriteText(IDC_ORDER, "1");
  MarkTargetBox(IDC_ALPHA);
  return TRUE;
}

CString CDlgWaveCal::ReadText(int id) const {
  CString text;
  if (CWnd* box = GetDlgItem(id)) box->GetWindowText(text);
  return text;
}

void CDlgWaveCal::WriteText(int id, const CString& text) {
  if (CWnd* box = GetDlgItem(id)) box->SetWindowText(text);
}

void CDlgWaveCal::MarkTargetBox(int disabledId) {
  for (int id : {IDC_ALPHA, IDC_BETA, IDC_WAVELENGTH}) {
    if (CWnd* box = GetDlgItem(id)) box->EnableWindow(TRUE);
  }
  if (CWnd* box = GetDlgItem(disabledId)) box->EnableWindow(FALSE);
}

// The target follows the radio only at the next Calculate; no text changes here.
void CDlgWaveCal::OnBnClickedSolveAlpha() { MarkTargetBox(IDC_ALPHA); }
void CDlgWaveCal::OnBnClickedSolveBeta() { MarkTargetBox(IDC_BETA); }
void CDlgWaveCal::OnBnClickedSolveWavelength() { MarkTargetBox(IDC_WAVELENGTH); }

void CDlgWaveCal::OnBnClickedCalcGrating() {
  UpdateData(TRUE);
  m_strAlpha = ReadText(IDC_ALPHA);
  m_strBeta = ReadText(IDC_BETA);
  m_strWavelength = ReadText(IDC_WAVELENGTH);
  m_strOrder = ReadText(IDC_ORDER);
  m_strDensity = ReadText(IDC_DENSITY);

  if (!CheckGratingInput(m_nSolveFor, m_nAngleUnit, m_strAlpha, m_strBeta, m_strWavelength)) {
    AfxMessageBox(kGratingRangeMessage, MB_OK);
    return;
  }
  const auto solution =
      SolveGratingEquation(m_nSolveFor, m_nAngleUnit, m_strAlpha, m_strBeta, m_strWavelength, m_strOrder, m_strDensity);
  if (!solution) return;
  switch (solution->target) {
    case kSolveAlpha:
      m_strAlpha = solution->text;
      WriteText(IDC_ALPHA, m_strAlpha);
      break;
    case kSolveBeta:
      m_strBeta = solution->text;
      WriteText(IDC_BETA, m_strBeta);
      break;
    case kSolveWavelength:
      m_strWavelength = solution->text;
      WriteText(IDC_WAVELENGTH, m_strWavelength);
      break;
    default:
      break;
  }
}

void CDlgWaveCal::OnBnClickedCalcConvert() {
  UpdateData(TRUE);
  m_strLaser = ReadText(IDC_LASER);
  m_strRawValue = ReadText(IDC_RAW_VALUE);

  // The eV -> cm-1 path replaces m_strRawValue with the rounded wavelength; IDC_RAW_VALUE keeps the
  // typed energy, so the next Calculate starts from the energy again.
  const WaveConversion conversion =
      ConvertWaveValue(m_nFromUnit, m_nToUnit, m_nWavenumberMode, m_strRawValue, m_strLaser);
  if (conversion.rejected) {
    AfxMessageBox(kLaserMessage, MB_OK);
    return;
  }
  const CString result = conversion.text;
  WriteText(IDC_RESULT_VALUE, result);
}

}  // namespace sorvane::ui
