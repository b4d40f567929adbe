/*
 * Backs the window and control wrappers with Qt widgets. A side table maps each linked widget to a
 * WndLink, and link and wrapper point at each other, so either may be destroyed first. A call on a
 * wrapper takes the widget from m_hWnd, finds its Qt class by a cast and acts on it. Notifications
 * go the other way, through OnChildNotify into OnCmdMsg, unless the lockout record names the
 * window. UpdateData sets that record around a CDataExchange run, whose bindings look controls up
 * by id and report a rejection through Fail. Table and record are process-wide and unlocked, so
 * they belong to the GUI thread.
 */
#include "platform/window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QWidget>
#include <unordered_map>

#include "platform/app.h"
#include "platform/paint.h"
#include "platform/qt_glue.h"

using namespace sorvane::platform;

namespace sorvane::platform {

namespace {
// Holds one window, not a stack. Nested users keep the value the setter returns and put it back
// when done.
CWnd* g_notifyLockout = nullptr;
// Widget to link; a plain table, as dynamic properties cost a meta-object search per lookup.
std::unordered_map<const QWidget*, WndLink*>& Links() {
  // Built on first use, so a link made early in start-up still finds a constructed table.
  static std::unordered_map<const QWidget*, WndLink*> links;
  return links;
}
}  // namespace

// The widget becomes the link's QObject parent, so deleting the widget deletes the link too and
// nobody else has to own it.
WndLink::WndLink(QWidget* widget) : QObject(widget), owner(widget) { Links()[widget] = this; }

// Normally runs while the widget itself is being destroyed, so its address serves only as a key
// here. Clearing m_hWnd lets a wrapper that outlives its window see that it is detached.
WndLink::~WndLink() {
  Links().erase(owner);
  if (wnd != nullptr) wnd->m_hWnd = nullptr;
}

WndLink* LinkOf(const QWidget* widget) {
  if (widget == nullptr) return nullptr;
  const auto& links = Links();
  // A find rather than operator[], so that asking about an unlinked widget leaves no empty entry
  // behind.
  const auto it = links.find(widget);
  return it != links.end() ? it->second : nullptr;
}

// Keeps to one link per widget: a second one would overwrite the first in the table, and the
// wrapper attached through the first could no longer be found.
WndLink* EnsureLink(QWidget* widget) {
  WndLink* link = LinkOf(widget);
  return link != nullptr ? link : new WndLink(widget);
}

// The wrapper itself must not be null, but it may be detached: the cast of a null widget gives
// nullptr, as does the cast of a plain control.
DialogWidget* DialogOf(const CWnd* wnd) { return dynamic_cast<DialogWidget*>(wnd->Widget()); }

// The length is passed along because a string_view need not end in a zero byte.
QString ToQ(std::string_view utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

std::string FromQ(const QString& text) { return text.toUtf8().toStdString(); }

}  // namespace sorvane::platform

CWnd* AfxGetNotifyLockoutWindow() { return g_notifyLockout; }

CWnd* AfxSetNotifyLockoutWindow(CWnd* wnd) {
  CWnd* previous = g_notifyLockout;
  g_notifyLockout = wnd;
  return previous;
}

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

const AFX_MSGMAP* CWnd::GetThisMessageMap() {
  // CWnd binds no messages of its own; the map holds just the zero entry and names CCmdTarget's
  // map as the next one up.
  static constexpr AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, nullptr}};
  static constexpr AFX_MSGMAP map{&CCmdTarget::GetThisMessageMap, entries};
  return &map;
}
const AFX_MSGMAP* CWnd::GetMessageMap() const { return GetThisMessageMap(); }

CWnd::CWnd() = default;

// Leaves the widget alive and only breaks the tie. The link is cleared only while it still names
// this object, so another wrapper's attachment is never undone.
CWnd::~CWnd() {
  if (QWidget* w = Widget()) {
    if (WndLink* link = LinkOf(w); link != nullptr && link->wnd == this) link->wnd = nullptr;
  }
}

// The handle is the widget's address under another type. The cast back is valid because
// AttachWidget stores nothing else in it.
QWidget* CWnd::Widget() const { return reinterpret_cast<QWidget*>(m_hWnd); }

