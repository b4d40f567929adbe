/*
 * Carries out calls on a window wrapper by acting on the Qt widget behind its m_hWnd, with the
 * WndLink of that widget leading back to the wrapper and to its template entry. Text goes in
 * through SetWindowText, which first checks whether the box already is in the state a replacement
 * would leave, and comes out through WidgetText with CR LF line ends. Messages and control
 * notifications both end in OnCmdMsg, the latter only while the lockout record names another
 * window or none. A test observer can make a window count as minimised.
 */
#include "platform/wnd.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QWidget>

#include "platform/paint.h"
#include "platform/qt_glue.h"
#include "platform/testing.h"

namespace sorvane::platform {

namespace {
// nullptr means that no window's notifications are dropped. Nothing guards the pointer, so it is
// for one thread only.
CWnd* g_notifyLockout = nullptr;
}  // namespace

CWnd* AfxGetNotifyLockoutWindow() { return g_notifyLockout; }

// Hands back the former record so that the caller can restore it; without that, a nested use would
// end the outer one's lockout early.
CWnd* AfxSetNotifyLockoutWindow(CWnd* wnd) {
  CWnd* previous = g_notifyLockout;
  g_notifyLockout = wnd;
  return previous;
}

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

const AFX_MSGMAP* CWnd::GetThisMessageMap() {
  static constexpr AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, nullptr}};
  static constexpr AFX_MSGMAP map{&CCmdTarget::GetThisMessageMap, entries};
  return &map;
}
const AFX_MSGMAP* CWnd::GetMessageMap() const { return GetThisMessageMap(); }

CWnd::CWnd() = default;

// The window may live on without its wrapper; clearing the link keeps FromWidget from returning a
// destroyed object.
CWnd::~CWnd() {
  if (QWidget* w = Widget()) {
    if (WndLink* link = LinkOf(w); link != nullptr && link->wnd == this) link->wnd = nullptr;
  }
}

QWidget* CWnd::Widget() const { return reinterpret_cast<QWidget*>(m_hWnd); }

void CWnd::AttachWidget(QWidget* widget) {
  WndLink* link = EnsureLink(widget);
  // The earlier wrapper loses its handle here, or two wrappers would act on one widget while the
  // link knew just one.
  if (link->wnd != nullptr && link->wnd != this) link->wnd->m_hWnd = nullptr;
  link->wnd = this;
  m_hWnd = reinterpret_cast<HWND>(widget);
}

CWnd* CWnd::FromWidget(QWidget* widget) {
  WndLink* link = LinkOf(widget);
  return link != nullptr ? link->wnd : nullptr;
}

// Needs a dialog behind this wrapper; a control, a detached wrapper or an unknown id gives
// nullptr.
CWnd* CWnd::GetDlgItem(int id) const {
  DialogWidget* dialog = DialogOf(this);
  if (dialog == nullptr) return nullptr;
  return FromWidget(dialog->ControlById(id));
}

int CWnd::GetDlgCtrlID() const {
  WndLink* link = LinkOf(Widget());
  return link != nullptr && link->control != nullptr ? link->control->id : 0;
}

// Answers GW_HWNDNEXT alone, in the order of the dialog's control list. The last control gives
// nullptr: of 4 controls, index 3 leads to next = 4, which is past the end.
CWnd* CWnd::GetWindow(UINT cmd) const {
  WndLink* link = LinkOf(Widget());
  if (cmd != GW_HWNDNEXT || link == nullptr || link->dialog == nullptr) return nullptr;
  const auto& controls = link->dialog->controls;
  const std::size_t next = static_cast<std::size_t>(link->index) + 1;
  return next < controls.size() ? FromWidget(controls[next].widget) : nullptr;
}

DWORD CWnd::GetStyle() const {
  QWidget* w = Widget();
  WndLink* link = LinkOf(w);
  if (link == nullptr) return 0;
  DWORD style = 0;
  if (link->control != nullptr) {
    style = link->control->style;
  } else if (auto* dialog = dynamic_cast<DialogWidget*>(w)) {
    style = dialog->tpl->style;
  }
  // The visible and disabled bits follow the window's state.
  style &= ~(WS_VISIBLE | WS_DISABLED);
  if (!w->isHidden()) style |= WS_VISIBLE;
  if (w->testAttribute(Qt::WA_Disabled)) style |= WS_DISABLED;
  return style;
}

