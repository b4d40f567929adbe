#pragma once

// The pixel table as the coverage window shows and copies it: the core's columns (kPixelColumns,
// as the command line's `pixels --format csv` lists them), cell texts for people, and
// tab-separated text for a spreadsheet. Standard library only.

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "calc/coverage.h"

namespace sorvane::viewer {

// The window's header of that column, with the unit; its name in the copied text is InfoOf(column).key.
std::string_view HeaderOf(PixelColumn column);

// The columns of that table, in order: the shift only with a laser line.
std::vector<PixelColumn> ColumnsOf(const PixelTable& table);

// A cell as the window shows it: integers in decimal, other figures to four decimals ("%.4f"),
// "—" for an infinite or not-a-number figure.
std::string CellText(const PixelRow& row, PixelColumn column);

// The most rows the window's table lists and copies. A detector with more pixels than this is
// drawn whole, but listing billions of rows would take the memory and time of billions.
inline constexpr std::size_t kMaxListedRows = 65536;

// The rows the window lists: all of the table's, up to kMaxListedRows.
std::size_t ListedRows(const PixelTable& table);

// The header line and then one line per row, fields separated by tabs and every line ending in
// LF: the command line's CSV with tabs for commas. Integers in decimal, other figures in their
// shortest text that reads back as the same double; infinities and NaN as inf, -inf and nan (the
// core's machine forms, as the command line writes them).
// rows lists row indices in the order wanted (indices past the table are skipped); empty means
// every listed row.
std::string PixelTsv(const PixelTable& table, std::span<const std::size_t> rows);

// The whole table, every row however many (not only the listed ones), as the command line's
// `pixels --format csv` writes it, byte for byte: handed to sink in pieces of about 64 KiB. Stops
// and gives false as soon as sink gives false.
bool WritePixelCsv(const PixelTable& table, const std::function<bool(std::string_view piece)>& sink);

}  // namespace sorvane::viewer