// A widget answers to one wrapper at a time: an earlier wrapper is detached by clearing its m_hWnd
// before this one takes the link. Attaching the same wrapper again changes nothing.
void CWnd::AttachWidget(QWidget* widget) {
  WndLink* link = EnsureLink(widget);
  if (link->wnd != nullptr && link->wnd != this) link->wnd->m_hWnd = nullptr;
  link->wnd = this;
  m_hWnd = reinterpret_cast<HWND>(widget);
}

CWnd* CWnd::FromWidget(QWidget* widget) {
  WndLink* link = LinkOf(widget);
  return link != nullptr ? link->wnd : nullptr;
}

// Works on dialogs only; asked of a control it returns nullptr. An id without a control passes
// through FromWidget as a null widget and gives nullptr too.
CWnd* CWnd::GetDlgItem(int id) const {
  DialogWidget* dialog = DialogOf(this);
  if (dialog == nullptr) return nullptr;
  return FromWidget(dialog->ControlById(id));
}

// 0 stands for a window that was not made from a template entry, such as the dialog itself, and
// for a detached wrapper.
int CWnd::GetDlgCtrlID() const {
  WndLink* link = LinkOf(Widget());
  return link != nullptr && link->control != nullptr ? link->control->id : 0;
}

CWnd* CWnd::GetParent() const {
  QWidget* w = Widget();
  if (w == nullptr) return nullptr;
  // Climbs past widgets that have no wrapper, so the answer is the nearest wrapped ancestor rather
  // than the direct Qt parent.
  for (QWidget* p = w->parentWidget(); p != nullptr; p = p->parentWidget()) {
    if (CWnd* wnd = FromWidget(p)) return wnd;
  }
  return nullptr;
}

