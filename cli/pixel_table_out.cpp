/*
 * Writes the pixel table as CSV, JSON or aligned text. WritePixelTable makes the table and picks a
 * writer, which computes one row at a time with PixelRowAt, appends it to the buffer of out and
 * calls FlushIfFull, leaving at once when that returns false. Columns the table lacks are skipped
 * by the same HasColumn test throughout. The last piece stays in the buffer, so the caller has to
 * flush it, as Finish does, after the writer returns.
 */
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
  PixelColumn column;
  Label label;  // text header
  std::size_t minWidth;  // text column width, for the usual magnitudes
};

// In PixelColumn order.
constexpr std::array<Column, kPixelColumns.size()> kColumns{{
    {PixelColumn::kPixel, Label::kColPixel, 6},
    {PixelColumn::kOffset, Label::kColOffset, 7},
    {PixelColumn::kX, Label::kColX, 9},
    {PixelColumn::kWavelength, Label::kColWavelength, 10},
    {PixelColumn::kWavenumber, Label::kColWavenumber, 11},
    {PixelColumn::kShift, Label::kColShift, 11},
    {PixelColumn::kBandwidthNm, Label::kColBandwidthNm, 8},
    {PixelColumn::kBandwidthCm1, Label::kColBandwidthCm1, 9},
}};
static_assert(InPixelColumnOrder(kColumns));

void WriteCsv(const PixelTable& table, Output& out) {
  std::string& b = out.buffer();
  for (const PixelColumnInfo& c : kPixelColumns) {
    if (!HasColumn(table, c.column)) continue;
    // The test is on the column and not on b, which may already hold other text; it relies on the
    // first column being in the table.
    if (c.column != kPixelColumns.front().column) b += ',';
    b += c.key;
  }
  b += '\n';
  // A row is put together in place and appended once: the row's small pieces would each cost a
  // call of their own. The column loop is unrolled: over the constant table it becomes the
  // straight sequence of writes, as fast as one written out by hand.
  char line[2 * 20 + 6 * kShortestMax + 8];
  // line has room for two integers of up to 20 characters, six figures of kShortestMax, and 8 more
  // for the seven commas between eight columns and the line end. Another column needs a larger
  // array.
  for (std::size_t i = 0; i < table.rows; ++i) {
    const PixelRow row = PixelRowAt(table, i);
    char* p = line;
#pragma GCC unroll 8
    for (const PixelColumnInfo& c : kPixelColumns) {
      if (!HasColumn(table, c.column)) continue;
      if (p != line) *p++ = ',';
      const double figure = PixelFigure(row, c.column);
      // Integer columns travel as doubles like the rest and are turned back here, so they print
      // without a fraction.
      p = c.integer ? WriteInteger(p, static_cast<std::int64_t>(figure)) : WriteShortest(p, figure);
    }
    *p++ = '\n';
    b.append(line, static_cast<std::size_t>(p - line));
    if (!out.FlushIfFull()) return;
  }
}

void WriteJson(const PixelTable& table, Output& out) {
  std::string& b = out.buffer();
  // A flush between rows clears the string in place, so b still names the live buffer afterwards.
  JsonWriter json(b);
  json.BeginObject();
  json.Integer("rows", static_cast<std::int64_t>(table.rows));
  json.Number("laser", table.laser);
  json.BeginArray("pixels");
  for (std::size_t i = 0; i < table.rows; ++i) {
    const PixelRow row = PixelRowAt(table, i);
    json.BeginObject({}, JsonWriter::Layout::kOneLine);
#pragma GCC unroll 8  // as in WriteCsv
    for (const PixelColumnInfo& c : kPixelColumns) {
      if (!HasColumn(table, c.column)) continue;
      const double figure = PixelFigure(row, c.column);
      if (c.integer) {
        json.Integer(c.key, static_cast<std::int64_t>(figure));
      } else {
        json.Number(c.key, figure);
      }
    }
    json.EndObject();
    if (!out.FlushIfFull()) return;  // the rest would go nowhere
  }
  json.EndArray();
  json.EndObject();
}

// Terminal columns of a UTF-8 text: the three-byte characters (the Chinese ones) take two.
std::size_t DisplayWidth(std::string_view text) {
  // Stepping by the length the lead byte gives skips the bytes that follow it: "波长" is 6 bytes and
  // counts 4, while a two-byte letter such as "λ" counts 1.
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
  // A text wider than its column is written in full and pushes the rest of its row to the right:
  // "12.5000" gets three spaces in a width of 10 and none in a width of 6.
  if (w < width) out.append(width - w, ' ');
  out += text;
}

void WriteText(const PixelTable& table, Lang lang, Output& out) {
  std::array<std::size_t, kColumns.size()> widths{};
  std::string& b = out.buffer();
  for (std::size_t c = 0; c < kColumns.size(); ++c) {
    if (!HasColumn(table, kColumns[c].column)) continue;
    const std::string_view header = LabelText(kColumns[c].label, lang);
    // A header wider than the usual figures widens its column for every row: a minimum of 6 with a
    // header of 9 gives 9. The widths of absent columns stay 0 and are not used.
    widths[c] = std::max(kColumns[c].minWidth, DisplayWidth(header));
    if (c > 0) b += "  ";
    PadLeft(b, header, widths[c]);
  }
  b += '\n';
  std::string cell;
  for (std::size_t i = 0; i < table.rows; ++i) {
    const PixelRow row = PixelRowAt(table, i);
    for (std::size_t c = 0; c < kColumns.size(); ++c) {
      const PixelColumn column = kColumns[c].column;
      if (!HasColumn(table, column)) continue;
      const double figure = PixelFigure(row, column);
      // Clearing cell instead of making a new string lets its storage serve all the rows.
      cell.clear();
      if (InfoOf(column).integer) {
        AppendInteger(cell, static_cast<std::int64_t>(figure));
      } else {
        AppendFixed4(cell, figure);
      }
      if (c > 0) b += "  ";
      PadLeft(b, cell, widths[c]);
    }
    b += '\n';
    if (!out.FlushIfFull()) return;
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
    // Only this form depends on lang; CSV and JSON name their columns by the fixed keys of
    // kPixelColumns.
    case Format::kText:
      WriteText(table, lang, out);
      break;
  }
}

}  // namespace sorvane::cli
