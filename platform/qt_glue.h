#pragma once

// Layer internals: the widgets behind CWnd objects. Nothing outside platform/ (and its tests)
// includes this.

#include <QEventLoop>
#include <QFont>
#include <QImage>
#include <QIcon>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QTabBar>
#include <QWidget>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/dialog.h"
#include "platform/dlgtemplate.h"
#include "platform/rawimage.h"

class QAction;

namespace sorvane::platform {

struct HICON__ {
  QIcon icon;  // every size of the icon; DrawIcon draws the one that fits the system icon size
};

class DialogWidget;

// What the layer knows about one widget that a CWnd stands for. A child QObject of the widget,
// so it goes when the widget goes and then clears the wrapper's handle.
class WndLink : public QObject {
 public:
  explicit WndLink(QWidget* widget);
  ~WndLink() override;

  const QWidget* owner;

  CWnd* wnd = nullptr;
  DialogWidget* dialog = nullptr;  // the dialog whose template made this control
  const DialogControl* control = nullptr;  // nullptr for a dialog
  int index = -1;  // position in the dialog's template
  HICON bigIcon = nullptr, smallIcon = nullptr;
  // An edit box's extra context-menu commands, in the order added; the actions belong to the dialog.
  std::vector<std::pair<UINT, QAction*>> contextCommands;
};

WndLink* LinkOf(const QWidget* widget);
WndLink* EnsureLink(QWidget* widget);

// The tab strip of a tab control: flat buttons of one width that highlight under the mouse.
// Only a press or a key that changes the selection notifies; setCurrentIndex from code does not.
class TabBar : public QTabBar {
 public:
  explicit TabBar(QWidget* parent);
  std::function<void()> onUserChange;
  // Selects the tab delta places on, wrapping, and notifies as a click on it does; nothing with
  // fewer than two tabs.
  void StepByUser(int delta);

 protected:
  QSize tabSizeHint(int index) const override;
  QSize minimumTabSizeHint(int index) const override { return tabSizeHint(index); }
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  int m_hover = -1;
};

// A tab control: the tab strip on top; its client area is the whole widget, where child dialogs
// are placed in pixels.
class TabControlWidget : public QWidget {
 public:
  explicit TabControlWidget(QWidget* parent);
  TabBar* bar;
  void Relayout();
};

// A dialog made from a template.
class DialogWidget : public QWidget {
 public:
  DialogWidget(CDialog* owner, const DialogTemplate* tpl, QWidget* parent);
  ~DialogWidget() override;

  CDialog* owner;
  const DialogTemplate* tpl;
  QFont dialogFont;
  int baseX = 0, baseY = 0;  // dialog base units in pixels

  struct Control {
    QWidget* widget;
    int id;
    std::unique_ptr<CWnd> wrapper;  // the layer's own wrapper, until a wrapper of the dialog's is attached
  };
  std::vector<Control> controls;

  // Modal run state.
  bool modal = false;
  QEventLoop* loop = nullptr;
  std::optional<int> result;
  bool inPaint = false;

  // WM_KICKIDLE for a modal window: armed by its first paint, sent at the loop's next idle moment
  // (and again while the handler returns nonzero).
  void ArmIdle();
  void KickIdle();
  // Sends WM_KICKIDLE once, told to the test observer; returns the handler's answer.
  LRESULT SendKickIdle();
  bool idleArmed = false, idleSeen = false;
  LPARAM idleCount = 0;

  bool IsPage() const;  // a child dialog: Enter and Esc do nothing inside it
  int DluX(int dlu) const;
  int DluY(int dlu) const;
  void Build();
  QWidget* ControlById(int id) const;

