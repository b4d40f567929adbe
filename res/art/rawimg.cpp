// Converts a committed PNG into the executable's packed picture form (platform/rawimage.h).
//   sorvane_rawimg <in.png> <out.raw>

#include <QFile>
#include <QImage>
#include <cstdio>
#include <vector>

#include "platform/rawimage.h"

namespace rawimage = sorvane::platform::rawimage;

namespace {

// Writes the least significant byte first on any host: 0x01020304 becomes 04 03 02 01.
void Put(QByteArray& out, quint32 word) {
  for (int shift = 0; shift < 32; shift += 8) out.append(char((word >> shift) & 0xFF));
}

// One row's runs. A repeat pays from three equal pixels on; shorter ones stay in the literal
// run around them.
void PackRow(QByteArray& out, const quint32* row, std::size_t width) {
  // Pixels from literalStart up to i are scanned but not yet written. For A A B B B C, the pair of
  // As stays pending until the Bs flush it, giving 2 A A, then kRepeat|3 B, then 1 C.
  std::size_t i = 0, literalStart = 0;
  const auto flushLiteral = [&](std::size_t end) {
    // Nothing is pending when a repeat opens the row or follows another, so no zero-length run is
    // written.
    if (end == literalStart) return;
    Put(out, quint32(end - literalStart));
    for (std::size_t k = literalStart; k < end; ++k) Put(out, row[k]);
  };
  while (i < width) {
    std::size_t j = i + 1;
    while (j < width && row[j] == row[i]) ++j;
    if (j - i >= 3) {
      flushLiteral(i);
      Put(out, rawimage::kRepeat | quint32(j - i));
      Put(out, row[i]);
      literalStart = j;
    }
    i = j;
  }
  flushLiteral(width);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <in.png> <out.raw>\n", argv[0]);
    return 2;
  }
  QImage image(QString::fromLocal8Bit(argv[1]));
  if (image.isNull() || image.width() > int(rawimage::kMaxSide) || image.height() > int(rawimage::kMaxSide)) {
    std::fprintf(stderr, "cannot read %s, or it is larger than %u pixels a side\n", argv[1], rawimage::kMaxSide);
    return 1;
  }
  // The formats the toolkit draws from without converting again.
  image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
  // The header stores QImage's own format number, so these constants must match the enum.
  static_assert(rawimage::kFormatRgb32 == QImage::Format_RGB32);
  static_assert(rawimage::kFormatArgb32Premultiplied == QImage::Format_ARGB32_Premultiplied);

  const auto width = std::size_t(image.width()), height = std::size_t(image.height());
  QByteArray rows;
  std::vector<quint32> starts;
  // Row starts count from the beginning of the output, past the header and one 4-byte entry per
  // row. kHeaderBytes must therefore equal the magic plus the three words written below.
  const std::size_t table = rawimage::kHeaderBytes + 4 * height;
  for (std::size_t y = 0; y < height; ++y) {
    // Taken before PackRow appends, while the size of rows is still this row's offset.
    starts.push_back(quint32(table + std::size_t(rows.size())));
    // Both target formats use 32 bits a pixel, which lets the scan line be read as quint32.
    PackRow(rows, reinterpret_cast<const quint32*>(image.constScanLine(int(y))), width);
  }
  QByteArray out(rawimage::kMagic, sizeof rawimage::kMagic);
  for (quint32 word : {quint32(width), quint32(height), quint32(image.format())}) Put(out, word);
  for (quint32 start : starts) Put(out, start);
  out.append(rows);
  QFile file(QString::fromLocal8Bit(argv[2]));
  if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size()) {
    std::fprintf(stderr, "cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
