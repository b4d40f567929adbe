#pragma once

#include "platform/platform.h"
#include "ui/dlg_vorsacal.h"
#include "ui/dlg_wavecal.h"

// The main window: a tab control hosting the two pages, the optical-path diagram and the banner.
// It calculates nothing; it only shows the page of the selected tab.
class CSorvaneDlg : public CDialogEx {
 public:
  enum { IDD = 102 };
  explicit CSorvaneDlg(CWnd* pParent = nullptr);
  ~CSorvaneDlg() override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;

  void InitTabPages();
  void OnPaint();
  HCURSOR OnQueryDragIcon();
  void OnTcnSelchangeTab(NMHDR* pNMHDR, LRESULT* pResult);

  HICON m_hIcon;
  CTabCtrl m_tab;
  CDlgVorsaCal m_dlgVorsaCal;
  CDlgWaveCal m_dlgWaveCal;

  DECLARE_MESSAGE_MAP()
};
