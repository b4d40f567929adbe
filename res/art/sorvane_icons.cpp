// Writes the application icon as SVG: the full drawing (the scalable icon, rasterised for 48 px
// and up) and a simpler glyph for 16, 22, 24 and 32 px, drawn on each size's own pixel grid so
// its edges stay sharp. The build rasterises these files; run this after changing a drawing:
//   cmake --build <dir> --target sorvane_icons && <dir>/res/sorvane_icons <repo>/res/icons
// The SVGs it writes are committed.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace {

constexpr const char* kName = "org.sorvane.sorvane";

// Trims a coordinate to at most two decimals without trailing zeros, so the files diff well.
std::string Num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", std::round(v * 100) / 100 + 0.0);
  std::string s(buf);
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s == "-0" ? "0" : s;
}

std::string Hex(double r, double g, double b) {
  char buf[8];
  const auto c = [](double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c(r), c(g), c(b));
  return buf;
}

// Violet to cyan along t in [0, 1], as the banner's spectrum strip.
std::string SpectrumColour(double t) {
  const double h = (0.78 - 0.28 * t) * 6, s = 0.75, v = 1.0;
  const int sector = static_cast<int>(h) % 6;
  const double f = h - std::floor(h), p = v * (1 - s), q = v * (1 - s * f), u = v * (1 - s * (1 - f));
  switch (sector) {
    case 0: return Hex(v, u, p);
    case 1: return Hex(q, v, p);
    case 2: return Hex(p, v, u);
    case 3: return Hex(p, q, v);
    case 4: return Hex(u, p, v);
    default: return Hex(v, p, q);
  }
}

std::string SpectrumGradient(double x1, double x2) {
  std::ostringstream o;
  o << "    <linearGradient id=\"spectrum\" gradientUnits=\"userSpaceOnUse\" x1=\"" << Num(x1) << "\" y1=\"0\" x2=\""
    << Num(x2) << "\" y2=\"0\">\n";
  for (int i = 0; i <= 6; ++i) {
    o << "      <stop offset=\"" << Num(i / 6.0) << "\" stop-color=\"" << SpectrumColour(i / 6.0) << "\"/>\n";
  }
  o << "    </linearGradient>\n";
  return o.str();
}

struct Peak {
  double centre, width, height;
};

double Curve(const Peak* peaks, int count, double t) {
  double y = 0;
  for (int i = 0; i < count; ++i) {
    const double d = t - peaks[i].centre;
    y += peaks[i].height * std::exp(-d * d / (2 * peaks[i].width * peaks[i].width));
  }
  return y;
}

// The spectrum line from x = left to left + width over `samples` steps, and the area under it
// down to `bottom`.
struct SpectrumPaths {
  std::string line, area;
};

SpectrumPaths Spectrum(const std::function<double(double)>& y, double left, double width, double bottom, int samples) {
  std::ostringstream line, area;
  area << "M" << Num(left) << " " << Num(bottom);
  for (int i = 0; i <= samples; ++i) {
    const double t = static_cast<double>(i) / samples;
    const std::string pt = Num(left + t * width) + " " + Num(y(t));
    line << (i == 0 ? "M" : "L") << pt;
    area << "L" << pt;
  }
  area << "L" << Num(left + width) << " " << Num(bottom) << "Z";
  return {line.str(), area.str()};
}

std::string Header(int size, int viewBox) {
  std::ostringstream o;
  o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << size << "\" height=\"" << size << "\" viewBox=\"0 0 "
    << viewBox << " " << viewBox << "\">\n";
  return o.str();
}

std::string TileGradient(double y1, double y2) {
  return "    <linearGradient id=\"tile\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" y1=\"" + Num(y1) + "\" x2=\"0\" y2=\"" +
         Num(y2) + "\">\n      <stop offset=\"0\" stop-color=\"#2f80d8\"/>\n" +
         "      <stop offset=\"1\" stop-color=\"#1c5aa8\"/>\n    </linearGradient>\n";
}

std::string RoundRect(double x, double y, double w, double h, double r, const std::string& fill) {
  return "<rect x=\"" + Num(x) + "\" y=\"" + Num(y) + "\" width=\"" + Num(w) + "\" height=\"" + Num(h) + "\" rx=\"" +
         Num(r) + "\" fill=\"" + fill + "\"/>";
}

// How the keys are drawn at one size, in that size's pixels. At 48 and 64 px the keys are larger
// than the plain scale gives and their signs sit on whole pixels, or they would blur together.
struct KeyGeometry {
  double spacing, radius, arm, stroke, dot, lineWidth, lineShift;
};

