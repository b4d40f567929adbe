// Draws the executable's bitmaps: the optical-path diagram (137) and the banner (136), each at 1x
// and at 2x (<name>@2x.png, the same drawing on a doubled grid, for displays of a higher pixel
// ratio); the 1x pictures are drawn exactly as they were before the 2x ones existed. The
// application icon is drawn as SVG by sorvane_icons. Run it to regenerate res/images/ after
// changing a drawing:
//   cmake --build <dir> --target sorvane_art && <dir>/res/sorvane_art <repo>/res/images
// The PNGs it writes are committed, so a build needs neither this tool nor its fonts.

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <cstdio>

namespace {

QFont LabelFont(int pixels, bool bold = false) {
  QFont f;
  f.setFamilies({QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("DejaVu Sans")});
  f.setPixelSize(pixels);
  f.setBold(bold);
  f.setHintingPreference(QFont::PreferFullHinting);
  return f;
}

QPointF Along(QPointF from, QPointF to, double t) { return from + (to - from) * t; }

void Arrow(QPainter& p, QPointF from, QPointF to, double at) {
  const QPointF tip = Along(from, to, at);
  const double angle = std::atan2(to.y() - from.y(), to.x() - from.x());
  const double len = 8, spread = 0.42;
  QPolygonF head;
  head << tip << tip - QPointF(len * std::cos(angle - spread), len * std::sin(angle - spread))
       << tip - QPointF(len * std::cos(angle + spread), len * std::sin(angle + spread));
  p.save();
  p.setPen(Qt::NoPen);
  p.setBrush(p.pen().color());
  p.setBrush(QColor(0xC8, 0x3C, 0x28));
  p.drawPolygon(head);
  p.restore();
}

void Ray(QPainter& p, QPointF from, QPointF to) {
  p.setPen(QPen(QColor(0xC8, 0x3C, 0x28), 1.6, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(from, to);
  Arrow(p, from, to, 0.55);
}

// A concave mirror: a thick arc whose hollow faces `facing` (an angle in degrees, Qt's convention).
void Mirror(QPainter& p, QPointF centre, double facing) {
  const double radius = 70, half = 17;
  // The arc's circle centre lies `radius` away along the facing direction.
  const double a = qDegreesToRadians(facing);
  const QPointF c = centre + QPointF(radius * std::cos(a), -radius * std::sin(a));
  const QRectF box(c.x() - radius, c.y() - radius, 2 * radius, 2 * radius);
  QPainterPath path;
  path.arcMoveTo(box, facing + 180 - half);
  path.arcTo(box, facing + 180 - half, 2 * half);
  p.setPen(QPen(QColor(0x2C, 0x3E, 0x50), 4.5, Qt::SolidLine, Qt::FlatCap));
  p.setBrush(Qt::NoBrush);
  p.drawPath(path);
  // Hatching on the back of the mirror.
  p.setPen(QPen(QColor(0x7F, 0x8C, 0x8D), 1));
  for (int i = -3; i <= 3; ++i) {
    const double t = qDegreesToRadians(facing + 180 + i * half / 3.5);
    const QPointF onArc = c + QPointF(radius * std::cos(t), -radius * std::sin(t));
    const QPointF back = c + QPointF((radius + 6) * std::cos(t + 0.08), -(radius + 6) * std::sin(t + 0.08));
    p.drawLine(onArc, back);
  }
}

// An angle arc at `centre` from direction a1 to a2 (degrees, Qt's convention) with its label.
void AngleArc(QPainter& p, QPointF centre, double radius, double a1, double a2, const QString& label,
              double labelRadius) {
  const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
  QPainterPath path;
  path.arcMoveTo(box, a1);
  path.arcTo(box, a1, a2 - a1);
  p.setPen(QPen(QColor(0x1F, 0x5F, 0xA8), 1.3));
  p.setBrush(Qt::NoBrush);
  p.drawPath(path);
  const double mid = qDegreesToRadians((a1 + a2) / 2);
  const QPointF at = centre + QPointF(labelRadius * std::cos(mid), -labelRadius * std::sin(mid));
  p.setFont(LabelFont(15, true));
  p.setPen(QColor(0x1F, 0x5F, 0xA8));
  p.drawText(QRectF(at.x() - 12, at.y() - 11, 24, 22), Qt::AlignCenter, label);
}

void Label(QPainter& p, QPointF centre, const QString& text, int pixels = 13) {
  p.setFont(LabelFont(pixels));
  p.setPen(QColor(0x22, 0x22, 0x22));
  p.drawText(QRectF(centre.x() - 60, centre.y() - 10, 120, 20), Qt::AlignCenter, text);
}

QImage Diagram(int scale) {
  QImage img(270 * scale, 411 * scale, QImage::Format_RGB888);
  img.fill(Qt::white);
  QPainter p(&img);
  p.scale(scale, scale);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);

  const QPointF slit(212, 372), collimator(212, 62), grating(135, 300), focusing(58, 62), ccd(58, 372);
  const double psi = 12;  // the grating normal's lean from the vertical, degrees

  // Grating normal and the vertical through the grating, dashed.
  const double normalAngle = 90 - psi;  // Qt angles: 90 is straight up
  const QPointF normalEnd = grating + QPointF(175 * std::cos(qDegreesToRadians(normalAngle)),
                                               -175 * std::sin(qDegreesToRadians(normalAngle)));
  p.setPen(QPen(QColor(0x55, 0x55, 0x55), 1.1, Qt::DashLine));
  p.drawLine(grating, grating + QPointF(0, -175));
  p.drawLine(grating, normalEnd);

  Ray(p, slit, collimator);
  Ray(p, collimator, grating);
  Ray(p, grating, focusing);
  Ray(p, focusing, ccd);

  // Directions from the grating, in Qt's degrees.
  const auto dirTo = [&](QPointF to) { return qRadiansToDegrees(std::atan2(-(to.y() - grating.y()), to.x() - grating.x())); };
  const double toCollimator = dirTo(collimator), toFocusing = dirTo(focusing);
  AngleArc(p, grating, 58, normalAngle, 90, QStringLiteral("ψ"), 70);
  AngleArc(p, grating, 92, normalAngle, toFocusing, QStringLiteral("β"), 104);
  AngleArc(p, grating, 132, toCollimator, normalAngle, QStringLiteral("α"), 146);

  Mirror(p, collimator, 250);
  Mirror(p, focusing, 290);

  // Plane grating: a grey bar across the normal.
  p.save();
  p.translate(grating);
  p.rotate(psi);
  p.setPen(QPen(QColor(0x5D, 0x6D, 0x7E), 1));
  p.setBrush(QColor(0xA6, 0xAC, 0xAF));
  p.drawRect(QRectF(-38, 0, 76, 9));
  p.setPen(QPen(QColor(0x5D, 0x6D, 0x7E), 1));
  for (int x = -34; x <= 34; x += 5) p.drawLine(QPointF(x, 0), QPointF(x + 2, -3));
  p.restore();

  // Entrance slit: two jaws with a gap; CCD: a dark bar.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x22, 0x22, 0x22));
  p.drawRect(QRectF(slit.x() - 24, slit.y(), 21, 5));
  p.drawRect(QRectF(slit.x() + 3, slit.y(), 21, 5));
  p.setBrush(QColor(0x2B, 0x2B, 0x2B));
  p.drawRect(QRectF(ccd.x() - 30, ccd.y(), 60, 9));

  // λ on the ray towards the focusing mirror.
  const QPointF lambdaAt = Along(grating, focusing, 0.52) + QPointF(-13, 0);
  p.setFont(LabelFont(16, true));
  p.setPen(QColor(0xC8, 0x3C, 0x28));
  p.drawText(QRectF(lambdaAt.x() - 10, lambdaAt.y() - 11, 20, 22), Qt::AlignCenter, QStringLiteral("λ"));

  Label(p, collimator + QPointF(0, -36), QStringLiteral("准直反射镜"));
  Label(p, focusing + QPointF(0, -36), QStringLiteral("聚焦反射镜"));
  Label(p, slit + QPointF(0, 22), QStringLiteral("入射狭缝"));
  Label(p, ccd + QPointF(0, 24), QStringLiteral("CCD"));
  Label(p, grating + QPointF(0, 30), QStringLiteral("光栅"));
  Label(p, normalEnd + QPointF(8, -8), QStringLiteral("光栅法线"), 12);
  return img;
}

QColor SpectrumColour(double t) {  // t in [0, 1]: violet to cyan
  return QColor::fromHsvF(0.78 - 0.28 * t, 0.75, 1.0);
}

QImage Banner(int scale) {
  QImage img(447 * scale, 64 * scale, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.scale(scale, scale);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient bg(0, 0, 447, 0);
  bg.setColorAt(0, QColor(0x12, 0x3A, 0x70));
  bg.setColorAt(1, QColor(0x1E, 0x6F, 0xB8));
  p.setPen(Qt::NoPen);
  p.setBrush(bg);
  p.drawRoundedRect(QRectF(0.5, 0.5, 446, 63), 8, 8);

  // A thin spectrum strip along the bottom.
  for (int x = 14; x < 433; ++x) {
    p.setPen(SpectrumColour(static_cast<double>(x - 14) / 419.0));
    p.drawLine(x, 54, x, 57);
  }
  QFont title = LabelFont(34, true);
  title.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("WenQuanYi Micro Hei")});
  title.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
  p.setFont(title);
  p.setPen(Qt::white);
  p.drawText(QRectF(18, 4, 220, 48), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Sorvane"));
  p.setFont(LabelFont(15));
  p.setPen(QColor(0xD6, 0xE6, 0xF7));
  p.drawText(QRectF(200, 6, 232, 24), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("光栅光谱仪计算器"));
  p.setFont(LabelFont(11));
  p.setPen(QColor(0xA9, 0xC8, 0xEA));
  p.drawText(QRectF(200, 28, 232, 20), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("谱仪参数 · 光栅方程 · 单位换算"));
  return img;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));
  const auto save = [&out](const QImage& image, const char* name) {
    return image.save(out.filePath(QLatin1String(name)), "PNG", 9);
  };
  const bool ok = save(Diagram(1), "bitmap137.png") && save(Diagram(2), "bitmap137@2x.png") &&
                  save(Banner(1), "bitmap136.png") && save(Banner(2), "bitmap136@2x.png");
  if (!ok) std::fprintf(stderr, "could not write the pictures to %s\n", qPrintable(out.absolutePath()));
  return ok ? 0 : 1;
}
