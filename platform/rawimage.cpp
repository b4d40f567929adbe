// The reader of the packed picture form (platform/rawimage.h).

#include "platform/rawimage.h"

#include <QImage>
#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/qt_glue.h"

namespace sorvane::platform {

QImage DecodeRawImage(const unsigned char* data, std::size_t size) {
  // Little-endian words at any offset: the embedded bytes carry no alignment.
  const auto word = [data](std::size_t at) {
    return quint32(data[at]) | quint32(data[at + 1]) << 8 | quint32(data[at + 2]) << 16 | quint32(data[at + 3]) << 24;
  };
  if (size < rawimage::kHeaderBytes || std::memcmp(data, rawimage::kMagic, sizeof rawimage::kMagic) != 0) return {};
  const quint32 width = word(4), height = word(8), format = word(12);
  if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied) return {};
  if (width == 0 || height == 0 || width > rawimage::kMaxSide || height > rawimage::kMaxSide) return {};
  QImage image(static_cast<int>(width), static_cast<int>(height), static_cast<QImage::Format>(format));
  if (image.isNull() || image.bytesPerLine() != static_cast<qsizetype>(width) * 4) return {};
  auto* out = reinterpret_cast<quint32*>(image.bits());
  const std::size_t total = std::size_t{width} * height;
  std::size_t done = 0, at = rawimage::kHeaderBytes;
  while (done < total) {
    if (size - at < 4) return {};
    const quint32 run = word(at);
    at += 4;
    const std::size_t count = run & rawimage::kMaxRun;
    if (count == 0 || count > total - done) return {};
    if ((run & rawimage::kRepeat) != 0) {
      if (size - at < 4) return {};
      std::fill_n(out + done, count, word(at));
      at += 4;
    } else {
      if ((size - at) / 4 < count) return {};
      if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(out + done, data + at, count * 4);
      } else {
        for (std::size_t k = 0; k < count; ++k) out[done + k] = word(at + k * 4);
      }
      at += count * 4;
    }
    done += count;
  }
  return at == size ? image : QImage();
}

}  // namespace sorvane::platform
