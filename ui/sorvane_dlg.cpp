#include "ui/sorvane_dlg.h"

#include "ui/ddx.h"

namespace {

constexpr int IDC_TAB = 1000;
constexpr UINT IDR_MAINFRAME = 128;

// Fixed pixel margins of the pages inside the tab control's client area; the tabs sit in the top one.
constexpr int kPageLeft = 8, kPageTop = 30, kPageRight = 8, kPageBottom = 8;

}  // namespace

BEGIN_MESSAGE_MAP(CSorvaneDlg, CDialogEx)
  ON_WM_PAINT()
  ON_WM_QUERYDRAGICON()
  ON_NOTIFY(TCN_SELCHANGE, IDC_TAB, OnTcnSelchangeTab)
END_MESSAGE_MAP()

CSorvaneDlg::CSorvaneDlg(CWnd* pParent) : CDialogEx(IDD, pParent) {
  m_hIcon = AfxGetApp() != nullptr ? AfxGetApp()->LoadIcon(IDR_MAINFRAME) : nullptr;
}

// The pages go first, then the tab wrapper, then the base: the reverse of construction.
CSorvaneDlg::~CSorvaneDlg() = default;

void CSorvaneDlg::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_TAB, m_tab);
}

BOOL CSorvaneDlg::OnInitDialog() {
  CDialogEx::OnInitDialog();

  SetIcon(m_hIcon, TRUE);
  SetIcon(m_hIcon, FALSE);

  InitTabPages();
  return TRUE;
}

void CSorvaneDlg::InitTabPages() {
  m_tab.InsertItem(0, "谱仪参数计算");
  m_tab.InsertItem(1, "光栅计算");

  m_dlgVorsaCal.Create(CDlgVorsaCal::IDD, &m_tab);
  m_dlgWaveCal.Create(CDlgWaveCal::IDD, &m_tab);

  CRect rc;
  m_tab.GetClientRect(&rc);
  rc.left += kPageLeft;
  rc.top += kPageTop;
  rc.right -= kPageRight;
  rc.bottom -= kPageBottom;
  m_dlgVorsaCal.MoveWindow(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, TRUE);
  m_dlgWaveCal.MoveWindow(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, TRUE);

  m_dlgVorsaCal.ShowWindow(SW_SHOW);
  m_dlgWaveCal.ShowWindow(SW_HIDE);
}

void CSorvaneDlg::OnPaint() {
  if (IsIconic()) {
    CPaintDC dc(this);
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);

    // Centre the icon in the client area; the division truncates toward zero.
    const int cxIcon = GetSystemMetrics(SM_CXICON);
    const int cyIcon = GetSystemMetrics(SM_CYICON);
    CRect rect;
    GetClientRect(&rect);
    const int x = (rect.Width() - cxIcon + 1) / 2;
    const int y = (rect.Height() - cyIcon + 1) / 2;
    dc.DrawIcon(x, y, m_hIcon);
  } else {
    CDialogEx::OnPaint();
  }
}

HCURSOR CSorvaneDlg::OnQueryDragIcon() { return static_cast<HCURSOR>(m_hIcon); }

void CSorvaneDlg::OnTcnSelchangeTab(NMHDR* pNMHDR, LRESULT* pResult) {
  (void)pNMHDR;
  (void)pResult;
  if (m_tab.GetCurSel() == 0) {
    m_dlgVorsaCal.ShowWindow(SW_SHOW);
    m_dlgWaveCal.ShowWindow(SW_HIDE);
  } else {
    m_dlgVorsaCal.ShowWindow(SW_HIDE);
    m_dlgWaveCal.ShowWindow(SW_SHOW);
  }
}
