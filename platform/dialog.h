#pragma once

#include "platform/wnd.h"

namespace sorvane::platform {

class CDialog : public CWnd {
  DECLARE_DYNAMIC(CDialog)
 public:
  explicit CDialog(UINT templateId, CWnd* parent = nullptr);
  ~CDialog() override;

  // A modeless dialog from the template, as a child of parent; runs OnInitDialog.
  BOOL Create(UINT templateId, CWnd* parent = nullptr);
  // Creates the window, centres it, runs it modally, destroys it; IDOK, IDCANCEL, or -1.
  INT_PTR DoModal();
  void EndDialog(int result);

  // Adds the template's list entries, then UpdateData(FALSE).
  virtual BOOL OnInitDialog();
  // Enter: UpdateData(TRUE) then ends as IDOK. Esc and the close box: ends as IDCANCEL.
  virtual void OnOK();
  virtual void OnCancel();

  UINT GetTemplateId() const { return m_nIDTemplate; }
  // Dialog units to pixels, through this dialog's font (its window must exist).
  void MapDialogRect(CRect* rect) const;

 protected:
  UINT m_nIDTemplate;
  CWnd* m_pParentWnd;

  DECLARE_MESSAGE_MAP()
};

class CDialogEx : public CDialog {
  DECLARE_DYNAMIC(CDialogEx)
 public:
  explicit CDialogEx(UINT templateId, CWnd* parent = nullptr);

  DECLARE_MESSAGE_MAP()
};

}  // namespace sorvane::platform
