#include "ui/ddx.h"

#include <optional>
#include <string>

#include "calc/numtext.h"
#include "platform/app.h"
#include "platform/controls.h"

namespace sorvane::ui {

namespace {

// A binding whose control is missing cannot do its part; the run ends as any other failure does.
void FailInternally(CDataExchange* pDX) {
  AfxMessageBox(AFX_IDP_INTERNAL_FAILURE);
  pDX->m_bFailed = true;
}

// Replaces the box's text only when it differs, so an unchanged box keeps its caret and selection.
void ShowText(CWnd* box, const std::string& text) {
  CString current;
  box->GetWindowText(current);
  if (current != text) box->SetWindowText(text);
}

// Reads or shows one text box through the given strict reading and format.
template <typename T, typename Read, typename Format>
void ExchangeText(CDataExchange* pDX, int nIDC, T& value, Read read, Format format, UINT promptId) {
  if (pDX->m_bFailed) return;
  CWnd* box = pDX->PrepareEditCtrl(nIDC);
  if (box == nullptr) {
    FailInternally(pDX);
    return;
  }
  if (!pDX->m_bSaveAndValidate) {
    ShowText(box, format(value));
    return;
  }
  CString text;
  box->GetWindowText(text);
  const std::optional<T> parsed = read(text);
  if (!parsed) {
    // The member keeps its value and the box its text; the user is sent back to fix it.
    AfxMessageBox(promptId);
    pDX->Fail();
    return;
  }
  value = *parsed;
}

}  // namespace

void DDX_Text(CDataExchange* pDX, int nIDC, double& value) {
  ExchangeText(pDX, nIDC, value, sorvane::StrictTextToDouble, sorvane::FormatShown15, AFX_IDP_PARSE_REAL);
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& value) {
  ExchangeText(pDX, nIDC, value, sorvane::StrictTextToInt, sorvane::FormatInt, AFX_IDP_PARSE_INT);
}

void DDX_Radio(CDataExchange* pDX, int nIDC, int& value) {
  if (pDX->m_bFailed) return;
  CWnd* first = pDX->PrepareCtrl(nIDC);
  if (first == nullptr) {
    FailInternally(pDX);
    return;
  }
  if (pDX->m_bSaveAndValidate) value = -1;
  // The group runs in template order up to the next control that starts a group; only radio
  // buttons take positions, anything else in between is passed over.
  int position = 0;
  for (CWnd* wnd = first; wnd != nullptr; wnd = wnd->GetWindow(GW_HWNDNEXT)) {
    if (wnd != first && (wnd->GetStyle() & WS_GROUP) != 0) break;
    if ((wnd->SendMessage(WM_GETDLGCODE) & DLGC_RADIOBUTTON) == 0) continue;
    auto* button = dynamic_cast<CButton*>(wnd);
    if (button == nullptr) {
      FailInternally(pDX);
      return;
    }
    if (pDX->m_bSaveAndValidate) {
      if (button->GetCheck() != 0) value = position;  // the last checked one wins
    } else {
      button->SetCheck(position == value ? 1 : 0);
    }
    ++position;
  }
}

void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index) {
  if (pDX->m_bFailed) return;
  auto* list = dynamic_cast<CComboBox*>(pDX->PrepareCtrl(nIDC));
  if (list == nullptr) {
    FailInternally(pDX);
    return;
  }
  if (pDX->m_bSaveAndValidate) {
    index = list->GetCurSel();
  } else {
    list->SetCurSel(index);
  }
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& control) {
  if (pDX->m_bFailed) return;
  if (control.m_hWnd != nullptr) return;
  if (!control.SubclassDlgItem(static_cast<UINT>(nIDC), pDX->m_pDlgWnd)) FailInternally(pDX);
}

}  // namespace sorvane::ui
