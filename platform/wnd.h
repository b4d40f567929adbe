#pragma once

// A window. A CWnd stands for one widget: a dialog, or a control a dialog made from its
// template. Controls are addressed by their template id; only the user's own actions raise
// notifications (a click, a list pick, a tab click), never a change made from code.

#include <functional>
#include <string_view>

#include "platform/msgmap.h"
#include "platform/types.h"

class QWidget;
namespace sorvane::platform {

class CDataExchange;

class CWnd : public CCmdTarget {
  DECLARE_DYNAMIC(CWnd)
 public:
  CWnd();
  ~CWnd() override;
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;

  HWND m_hWnd = nullptr;  // nullptr until attached to a window

  // The control with that id among this window's children (any depth of the template, not of
  // child dialogs); nullptr when there is none. The object stays valid while the window lives.
  CWnd* GetDlgItem(int id) const;
  int GetDlgCtrlID() const;
  // GW_HWNDNEXT: the next sibling in template order, nullptr after the last.
  CWnd* GetWindow(UINT cmd) const;
  DWORD GetStyle() const;  // the template's style bits

  void GetWindowText(CString& text) const;
  // Replaces the text; a box that already holds it as a replace leaves it (shown from its start,
  // nothing selected, nothing to undo) is left as it is.
  void SetWindowText(std::string_view text);

  BOOL EnableWindow(BOOL enable = TRUE);  // returns whether it was disabled before
  BOOL ShowWindow(int cmdShow);  // returns whether it was visible before
  void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
  void GetClientRect(CRect* rect) const;
  BOOL IsIconic() const;
  HICON SetIcon(HICON icon, BOOL bigIcon);

  // Delivers a message to this window's own handling (WM_ICONERASEBKGND, WM_GETDLGCODE, ...).
  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

  // Ties this wrapper to the control with that id of parent; GetDlgItem(id) then returns it.
  BOOL SubclassDlgItem(UINT id, CWnd* parent);

  // Edit boxes: one more command at the end of the box's context menu, after the toolkit's own
  // entries and a separator. Choosing it sends WM_COMMAND commandId to the dialog the box belongs
  // to, as a menu command does (ON_COMMAND). A shortcut such as "Ctrl+I" (empty for none) raises
  // the same command anywhere inside that dialog while it is shown, and the menu shows it. False
  // for a window that is no edit box of a dialog, or a command id the box already has.
  BOOL AppendContextCommand(UINT commandId, std::string_view text, std::string_view shortcut = {});
  // Enables a command added above, or greys it out (its menu entry and its shortcut alike).
  BOOL EnableContextCommand(UINT commandId, BOOL enable);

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

}  // namespace sorvane::platform
