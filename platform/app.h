#pragma once

#include <string_view>

#include "platform/wnd.h"

namespace sorvane::platform {

inline constexpr DWORD AFX_RESTART_MANAGER_SUPPORT_RESTART = 0x01;

class CWinApp : public CCmdTarget {
 public:
  // The one application object registers itself; appName nullptr means the executable's name.
  explicit CWinApp(const char* appName = nullptr);
  ~CWinApp() override;

  virtual BOOL InitInstance();  // base: the layer's start-up work (restart hint)
  virtual int ExitInstance();

  HICON LoadIcon(UINT id) const;  // from the executable's own resources; valid for the run
  void OnHelp();  // ID_HELP: a small modal help box

  CWnd* m_pMainWnd = nullptr;
  DWORD m_dwRestartManagerSupportFlags = 0;
  const char* m_pszAppName = nullptr;  // the executable's file name without extension
  const char* m_pszRegistryKey = nullptr;  // recorded, never written to

 protected:
  void SetRegistryKey(const char* key);

  DECLARE_MESSAGE_MAP()
};

CWinApp* AfxGetApp();
// The entry routine: sets up the toolkit (taking no command-line argument), runs InitInstance,
// then ExitInstance; returns the exit code.
int AfxWinMain(int argc, char** argv);

// Exclamation icon, OK only, modal to the main window, caption = the application's name.
int AfxMessageBox(std::string_view text, UINT type = MB_OK, UINT helpId = 0);
int AfxMessageBox(UINT promptId, UINT type = MB_OK, UINT helpId = static_cast<UINT>(-1));

void AfxEnableControlContainer();

struct INITCOMMONCONTROLSEX {
  DWORD dwSize;
  DWORD dwICC;
};
inline constexpr DWORD ICC_WIN95_CLASSES = 0xFF, ICC_TAB_CLASSES = 0x08;
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init);

class CShellManager {
 public:
  CShellManager() = default;
};

}  // namespace sorvane::platform