CWnd* CWnd::GetWindow(UINT cmd) const {
  QWidget* w = Widget();
  if (w == nullptr) return nullptr;
  // This request is made of the dialog and the others of one of its controls, so it has to be
  // settled before the test of link->dialog below.
  if (cmd == GW_CHILD) {
    DialogWidget* dialog = DialogOf(this);
    return dialog != nullptr && !dialog->controls.empty() ? FromWidget(dialog->controls.front().widget) : nullptr;
  }
  WndLink* link = LinkOf(w);
  if (link == nullptr || link->dialog == nullptr) return nullptr;
  const auto& controls = link->dialog->controls;
  if (cmd == GW_HWNDFIRST) return FromWidget(controls.front().widget);
  if (cmd == GW_HWNDNEXT) {
    // The link's index is the control's place in the dialog's list. With three controls, the one
    // at index 2 gives next = 3, which is not below the size, so a walk over the siblings ends
    // with nullptr.
    const std::size_t next = static_cast<std::size_t>(link->index) + 1;
    return next < controls.size() ? FromWidget(controls[next].widget) : nullptr;
  }
  return nullptr;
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
  // isHidden() tells the widget's own state; isVisible() would also be false whenever a parent is
  // not shown.
  if (!w->isHidden()) style |= WS_VISIBLE;
  // Qt sets this attribute on the children of a disabled parent as well, so a control in a
  // disabled dialog reports WS_DISABLED.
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

// Expects bare line feeds, as toPlainText() gives them: "a\nb" becomes "a\r\nb". A text that
// already had CR LF would end up with a doubled CR.
QString FromWidgetLines(const QString& text) {
  QString out = text;
  out.replace(QChar('\n'), QStringLiteral("\r\n"));
  return out;
}

// The widget must not be null. Whatever matches none of the control classes, a dialog for one,
// answers with its window title.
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

// Counts UTF-8 bytes, not characters: "é" gives 2, and each line break of a multi-line box gives 2
// for its CR LF.
int CWnd::GetWindowTextLength() const {
  CString text;
  GetWindowText(text);
  return static_cast<int>(text.size());
}

void CWnd::SetWindowText(std::string_view text) {
  QWidget* w = Widget();
  if (w == nullptr) return;
  const QString t = ToQ(text);
  if (auto* e = qobject_cast<QLineEdit*>(w)) {
    e->setText(t);
    e->setCursorPosition(0);  // a new text shows from its start
  } else if (auto* e = qobject_cast<QPlainTextEdit*>(w)) {
    e->setPlainText(ToWidgetLines(t));
  } else if (auto* c = qobject_cast<QComboBox*>(w)) {
    // Without an edit field the shown text follows from the selected entry, so the call leaves
    // such a list alone.
    if (c->isEditable()) {
      c->lineEdit()->setText(t);
      c->lineEdit()->setCursorPosition(0);
    }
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
  // Read before setEnabled() changes it, as the caller is told the former state.
  const bool wasDisabled = w->testAttribute(Qt::WA_Disabled);
  w->setEnabled(enable != FALSE);
  return wasDisabled ? TRUE : FALSE;
}

BOOL CWnd::IsWindowEnabled() const {
  QWidget* w = Widget();
  return w != nullptr && w->isEnabled() ? TRUE : FALSE;
}

BOOL CWnd::ShowWindow(int cmdShow) {
  QWidget* w = Widget();
  if (w == nullptr) return FALSE;
  // The window's own flag, so a control that is not hidden itself counts as visible even when its
  // dialog is not on screen.
  const bool wasVisible = !w->isHidden();
  w->setVisible(cmdShow != SW_HIDE);
  return wasVisible ? TRUE : FALSE;
}

// Stricter than the result of ShowWindow: isVisible() needs the parents to be shown as well.
BOOL CWnd::IsWindowVisible() const {
  QWidget* w = Widget();
  return w != nullptr && w->isVisible() ? TRUE : FALSE;
}

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint) {
  QWidget* w = Widget();
  if (w == nullptr) return;
  // Negative sizes count as 0. For a control, x and y are relative to its parent widget.
  w->setGeometry(x, y, width < 0 ? 0 : width, height < 0 ? 0 : height);
  // FALSE only leaves out this extra update; Qt still repaints what the new geometry itself
  // exposes.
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
  WndLink* link = LinkOf(w);
  // The forced state comes first, so it holds even for a window that is not minimised.
  if (link != nullptr && link->forceIconic) return TRUE;
  return w->isWindow() && w->isMinimized() ? TRUE : FALSE;
}

// The link keeps the handles, and a later call may read either of them again, so an icon must stay
// valid while it is set. Clearing the big icon brings the small one back.
HICON CWnd::SetIcon(HICON icon, BOOL bigIcon) {
  QWidget* w = Widget();
  if (w == nullptr) return nullptr;
  WndLink* link = EnsureLink(w);
  HICON& slot = bigIcon != FALSE ? link->bigIcon : link->smallIcon;
  HICON previous = slot;
  slot = icon;
  // One window icon serves the caption and the taskbar; the big one wins when both are set.
  HICON shown = link->bigIcon != nullptr ? link->bigIcon : link->smallIcon;
  w->setWindowIcon(shown != nullptr ? shown->icon : QIcon());
  return previous;
}

CWnd* CWnd::SetFocus() {
  // Asked before the focus moves, or the call would report the new holder.
  CWnd* previous = GetFocus();
  if (QWidget* w = Widget()) w->setFocus(Qt::OtherFocusReason);
  return previous;
}

CWnd* CWnd::GetFocus() {
  // The focus may sit on an inner widget without a wrapper, such as the edit field of a combo box,
  // so the search climbs to the nearest wrapped one.
  for (QWidget* w = QApplication::focusWidget(); w != nullptr; w = w->parentWidget()) {
    if (CWnd* wnd = FromWidget(w)) return wnd;
  }
  return nullptr;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  (void)lParam;
  QWidget* w = Widget();
  if (w == nullptr) return 0;
  switch (message) {
    case WM_GETDLGCODE: {
      // Must come before the next test, because a radio button is a QAbstractButton too and would
      // lose its own bit there.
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
      return 1;
    }
    default: {
      AfxMsgArgs args;
      LRESULT result = 0;
      // A handler answers by writing through this pointer; with no handler the result stays 0.
      args.result = &result;
      OnCmdMsg(message, 0, 0, args);
      return result;
    }
  }
}

// A wrapper that GetDlgItem returned for this control before is detached by AttachWidget. On FALSE
// nothing has changed.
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
  // Child controls go with the window, and each of their links detaches its own wrapper.
  delete w;  // the link clears m_hWnd
  m_hWnd = nullptr;
  return TRUE;
}

void CWnd::OnPaint() {}

