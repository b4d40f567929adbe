#pragma once

// A small dialog with one control of each kind, as a popup (kFixturePopup) and as a page
// (kFixturePage), with handlers that count what reaches them. Labels "长度 A" and "长度 B" name
// boxes A and B (and "长度 B" the list too), the group box "单位" describes B, and the radio group
// R0-R2 is named "角度单位".

#include <functional>

#include "platform/platform.h"
#include "platform/resources.h"

namespace fixture {

using namespace sorvane::platform;

inline constexpr unsigned kFixturePopup = 9001, kFixturePage = 9002, kFixtureLarge = 9003;
inline constexpr int IDC_A = 2001, IDC_B = 2002, IDC_C = 2003, IDC_LIST = 2010, IDC_EDITLIST = 2011,
                     IDC_R0 = 2020, IDC_R1 = 2021, IDC_R2 = 2022, IDC_BUTTON = 2030, IDC_OTHER = 2031,
                     IDC_REPORT = 2040;
inline constexpr UINT kCommand = 0x8001;  // a menu command, as a context-menu entry raises it

void RegisterTemplates();

class CFixtureDlg : public CDialog {
 public:
  explicit CFixtureDlg(UINT id = kFixturePopup) : CDialog(id, nullptr) {}

  int clicks = 0, otherClicks = 0, radioClicks = 0, listChanges = 0, editListChanges = 0, textChanges = 0, commands = 0;
  std::function<void(CDataExchange*)> exchange;  // the bindings of a run, when a test sets them

  void OnButton() { ++clicks; }
  void OnOther() { ++otherClicks; }
  void OnRadio() { ++radioClicks; }
  void OnList() { ++listChanges; }
  void OnEditList() { ++editListChanges; }
  void OnEditListText() { ++textChanges; }
  void OnCommand() { ++commands; }

 protected:
  void DoDataExchange(CDataExchange* pDX) override {
    if (exchange) exchange(pDX);
  }

  DECLARE_MESSAGE_MAP()
};

// Overrides one binding of its base's table and inherits the rest.
class CDerivedDlg : public CFixtureDlg {
 public:
  using CFixtureDlg::CFixtureDlg;
  int derivedClicks = 0;
  void OnDerivedButton() { ++derivedClicks; }

  DECLARE_MESSAGE_MAP()
};

}  // namespace fixture
