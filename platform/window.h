#pragma once

// Windows and controls. A CWnd stands for one widget: a dialog, or a control a dialog made from
// its template. Controls are addressed by their template id; only the user's own actions raise
// notifications (a click, a list pick, a tab click), never a change made from code.

#include <string>
#include <functional>
#include <string_view>
#include <utility>

#include "platform/msgmap.h"
#include "platform/types.h"

class QWidget;
class CDataExchange;

class CWnd : public CCmdTarget {
  DECLARE_DYNAMIC(CWnd)
 public:
  CWnd();
  ~CWnd() override;
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;

  HWND m_hWnd = nullptr;  // nullptr until attached to a window
  HWND GetSafeHwnd() const { return m_hWnd; }

  // The control with that id among this window's children (any depth of the template, not of
  // child dialogs); nullptr when there is none. The object stays valid while the window lives.
  CWnd* GetDlgItem(int id) const;
  int GetDlgCtrlID() const;
  CWnd* GetParent() const;
  // Siblings in template order: GW_HWNDFIRST, GW_HWNDNEXT; GW_CHILD gives the first child control.
  CWnd* GetWindow(UINT cmd) const;
  DWORD GetStyle() const;  // the template's style bits

  void GetWindowText(CString& text) const;
  int GetWindowTextLength() const;
  void SetWindowText(std::string_view text);  // always replaces the text

  BOOL EnableWindow(BOOL enable = TRUE);  // returns whether it was disabled before
  BOOL IsWindowEnabled() const;
  BOOL ShowWindow(int cmdShow);  // returns whether it was visible before
  BOOL IsWindowVisible() const;
  void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
  void GetClientRect(CRect* rect) const;
  BOOL IsIconic() const;
  HICON SetIcon(HICON icon, BOOL bigIcon);
  CWnd* SetFocus();
  static CWnd* GetFocus();

  // Delivers a message to this window's own handling (WM_ICONERASEBKGND, WM_GETDLGCODE, ...).
  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

  // Ties this wrapper to the control with that id of parent; GetDlgItem(id) then returns it.
  BOOL SubclassDlgItem(UINT id, CWnd* parent);

  // Destroys the window (and its children); the wrapper stays and m_hWnd becomes nullptr.
  BOOL DestroyWindow();
  // The default painting: the window's background only.
  void OnPaint();

  // Runs DoDataExchange in one direction (TRUE reads the controls), with this window's
  // notifications ignored for the run; false when a binding rejected or the run failed.
  BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
  virtual void DoDataExchange(CDataExchange* pDX);
  // One exchange run of the given bindings instead of DoDataExchange, by the same rules (a page
  // that shows only some of its members uses it).
  BOOL RunDataExchange(BOOL bSaveAndValidate, const std::function<void(CDataExchange*)>& bindings);

  // Layer internals (widget glue); the system's own code does not use them.
  QWidget* Widget() const;
  void AttachWidget(QWidget* widget);
  static CWnd* FromWidget(QWidget* widget);
  // Routes a control's notification to this window's message map unless notifications are ignored.
  void OnChildNotify(UINT message, UINT code, UINT id, NMHDR* nmhdr = nullptr, LRESULT* result = nullptr);

  DECLARE_MESSAGE_MAP()
};

// The window whose control notifications are being dropped (the field exchange sets it for the
// duration of a run and puts the previous one back). One record for the one window thread.
CWnd* AfxGetNotifyLockoutWindow();
CWnd* AfxSetNotifyLockoutWindow(CWnd* wnd);  // returns the previous record

class CButton : public CWnd {
 public:
  int GetCheck() const;  // 1 checked, 0 not
  void SetCheck(int check);  // never raises BN_CLICKED
};

class CEdit : public CWnd {
 public:
  void SetSel(int start, int end);  // (0, -1) selects all
};

class CComboBox : public CWnd {
  DECLARE_DYNAMIC(CComboBox)
 public:
  int GetCurSel() const;  // CB_GETCURSEL: -1 when no entry is selected
  int SetCurSel(int index);  // CB_SETCURSEL: never raises CBN_SELCHANGE; -1 (or out of range) clears
  int GetCount() const;
  int AddString(std::string_view text);
  BOOL SetEditSel(int start, int end);  // editable lists: selects in the edit field
};

class CTabCtrl : public CWnd {
  DECLARE_DYNAMIC(CTabCtrl)
 public:
  // TCM_INSERTITEM with TCIF_TEXT; the first item of an empty control becomes the selected one.
  LONG InsertItem(int item, std::string_view text);
  int GetCurSel() const;  // TCM_GETCURSEL
  int GetItemCount() const;
};

// A failure that carries its own description; UpdateData shows that text when one ends a run.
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
