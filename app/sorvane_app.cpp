#include "app/sorvane_app.h"

#include <new>

#include "app/coverage_link.h"
#include "ui/sorvane_dlg.h"

namespace sorvane::app {

BEGIN_MESSAGE_MAP(CSorvaneApp, CWinApp)
  ON_COMMAND(ID_HELP, &CWinApp::OnHelp)
END_MESSAGE_MAP()

CSorvaneApp::CSorvaneApp() { m_dwRestartManagerSupportFlags = AFX_RESTART_MANAGER_SUPPORT_RESTART; }

CSorvaneApp::~CSorvaneApp() = default;

CSorvaneApp theApp;

BOOL CSorvaneApp::InitInstance() {
  INITCOMMONCONTROLSEX initCtrls;
  initCtrls.dwSize = sizeof(initCtrls);
  initCtrls.dwICC = ICC_WIN95_CLASSES;
  InitCommonControlsEx(&initCtrls);

  CWinApp::InitInstance();

  AfxEnableControlContainer();

  // The program goes on without a shell manager if none can be made.
  CShellManager* pShellManager = new (std::nothrow) CShellManager;

  SetRegistryKey("应用程序向导生成的本地应用程序");

  CSorvaneDlg dlg;
  CCoverageLink coverage(dlg);  // the coverage window, made when first asked for
  m_pMainWnd = &dlg;
  const INT_PTR nResponse = dlg.DoModal();
  (void)nResponse;  // OK and Cancel end the program alike

  if (pShellManager != nullptr) delete pShellManager;

  // No message loop of our own: the program ends once the window has closed.
  return FALSE;
}

}  // namespace sorvane::app
