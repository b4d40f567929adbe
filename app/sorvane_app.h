#pragma once

#include "platform/platform.h"

namespace sorvane::app {

using namespace sorvane::platform;

// The application object: builds the main window, runs it modally and lets the program end
// when it closes.
class CSorvaneApp : public CWinApp {
 public:
  CSorvaneApp();
  ~CSorvaneApp() override;

  BOOL InitInstance() override;

  DECLARE_MESSAGE_MAP()
};

extern CSorvaneApp theApp;

}  // namespace sorvane::app
