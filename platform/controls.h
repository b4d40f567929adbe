#pragma once

// The wrappers of the controls a template makes that the pages address by class: buttons
// (push, radio, group box), drop-down lists and the tab control. Edit boxes and labels are plain
// CWnd objects. None of them raises a notification for a change made from code.

#include <string_view>

#include "platform/wnd.h"

namespace sorvane::platform {

class CButton : public CWnd {
 public:
  int GetCheck() const;  // 1 checked, 0 not
  void SetCheck(int check);  // never raises BN_CLICKED
};

class CComboBox : public CWnd {
  DECLARE_DYNAMIC(CComboBox)
 public:
  int GetCurSel() const;  // CB_GETCURSEL: -1 when no entry is selected
  int SetCurSel(int index);  // CB_SETCURSEL: never raises CBN_SELCHANGE; -1 (or out of range) clears
  int GetCount() const;
  int AddString(std::string_view text);  // never selects the new entry nor changes the edit text
};

class CTabCtrl : public CWnd {
  DECLARE_DYNAMIC(CTabCtrl)
 public:
  // TCM_INSERTITEM with TCIF_TEXT; the first item of an empty control becomes the selected one.
  LONG InsertItem(int item, std::string_view text);
  int GetCurSel() const;  // TCM_GETCURSEL
};

}  // namespace sorvane::platform