KeyGeometry KeysFor(int size) {
  const double s = size / 128.0;
  switch (size) {
    case 48: return {11, 4.5, 2.5, 1, 0.75, 1, 0};
    case 64: return {12, 5.5, 3, 2, 1.1, 1, -0.5};
    default: return {24 * s, 10 * s, 5 * s, 2.4 * s, 1.6 * s, 1.2 * s, 0};
  }
}

// The full drawing: a blue tile, a display bar, four dark keys marked + − × ÷ with thin lines
// dropping onto a spectrum curve, dark blue under the curve. Designed on a 128 unit grid; below
// 128 px the tile and the bar are put on whole pixels.
std::string FullIcon(int size) {
  const double s = size / 128.0;
  const bool snap = size < 128;
  const auto px = [&](double v) { return snap ? std::round(v * s) : v * s; };
  const Peak peaks[] = {{0.2, 0.05, 0.9}, {0.45, 0.04, 0.6}, {0.66, 0.06, 1.0}, {0.86, 0.035, 0.5}};
  const double base = 116 * s, height = 38 * s, left = 10 * s, width = 108 * s;
  const auto y = [&](double t) { return base - height * Curve(peaks, 4, t); };
  const SpectrumPaths sp = Spectrum(y, left, width, size, 216);
  const double tile0 = px(4), tile1 = px(124), radius = 22 * s;
  const std::string clip = "<rect x=\"" + Num(tile0) + "\" y=\"" + Num(tile0) + "\" width=\"" + Num(tile1 - tile0) +
                           "\" height=\"" + Num(tile1 - tile0) + "\" rx=\"" + Num(radius) + "\"/>";
  const KeyGeometry key = KeysFor(size);
  const double cy = snap ? std::floor(52 * s) + (key.stroke == 1 ? 0.5 : 0) : 52 * s;
  const auto keyX = [&](int k) { return size / 2.0 + (k - 1.5) * key.spacing; };

  std::ostringstream o;
  o << Header(size, size) << "  <defs>\n"
    << TileGradient(0, size) << SpectrumGradient(left, left + width)
    << "    <clipPath id=\"inside\">" << clip << "</clipPath>\n"
    << "  </defs>\n"
    << "  " << RoundRect(tile0, tile0, tile1 - tile0, tile1 - tile0, radius, "url(#tile)") << "\n"
    << "  " << RoundRect(px(16), px(15), px(112) - px(16), px(35) - px(15), 5 * s, "#bfe3ff") << "\n"
    << "  <g clip-path=\"url(#inside)\">\n"
    << "    <path d=\"" << sp.area << "\" fill=\"#0e2f66\"/>\n"
    << "    <path d=\"" << sp.line << "\" fill=\"none\" stroke=\"url(#spectrum)\" stroke-width=\""
    << Num(std::max(1.5, 2.6 * s)) << "\" stroke-linecap=\"round\" stroke-linejoin=\"round\"/>\n"
    << "  </g>\n";
  o << "  <g stroke=\"#d8ecff\" stroke-opacity=\"0.75\" stroke-width=\"" << Num(key.lineWidth) << "\">\n";
  for (int k = 0; k < 4; ++k) {
    const double x = keyX(k) + key.lineShift;
    o << "    <path d=\"M" << Num(x) << " " << Num(cy + key.radius) << "V" << Num(y((keyX(k) - left) / width)) << "\"/>\n";
  }
  o << "  </g>\n  <g fill=\"#102545\">\n";
  for (int k = 0; k < 4; ++k) {
    o << "    <circle cx=\"" << Num(keyX(k)) << "\" cy=\"" << Num(cy) << "\" r=\"" << Num(key.radius) << "\"/>\n";
  }
  // Plus, minus, multiplication and division as strokes around each key's centre.
  const double a = key.arm, d = a * std::sqrt(0.5);
  const double c0 = keyX(0), c1 = keyX(1), c2 = keyX(2), c3 = keyX(3);
  const auto bar = [&](double cx) { return "M" + Num(cx - a) + " " + Num(cy) + "H" + Num(cx + a); };
  o << "  </g>\n  <g fill=\"none\" stroke=\"#ffffff\" stroke-width=\"" << Num(key.stroke) << "\" stroke-linecap=\""
    << (snap ? "butt" : "round") << "\">\n"
    << "    <path d=\"" << bar(c0) << "M" << Num(c0) << " " << Num(cy - a) << "V" << Num(cy + a) << "\"/>\n"
    << "    <path d=\"" << bar(c1) << "\"/>\n"
    << "    <path d=\"" << bar(c3) << "\"/>\n";
  if (!snap) {
    o << "    <path d=\"M" << Num(c2 - d) << " " << Num(cy - d) << "L" << Num(c2 + d) << " " << Num(cy + d) << "M"
      << Num(c2 + d) << " " << Num(cy - d) << "L" << Num(c2 - d) << " " << Num(cy + d) << "\"/>\n";
  }
  o << "  </g>\n  <g fill=\"#ffffff\">\n";
  // On a pixel grid a thin diagonal only blurs: the cross is drawn as steps of whole pixels.
  if (snap) {
    const double side = key.stroke;
    const int steps = static_cast<int>(2 * a - side);
    for (int i = 0; i <= steps; ++i) {
      for (double x : {c2 - a + i, c2 + a - side - i}) {
        o << "    <rect x=\"" << Num(x) << "\" y=\"" << Num(cy - a + i) << "\" width=\"" << Num(side) << "\" height=\""
          << Num(side) << "\"/>\n";
      }
    }
  }
  const double dotOffset = key.arm * 0.84;
  for (double dy : {-dotOffset, dotOffset}) {
    if (snap) {
      const double side = key.stroke;
      const double top = std::round(cy + dy - side / 2);
      o << "    <rect x=\"" << Num(c3 - side / 2) << "\" y=\"" << Num(top) << "\" width=\"" << Num(side) << "\" height=\""
        << Num(side) << "\"/>\n";
    } else {
      o << "    <circle cx=\"" << Num(c3) << "\" cy=\"" << Num(cy + dy) << "\" r=\"" << Num(key.dot) << "\"/>\n";
    }
  }
  o << "  </g>\n</svg>\n";
  return o.str();
}

