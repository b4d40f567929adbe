#pragma once

// One run of the field exchange: the context the bindings (ui/ddx.h) share, and the failure
// that ends a run with its own text. CWnd::UpdateData and CWnd::RunDataExchange make the runs.

#include <string>
#include <utility>

#include "platform/wnd.h"

namespace sorvane::platform {

// A failure that carries its own description; a run that it ends shows that text.
class CException {
 public:
  explicit CException(std::string description) : m_description(std::move(description)) {}
  virtual ~CException() = default;
  const std::string& GetDescription() const { return m_description; }

 private:
  std::string m_description;
};

// The context of one UpdateData run.
class CDataExchange {
 public:
  CDataExchange(CWnd* dlgWnd, BOOL saveAndValidate);

  BOOL m_bSaveAndValidate;  // TRUE reads the controls into the members
  CWnd* m_pDlgWnd;
  UINT m_idLastControl = 0;
  BOOL m_bEditLastControl = FALSE;
  bool m_bFailed = false;  // once set, every later binding of the run does nothing

  // Records the control a binding is about to exchange; returns it (nullptr if the id is unknown).
  CWnd* PrepareCtrl(int nIDC);
  CWnd* PrepareEditCtrl(int nIDC);
  // Ends the run after a rejection: focus to the last prepared control, its whole text selected
  // when it holds editable text.
  void Fail();
};

}  // namespace sorvane::platform
