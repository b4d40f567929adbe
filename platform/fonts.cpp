/*
 * Builds the font a dialog is drawn with, starting from the application's font and replacing its
 * families, size, weight and slant.
 */
#include <QApplication>
#include <QStringList>

#include "platform/qt_glue.h"
#include "platform/system_start.h"

namespace sorvane::platform {

QFont DialogFont(const char* fontName, int pointSize) {
  const QString name = fontName != nullptr ? QString::fromUtf8(fontName) : QString();
  QFont font = QApplication::font();  // the desktop's general font
  QStringList families;
  if (!name.isEmpty() && name != QLatin1String("MS Shell Dlg") && name != QLatin1String("MS Shell Dlg 2")) {
    families << name;
  }
  families << font.family() << CjkFallbackFamilies();
  font.setFamilies(families);
  // A size of zero or less becomes 9 points, as setPointSize accepts only positive values.
  font.setPointSize(pointSize > 0 ? pointSize : 9);
  font.setWeight(QFont::Normal);
  font.setItalic(false);
  return font;
}

}  // namespace sorvane::platform