  // Radio groups and the keyboard (dialog_keys.cpp). A group runs in template order from a
  // WS_GROUP control up to the next one; index is a position in controls.
  std::pair<std::size_t, std::size_t> GroupOf(std::size_t index) const;  // [first, end)
  // A click checked the radio button at index: the other buttons of its group are cleared.
  void RadioClicked(int index);
  // An arrow key on the radio button at index: the next (or previous) enabled, visible radio
  // button of its group, wrapping, takes the focus and, unless already checked, is clicked.
  void RadioArrow(int index, bool forward);
  // The one Tab stop of a group with a WS_TABSTOP radio button: the checked button, or the
  // first when none is checked. The others take the focus only when clicked.
  void UpdateGroupTabStop(std::size_t index);
  // The Tab order: the WS_TABSTOP controls and the radio buttons of tab-stop groups, in template
  // order. Run once the controls exist.
  void BuildTabChain();
  // Enter, Esc and F1 on this dialog or its controls; true when consumed.
  bool DialogKey(int key);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
};

DialogWidget* DialogOf(const CWnd* wnd);

// The first control under root that Tab would reach (visible, enabled, a Tab stop), in the
// window's Tab order; nullptr when there is none.
QWidget* FirstTabStop(QWidget* root);
// Gives w the focus as the keyboard does, so that its focus frame shows.
void FocusByKeyboard(QWidget* w);
// Ctrl+Tab / Ctrl+PageDown and Ctrl+Shift+Tab / Ctrl+PageUp anywhere in a dialog window with a
// tab control step that control as a click on the next or previous tab does; installed once.
void InstallPageKeys();

// Names, descriptions and roles for assistive technology, from the template's speech data
// (accessible.cpp). ApplySpeech runs once the dialog's controls exist; the factory that shapes
// the accessible tree is installed once.
void ApplySpeech(DialogWidget& dialog);
void InstallAccessibility();

// The modal window of dlg from its template, built and initialised (OnInitDialog run) and
// shown, centred; nullptr when the template is unknown or no QApplication exists.
DialogWidget* OpenModalWindow(CDialog* dlg, UINT templateId);

// The style a dialog's group boxes and push buttons are drawn with (platform/dialog_style.cpp); one
// per application object.
class QStyle* DialogControlStyle();

// The dialog font of a template: "MS Shell Dlg" (and an empty name) stand for the desktop's
// sans-serif, with a Simplified Chinese fallback.
QFont DialogFont(const char* fontName, int pointSize);
// Average width of the Latin letters (rounded as the dialog manager does) and the line height.
void DialogBaseUnits(const QFont& font, int* baseX, int* baseY);
// a * b / c rounded half away from zero, without overflow.
int MulDiv(int a, int b, int c);

// The registered picture folder (platform/resources.h); empty until set.
const QString& PictureFolder();
// The packed picture "<folder>/<name>.raw" where the executable carries it; false when it is
// missing or its header is malformed.
bool ResourcePicture(const QString& name, rawimage::Packed* out);
// That picture unpacked; a null image when it is missing or malformed.
QImage ResourceImage(const QString& name);
// Every picture of a sub-folder of the registered folder ("<folder>/<name>/*.raw"), in no
// particular order; the malformed ones are left out.
std::vector<QImage> ResourceImages(const QString& name);
// Unpacks the form of platform/rawimage.h; a null image when the bytes are malformed.
QImage DecodeRawImage(const unsigned char* data, std::size_t size);

// A bitmap static (platform/picture.cpp): the picture <name> at its own size in device-
// independent pixels, drawn from <name>@2x where the pixel ratio is above 1 and that exists.
class PictureWidget : public QWidget {
 public:
  PictureWidget(const QString& name, QWidget* parent);
  QSize PictureSize() const;  // the 1x picture's size; empty when there is none
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const rawimage::Packed& TwoX();

  QString m_name;
  rawimage::Packed m_one, m_two;
  bool m_twoLooked = false;
  QImage m_scaled;  // the 2x drawing unpacked, kept only at a fractional pixel ratio
};

QString ToQ(std::string_view utf8);
std::string FromQ(const QString& text);

// The application's name: the executable's file name without its extension.
QString AppName();
QWidget* MainWindowWidget();

}  // namespace sorvane::platform
