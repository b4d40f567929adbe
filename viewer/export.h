#pragma once

// "导出…": the plot as PNG (at the screen's pixel ratio) or SVG, or the whole pixel table as the
// command line's CSV, written to the one file the user chose. These are the only files the
// program writes, and only on that command.

#include <QString>
#include <optional>

#include "calc/coverage.h"

class QWidget;

namespace sorvane::viewer {

class PixelPlot;

enum class ExportFormat { kPng, kSvg, kCsv };

// The format a file name's suffix asks for (case ignored), if any.
std::optional<ExportFormat> FormatOfName(const QString& path);

// Writes what format stands for to path, replacing that file; an empty text when done, else why not.
QString ExportTo(ExportFormat format, const QString& path, PixelPlot& plot, const PixelTable& table);

// The save dialog, the toolkit's own drawn by itself (the desktop's would keep a list of recent
// files). Gives the chosen path and its format, or nothing when cancelled.
struct ExportChoice {
  QString path;
  ExportFormat format;
};
std::optional<ExportChoice> ChooseExportFile(QWidget* parent);

}  // namespace sorvane::viewer
