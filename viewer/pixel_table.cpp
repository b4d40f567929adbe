/*
 * Turns a detector's pixel table into text: single cells for display, tab-separated rows for
 * copying, and a full CSV handed out in pieces. ColumnsOf picks the columns once per export, and
 * AppendHeader and AppendRow both walk that list, so names and figures stay lined up. Copying
 * stops at ListedRows, while the CSV runs through the whole table.
 */
#include "viewer/pixel_table.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "calc/numtext.h"

namespace sorvane::viewer {
namespace {

struct Header {
  PixelColumn column;
  std::string_view text;
};

// In PixelColumn order.
constexpr std::array<Header, kPixelColumns.size()> kHeaders{{
    {PixelColumn::kPixel, "像素"},
    {PixelColumn::kOffset, "偏移"},
    {PixelColumn::kX, "x (mm)"},
    {PixelColumn::kWavelength, "波长 (nm)"},
    {PixelColumn::kWavenumber, "波数 (cm-1)"},
    {PixelColumn::kShift, "拉曼位移 (cm-1)"},
    {PixelColumn::kBandwidthNm, "带宽 (nm)"},
    {PixelColumn::kBandwidthCm1, "带宽 (cm-1)"},
}};
// HeaderOf indexes kHeaders by the enum's value, so an entry out of order would put the wrong
// title over a column.
static_assert(InPixelColumnOrder(kHeaders));

constexpr const char* kMissing = "—";

}  // namespace

std::string_view HeaderOf(PixelColumn column) { return kHeaders[static_cast<std::size_t>(column)].text; }

std::vector<PixelColumn> ColumnsOf(const PixelTable& table) {
  std::vector<PixelColumn> columns;
  for (const PixelColumnInfo& c : kPixelColumns) {
    if (HasColumn(table, c.column)) columns.push_back(c.column);
  }
  return columns;
}

std::string CellText(const PixelRow& row, PixelColumn column) {
  const double value = PixelFigure(row, column);
  // Tested before the integer branch, because casting an infinity or NaN to an integer is
  // undefined.
  if (!std::isfinite(value)) return kMissing;
  if (InfoOf(column).integer) {
    std::string out;
    AppendInteger(out, static_cast<std::int64_t>(value));  // exact: |value| < 2^31
    return out;
  }
  return FormatFixed4(value);
}

std::size_t ListedRows(const PixelTable& table) { return std::min(table.rows, kMaxListedRows); }

namespace {

void AppendHeader(std::string& out, const std::vector<PixelColumn>& columns, char sep) {
  for (std::size_t c = 0; c < columns.size(); ++c) {
    if (c > 0) out += sep;
    out += InfoOf(columns[c]).key;
  }
  out += '\n';
}

void AppendRow(std::string& out, const PixelTable& table, const std::vector<PixelColumn>& columns, std::size_t i, char sep) {
  const PixelRow row = PixelRowAt(table, i);
  for (std::size_t c = 0; c < columns.size(); ++c) {
    if (c > 0) out += sep;
    if (InfoOf(columns[c]).integer) {
      AppendInteger(out, static_cast<std::int64_t>(PixelFigure(row, columns[c])));
    } else {
      AppendShortest(out, PixelFigure(row, columns[c]));
    }
  }
  out += '\n';
}

}  // namespace

bool WritePixelCsv(const PixelTable& table, const std::function<bool(std::string_view piece)>& sink) {
  constexpr std::size_t kPiece = 64 * 1024;
  const std::vector<PixelColumn> columns = ColumnsOf(table);
  std::string out;
  out.reserve(kPiece + 512);
  AppendHeader(out, columns, ',');
  for (std::size_t i = 0; i < table.rows; ++i) {
    AppendRow(out, table, columns, i, ',');
    // Checked only after a whole row, so a piece ends at a line end and may run slightly past
    // kPiece. The sink must use or copy the bytes before it returns, as out is cleared and
    // refilled.
    if (out.size() >= kPiece) {
      if (!sink(out)) return false;
      out.clear();
    }
  }
  // An empty table still sends its header here; nothing is sent when the last row has just
  // completed a piece.
  return out.empty() || sink(out);
}

std::string PixelTsv(const PixelTable& table, std::span<const std::size_t> rows) {
  const std::vector<PixelColumn> columns = ColumnsOf(table);
  const std::size_t listed = ListedRows(table);
  std::string out;
  out.reserve(64 + 160 * (rows.empty() ? listed : rows.size()));
  AppendHeader(out, columns, '\t');
  const auto writeRow = [&](std::size_t i) { AppendRow(out, table, columns, i, '\t'); };
  if (rows.empty()) {
    for (std::size_t i = 0; i < listed; ++i) writeRow(i);
  } else {
    for (std::size_t i : rows) {
      // Order and repeats in rows are kept: 5, 2, 5 writes three lines.
      if (i < listed) writeRow(i);
    }
  }
  return out;
}

}  // namespace sorvane::viewer
