// The reader of the packed picture form (platform/rawimage.h).

#include "platform/rawimage.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace sorvane::platform::rawimage {

namespace {

// A little-endian word at any offset: the embedded bytes carry no alignment.
std::uint32_t Word(const unsigned char* data, std::size_t at) {
  return std::uint32_t{data[at]} | std::uint32_t{data[at + 1]} << 8 | std::uint32_t{data[at + 2]} << 16 |
         std::uint32_t{data[at + 3]} << 24;
}

std::size_t RowStart(const Packed& picture, std::uint32_t y) { return Word(picture.data, kHeaderBytes + 4 * std::size_t{y}); }

}  // namespace

bool Parse(const unsigned char* data, std::size_t size, Packed* out) {
  if (data == nullptr || size < kHeaderBytes || std::memcmp(data, kMagic, sizeof kMagic) != 0) return false;
  Packed p{data, size, Word(data, 4), Word(data, 8), Word(data, 12)};
  if (p.format != kFormatRgb32 && p.format != kFormatArgb32Premultiplied) return false;
  if (p.width == 0 || p.height == 0 || p.width > kMaxSide || p.height > kMaxSide) return false;
  const std::size_t table = kHeaderBytes + 4 * std::size_t{p.height};
  if (size < table) return false;
  // The smallest row is one repeat: a word and its pixel.
  std::size_t previous = table;
  for (std::uint32_t y = 0; y < p.height; ++y) {
    const std::size_t start = RowStart(p, y);
    if (y == 0 ? start != table : start < previous + 8) return false;
    if (start > size - 8) return false;
    previous = start;
  }
  *out = p;
  return true;
}

bool UnpackRow(const Packed& picture, std::uint32_t y, std::uint32_t x0, std::uint32_t x1, std::uint32_t* out) {
  if (y >= picture.height || x0 > x1 || x1 > picture.width) return false;
  const unsigned char* data = picture.data;
  std::size_t at = RowStart(picture, y);
  const std::size_t end = y + 1 < picture.height ? RowStart(picture, y + 1) : picture.size;
  std::uint32_t x = 0;
  while (x < x1) {
    if (end - at < 4) return false;
    const std::uint32_t run = Word(data, at);
    at += 4;
    const std::uint32_t count = run & kMaxRun;
    if (count == 0 || count > picture.width - x) return false;
    // The part of this run that falls inside [x0, x1).
    const std::uint32_t from = std::max(x, x0), to = std::min(x + count, x1);
    if ((run & kRepeat) != 0) {
      if (end - at < 4) return false;
      if (from < to) std::fill(out + (from - x0), out + (to - x0), Word(data, at));
      at += 4;
    } else {
      if ((end - at) / 4 < count) return false;
      if (from < to) {
        const unsigned char* source = data + at + 4 * std::size_t{from - x};
        if constexpr (std::endian::native == std::endian::little) {
          std::memcpy(out + (from - x0), source, 4 * std::size_t{to - from});
        } else {
          for (std::uint32_t k = 0; k < to - from; ++k) out[from - x0 + k] = Word(source, 4 * std::size_t{k});
        }
      }
      at += 4 * std::size_t{count};
    }
    x += count;
  }
  // A row walked to its end must use up exactly its own bytes.
  return x1 < picture.width || at == end;
}

}  // namespace sorvane::platform::rawimage
