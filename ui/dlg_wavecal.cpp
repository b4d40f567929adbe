#include "ui/dlg_wavecal.h"

IMPLEMENT_DYNAMIC(CDlgWaveCal, CDialog)

BEGIN_MESSAGE_MAP(CDlgWaveCal, CDialog)
END_MESSAGE_MAP()

CDlgWaveCal::CDlgWaveCal() : CDialog(IDD, nullptr) {}
CDlgWaveCal::~CDlgWaveCal() = default;

void CDlgWaveCal::DoDataExchange(CDataExchange* pDX) { CDialog::DoDataExchange(pDX); }

BOOL CDlgWaveCal::OnInitDialog() { return CDialog::OnInitDialog(); }