namespace {

// Multi-line boxes hold CR LF line ends, as the system's texts are written.
QString ToWidgetLines(const QString& text) {
  QString out = text;
  out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return out;
}

// Not to be run on text that already has CR LF, since each line feed gains a CR regardless of what
// precedes it.
QString FromWidgetLines(const QString& text) {
  QString out = text;
  out.replace(QChar('\n'), QStringLiteral("\r\n"));
  return out;
}

QString WidgetText(const QWidget* w) {
  if (auto* e = qobject_cast<const QLineEdit*>(w)) return e->text();
  if (auto* e = qobject_cast<const QPlainTextEdit*>(w)) return FromWidgetLines(e->toPlainText());
  if (auto* c = qobject_cast<const QComboBox*>(w)) return c->isEditable() ? c->lineEdit()->text() : c->currentText();
  if (auto* l = qobject_cast<const QLabel*>(w)) return l->text();
  if (auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text();
  if (auto* g = qobject_cast<const QGroupBox*>(w)) return g->title();
  return w->windowTitle();
}

}  // namespace

void CWnd::GetWindowText(CString& text) const {
  QWidget* w = Widget();
  text = w != nullptr ? FromQ(WidgetText(w)) : CString();
}

namespace {

// A box holds a text just as a replace would leave it: that text, shown from its start, nothing
// selected, nothing to undo or redo. Replacing it again would change nothing anyone can see or
// undo, so it is left alone, and nothing of it is repainted.
bool HoldsAsReplaced(const QLineEdit* e, const QString& text) {
  // Equal text is not enough: after typing a letter and deleting it the text matches, yet an undo
  // step is left, so the box still has to be replaced. The text is compared last, once the cheaper
  // tests have passed.
  return e->cursorPosition() == 0 && !e->hasSelectedText() && !e->isUndoAvailable() && !e->isRedoAvailable() &&
         !e->isModified() && e->text() == text;
}

bool HoldsAsReplaced(const QPlainTextEdit* e, const QString& text) {
  const QTextCursor cursor = e->textCursor();
  const QTextDocument* d = e->document();
  // A selection dragged back to the start also has its cursor at 0, hence the separate test. The
  // scroll bars are checked because a box can be scrolled away while its cursor stays at the
  // start.
  return cursor.position() == 0 && !cursor.hasSelection() && !d->isUndoAvailable() && !d->isRedoAvailable() &&
         !d->isModified() && e->verticalScrollBar()->value() == 0 && e->horizontalScrollBar()->value() == 0 &&
         e->toPlainText() == text;
}

// Also serves the edit field inside a combo box, so both kinds of single-line box follow the same
// rule.
void ReplaceLine(QLineEdit* e, const QString& text) {
  if (HoldsAsReplaced(e, text)) return;
  e->setText(text);
  e->setCursorPosition(0);  // a new text shows from its start
}

}  // namespace

void CWnd::SetWindowText(std::string_view text) {
  QWidget* w = Widget();
  if (w == nullptr) return;
  const QString t = ToQ(text);
  if (auto* e = qobject_cast<QLineEdit*>(w)) {
    ReplaceLine(e, t);
  } else if (auto* e = qobject_cast<QPlainTextEdit*>(w)) {
    // Converted before the comparison, because toPlainText() gives bare line feeds; a text with CR
    // LF would never match and would be set again on every call.
    const QString lines = ToWidgetLines(t);
    if (!HoldsAsReplaced(e, lines)) e->setPlainText(lines);
  } else if (auto* c = qobject_cast<QComboBox*>(w)) {
    // A list without an edit field ignores the text; what it shows depends on its selected entry.
    if (c->isEditable()) ReplaceLine(c->lineEdit(), t);
  } else if (auto* l = qobject_cast<QLabel*>(w)) {
    l->setText(t);
  } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
    b->setText(t);
  } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
    g->setTitle(t);
  } else {
    w->setWindowTitle(t);
  }
}

BOOL CWnd::EnableWindow(BOOL enable) {
  QWidget* w = Widget();
  if (w == nullptr) return FALSE;
  const bool wasDisabled = w->testAttribute(Qt::WA_Disabled);
  w->setEnabled(enable != FALSE);
  // The state from before the call, so a caller can put it back later.
  return wasDisabled ? TRUE : FALSE;
}

