// A dialog's widget: its controls built from the template, its keys and its painting.

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "platform/app.h"
#include "platform/controls.h"
#include "platform/qt_glue.h"
#include "platform/testing.h"

namespace sorvane::platform {

namespace {

// Clicking an automatic radio button always checks it; its group is cleared by the dialog, and
// the arrow keys move within the group as the dialog decides.
class AutoRadioButton : public QRadioButton {
 public:
  using QRadioButton::QRadioButton;

 protected:
  void nextCheckState() override { setChecked(true); }
  void keyPressEvent(QKeyEvent* event) override {
    const int k = event->key();
    const bool arrow = k == Qt::Key_Left || k == Qt::Key_Up || k == Qt::Key_Right || k == Qt::Key_Down;
    WndLink* link = LinkOf(this);
    if (arrow && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && link != nullptr &&
        link->dialog != nullptr) {
      link->dialog->RadioArrow(link->index, k == Qt::Key_Right || k == Qt::Key_Down);
      event->accept();
      return;
    }
    QRadioButton::keyPressEvent(event);
  }
};

bool HasWmPaint(const CCmdTarget* target) {
  for (const AFX_MSGMAP* map = target->GetMessageMap(); map != nullptr;
       map = map->pfnGetBaseMap != nullptr ? map->pfnGetBaseMap() : nullptr) {
    for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->nMessage != 0; ++e) {
      if (e->nMessage == WM_PAINT) return true;
    }
  }
  return false;
}

}  // namespace

DialogWidget::DialogWidget(CDialog* owner_, const DialogTemplate* tpl_, QWidget* parent)
    : QWidget(parent), owner(owner_), tpl(tpl_), dialogFont(DialogFont(tpl_->fontName, tpl_->pointSize)) {
  InstallAccessibility();
  InstallPageKeys();
  setFont(dialogFont);
  DialogBaseUnits(dialogFont, &baseX, &baseY);
  setObjectName(QStringLiteral("dlg%1").arg(tpl->id));
}

DialogWidget::~DialogWidget() {
  if (loop != nullptr) loop->exit(-1);
  // Children still emit signals while QWidget's destructor deletes them (a focus-out, say);
  // nothing may reach this half-destroyed dialog any more.
  for (QObject* child : findChildren<QObject*>()) QObject::disconnect(child, nullptr, this, nullptr);
  // The layer's own wrappers go while their widgets still exist.
  controls.clear();
}

bool DialogWidget::IsPage() const { return (tpl->style & WS_CHILD) != 0; }

int DialogWidget::DluX(int dlu) const { return MulDiv(dlu, baseX, 4); }
int DialogWidget::DluY(int dlu) const { return MulDiv(dlu, baseY, 8); }

QWidget* DialogWidget::ControlById(int id) const {
  if (id == -1) return nullptr;
  for (const Control& c : controls) {
    if (c.id == id) return c.widget;
  }
  return nullptr;
}

