#include "ui/sorvane_dlg.h"

#include "ui/ddx.h"
#include "ui/dlg_vorsacal.h"
#include "ui/dlg_wavecal.h"

namespace sorvane::ui {

using namespace sorvane::res::dlg102;

namespace {

// Fixed pixel margins of the pages inside the tab control's client area; the tabs sit in the top one.
constexpr int kPageLeft = 8, kPageTop = 30, kPageRight = 8, kPageBottom = 8;

struct PageEntry {
  const char* tabText;
  UINT templateId;
  std::unique_ptr<CDialog> (*make)();
};

template <class Page>
constexpr PageEntry PageOf(const char* tabText) {
  return {tabText, Page::IDD, []() -> std::unique_ptr<CDialog> { return std::make_unique<Page>(); }};
}

// The pages in tab order; the first is shown at start-up.
constexpr PageEntry kPages[] = {
    PageOf<CDlgVorsaCal>("谱仪参数计算"),
    PageOf<CDlgWaveCal>("光栅计算"),
};

}  // namespace

BEGIN_MESSAGE_MAP(CSorvaneDlg, CDialogEx)
  ON_WM_PAINT()
  ON_WM_QUERYDRAGICON()
  ON_NOTIFY(TCN_SELCHANGE, IDC_TAB, OnTcnSelchangeTab)
  ON_MESSAGE_VOID(WM_KICKIDLE, OnKickIdle)
END_MESSAGE_MAP()

CSorvaneDlg::CSorvaneDlg(CWnd* pParent) : CDialogEx(IDD, pParent) {
  m_hIcon = AfxGetApp() != nullptr ? AfxGetApp()->LoadIcon(IDR_MAINFRAME) : nullptr;
}

// The pages go first, then the tab wrapper, then the base: the reverse of construction.
// The pages go in reverse tab order, as members declared in that order would, before the tab control.
CSorvaneDlg::~CSorvaneDlg() {
  while (!m_pages.empty()) m_pages.pop_back();
}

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
  m_pages.clear();
  for (int i = 0; const PageEntry& entry : kPages) m_tab.InsertItem(i++, entry.tabText);
  for (const PageEntry& entry : kPages) {
    m_pages.push_back(entry.make());
    if (auto* spectrometer = dynamic_cast<CDlgVorsaCal*>(m_pages.back().get())) {
      spectrometer->SetReportListener(m_pReportListener);
    }
  }

  m_tab.GetClientRect(&m_pageRect);
  m_pageRect.left += kPageLeft;
  m_pageRect.top += kPageTop;
  m_pageRect.right -= kPageRight;
  m_pageRect.bottom -= kPageBottom;

  // Only the page shown at start-up is made before the first frame; the hidden ones are made at
  // the window's first idle moment (OnKickIdle), or at once by whatever needs one first.
  MakePage(0, SW_SHOW);
}

void CSorvaneDlg::MakePage(std::size_t index, int show) {
  if (index >= m_pages.size() || m_pages[index]->m_hWnd != nullptr) return;  // made already
  CDialog& page = *m_pages[index];
  page.Create(kPages[index].templateId, &m_tab);
  page.MoveWindow(m_pageRect.left, m_pageRect.top, m_pageRect.Width(), m_pageRect.Height(), TRUE);
  page.ShowWindow(show);
}

void CSorvaneDlg::OnKickIdle() {
  for (std::size_t i = 0; i < m_pages.size(); ++i) MakePage(i, SW_HIDE);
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
  const int selected = m_tab.GetCurSel();
  // A page not made yet is made hidden first, so that it shows as a made one does, below.
  if (selected >= 0) MakePage(static_cast<std::size_t>(selected), SW_HIDE);
  for (std::size_t i = 0; i < m_pages.size(); ++i) {
    m_pages[i]->ShowWindow(static_cast<int>(i) == selected ? SW_SHOW : SW_HIDE);
  }
}

}  // namespace sorvane::ui
