#pragma once

// The packed picture form the executable carries, written at build time (res/art/rawimg.cpp)
// and read by the layer. All words are little-endian 32-bit:
//   magic "RLEI", width, height, pixel format (a QImage::Format value: RGB32, or
//   ARGB32_Premultiplied for a picture with transparency),
//   then one word per row: the byte offset of that row's runs from the start of the data,
//   then each row's runs, in row order. A run is a word and its pixels: with kRepeat set, one
//   pixel repeated (low 31 bits) times; clear, that many pixels as they are. A row's runs cover
//   exactly its width and never reach into the next row.
// Line art packs small, and any rectangle of it unpacks with fills and copies, straight into
// the rows where it is drawn, so a picture needs no unpacked copy in memory. No toolkit types
// here: the writer and the reader share this file.

#include <cstddef>
#include <cstdint>

namespace sorvane::platform::rawimage {

inline constexpr char kMagic[4] = {'R', 'L', 'E', 'I'};
inline constexpr std::size_t kHeaderBytes = 16;  // magic, width, height, format
inline constexpr std::uint32_t kRepeat = 0x80000000u;
inline constexpr std::uint32_t kMaxRun = 0x7FFFFFFFu;
inline constexpr std::uint32_t kMaxSide = 4096;  // wider or taller pictures are refused
// The two pixel formats, as the toolkit numbers them.
inline constexpr std::uint32_t kFormatRgb32 = 4, kFormatArgb32Premultiplied = 6;

// A packed picture whose header and row table have been checked.
struct Packed {
  const unsigned char* data = nullptr;
  std::size_t size = 0;
  std::uint32_t width = 0, height = 0, format = 0;
};

// Checks the header and the row table (each row starts inside the data, after the row before
// it); the runs themselves are checked as they are unpacked. False for anything else.
bool Parse(const unsigned char* data, std::size_t size, Packed* out);

// Unpacks the pixels of row y from column x0 up to, not including, x1 into out[0 .. x1 - x0).
// False (out partly written) when y or the columns are out of range or the row's runs are
// malformed (up to x1; unpacked to its end, a row must fill exactly its own bytes).
bool UnpackRow(const Packed& picture, std::uint32_t y, std::uint32_t x0, std::uint32_t x1, std::uint32_t* out);

}  // namespace sorvane::platform::rawimage
