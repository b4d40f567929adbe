/*
 * Moves data between a window's controls and its variables and turns any failure into FALSE.
 * UpdateData passes DoDataExchange to RunDataExchange, which builds a CDataExchange and runs the
 * bindings on it. Each binding first prepares its control, which records the id that Fail later
 * uses to find and focus it. An exception is reported in a message box; Fail shows none.
 */
#include "platform/dataexchange.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>
#include <new>

#include "platform/app.h"

namespace sorvane::platform {

BOOL CWnd::UpdateData(BOOL bSaveAndValidate) {
  return RunDataExchange(bSaveAndValidate, [this](CDataExchange* pDX) { DoDataExchange(pDX); });
}

BOOL CWnd::RunDataExchange(BOOL bSaveAndValidate, const std::function<void(CDataExchange*)>& bindings) {
  // The earlier lockout window is kept and put back at the end, so exchanges can nest. It is
  // restored only after the message box has closed.
  CWnd* previous = AfxSetNotifyLockoutWindow(this);
  CDataExchange dx(this, bSaveAndValidate);
  bool thrown = false;
  std::string description;  // empty: the failure has no text of its own
  UINT prompt = AFX_IDP_INTERNAL_FAILURE;
  try {
    bindings(&dx);
  } catch (const CException& e) {
    thrown = true;
    description = e.GetDescription();
  } catch (const std::bad_alloc&) {
    thrown = true;
    prompt = AFX_IDP_FAILED_MEMORY_ALLOC;
  } catch (...) {
    thrown = true;
  }
  if (thrown) {
    if (description.empty()) {
      AfxMessageBox(prompt);
    } else {
      AfxMessageBox(description);
    }
  }
  AfxSetNotifyLockoutWindow(previous);
  return thrown || dx.m_bFailed ? FALSE : TRUE;
}

CDataExchange::CDataExchange(CWnd* dlgWnd, BOOL saveAndValidate)
    : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dlgWnd) {}

CWnd* CDataExchange::PrepareCtrl(int nIDC) {
  m_idLastControl = static_cast<UINT>(nIDC);
  m_bEditLastControl = FALSE;
  return m_pDlgWnd != nullptr ? m_pDlgWnd->GetDlgItem(nIDC) : nullptr;
}

CWnd* CDataExchange::PrepareEditCtrl(int nIDC) {
  CWnd* control = PrepareCtrl(nIDC);
  // Set after PrepareCtrl, which clears the flag.
  m_bEditLastControl = TRUE;
  return control;
}

// Sets the flag and returns without throwing, so the calling binding goes on unless it leaves by
// itself. A control that was prepared as an edit also gets its text selected.
void CDataExchange::Fail() {
  m_bFailed = true;
  CWnd* control = m_pDlgWnd != nullptr ? m_pDlgWnd->GetDlgItem(static_cast<int>(m_idLastControl)) : nullptr;
  if (control == nullptr || control->Widget() == nullptr) return;
  QWidget* w = control->Widget();
  w->setFocus(Qt::OtherFocusReason);
  if (m_bEditLastControl == FALSE) return;
  if (auto* e = qobject_cast<QLineEdit*>(w)) {
    // Only an editable combo box has a line edit to select in.
    e->selectAll();
  } else if (auto* c = qobject_cast<QComboBox*>(w); c != nullptr && c->isEditable()) {
    c->lineEdit()->selectAll();
  } else if (auto* t = qobject_cast<QPlainTextEdit*>(w)) {
    t->selectAll();
  }
}

}  // namespace sorvane::platform
