#include "viewer/pixel_table.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "calc/numtext.h"

namespace sorvane::viewer {
namespace {

// In PixelColumn order.
constexpr std::array<PixelColumnInfo, 8> kColumns{{
    {"pixel", "像素", true},
    {"offset", "偏移", true},
    {"x_mm", "x (mm)", false},
    {"wavelength_nm", "波长 (nm)", false},
    {"wavenumber_cm1", "波数 (cm-1)", false},
    {"shift_cm1", "拉曼位移 (cm-1)", false},
    {"bandwidth_nm", "带宽 (nm)", false},
    {"bandwidth_cm1", "带宽 (cm-1)", false},
}};

constexpr const char* kMissing = "—";

}  // namespace

const PixelColumnInfo& InfoOf(PixelColumn column) { return kColumns[static_cast<std::size_t>(column)]; }

std::vector<PixelColumn> ColumnsOf(const PixelTable& table) {
  std::vector<PixelColumn> columns;
  for (int c = 0; c < static_cast<int>(kColumns.size()); ++c) {
    const auto column = static_cast<PixelColumn>(c);
    if (column != PixelColumn::kShift || table.laser) columns.push_back(column);
  }
  return columns;
}

double FigureOf(const PixelRow& row, PixelColumn column) {
  switch (column) {
    case PixelColumn::kPixel:
      return static_cast<double>(row.pixel) + 1;
    case PixelColumn::kOffset:
      return static_cast<double>(row.offset);
    case PixelColumn::kX:
      return row.xMm;
    case PixelColumn::kWavelength:
      return row.wavelength;
    case PixelColumn::kWavenumber:
      return row.wavenumber;
    case PixelColumn::kShift:
      return row.shift.value_or(std::nan(""));
    case PixelColumn::kBandwidthNm:
      return row.bandwidthNm;
    case PixelColumn::kBandwidthCm1:
      return row.bandwidthCm1;
  }
  return std::nan("");
}

std::string CellText(const PixelRow& row, PixelColumn column) {
  const double value = FigureOf(row, column);
  if (!std::isfinite(value)) return kMissing;
  if (InfoOf(column).integer) {
    std::string out;
    AppendInteger(out, static_cast<std::int64_t>(value));  // exact: |value| < 2^31
    return out;
  }
  return FormatFixed4(value);
}

std::size_t ListedRows(const PixelTable& table) { return std::min(table.rows, kMaxListedRows); }

std::string PixelTsv(const PixelTable& table, std::span<const std::size_t> rows) {
  const std::vector<PixelColumn> columns = ColumnsOf(table);
  const std::size_t listed = ListedRows(table);
  std::string out;
  out.reserve(64 + 160 * (rows.empty() ? listed : rows.size()));
  for (std::size_t c = 0; c < columns.size(); ++c) {
    if (c > 0) out += '\t';
    out += InfoOf(columns[c]).key;
  }
  out += '\n';
  const auto writeRow = [&](std::size_t i) {
    const PixelRow row = PixelRowAt(table, i);
    for (std::size_t c = 0; c < columns.size(); ++c) {
      if (c > 0) out += '\t';
      if (InfoOf(columns[c]).integer) {
        AppendInteger(out, static_cast<std::int64_t>(FigureOf(row, columns[c])));
      } else {
        AppendShortest(out, FigureOf(row, columns[c]));
      }
    }
    out += '\n';
  };
  if (rows.empty()) {
    for (std::size_t i = 0; i < listed; ++i) writeRow(i);
  } else {
    for (std::size_t i : rows) {
      if (i < listed) writeRow(i);
    }
  }
  return out;
}

}  // namespace sorvane::viewer
