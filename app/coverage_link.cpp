/*
 * Carries the dialog's reports to the viewer and a plan window from the viewer back into the
 * dialog. The constructor connects both directions; the destructor clears the listener, so the
 * dialog keeps no pointer to a destroyed link.
 */
#include "app/coverage_link.h"

#include <QAbstractButton>
#include <QWidget>

#include "calc/numtext.h"
#include "presets/presets.h"
#include "res/dlg103.h"
#include "ui/sorvane_dlg.h"

namespace sorvane::app {

CCoverageLink::CCoverageLink(CSorvaneDlg& main) : m_main(main) {
  m_main.SetReportListener(this);
  m_viewer.onApplyWindow = [this](const sorvane::PlanWindow& window) { ApplyWindow(window); };
}

CCoverageLink::~CCoverageLink() { m_main.SetReportListener(nullptr); }

void CCoverageLink::OnReportWritten(const sorvane::SpectrometerInput& input) { m_viewer.Update(input); }

void CCoverageLink::OnCoverageRequested(const sorvane::SpectrometerInput& input) {
  m_viewer.Open(m_main.Widget(), input);
}

void CCoverageLink::ApplyWindow(const sorvane::PlanWindow& window) {
  using namespace sorvane::res::dlg103;
  using platform::CWnd;
  QWidget* main = m_main.Widget();
  if (main == nullptr) return;
  CWnd* page = CWnd::FromWidget(main->findChild<QWidget*>(QStringLiteral("dlg%1").arg(IDD_VORSACAL)));
  if (page == nullptr) return;
  const auto type = [page](int id, double value) {
    if (CWnd* box = page->GetDlgItem(id)) box->SetWindowText(sorvane::FormatShown15(value));
  };
  // The custom row is set by its two angles, other rows by centre wavelength. Nothing else in
  // window.input is typed, so the page's remaining boxes keep their values.
  if (window.input.modelRow == sorvane::CustomModelRow) {
    type(IDC_ALPHA, window.input.alpha);
    type(IDC_BETA, window.input.beta);
  } else {
    type(IDC_CENTER_WAVE, window.input.centerWavelength);
  }
  CWnd* calculate = page->GetDlgItem(IDC_CALCULATE);
  // The boxes are already filled here, so without a usable button they stay changed and nothing is
  // calculated.
  auto* button = calculate != nullptr ? qobject_cast<QAbstractButton*>(calculate->Widget()) : nullptr;
  if (button != nullptr) button->click();
}

}  // namespace sorvane::app
