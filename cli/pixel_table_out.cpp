#include "cli/pixel_table_out.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "calc/coverage.h"
#include "calc/numtext.h"
#include "cli/jsonwriter.h"

namespace sorvane::cli {
namespace {

struct Column {
  std::string_view key;  // CSV header and JSON key
  Label label;  // text header
  std::size_t minWidth;  // text column width, for the usual magnitudes
};

// In output order; the shift column only with a laser line.
constexpr std::array<Column, 8> kColumns{{
    {"pixel", Label::kColPixel, 6},
    {"offset", Label::kColOffset, 7},
    {"x_mm", Label::kColX, 9},
    {"wavelength_nm", Label::kColWavelength, 10},
    {"wavenumber_cm1", Label::kColWavenumber, 11},
    {"shift_cm1", Label::kColShift, 11},
    {"bandwidth_nm", Label::kColBandwidthNm, 8},
    {"bandwidth_cm1", Label::kColBandwidthCm1, 9},
}};
constexpr std::size_t kShiftColumn = 5;

// The row's figures in column order; the pixel and offset as doubles are exact.
std::array<double, 8> Figures(const PixelRow& row) {
  return {static_cast<double>(row.pixel) + 1, static_cast<double>(row.offset), row.xMm, row.wavelength,
          row.wavenumber, row.shift.value_or(0), row.bandwidthNm, row.bandwidthCm1};
}

void WriteCsv(const PixelTable& table, Output& out) {
  std::string& b = out.buffer();
  for (std::size_t c = 0; c < kColumns.size(); ++c) {
    if (c == kShiftColumn && !table.laser) continue;
    if (c > 0) b += ',';
    b += kColumns[c].key;
  }
  b += '\n';
  // A row is put together in place and appended once: the row's small pieces would each cost a
  // call of their own.
  char line[2 * 20 + 6 * kShortestMax + 8];
  for (std::size_t i = 0; i < table.rows; ++i) {
    const PixelRow row = PixelRowAt(table, i);
    char* p = WriteInteger(line, static_cast<std::int64_t>(row.pixel) + 1);
    *p++ = ',';
    p = WriteInteger(p, row.offset);
    *p++ = ',';
    p = WriteShortest(p, row.xMm);
    *p++ = ',';
    p = WriteShortest(p, row.wavelength);
    *p++ = ',';
    p = WriteShortest(p, row.wavenumber);
    if (row.shift) {
      *p++ = ',';
      p = WriteShortest(p, *row.shift);
    }
    *p++ = ',';
    p = WriteShortest(p, row.bandwidthNm);
    *p++ = ',';
    p = WriteShortest(p, row.bandwidthCm1);
    *p++ = '\n';
    b.append(line, static_cast<std::size_t>(p - line));
    out.FlushIfFull();
  }
}

void WriteJson(const PixelTable& table, Output& out) {
  std::string& b = out.buffer();
  JsonWriter json(b);
  json.BeginObject();
  json.Integer("rows", static_cast<std::int64_t>(table.rows));
  json.Number("laser", table.laser);
  json.BeginArray("pixels");
  for (std::size_t i = 0; i < table.rows; ++i) {
    const PixelRow row = PixelRowAt(table, i);
    json.BeginObject({}, JsonWriter::Layout::kOneLine);
    json.Integer("pixel", static_cast<std::int64_t>(row.pixel) + 1);
    json.Integer("offset", row.offset);
    json.Number("x_mm", row.xMm);
    json.Number("wavelength_nm", row.wavelength);
    json.Number("wavenumber_cm1", row.wavenumber);
    if (row.shift) json.Number("shift_cm1", *row.shift);
    json.Number("bandwidth_nm", row.bandwidthNm);
    json.Number("bandwidth_cm1", row.bandwidthCm1);
    json.EndObject();
    out.FlushIfFull();
  }
  json.EndArray();
  json.EndObject();
}

// Terminal columns of a UTF-8 text: the three-byte characters (the Chinese ones) take two.
std::size_t DisplayWidth(std::string_view text) {
  std::size_t width = 0;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t bytes = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    width += bytes == 3 ? 2 : 1;
    i += bytes;
  }
  return width;
}

void PadLeft(std::string& out, std::string_view text, std::size_t width) {
  const std::size_t w = DisplayWidth(text);
  if (w < width) out.append(width - w, ' ');
  out += text;
}

void WriteText(const PixelTable& table, Lang lang, Output& out) {
  std::array<std::size_t, kColumns.size()> widths{};
  std::string& b = out.buffer();
  for (std::size_t c = 0; c < kColumns.size(); ++c) {
    if (c == kShiftColumn && !table.laser) continue;
    const std::string_view header = LabelText(kColumns[c].label, lang);
    widths[c] = std::max(kColumns[c].minWidth, DisplayWidth(header));
    if (c > 0) b += "  ";
    PadLeft(b, header, widths[c]);
  }
  b += '\n';
  std::string cell;
  for (std::size_t i = 0; i < table.rows; ++i) {
    const std::array<double, 8> figures = Figures(PixelRowAt(table, i));
    for (std::size_t c = 0; c < kColumns.size(); ++c) {
      if (c == kShiftColumn && !table.laser) continue;
      cell.clear();
      if (c < 2) {
        AppendInteger(cell, static_cast<std::int64_t>(figures[c]));
      } else {
        AppendFixed4(cell, figures[c]);
      }
      if (c > 0) b += "  ";
      PadLeft(b, cell, widths[c]);
    }
    b += '\n';
    out.FlushIfFull();
  }
}

}  // namespace

void WritePixelTable(const PageSetup& setup, Format format, Lang lang, Output& out) {
  const PixelTable table = MakePixelTable(setup.input, setup.result, setup.laser);
  switch (format) {
    case Format::kCsv:
      WriteCsv(table, out);
      break;
    case Format::kJson:
      WriteJson(table, out);
      break;
    case Format::kText:
      WriteText(table, lang, out);
      break;
  }
}

}  // namespace sorvane::cli
