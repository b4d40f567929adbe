#include "ui/dlg_vorsacal.h"

#include "calc/angle.h"
#include "calc/numtext.h"
#include "calc/spectrometer.h"
#include "presets/presets.h"
#include "res/dlg103.h"
#include "ui/ddx.h"
#include "ui/report_listener.h"

#include <variant>

namespace sorvane::ui {

using namespace sorvane::res::dlg103;

IMPLEMENT_DYNAMIC(CDlgVorsaCal, CDialog)

BEGIN_MESSAGE_MAP(CDlgVorsaCal, CDialog)
  ON_CBN_SELCHANGE(IDC_MODEL, OnCbnSelchangeModel)
  ON_CBN_SELCHANGE(IDC_CCD, OnCbnSelchangeCcd)
  ON_CBN_SELCHANGE(IDC_ALPHA_UNIT, OnCbnSelchangeAngleUnit)
  ON_CBN_SELCHANGE(IDC_BETA_UNIT, OnCbnSelchangeAngleUnit)
  ON_BN_CLICKED(IDC_CALCULATE, OnBnClickedCalculate)
  ON_COMMAND(ID_COVERAGE, &CDlgVorsaCal::OnCoverage)
END_MESSAGE_MAP()

CDlgVorsaCal::CDlgVorsaCal() : CDialog(IDD, nullptr) {}

CDlgVorsaCal::~CDlgVorsaCal() = default;

void CDlgVorsaCal::ExchangeBoxes(CDataExchange* pDX, std::optional<FilledBy> only) {
  struct Box {
    int id;
    std::variant<double CDlgVorsaCal::*, int CDlgVorsaCal::*> member;
    FilledBy filledBy;
  };
  // The exchange order; the pixel count is read before the slit.
  static constexpr Box kBoxes[] = {
      {IDC_DENSITY, &CDlgVorsaCal::m_dDensity, FilledBy::Model},
      {IDC_ALPHA, &CDlgVorsaCal::m_dAlpha, FilledBy::Model},
      {IDC_BETA, &CDlgVorsaCal::m_dBeta, FilledBy::Model},
      {IDC_ORDER, &CDlgVorsaCal::m_nOrder, FilledBy::Model},
      {IDC_CENTER_WAVE, &CDlgVorsaCal::m_dCenterWave, FilledBy::Model},
      {IDC_FOCAL, &CDlgVorsaCal::m_dFocal, FilledBy::Model},
      {IDC_PIXEL_SIZE, &CDlgVorsaCal::m_dPixelSize, FilledBy::Detector},
      {IDC_PIXEL_COUNT, &CDlgVorsaCal::m_nPixelCount, FilledBy::Detector},
      {IDC_SLIT, &CDlgVorsaCal::m_dSlit, FilledBy::Model},
  };
  for (const Box& box : kBoxes) {
    if (only.has_value() && box.filledBy != *only) continue;
    std::visit([&](auto member) { DDX_Text(pDX, box.id, this->*member); }, box.member);
  }
}

void CDlgVorsaCal::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  ExchangeBoxes(pDX, std::nullopt);
  DDX_Control(pDX, IDC_MODEL, m_cbModel);
  DDX_Control(pDX, IDC_ALPHA_UNIT, m_cbAlphaUnit);
  DDX_Control(pDX, IDC_BETA_UNIT, m_cbBetaUnit);
  DDX_Control(pDX, IDC_CCD, m_cbCcd);
}

BOOL CDlgVorsaCal::OnInitDialog() {
  CDialog::OnInitDialog();

  m_cbCcd.SetCurSel(0);
  m_cbModel.SetCurSel(0);
  m_cbAlphaUnit.SetCurSel(sorvane::kDegrees);
  m_cbBetaUnit.SetCurSel(sorvane::kDegrees);

  LoadSpectrometerRow(0);
  UpdateData(FALSE);

  UpdateData(TRUE);
  const sorvane::GratingAngles angles = sorvane::DeriveGratingAngles(Input());
  m_dAlpha = sorvane::RadToDeg(angles.alpha);
  m_dBeta = sorvane::RadToDeg(angles.beta);
  UpdateData(FALSE);

  const sorvane::CcdPreset ccd = sorvane::CcdPresetAt(0);
  m_dPixelSize = ccd.pixelSize;
  m_nPixelCount = sorvane::TruncateToInt(ccd.pixelCount);
  UpdateData(FALSE);

  // The coverage window shows the last report's calculation: there is none yet.
  if (CWnd* report = GetDlgItem(IDC_RESULT)) {
    report->AppendContextCommand(ID_COVERAGE, kCoverageCommandText, kCoverageShortcut);
    report->EnableContextCommand(ID_COVERAGE, FALSE);
  }
  return TRUE;
}

