/*
 * Writes the plot or the pixel table to one file, after letting the user choose that file.
 * ChooseExportFile settles the path and format, by suffix first and then by filter, from the
 * kKinds table that FormatOfName also searches. ExportTo sends a picture, a vector drawing or CSV
 * text through one QFile, so the check after the switch catches file errors left by whichever
 * format ran. An empty string means success.
 */
#include "viewer/export.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <QSettings>
#if SORVANE_SVG_EXPORT
#include <QSvgGenerator>
#endif

#include "viewer/pixel_plot.h"
#include "viewer/pixel_table.h"

namespace sorvane::viewer {
namespace {

// One row per format on offer. The first row gives the dialog its starting suffix, and the
// suffixes are lower case because FormatOfName compares them with a lowered one.
struct Kind {
  ExportFormat format;
  const char* filter;
  const char* suffix;
};
// A build whose toolkit lacks its SVG module offers the other two.
constexpr Kind kKinds[] = {
    {ExportFormat::kPng, "PNG 图像 — 曲线图 (*.png)", "png"},
#if SORVANE_SVG_EXPORT
    {ExportFormat::kSvg, "SVG 矢量图 — 曲线图 (*.svg)", "svg"},
#endif
    {ExportFormat::kCsv, "CSV 表格 — 全部像素行 (*.csv)", "csv"},
};

QString WriteFailed(const QFile& file) {
  return QStringLiteral("无法写入 %1：%2").arg(QDir::toNativeSeparators(file.fileName()), file.errorString());
}

}  // namespace

// Takes the part after the last dot, so run.v2.PNG gives png; a name without a dot, or with
// another suffix, gives nothing.
std::optional<ExportFormat> FormatOfName(const QString& path) {
  const QString suffix = QFileInfo(path).suffix().toLower();
  for (const Kind& k : kKinds) {
    if (suffix == QLatin1String(k.suffix)) return k.format;
  }
  return std::nullopt;
}

QString ExportTo(ExportFormat format, const QString& path, PixelPlot& plot, const PixelTable& table) {
#if !SORVANE_SVG_EXPORT
  // Refused before the open below, whose Truncate would already have emptied an existing file.
  if (format == ExportFormat::kSvg) return QStringLiteral("这一版本不能导出 SVG");
#endif
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return WriteFailed(file);
  switch (format) {
    case ExportFormat::kPng: {
      // Drawn at the screen's device pixel ratio: a 2x screen gives a 2x picture.
      const double dpr = plot.devicePixelRatioF();
      // At a ratio of 1.5 an 800 x 400 widget gives 1200 x 600 pixels; setting the ratio on the
      // picture lets render go on working in logical units.
      QImage picture((QSizeF(plot.size()) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
      picture.setDevicePixelRatio(dpr);
      picture.fill(Qt::transparent);
      plot.render(&picture);
      QImageWriter writer(&file, "png");
      if (!writer.write(picture)) return QStringLiteral("无法写入 PNG：%1").arg(writer.errorString());
      break;
    }
    case ExportFormat::kSvg: {
#if SORVANE_SVG_EXPORT
      QSvgGenerator svg;
      svg.setOutputDevice(&file);
      svg.setSize(plot.size());
      svg.setViewBox(QRect(QPoint(0, 0), plot.size()));
      svg.setTitle(QStringLiteral("Sorvane — 探测器曲线"));
      QPainter painter(&svg);
      plot.render(&painter);
      // The generator completes its document when painting ends, which must come before the flush
      // below.
      painter.end();
      break;
#else
      break;  // refused above, before the file is touched
#endif
    }
    case ExportFormat::kCsv: {
      const bool written = WritePixelCsv(table, [&file](std::string_view piece) {
        return file.write(piece.data(), static_cast<qint64>(piece.size())) == static_cast<qint64>(piece.size());
      });
      if (!written) return WriteFailed(file);
      break;
    }
  }
  // Buffered bytes may fail only now, on a full disk for example, so success waits for the flush.
  if (!file.flush() || file.error() != QFileDevice::NoError) return WriteFailed(file);
  file.close();
  return {};
}

std::optional<ExportChoice> ChooseExportFile(QWidget* parent) {
  // The dialog keeps its state (folder history, sizes) in the toolkit's user settings file when it
  // closes; pointed at the read-only resources, that write finds nowhere to go and nothing is written.
  for (const QSettings::Format f : {QSettings::NativeFormat, QSettings::IniFormat}) {
    QSettings::setPath(f, QSettings::UserScope, QStringLiteral(":/sorvane-keeps-no-settings"));
  }
  QFileDialog dialog(parent, QStringLiteral("导出"), QDir::homePath());
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  QStringList filters;
  for (const Kind& k : kKinds) filters << QString::fromUtf8(k.filter);
  dialog.setNameFilters(filters);
  dialog.setDefaultSuffix(QString::fromLatin1(kKinds[0].suffix));
  dialog.selectFile(QStringLiteral("coverage.png"));
  // Keeps the added suffix in step with the filter: run1 under the CSV filter comes back as
  // run1.csv, which FormatOfName then reads as CSV.
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
    for (const Kind& k : kKinds) {
      if (filter == QString::fromUtf8(k.filter)) dialog.setDefaultSuffix(QString::fromLatin1(k.suffix));
    }
  });
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  const QString path = dialog.selectedFiles().constFirst();
  // A typed suffix decides; else the chosen filter.
  if (const auto format = FormatOfName(path)) return ExportChoice{path, *format};
  // Reached for a name such as plot.dat, which keeps its suffix and takes the filter's format.
  for (const Kind& k : kKinds) {
    if (dialog.selectedNameFilter() == QString::fromUtf8(k.filter)) return ExportChoice{path, k.format};
  }
  return ExportChoice{path, ExportFormat::kPng};
}

}  // namespace sorvane::viewer
