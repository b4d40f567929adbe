#pragma once

#include <memory>
#include <vector>

#include "platform/platform.h"
#include "res/dlg102.h"

namespace sorvane::ui {

using namespace sorvane::platform;

class ReportListener;

// The main window: a tab control hosting the pages, the optical-path diagram and the banner.
// It calculates nothing; it only shows the page of the selected tab. The pages' windows are made
// once each: the first before the window's first frame, the others at its first idle moment or
// when a tab switch needs one sooner.
class CSorvaneDlg : public CDialogEx {
 public:
  enum { IDD = sorvane::res::dlg102::IDD_MAIN };
  explicit CSorvaneDlg(CWnd* pParent = nullptr);
  ~CSorvaneDlg() override;

  // Hands the spectrometer page's reports to listener; set before the window is created.
  void SetReportListener(sorvane::ui::ReportListener* listener) { m_pReportListener = listener; }

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;

  void InitTabPages();
  // Makes the page's window once: created, placed, then shown or hidden.
  void MakePage(std::size_t index, int show);
  void OnKickIdle();
  void OnPaint();
  HCURSOR OnQueryDragIcon();
  void OnTcnSelchangeTab(NMHDR* pNMHDR, LRESULT* pResult);

  HICON m_hIcon;
  CTabCtrl m_tab;
  std::vector<std::unique_ptr<CDialog>> m_pages;  // in tab order; made by InitTabPages
  sorvane::ui::ReportListener* m_pReportListener = nullptr;
  CRect m_pageRect;  // where every page sits in the tab control

  DECLARE_MESSAGE_MAP()
};

}  // namespace sorvane::ui
