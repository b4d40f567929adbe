// The pictures as they reach the window's backing store: where a picture stands, the pixels are
// exactly the toolkit's own drawing of the committed PNG over what is beneath it, from the 1x
// PNG at a pixel ratio of 1 and from the 2x one above it. The suite runs at 1, 2 and 1.5
// (QT_SCALE_FACTOR), each in its own process.

#include <QPainter>
#include <QScreen>
#include <QTest>

#include "platform/qt_glue.h"
#include "tests/support/ui_fixture.h"
#include "ui/sorvane_dlg.h"

using namespace sorvane::platform;
using namespace sorvane::ui;

namespace {

using sorvane::platform::PictureWidget;

class PicturesTest : public UiTest {};

// What the window's backing store holds, in device pixels.
QImage Shown(QWidget* window) {
  return window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

TEST_F(PicturesTest, BackingStoreHoldsTheToolkitsDrawingOfThePng) {
  CSorvaneDlg dlg;
  QWidget* main = ShowMain(dlg);
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
  const qreal ratio = main->devicePixelRatioF();
  struct Picture {
    const char* png;
    QSize size;
  };
  const Picture pictures[] = {{"bitmap137", {270, 411}}, {"bitmap136", {447, 64}}};
  std::vector<PictureWidget*> widgets;
  for (QWidget* w : main->findChildren<QWidget*>()) {
    if (auto* picture = dynamic_cast<PictureWidget*>(w)) widgets.push_back(picture);
  }
  ASSERT_EQ(widgets.size(), 2u);
  for (const Picture& p : pictures) {
    PictureWidget* w = nullptr;
    for (PictureWidget* candidate : widgets) {
      if (candidate->size() == p.size) w = candidate;
    }
    ASSERT_NE(w, nullptr) << p.png;
    const QString file = QStringLiteral(SORVANE_IMAGES_DIR "/%1%2.png").arg(QLatin1String(p.png), ratio > 1 ? "@2x" : "");
    const QImage png = QImage(file).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    ASSERT_FALSE(png.isNull()) << qPrintable(file);
    const QRectF logical(w->mapTo(main, QPoint(0, 0)), QSizeF(w->size()));
    const QRect device(QPoint(qRound(logical.x() * ratio), qRound(logical.y() * ratio)), (logical.size() * ratio).toSize());

    main->repaint();
    const QImage shown = Shown(main).copy(device);
    w->hide();
    main->repaint();
    QImage expected = Shown(main);
    w->show();
    main->repaint();
    expected.setDevicePixelRatio(ratio);
    {
      QPainter painter(&expected);
      painter.setRenderHint(QPainter::SmoothPixmapTransform, ratio != 1 && ratio != 2);
      painter.drawImage(logical, png);
    }
    expected = expected.copy(device);
    EXPECT_EQ(shown, expected) << p.png << " at a pixel ratio of " << ratio;
  }
}

}  // namespace
