// How a dialog's group box looks: its title in the dialog font's own weight, set into the top edge
// of a thin etched frame, with nothing drawn inside. The desktop style draws the rest.
//
// The toolkit's default style draws a group box title bold (a second font and glyph set) and its
// frame from a bitmap, whose decoding loads the image-format plugins; this draws neither.
//
// A multi-line box shows the keyboard focus as a one-line box does: its frame in the highlight
// colour while it has the focus (the desktop style marks only the one-line kind).
//
// Push buttons keep the desktop style's look, drawn in bands of rows: the raster engine hands the
// blend of a picture taller than about 96 rows (the style's cached bevel of a tall button) to its
// thread pool and waits for it, which costs a press more than the blend itself.

#include <QApplication>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>

#include "platform/qt_glue.h"

namespace sorvane::platform {

namespace {

class DialogStyle : public QProxyStyle {
 public:
  explicit DialogStyle(QStyle* base) : QProxyStyle(base) {}

  static constexpr int kBand = 64;  // rows the raster engine blends on the calling thread

  // The common style's group box is the dialog manager's: label left at the top, the frame's top
  // edge through the middle of the label's line, the label's own background cut out of it.
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                          const QWidget* widget) const override {
    if (control == CC_GroupBox) {
      QCommonStyle::drawComplexControl(control, option, painter, widget);
      return;
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
  }

  QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                       const QWidget* widget) const override {
    if (control == CC_GroupBox) return QCommonStyle::subControlRect(control, option, sub, widget);
    return QProxyStyle::subControlRect(control, option, sub, widget);
  }

  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    QProxyStyle::drawControl(element, option, painter, widget);
    if (element == CE_ShapedFrame && (option->state & State_HasFocus) != 0 &&
        qobject_cast<const QPlainTextEdit*>(widget) != nullptr) {
      painter->save();
      const double px = 1 / painter->device()->devicePixelRatioF();
      painter->setPen(QPen(option->palette.color(QPalette::Highlight), 2 * px));
      painter->setBrush(Qt::NoBrush);
      painter->drawRect(QRectF(option->rect).adjusted(px, px, -px, -px));
      painter->restore();
    }
  }

  // A one-pixel sunken shade rectangle: a dark line with a light one inside it.
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    if (element == PE_FrameGroupBox) {
      QCommonStyle::drawPrimitive(element, option, painter, widget);
      return;
    }
    // The same bevel, each band clipped from it: the pixels are the ones one call would draw.
    if (element == PE_PanelButtonCommand && option->rect.height() > kBand) {
      for (int y = option->rect.top(); y <= option->rect.bottom(); y += kBand) {
        painter->save();
        painter->setClipRect(QRect(option->rect.left(), y, option->rect.width(), kBand), Qt::IntersectClip);
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        painter->restore();
      }
      return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
  }
};

}  // namespace

QStyle* DialogControlStyle() {
  // One per application object, going with it.
  static QPointer<QStyle> style;
  if (style.isNull() && qApp != nullptr) {
    style = new DialogStyle(QStyleFactory::create(QApplication::style()->name()));
    style->setParent(qApp);
  }
  return style.data();
}

}  // namespace sorvane::platform
