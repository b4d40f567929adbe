/*
 * Builds three dialog templates over one shared table of controls and one of list entries, so they
 * differ only in id, window style, caption and font size. RegisterTemplates hands them to the
 * platform layer and must run before a dialog with one of these ids is created. The message maps
 * then route notifications to the counting handlers, the derived map falling back to its base.
 */
#include "tests/platform/fixture_dialog.h"

namespace fixture {

using sorvane::platform::ControlKind;
using sorvane::platform::DialogControl;
using sorvane::platform::DialogInitItem;
using sorvane::platform::DialogTemplate;

namespace {

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
// Row order matters: nameRow and descriptionRow are zero-based indexes into this array, so B's 2
// and 7 are its label and the group box, and a row inserted above shifts them. Tab order follows
// it too. WS_GROUP on R0 opens the radio group and on IDC_BUTTON closes it.
constexpr DialogControl kControls[] = {
    {-1, ControlKind::Static, kChild, 7, 7, 40, 8, "长度 A"},
    {IDC_A, ControlKind::Edit, kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 50, 5, 60, 14, nullptr, 0, {.nameRow = 0}},
    {-1, ControlKind::Static, kChild, 7, 25, 40, 8, "长度 B"},
    {IDC_B, ControlKind::Edit, kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 50, 23, 60, 14, nullptr, 0,
     {.nameRow = 2, .descriptionRow = 7}},
    {IDC_C, ControlKind::Edit, kChild | WS_BORDER | ES_AUTOHSCROLL, 50, 41, 60, 14, nullptr},
    {IDC_LIST, ControlKind::ComboBox, kChild | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 120, 5, 60, 60, nullptr, 0,
     {.nameRow = 2}},
    {IDC_EDITLIST, ControlKind::ComboBox, kChild | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN, 120, 23, 60, 60, nullptr},
    {-1, ControlKind::GroupBox, kChild | BS_GROUPBOX, 5, 60, 180, 30, "单位"},
    {IDC_R0, ControlKind::RadioButton, kChild | WS_GROUP | WS_TABSTOP | BS_AUTORADIOBUTTON, 10, 72, 40, 10, "度", 0,
     {.groupName = "角度单位"}},
    {IDC_R1, ControlKind::RadioButton, kChild | BS_AUTORADIOBUTTON, 60, 72, 40, 10, "弧度"},
    {IDC_R2, ControlKind::RadioButton, kChild | BS_AUTORADIOBUTTON, 110, 72, 40, 10, "百分度"},
    {IDC_BUTTON, ControlKind::PushButton, kChild | WS_GROUP | WS_TABSTOP, 10, 95, 50, 14, "计算"},
    {IDC_OTHER, ControlKind::PushButton, kChild | WS_TABSTOP, 70, 95, 50, 14, "另一个"},
    {IDC_REPORT, ControlKind::Edit, kChild | WS_BORDER | ES_MULTILINE | ES_READONLY, 5, 112, 180, 30, nullptr},
};
// Order within one id gives the list index: "1200" is 0 and "600" is 1 in IDC_EDITLIST.
constexpr DialogInitItem kItems[] = {
    {IDC_LIST, "甲"}, {IDC_LIST, "乙"}, {IDC_LIST, "丙"}, {IDC_EDITLIST, "1200"}, {IDC_EDITLIST, "600"},
};

constexpr DialogTemplate kPopup{kFixturePopup, 0, 0, 190, 150, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SHELLFONT, 0,
                                "固定对话框", "MS Shell Dlg", 9, kControls, kItems};
constexpr DialogTemplate kPage{kFixturePage, 0, 0, 190, 150, WS_CHILD | WS_VISIBLE | DS_SHELLFONT, 0,
                               nullptr, "MS Shell Dlg", 9, kControls, kItems};
// The same 190 by 150 dialog units at 18 points instead of 9 give a larger window in pixels.
constexpr DialogTemplate kLarge{kFixtureLarge, 0, 0, 190, 150, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SHELLFONT, 0,
                                "大字体", "MS Shell Dlg", 18, kControls, kItems};

}  // namespace

void RegisterTemplates() {
  // Each test's SetUp calls this, so the flag keeps registration to once per process.
  static bool done = false;
  if (done) return;
  done = true;
  sorvane::platform::AddDialogTemplate(&kPopup);
  sorvane::platform::AddDialogTemplate(&kPage);
  sorvane::platform::AddDialogTemplate(&kLarge);
}

// IDC_R1 is the only radio button bound, so clicking R0 then R1 counts one.
BEGIN_MESSAGE_MAP(CFixtureDlg, CDialog)
  ON_BN_CLICKED(IDC_BUTTON, OnButton)
  ON_BN_CLICKED(IDC_OTHER, OnOther)
  ON_BN_CLICKED(IDC_R1, OnRadio)
  ON_CBN_SELCHANGE(IDC_LIST, OnList)
  ON_CBN_SELCHANGE(IDC_EDITLIST, OnEditList)
  ON_EN_CHANGE(IDC_EDITLIST, OnEditListText)
  ON_COMMAND(kCommand, &CFixtureDlg::OnCommand)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CDerivedDlg, CFixtureDlg)
  ON_BN_CLICKED(IDC_BUTTON, OnDerivedButton)
END_MESSAGE_MAP()

}  // namespace fixture
