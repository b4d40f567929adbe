// A bitmap static: a picture drawn from its packed form (platform/rawimage.h), at 1x or, on a
// display of a higher pixel ratio, from its 2x drawing.
//
// The packed bytes stay where the executable carries them. At a pixel ratio the picture has a
// drawing for (1 or 2), the rows of the region being painted are unpacked straight into the
// window's backing store, so no unpacked copy is ever kept and nothing is converted at paint.
// Only at any other ratio (1.5, say) is the 2x drawing unpacked once and scaled.

#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QResource>
#include <cmath>
#include <map>
#include <vector>

#include "platform/qt_glue.h"

namespace sorvane::platform {

namespace {

// src-over of a premultiplied pixel onto another, with the toolkit's own rounding, so that the
// result is the pixel its raster engine would have drawn.
std::uint32_t ByteMul(std::uint32_t x, std::uint32_t a) {
  std::uint32_t t = (x & 0xff00ffu) * a;
  t = (t + ((t >> 8) & 0xff00ffu) + 0x800080u) >> 8;
  t &= 0xff00ffu;
  x = ((x >> 8) & 0xff00ffu) * a;
  x = x + ((x >> 8) & 0xff00ffu) + 0x800080u;
  x &= 0xff00ff00u;
  return x | t;
}

void BlendRow(const std::uint32_t* source, std::uint32_t* target, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t s = source[i];
    if (s >= 0xff000000u) {
      target[i] = s;
    } else if (s != 0) {
      target[i] = s + ByteMul(target[i], 255 - (s >> 24));
    }
  }
}

// Draws the picture's rows that fall in the region being painted straight into the backing
// store, when the painter draws onto an image of a 32-bit format at exactly the picture's scale
// and at whole pixels. False when it cannot, and nothing is drawn then.
bool DrawIntoBackingStore(QPainter& painter, const rawimage::Packed& picture, int scale) {
  QPaintEngine* engine = painter.paintEngine();
  if (engine == nullptr || engine->type() != QPaintEngine::Raster) return false;
  QPaintDevice* device = engine->paintDevice();
  if (device == nullptr || device->devType() != QInternal::Image) return false;
  auto* target = static_cast<QImage*>(device);
  const QImage::Format format = target->format();
  if ((format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied) || !target->isDetached()) {
    return false;
  }
  if (painter.opacity() != 1.0 || painter.compositionMode() != QPainter::CompositionMode_SourceOver || painter.hasClipping()) {
    return false;
  }
  const QTransform t = painter.deviceTransform();
  if (t.type() > QTransform::TxScale || t.m11() != scale || t.m22() != scale || t.dx() != std::floor(t.dx()) ||
      t.dy() != std::floor(t.dy())) {
    return false;
  }
  const QRect where(static_cast<int>(t.dx()), static_cast<int>(t.dy()), static_cast<int>(picture.width),
                    static_cast<int>(picture.height));
  QRegion region = engine->systemClip();
  region = region.isEmpty() ? QRegion(where) : region.intersected(where);
  region = region.intersected(target->rect());
  const bool opaque = picture.format == rawimage::kFormatRgb32;
  std::vector<std::uint32_t> row(opaque ? 0 : picture.width);
  for (const QRect& r : region) {
    const auto x0 = static_cast<std::uint32_t>(r.left() - where.left());
    const auto x1 = static_cast<std::uint32_t>(r.right() + 1 - where.left());
    for (int y = r.top(); y <= r.bottom(); ++y) {
      auto* line = reinterpret_cast<std::uint32_t*>(target->scanLine(y)) + r.left();
      const auto py = static_cast<std::uint32_t>(y - where.top());
      if (opaque) {
        rawimage::UnpackRow(picture, py, x0, x1, line);
      } else if (rawimage::UnpackRow(picture, py, x0, x1, row.data())) {
        BlendRow(row.data(), line, x1 - x0);
      }
    }
  }
  return true;
}

QImage Unpack(const rawimage::Packed& picture) {
  QImage image(static_cast<int>(picture.width), static_cast<int>(picture.height), static_cast<QImage::Format>(picture.format));
  if (image.isNull()) return {};
  for (std::uint32_t y = 0; y < picture.height; ++y) {
    if (!rawimage::UnpackRow(picture, y, 0, picture.width, reinterpret_cast<std::uint32_t*>(image.scanLine(static_cast<int>(y))))) {
      return {};
    }
  }
  return image;
}

}  // namespace