BOOL CWnd::UpdateData(BOOL bSaveAndValidate) {
  // The call is virtual, so a derived dialog's bindings run under the rules of RunDataExchange.
  return RunDataExchange(bSaveAndValidate, [this](CDataExchange* pDX) { DoDataExchange(pDX); });
}

// Catches whatever the bindings throw, so that the previous lockout window is put back after a
// failure too. A run for B started inside one for A records B, then restores A.
BOOL CWnd::RunDataExchange(BOOL bSaveAndValidate, const std::function<void(CDataExchange*)>& bindings) {
  CWnd* previous = AfxSetNotifyLockoutWindow(this);
  CDataExchange dx(this, bSaveAndValidate);
  bool thrown = false;
  std::string description;  // empty: the failure has no text of its own
  try {
    bindings(&dx);
  } catch (const CException& e) {
    thrown = true;
    description = e.GetDescription();
  } catch (const std::bad_alloc&) {
    thrown = true;
    description = "内存不足。";
  } catch (...) {
    thrown = true;
  }
  if (thrown) {
    // A CException with an empty description ends here as well, together with exceptions of
    // unknown type.
    if (description.empty()) {
      AfxMessageBox(AFX_IDP_INTERNAL_FAILURE);
    } else {
      AfxMessageBox(description);
    }
  }
  // Restored only after the message box has closed, so notifications raised while it is up are
  // still dropped.
  AfxSetNotifyLockoutWindow(previous);
  // A rejection by a binding returns FALSE without a message from here; only an exception shows
  // one.
  return thrown || dx.m_bFailed ? FALSE : TRUE;
}

void CWnd::DoDataExchange(CDataExchange* pDX) { (void)pDX; }

void CWnd::OnChildNotify(UINT message, UINT code, UINT id, NMHDR* nmhdr, LRESULT* result) {
  // Only the recorded window is deaf; notifications of other windows pass during a run.
  if (AfxGetNotifyLockoutWindow() == this) return;
  AfxMsgArgs args;
  args.nmhdr = nmhdr;
  args.result = result;
  OnCmdMsg(message, code, id, args);
}

// Controls.

int CButton::GetCheck() const {
  auto* b = qobject_cast<QAbstractButton*>(Widget());
  return b != nullptr && b->isChecked() ? 1 : 0;
}

void CButton::SetCheck(int check) {
  if (auto* b = qobject_cast<QAbstractButton*>(Widget())) {
    // Qt ignores setChecked() on a button that is not checkable. setChecked() emits toggled() but
    // not clicked().
    b->setCheckable(true);
    b->setChecked(check != 0);
  }
}

void CEdit::SetSel(int start, int end) {
  QWidget* w = Widget();
  if (auto* e = qobject_cast<QLineEdit*>(w)) {
    const int length = static_cast<int>(e->text().size());
    if (start == 0 && end == -1) {
      e->selectAll();
    } else if (start < 0) {
      e->deselect();
    } else {
      // Both ends are cut to the text: with 5 characters, (2, 9) becomes from 2 to 5 and selects
      // 3. A negative end means the end of the text.
      const int from = std::min(start, length);
      const int to = end < 0 ? length : std::min(end, length);
      e->setSelection(from, to - from);
    }
  } else if (auto* e = qobject_cast<QPlainTextEdit*>(w)) {
    // A multi-line box honours only the request to select everything; other ranges leave it as it
    // is.
    if (start == 0 && end == -1) e->selectAll();
  }
}

IMPLEMENT_DYNAMIC(CComboBox, CWnd)

int CComboBox::GetCurSel() const {
  auto* c = qobject_cast<QComboBox*>(Widget());
  return c != nullptr ? c->currentIndex() : -1;
}

int CComboBox::SetCurSel(int index) {
  auto* c = qobject_cast<QComboBox*>(Widget());
  if (c == nullptr) return -1;
  if (index < 0 || index >= c->count()) {
    c->setCurrentIndex(-1);
    // Typed text matches no entry, so it is cleared explicitly along with the selection.
    if (c->isEditable()) c->lineEdit()->clear();
    return -1;
  }
  c->setCurrentIndex(index);
  // Makes the field show the entry even if the user had typed over it while the same index was
  // current.
  if (c->isEditable()) c->lineEdit()->setText(c->itemText(index));
  return index;
}

