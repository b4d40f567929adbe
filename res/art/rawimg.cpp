// Converts a committed PNG into the executable's packed picture form (platform/rawimage.h).
//   sorvane_rawimg <in.png> <out.raw>

#include <QFile>
#include <QImage>
#include <cstdio>
#include <vector>

#include "platform/rawimage.h"

namespace rawimage = sorvane::platform::rawimage;

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <in.png> <out.raw>\n", argv[0]);
    return 2;
  }
  QImage image(QString::fromLocal8Bit(argv[1]));
  if (image.isNull()) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 1;
  }
  // The formats the toolkit draws from without converting again.
  image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
  QByteArray out(rawimage::kMagic, sizeof rawimage::kMagic);
  for (quint32 word : {quint32(image.width()), quint32(image.height()), quint32(image.format())}) {
    for (int shift = 0; shift < 32; shift += 8) out.append(char((word >> shift) & 0xFF));
  }
  const auto put = [&out](quint32 word) {
    for (int shift = 0; shift < 32; shift += 8) out.append(char((word >> shift) & 0xFF));
  };
  std::vector<quint32> pixels;
  pixels.reserve(std::size_t(image.width()) * std::size_t(image.height()));
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const quint32*>(image.constScanLine(y));
    pixels.insert(pixels.end(), row, row + image.width());
  }
  // A repeat pays from three equal pixels on; shorter ones stay in the literal run around them.
  std::size_t i = 0, literalStart = 0;
  const auto flushLiteral = [&](std::size_t end) {
    if (end == literalStart) return;
    put(quint32(end - literalStart));
    for (std::size_t k = literalStart; k < end; ++k) put(pixels[k]);
  };
  while (i < pixels.size()) {
    std::size_t j = i + 1;
    while (j < pixels.size() && pixels[j] == pixels[i] && j - i < rawimage::kMaxRun) ++j;
    if (j - i >= 3) {
      flushLiteral(i);
      put(rawimage::kRepeat | quint32(j - i));
      put(pixels[i]);
      literalStart = j;
    }
    i = j;
  }
  flushLiteral(pixels.size());
  QFile file(QString::fromLocal8Bit(argv[2]));
  if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size()) {
    std::fprintf(stderr, "cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
