#include "app/coverage_link.h"

#include "ui/sorvane_dlg.h"

namespace sorvane::app {

CCoverageLink::CCoverageLink(CSorvaneDlg& main) : m_main(main) { m_main.SetReportListener(this); }

CCoverageLink::~CCoverageLink() { m_main.SetReportListener(nullptr); }

void CCoverageLink::OnReportWritten(const sorvane::SpectrometerInput& input) { m_viewer.Update(input); }

void CCoverageLink::OnCoverageRequested(const sorvane::SpectrometerInput& input) {
  m_viewer.Open(m_main.Widget(), input);
}

}  // namespace sorvane::app