// The small glyph: the tile, the display bar and a bright three-peak spectrum filled with its
// colours, every edge on a whole pixel of a `size` px grid. No keys and no dark area: at these
// sizes they would only blur the peaks.
std::string SmallIcon(int size) {
  const double u = size / 16.0;
  const int margin = std::max(1, size / 16);
  const int tile = size - 2 * margin;
  const double radius = std::round(3 * u * 2) / 2;
  const int barX = margin + static_cast<int>(std::lround(1.6 * u));
  const int barY = margin + static_cast<int>(std::lround(1.6 * u));
  const int barH = std::max(2, static_cast<int>(std::lround(2.2 * u)));
  const int barW = size - 2 * barX;
  const double bottom = size - margin, top = barY + barH + std::max(1.0, std::round(1.2 * u));
  const double base = bottom - std::max(1.0, std::round(u));
  const Peak peaks[] = {{0.2, 0.075, 0.7}, {0.5, 0.07, 1.0}, {0.8, 0.075, 0.55}};
  const auto y = [&](double t) { return base - (base - top) * Curve(peaks, 3, t); };
  const SpectrumPaths sp = Spectrum(y, margin, tile, size, 4 * size);
  const std::string clip = "<rect x=\"" + Num(margin) + "\" y=\"" + Num(margin) + "\" width=\"" + Num(tile) +
                           "\" height=\"" + Num(tile) + "\" rx=\"" + Num(radius) + "\"/>";

  std::ostringstream o;
  o << Header(size, size) << "  <defs>\n"
    << TileGradient(margin, bottom) << SpectrumGradient(margin + 0.1 * tile, margin + 0.9 * tile)
    << "    <clipPath id=\"inside\">" << clip << "</clipPath>\n"
    << "  </defs>\n"
    << "  " << RoundRect(margin, margin, tile, tile, radius, "url(#tile)") << "\n"
    << "  " << RoundRect(barX, barY, barW, barH, std::min(1.0, u * 0.75), "#bfe3ff") << "\n"
    << "  <g clip-path=\"url(#inside)\">\n"
    << "    " << RoundRect(0, top - std::round(u), size, size, 0, "#0e2f66") << "\n"
    << "    <path d=\"" << sp.area << "\" fill=\"url(#spectrum)\"/>\n"
    << "  </g>\n"
    << "</svg>\n";
  return o.str();
}

bool Write(const std::string& path, const std::string& text) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f << text;
  f.close();
  if (!f) std::fprintf(stderr, "cannot write %s\n", path.c_str());
  return static_cast<bool>(f);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string dir = argc > 1 ? argv[1] : ".";
  bool ok = Write(dir + "/" + kName + ".svg", FullIcon(128));
  for (int size : {16, 22, 24, 32, 48, 64}) {
    const std::string text = size <= 32 ? SmallIcon(size) : FullIcon(size);
    ok = Write(dir + "/" + kName + "-" + std::to_string(size) + ".svg", text) && ok;
  }
  return ok ? 0 : 1;
}