bool ResourcePicture(const QString& name, rawimage::Packed* out) {
  const QString& folder = PictureFolder();
  if (folder.isEmpty()) return false;
  const QResource resource(QStringLiteral("%1/%2.raw").arg(folder, name));
  if (!resource.isValid()) return false;
  if (resource.compressionAlgorithm() == QResource::NoCompression) {
    return rawimage::Parse(resource.data(), static_cast<std::size_t>(resource.size()), out);
  }
  // Compressed resources are unpacked once and kept for the run.
  static auto& unpacked = *new std::map<QString, QByteArray>;
  QByteArray& bytes = unpacked[resource.absoluteFilePath()];
  if (bytes.isEmpty()) bytes = resource.uncompressedData();
  return rawimage::Parse(reinterpret_cast<const unsigned char*>(bytes.constData()), static_cast<std::size_t>(bytes.size()), out);
}

QImage ResourceImage(const QString& name) {
  rawimage::Packed picture;
  return ResourcePicture(name, &picture) ? Unpack(picture) : QImage();
}

QImage DecodeRawImage(const unsigned char* data, std::size_t size) {
  rawimage::Packed picture;
  return rawimage::Parse(data, size, &picture) ? Unpack(picture) : QImage();
}

PictureWidget::PictureWidget(const QString& name, QWidget* parent) : QWidget(parent), m_name(name) {
  if (!ResourcePicture(name, &m_one)) m_one = {};
  resize(PictureSize());
}

const rawimage::Packed& PictureWidget::TwoX() {
  // Looked up on the first paint that wants it, so that at 1x not a byte of it is read.
  if (!m_twoLooked) {
    m_twoLooked = true;
    // A 2x drawing counts only when it is exactly twice the picture.
    if (m_one.width == 0 || !ResourcePicture(m_name + QStringLiteral("@2x"), &m_two) || m_two.width != 2 * m_one.width ||
        m_two.height != 2 * m_one.height || m_two.format != m_one.format) {
      m_two = {};
    }
  }
  return m_two;
}

QSize PictureWidget::PictureSize() const { return QSize(static_cast<int>(m_one.width), static_cast<int>(m_one.height)); }

QSize PictureWidget::sizeHint() const { return PictureSize(); }

void PictureWidget::paintEvent(QPaintEvent* event) {
  (void)event;
  if (m_one.width == 0) return;
  QPainter painter(this);
  const qreal ratio = painter.device()->devicePixelRatioF();
  const bool sharp = ratio > 1.0 && TwoX().width != 0;
  const rawimage::Packed& picture = sharp ? m_two : m_one;
  const int scale = sharp ? 2 : 1;
  if (ratio == scale && DrawIntoBackingStore(painter, picture, scale)) return;
  // Elsewhere (a fractional ratio, a grab into a pixmap) the drawing is unpacked and drawn as an
  // image; at a fractional ratio it is kept, as it would be unpacked again for every paint.
  QImage image = sharp ? m_scaled : QImage();
  if (image.isNull()) {
    image = Unpack(picture);
    if (sharp && ratio != scale) m_scaled = image;
  }
  painter.setRenderHint(QPainter::SmoothPixmapTransform, ratio != scale);
  painter.drawImage(QRectF(QPointF(0, 0), QSizeF(PictureSize())), image);
}

}  // namespace sorvane::platform