void CDlgVorsaCal::LoadSpectrometerRow(int row) {
  const sorvane::SpectrometerPreset& preset = sorvane::SpectrometerPresets[static_cast<std::size_t>(row)];
  m_dDensity = preset.density;
  m_dAlpha = preset.alpha;
  m_dBeta = preset.beta;
  m_nOrder = sorvane::TruncateToInt(preset.order);
  m_dCenterWave = preset.centerWavelength;
  m_dFocal = preset.focalLength;
  m_dSlit = preset.slitWidth;
}

sorvane::SpectrometerInput CDlgVorsaCal::Input() const {
  sorvane::SpectrometerInput input;
  input.modelRow = m_cbModel.GetCurSel();
  input.density = m_dDensity;
  input.alpha = m_dAlpha;
  input.alphaUnit = m_cbAlphaUnit.GetCurSel();
  input.beta = m_dBeta;
  input.betaUnit = m_cbBetaUnit.GetCurSel();
  input.order = m_nOrder;
  input.centerWavelength = m_dCenterWave;
  input.focalLength = m_dFocal;
  input.pixelSize = m_dPixelSize;
  input.pixelCount = m_nPixelCount;
  input.slitWidth = m_dSlit;
  return input;
}

// The boxes a model or a detector fills, shown by the same rule and under the same lockout as a
// full show; every other box keeps whatever the user typed into it.
void CDlgVorsaCal::ShowBoxes(FilledBy source) {
  RunDataExchange(FALSE, [this, source](CDataExchange* pDX) { ExchangeBoxes(pDX, source); });
}

// Only the boxes the model fills are written: text typed elsewhere (the detector's values, say)
// stays and is read at the next Calculate. The angles come from the values just loaded, so a
// box the user left without a number never prompts here.
void CDlgVorsaCal::OnCbnSelchangeModel() {
  const int row = m_cbModel.GetCurSel();
  if (row < 0 || row >= static_cast<int>(sorvane::SpectrometerPresets.size())) return;
  LoadSpectrometerRow(row);
  m_cbAlphaUnit.SetCurSel(sorvane::kDegrees);
  m_cbBetaUnit.SetCurSel(sorvane::kDegrees);
  const sorvane::GratingAngles angles = sorvane::DeriveGratingAngles(Input());
  m_dAlpha = sorvane::RadToDeg(angles.alpha);
  m_dBeta = sorvane::RadToDeg(angles.beta);
  ShowBoxes(FilledBy::Model);
}

void CDlgVorsaCal::OnCbnSelchangeCcd() {
  const sorvane::CcdPreset ccd = sorvane::CcdPresetAt(m_cbCcd.GetCurSel());
  m_dPixelSize = ccd.pixelSize;
  m_nPixelCount = sorvane::TruncateToInt(ccd.pixelCount);
  ShowBoxes(FilledBy::Detector);
}

// A new unit takes effect at the next Calculate; the numbers in the boxes stay as they are.
void CDlgVorsaCal::OnCbnSelchangeAngleUnit() {}

void CDlgVorsaCal::OnBnClickedCalculate() {
  // A rejected box has had its prompt and holds the focus. Going on would report stale values
  // and overwrite what the user typed, so the page is left as it stands.
  if (!UpdateData(TRUE)) return;
  // The calculation's own read, as start-up and a model pick read before deriving; after a clean
  // first read it finds the same values.
  UpdateData(TRUE);

  const sorvane::SpectrometerInput input = Input();
  const sorvane::SpectrometerResult result = sorvane::CalculateSpectrometer(input);
  m_dAlpha = m_cbAlphaUnit.GetCurSel() == sorvane::kDegrees ? sorvane::RadToDeg(result.alpha) : result.alpha;
  m_dBeta = m_cbBetaUnit.GetCurSel() == sorvane::kDegrees ? sorvane::RadToDeg(result.beta) : result.beta;
  UpdateData(FALSE);

  CWnd* report = GetDlgItem(IDC_RESULT);
  if (report == nullptr) return;
  report->SetWindowText(sorvane::FormatSpectrometerReport(result));
  m_lastReportInput = input;
  report->EnableContextCommand(ID_COVERAGE, TRUE);
  if (m_pReportListener != nullptr) m_pReportListener->OnReportWritten(input);
}

// The menu entry and Ctrl+I are enabled once a report stands; without one there is nothing to show.
void CDlgVorsaCal::OnCoverage() {
  if (m_lastReportInput && m_pReportListener != nullptr) m_pReportListener->OnCoverageRequested(*m_lastReportInput);
}

}  // namespace sorvane::ui