void DialogWidget::Build() {
  resize(DluX(tpl->cx), DluY(tpl->cy));
  int index = 0;
  for (const DialogControl& ctl : tpl->controls) {
    const QString text = ctl.text != nullptr ? QString::fromUtf8(ctl.text) : QString();
    const QRect rect(DluX(ctl.x), DluY(ctl.y), DluX(ctl.cx), DluY(ctl.cy));
    QWidget* w = nullptr;
    std::unique_ptr<CWnd> wrapper;
    switch (ctl.kind) {
      case ControlKind::GroupBox: {
        auto* g = new QGroupBox(text, this);
        g->setFocusPolicy(Qt::NoFocus);
        if (QStyle* style = DialogControlStyle()) g->setStyle(style);
        w = g;
        wrapper = std::make_unique<CButton>();
        break;
      }
      case ControlKind::Static: {
        auto* l = new QLabel(text, this);
        Qt::Alignment h = Qt::AlignLeft;
        if ((ctl.style & 0x3) == 1) h = Qt::AlignHCenter;
        if ((ctl.style & 0x3) == 2) h = Qt::AlignRight;
        l->setAlignment(h | Qt::AlignTop);
        l->setWordWrap(true);
        l->setTextFormat(Qt::PlainText);
        w = l;
        wrapper = std::make_unique<CWnd>();
        break;
      }
      case ControlKind::Picture: {
        w = new PictureWidget(QStringLiteral("bitmap%1").arg(ctl.imageId), this);
        wrapper = std::make_unique<CWnd>();
        break;
      }
      case ControlKind::Edit: {
        if ((ctl.style & ES_MULTILINE) != 0) {
          auto* e = new QPlainTextEdit(this);
          e->setLineWrapMode(QPlainTextEdit::WidgetWidth);
          e->setVerticalScrollBarPolicy((ctl.style & WS_VSCROLL) != 0 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
          e->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
          e->setTabChangesFocus(true);
          e->setReadOnly((ctl.style & ES_READONLY) != 0);
          e->setPlainText(text);
          if (QStyle* style = DialogControlStyle()) e->setStyle(style);  // shows its focus
          w = e;
        } else {
          auto* e = new QLineEdit(text, this);
          e->setReadOnly((ctl.style & ES_READONLY) != 0);
          w = e;
        }
        w->installEventFilter(this);
        wrapper = std::make_unique<CWnd>();
        break;
      }
      case ControlKind::ComboBox: {
        auto* c = new QComboBox(this);
        const bool editable = (ctl.style & 0x3) == CBS_DROPDOWN;
        c->setEditable(editable);
        if (editable) {
          c->setInsertPolicy(QComboBox::NoInsert);
          c->setCompleter(nullptr);
          // Leaving the field would otherwise select the entry whose text matches what was
          // typed and report it as a pick the user never made.
          QObject::disconnect(c->lineEdit(), &QLineEdit::editingFinished, c, nullptr);
          c->lineEdit()->installEventFilter(this);
        }
        c->installEventFilter(this);
        // The template's height is that of the dropped list; the field keeps its own height.
        const int height = c->sizeHint().height();
        w = c;
        w->setGeometry(rect.x(), rect.y(), rect.width(), height);
        wrapper = std::make_unique<CComboBox>();
        connect(c, &QComboBox::activated, this, [this, id = ctl.id](int) {
          owner->OnChildNotify(WM_COMMAND, CBN_SELCHANGE, static_cast<UINT>(id));
        });
        if (editable) {
          connect(c->lineEdit(), &QLineEdit::textEdited, this, [this, id = ctl.id](const QString&) {
            owner->OnChildNotify(WM_COMMAND, EN_CHANGE, static_cast<UINT>(id));
          });
        }
        break;
      }
      case ControlKind::PushButton: {
        auto* b = new QPushButton(text, this);
        b->setAutoDefault(false);
        b->setDefault(false);
        if (QStyle* style = DialogControlStyle()) b->setStyle(style);
        w = b;
        wrapper = std::make_unique<CButton>();
        connect(b, &QAbstractButton::clicked, this, [this, id = ctl.id](bool) {
          owner->OnChildNotify(WM_COMMAND, BN_CLICKED, static_cast<UINT>(id));
        });
        break;
      }
      case ControlKind::RadioButton: {
        auto* b = new AutoRadioButton(text, this);
        b->setAutoExclusive(false);
        w = b;
        wrapper = std::make_unique<CButton>();
        connect(b, &QAbstractButton::clicked, this, [this, index, id = ctl.id](bool) {
          RadioClicked(index);
          owner->OnChildNotify(WM_COMMAND, BN_CLICKED, static_cast<UINT>(id));
        });
        // A check from code moves the group's Tab stop as a click does.
        connect(b, &QAbstractButton::toggled, this, [this, index](bool) { UpdateGroupTabStop(static_cast<std::size_t>(index)); });
        break;
      }
      case ControlKind::TabControl: {
        auto* t = new TabControlWidget(this);
        t->bar->setFocusPolicy((ctl.style & WS_TABSTOP) != 0 ? Qt::StrongFocus : Qt::ClickFocus);
        t->bar->installEventFilter(this);
        w = t;
        wrapper = std::make_unique<CTabCtrl>();
        t->bar->onUserChange = [this, id = ctl.id, t] {
          CWnd* from = CWnd::FromWidget(t);
          NMHDR header{from, static_cast<UINT>(id), TCN_SELCHANGE};
          LRESULT result = 0;
          owner->OnChildNotify(WM_NOTIFY, TCN_SELCHANGE, static_cast<UINT>(id), &header, &result);
        };
        break;
      }
    }
    if (ctl.kind == ControlKind::Picture) {
      // A bitmap static takes its bitmap's own size.
      w->setGeometry(QRect(rect.topLeft(), static_cast<PictureWidget*>(w)->PictureSize()));
    } else if (ctl.kind != ControlKind::ComboBox) {
      w->setGeometry(rect);
    }
    if (auto* t = dynamic_cast<TabControlWidget*>(w)) t->Relayout();
    if (ctl.id != -1) w->setObjectName(QString::number(ctl.id));

    if (ctl.kind != ControlKind::GroupBox && ctl.kind != ControlKind::Static &&
        ctl.kind != ControlKind::Picture && ctl.kind != ControlKind::TabControl) {
      // Controls outside the Tab chain still take the focus when clicked.
      w->setFocusPolicy((ctl.style & WS_TABSTOP) != 0 ? Qt::StrongFocus : Qt::ClickFocus);
    }
    if (ctl.kind == ControlKind::PushButton || ctl.kind == ControlKind::RadioButton || ctl.kind == ControlKind::ComboBox ||
        (ctl.kind == ControlKind::Edit && (ctl.style & ES_MULTILINE) == 0)) {
      // These controls paint their whole rectangle on the dialog's face. Filled with that face
      // first, they count as opaque, so a press, a hover or a new text repaints the control alone
      // instead of the dialog, the tab control and the group box beneath it as well.
      w->setBackgroundRole(QPalette::Window);
      w->setAutoFillBackground(true);
    }
    if ((ctl.style & WS_DISABLED) != 0) w->setEnabled(false);
    if ((ctl.style & WS_VISIBLE) == 0) w->hide();

    WndLink* link = EnsureLink(w);
    link->dialog = this;
    link->control = &ctl;
    link->index = index;
    wrapper->AttachWidget(w);
    controls.push_back(Control{w, ctl.id, std::move(wrapper)});
    ++index;
  }
  BuildTabChain();
  ApplySpeech(*this);
}

bool DialogWidget::DialogKey(int key) {
  if (key == Qt::Key_F1) {
    AfxMsgArgs args;
    if (!owner->OnCmdMsg(WM_COMMAND, 0, ID_HELP, args)) {
      if (CWinApp* app = AfxGetApp()) app->OnCmdMsg(WM_COMMAND, 0, ID_HELP, args);
    }
    return true;
  }
  if (key != Qt::Key_Escape && key != Qt::Key_Return && key != Qt::Key_Enter) return false;
  // Inside a page Enter and Esc do nothing: the page stays and keeps every text.
  if (IsPage()) return true;
  if (key == Qt::Key_Escape) {
    owner->OnCancel();
  } else {
    owner->OnOK();
  }
  return true;
}

void DialogWidget::keyPressEvent(QKeyEvent* event) {
  if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
    QWidget::keyPressEvent(event);
    return;
  }
  if (DialogKey(event->key())) {
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}

bool DialogWidget::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const int k = key->key();
    const bool dialogKey = k == Qt::Key_Escape || k == Qt::Key_Return || k == Qt::Key_Enter;
    if (dialogKey && (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0) {
      // A multi-line box that wants Enter keeps it.
      if (auto* text = qobject_cast<QPlainTextEdit*>(watched)) {
        WndLink* link = LinkOf(text);
        if (k != Qt::Key_Escape && link != nullptr && (link->control->style & ES_WANTRETURN) != 0) {
          return QWidget::eventFilter(watched, event);
        }
      }
      // An editable list would otherwise pick the entry matching its text on Enter.
      DialogKey(k);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void DialogWidget::closeEvent(QCloseEvent* event) {
  event->ignore();
  owner->OnCancel();
}

void DialogWidget::ArmIdle() {
  idleArmed = true;
  // The moment the loop is about to wait, nothing is pending; the kick runs right after it.
  connect(
      QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
      [this] { QMetaObject::invokeMethod(this, [this] { KickIdle(); }, Qt::QueuedConnection); },
      Qt::SingleShotConnection);
}

void DialogWidget::KickIdle() {
  if (!idleArmed) return;  // already run (testing::KickIdle)
  idleArmed = false;
  if (SendKickIdle() != 0) ArmIdle();
}

LRESULT DialogWidget::SendKickIdle() {
  if (testing::Observer* observer = testing::CurrentObserver()) observer->OnIdleKick();
  return owner->SendMessage(WM_KICKIDLE, MSGF_DIALOGBOX, idleCount++);
}

void DialogWidget::paintEvent(QPaintEvent* event) {
  // The window paints first in its frame, its children after it, then the frame is flushed: from
  // the first of its paints on, the next idle moment finds it on screen.
  if (modal && !idleSeen && isWindow()) {
    idleSeen = true;
    ArmIdle();
  }
  if (!HasWmPaint(owner)) {
    QWidget::paintEvent(event);
    return;
  }
  inPaint = true;
  AfxMsgArgs args;
  owner->OnCmdMsg(WM_PAINT, 0, 0, args);
  inPaint = false;
}

}  // namespace sorvane::platform
