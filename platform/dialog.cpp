/*
 * Builds dialog windows from templates and runs them modally or modelessly. Both routes create and
 * fill a DialogWidget, call OnInitDialog, then show it; a modal run adds a nested event loop.
 * EndDialog leaves the result in the widget, where DoModal picks it up once the loop ends. A
 * second window for the same object is refused while m_hWnd is set.
 */
#include "platform/dialog.h"

#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <algorithm>

#include "platform/controls.h"
#include "platform/qt_glue.h"
#include "platform/resources.h"

namespace sorvane::platform {

namespace {

DialogWidget* CreateDialogWindow(CDialog* dlg, UINT templateId, QWidget* parent, bool topLevelModal) {
  if (QApplication::instance() == nullptr) return nullptr;
  const DialogTemplate* tpl = FindDialogTemplate(templateId);
  if (tpl == nullptr) return nullptr;
  auto* w = new DialogWidget(dlg, tpl, parent);
  if (parent == nullptr || topLevelModal) {
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                            Qt::WindowCloseButtonHint;
    // WS_CAPTION is two bits, so the comparison demands both; a border alone gives no minimize
    // button.
    if ((tpl->style & WS_MINIMIZEBOX) != 0 && (tpl->style & WS_CAPTION) == WS_CAPTION) flags |= Qt::WindowMinimizeButtonHint;
    w->setWindowFlags(flags);
  }
  if (tpl->caption != nullptr) w->setWindowTitle(QString::fromUtf8(tpl->caption));
  dlg->AttachWidget(w);
  w->Build();
  // Follows Build, which resizes the window to the template's pixel size.
  if (w->isWindow()) w->setFixedSize(w->size());
  return w;
}

// The first Tab stop takes the focus with its focus frame showing from the first frame: a
// keyboard user sees where typing goes before pressing a key.
void FocusFirstTabStop(DialogWidget* w) { FocusByKeyboard(FirstTabStop(w)); }

// An 800-pixel-wide window on a 1920-wide area at x 0 lands at 560; a 1200-high one on a 1040-high
// area would get -80 and is held at 0.
void Centre(QWidget* w) {
  QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  const QRect area = screen->availableGeometry();
  // A window larger than the screen keeps its caption on it.
  w->move(std::max(area.x(), area.x() + (area.width() - w->width()) / 2),
          std::max(area.y(), area.y() + (area.height() - w->height()) / 2));
}

}  // namespace

DialogWidget* OpenModalWindow(CDialog* dlg, UINT templateId) {
  DialogWidget* w = CreateDialogWindow(dlg, templateId, nullptr, true);
  if (w == nullptr) return nullptr;
  w->modal = true;
  QPointer<DialogWidget> alive(w);
  const BOOL defaultFocus = dlg->OnInitDialog();
  // OnInitDialog is virtual and may destroy the window; the QPointer is then null and w must not
  // be touched.
  if (alive.isNull()) return nullptr;
  Centre(w);
  w->show();
  if (defaultFocus != FALSE && w->focusWidget() == nullptr) FocusFirstTabStop(w);
  w->activateWindow();
  return w;
}

IMPLEMENT_DYNAMIC(CDialog, CWnd)
IMPLEMENT_DYNAMIC(CDialogEx, CDialog)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CDialogEx, CDialog)
END_MESSAGE_MAP()

CDialog::CDialog(UINT templateId, CWnd* parent) : m_nIDTemplate(templateId), m_pParentWnd(parent) {}

CDialog::~CDialog() { DestroyWindow(); }

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
  if (m_hWnd != nullptr) return FALSE;
  m_nIDTemplate = templateId;
  // A null parent keeps the one given to the constructor.
  if (parent != nullptr) m_pParentWnd = parent;
  QWidget* parentWidget = m_pParentWnd != nullptr ? m_pParentWnd->Widget() : nullptr;
  DialogWidget* w = CreateDialogWindow(this, templateId, parentWidget, false);
  if (w == nullptr) return FALSE;
  QPointer<DialogWidget> alive(w);
  const BOOL defaultFocus = OnInitDialog();
  if (alive.isNull()) return FALSE;
  // Without WS_VISIBLE the dialog stays hidden until the caller shows it.
  if ((w->tpl->style & WS_VISIBLE) != 0) {
    if (w->isWindow()) Centre(w);
    w->show();
    if (w->isWindow() && defaultFocus != FALSE) {
      FocusFirstTabStop(w);
      w->activateWindow();
    }
  }
  return TRUE;
}

INT_PTR CDialog::DoModal() {
  if (m_hWnd != nullptr) return -1;
  DialogWidget* w = OpenModalWindow(this, m_nIDTemplate);
  if (w == nullptr) return -1;
  QPointer<DialogWidget> alive(w);
  // A result set during OnInitDialog found no loop to exit, so entering one now would wait for an
  // end already requested.
  if (!w->result.has_value()) {
    QEventLoop loop;
    w->loop = &loop;
    loop.exec(QEventLoop::DialogExec);
    if (!alive.isNull()) w->loop = nullptr;
  }
  // Read before DestroyWindow, while the widget still holds it; a window destroyed during the loop
  // yields -1.
  const int result = !alive.isNull() && w->result.has_value() ? *w->result : -1;
  DestroyWindow();
  return result;
}

void CDialog::EndDialog(int result) {
  DialogWidget* w = DialogOf(this);
  if (w == nullptr) return;
  w->result = result;
  w->hide();
  // Only hides and stops the loop; DoModal destroys the window afterwards, and a modeless dialog
  // stays hidden but alive.
  if (w->loop != nullptr) w->loop->exit(result);
}

BOOL CDialog::OnInitDialog() {
  const DialogTemplate* tpl = FindDialogTemplate(m_nIDTemplate);
  if (tpl != nullptr) {
    for (const DialogInitItem& item : tpl->initItems) {
      // An id that is unknown or not a combo box fails the cast and is skipped.
      if (auto* list = dynamic_cast<CComboBox*>(GetDlgItem(item.controlId))) list->AddString(item.text != nullptr ? item.text : "");
    }
  }
  UpdateData(FALSE);
  return TRUE;
}

void CDialog::OnOK() {
  // A rejected field leaves the dialog open.
  if (UpdateData(TRUE) == FALSE) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

// Converts in place. With base units 6 and 13, a left of 10 becomes 15 (10*6/4) and a top of 10
// becomes 16 (10*13/8, rounded). Without a window the rectangle stays unchanged.
void CDialog::MapDialogRect(CRect* rect) const {
  DialogWidget* w = DialogOf(this);
  if (w == nullptr || rect == nullptr) return;
  rect->left = w->DluX(rect->left);
  rect->right = w->DluX(rect->right);
  rect->top = w->DluY(rect->top);
  rect->bottom = w->DluY(rect->bottom);
}

CDialogEx::CDialogEx(UINT templateId, CWnd* parent) : CDialog(templateId, parent) {}

}  // namespace sorvane::platform
