#include "ui/dlg_vorsacal.h"

IMPLEMENT_DYNAMIC(CDlgVorsaCal, CDialog)

BEGIN_MESSAGE_MAP(CDlgVorsaCal, CDialog)
END_MESSAGE_MAP()

CDlgVorsaCal::CDlgVorsaCal() : CDialog(IDD, nullptr) {}
CDlgVorsaCal::~CDlgVorsaCal() = default;

void CDlgVorsaCal::DoDataExchange(CDataExchange* pDX) { CDialog::DoDataExchange(pDX); }

BOOL CDlgVorsaCal::OnInitDialog() { return CDialog::OnInitDialog(); }