BOOL CWnd::ShowWindow(int cmdShow) {
  QWidget* w = Widget();
  if (w == nullptr) return FALSE;
  const bool wasVisible = !w->isHidden();
  w->setVisible(cmdShow != SW_HIDE);
  return wasVisible ? TRUE : FALSE;
}

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint) {
  QWidget* w = Widget();
  if (w == nullptr) return;
  // A computed size may fall below zero, for instance 20 - 30 = -10, and is then taken as 0.
  w->setGeometry(x, y, width < 0 ? 0 : width, height < 0 ? 0 : height);
  if (repaint != FALSE) w->update();
}

void CWnd::GetClientRect(CRect* rect) const {
  QWidget* w = Widget();
  *rect = CRect{};
  if (w != nullptr) *rect = CRect{0, 0, w->width(), w->height()};
}

BOOL CWnd::IsIconic() const {
  QWidget* w = Widget();
  if (w == nullptr) return FALSE;
  // The observer can only force TRUE. When it does not, or when there is none, the window's real
  // state decides, and a child control is never iconic by that.
  if (testing::Observer* observer = testing::CurrentObserver(); observer != nullptr && observer->ForcesIconic(*this)) {
    return TRUE;
  }
  return w->isWindow() && w->isMinimized() ? TRUE : FALSE;
}

HICON CWnd::SetIcon(HICON icon, BOOL bigIcon) {
  QWidget* w = Widget();
  if (w == nullptr) return nullptr;
  WndLink* link = EnsureLink(w);
  // A reference, so the assignment below lands in the link, where the next call finds the handle
  // as its previous one.
  HICON& slot = bigIcon != FALSE ? link->bigIcon : link->smallIcon;
  HICON previous = slot;
  slot = icon;
  // One window icon serves the caption and the taskbar; the big one wins when both are set.
  HICON shown = link->bigIcon != nullptr ? link->bigIcon : link->smallIcon;
  w->setWindowIcon(shown != nullptr ? shown->icon : QIcon());
  return previous;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  (void)lParam;
  QWidget* w = Widget();
  if (w == nullptr) return 0;
  switch (message) {
    case WM_GETDLGCODE: {
      // Radio buttons derive from QAbstractButton, so the more specific class is tested first.
      if (qobject_cast<QRadioButton*>(w)) return DLGC_RADIOBUTTON | DLGC_BUTTON;
      if (qobject_cast<QAbstractButton*>(w)) return DLGC_BUTTON;
      if (qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w)) return DLGC_HASSETSEL;
      if (auto* c = qobject_cast<QComboBox*>(w); c != nullptr && c->isEditable()) return DLGC_HASSETSEL;
      return 0;
    }
    case WM_ICONERASEBKGND: {
      // Erases the minimised window's background with the dialog face.
      auto* dc = reinterpret_cast<CDC*>(wParam);
      if (dc != nullptr && dc->Painter() != nullptr) dc->Painter()->fillRect(w->rect(), w->palette().window());
      // Reported as handled even when no painter was given and nothing was filled.
      return 1;
    }
    default: {
      AfxMsgArgs args;
      LRESULT result = 0;
      args.result = &result;
      // The message travels with code 0 and id 0; the result stays 0 unless a handler writes to
      // it.
      OnCmdMsg(message, 0, 0, args);
      return result;
    }
  }
}

// Fails without touching this wrapper when the parent is missing or not a dialog, or has no
// control with that id.
BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
  if (parent == nullptr) return FALSE;
  DialogWidget* dialog = DialogOf(parent);
  if (dialog == nullptr) return FALSE;
  QWidget* control = dialog->ControlById(static_cast<int>(id));
  if (control == nullptr) return FALSE;
  AttachWidget(control);
  return TRUE;
}

BOOL CWnd::DestroyWindow() {
  QWidget* w = Widget();
  if (w == nullptr) return FALSE;
  delete w;  // the link clears m_hWnd
  m_hWnd = nullptr;
  return TRUE;
}

void CWnd::OnPaint() {}

void CWnd::DoDataExchange(CDataExchange* pDX) { (void)pDX; }

void CWnd::OnChildNotify(UINT message, UINT code, UINT id, NMHDR* nmhdr, LRESULT* result) {
  // Compares with this window only, so a run on one dialog does not silence another.
  if (AfxGetNotifyLockoutWindow() == this) return;
  AfxMsgArgs args;
  args.nmhdr = nmhdr;
  args.result = result;
  OnCmdMsg(message, code, id, args);
}

}  // namespace sorvane::platform
