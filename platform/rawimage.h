#pragma once

// The packed picture form the executable carries, written at build time (res/art/rawimg.cpp)
// and read by the layer: the magic, then width, height and pixel format (a QImage::Format value)
// as little-endian 32-bit words, then the 32-bit pixels row after row as runs. Each run is a
// little-endian word and its pixels: with kRepeat set, one pixel repeated (low 31 bits) times;
// clear, that many pixels as they are. Line art packs small, and start-up unpacks it with fills
// and copies instead of decoding PNG. No toolkit types here, so the writer and reader share it.

#include <cstddef>
#include <cstdint>

namespace sorvane::platform::rawimage {

inline constexpr char kMagic[4] = {'R', 'L', 'E', 'I'};
inline constexpr std::size_t kHeaderBytes = 16;  // magic, width, height, format
inline constexpr std::uint32_t kRepeat = 0x80000000u;
inline constexpr std::uint32_t kMaxRun = 0x7FFFFFFFu;
inline constexpr std::uint32_t kMaxSide = 4096;  // wider or taller pictures are refused

}  // namespace sorvane::platform::rawimage