int CComboBox::GetCount() const {
  auto* c = qobject_cast<QComboBox*>(Widget());
  return c != nullptr ? c->count() : 0;
}

int CComboBox::AddString(std::string_view text) {
  auto* c = qobject_cast<QComboBox*>(Widget());
  if (c == nullptr) return -1;
  // Adding an entry never selects it, nor changes an editable list's text.
  const int current = c->currentIndex();
  // Both are saved because Qt selects the first entry added to an empty list: the index would go
  // from -1 to 0 and the field would take that entry's text.
  const QString editText = c->isEditable() ? c->lineEdit()->text() : QString();
  c->addItem(ToQ(text));
  if (c->currentIndex() != current) c->setCurrentIndex(current);
  if (c->isEditable() && c->lineEdit()->text() != editText) c->lineEdit()->setText(editText);
  // addItem() appends, so the new entry is the last one.
  return c->count() - 1;
}

BOOL CComboBox::SetEditSel(int start, int end) {
  auto* c = qobject_cast<QComboBox*>(Widget());
  if (c == nullptr || !c->isEditable()) return FALSE;
  QLineEdit* e = c->lineEdit();
  if (start == 0 && end == -1) {
    e->selectAll();
  } else if (start < 0) {
    e->deselect();
  } else {
    const int length = static_cast<int>(e->text().size());
    // Cut to the text as in CEdit::SetSel: for "abcd", (1, -1) gives from 1 to 4 and selects
    // "bcd".
    const int from = std::min(start, length);
    const int to = end < 0 ? length : std::min(end, length);
    e->setSelection(from, to - from);
  }
  return TRUE;
}

IMPLEMENT_DYNAMIC(CTabCtrl, CWnd)

LONG CTabCtrl::InsertItem(int item, std::string_view text) {
  auto* tab = dynamic_cast<TabControlWidget*>(Widget());
  if (tab == nullptr) return -1;
  const int count = tab->bar->count();
  // A position out of range is moved to the nearest end: with 3 tabs, 7 becomes 3 and appends, and
  // -1 becomes 0.
  const int at = item < 0 ? 0 : (item > count ? count : item);
  const int index = tab->bar->insertTab(at, ToQ(text));
  tab->Relayout();
  return index;
}

int CTabCtrl::GetCurSel() const {
  auto* tab = dynamic_cast<TabControlWidget*>(Widget());
  return tab != nullptr ? tab->bar->currentIndex() : -1;
}

int CTabCtrl::GetItemCount() const {
  auto* tab = dynamic_cast<TabControlWidget*>(Widget());
  return tab != nullptr ? tab->bar->count() : 0;
}

// The exchange context.

CDataExchange::CDataExchange(CWnd* dlgWnd, BOOL saveAndValidate)
    : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dlgWnd) {}

CWnd* CDataExchange::PrepareCtrl(int nIDC) {
  // Recorded even when no such control exists, because Fail looks the control up again by this id.
  m_idLastControl = static_cast<UINT>(nIDC);
  m_bEditLastControl = FALSE;
  return m_pDlgWnd != nullptr ? m_pDlgWnd->GetDlgItem(nIDC) : nullptr;
}

CWnd* CDataExchange::PrepareEditCtrl(int nIDC) {
  CWnd* control = PrepareCtrl(nIDC);
  // Set after PrepareCtrl, which resets the flag for every control.
  m_bEditLastControl = TRUE;
  return control;
}

// Does not throw: the flag is set first, so the run counts as failed even if the control cannot be
// found, and control returns to the binding.
void CDataExchange::Fail() {
  m_bFailed = true;
  CWnd* control = m_pDlgWnd != nullptr ? m_pDlgWnd->GetDlgItem(static_cast<int>(m_idLastControl)) : nullptr;
  if (control == nullptr || control->Widget() == nullptr) return;
  QWidget* w = control->Widget();
  w->setFocus(Qt::OtherFocusReason);
  if (m_bEditLastControl == FALSE) return;
  if (auto* e = qobject_cast<QLineEdit*>(w)) {
    e->selectAll();
  } else if (auto* c = qobject_cast<QComboBox*>(w); c != nullptr && c->isEditable()) {
    c->lineEdit()->selectAll();
  } else if (auto* t = qobject_cast<QPlainTextEdit*>(w)) {
    t->selectAll();
  }
}
