// What the coverage window writes, without its widgets: the copied table, the summary's lines,
// the laser box's reading and the plot's ticks.

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "calc/coverage.h"
#include "calc/numtext.h"
#include "calc/setup.h"
#include "viewer/axis_ticks.h"
#include "viewer/band_marks.h"
#include "viewer/coverage_text.h"
#include "viewer/physical_range.h"
#include "viewer/pixel_table.h"
#include "viewer/placement.h"

namespace sorvane::viewer {
namespace {

// Keeps empty parts: n separators give n + 1 parts, so "a\n" splits into "a" and an empty text.
// Callers rely on that last part to see that the text ends with a separator.
std::vector<std::string> Split(const std::string& text, char sep) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (std::size_t at = text.find(sep); at != std::string::npos; at = text.find(sep, from)) {
    parts.push_back(text.substr(from, at - from));
    from = at + 1;
  }
  parts.push_back(text.substr(from));
  return parts;
}

// Comparing bytes tells 0.0 from -0.0 and catches a difference in the last digit. Two NaNs count
// as equal whatever their bits, since the written text does not carry a payload.
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b)); }

// A field read back as the double it stands for; the spellings of the non-finite values included.
double ReadBack(const std::string& field) {
  if (field == "inf") return std::numeric_limits<double>::infinity();
  if (field == "-inf") return -std::numeric_limits<double>::infinity();
  if (field == "nan") return std::numeric_limits<double>::quiet_NaN();
  double v = 0;
  const auto r = std::from_chars(field.data(), field.data() + field.size(), v);
  // The whole field has to be used up, so a number followed by stray characters counts as
  // unreadable. The odd figure returned then shows up as a mismatch in the caller's comparison.
  if (r.ec != std::errc() || r.ptr != field.data() + field.size()) return -12345.678;  // no number
  return v;
}

// One calculation to list. Without a laser the table has no shift column, which changes both the
// header and the number of fields in a row.
struct TableCase {
  const char* name;
  SpectrometerInput input;
  std::optional<double> laser;
};

// The baseline for most tests below, so the literal figures they expect (centre 500 nm, range
// 446.5660 to 550.9398 nm) hang on what PageInput returns for this pair.
SpectrometerInput StartUp() { return *PageInput(0, 0); }
// Edits a fresh copy of the start-up input, so cases do not affect each other. The parameter is a
// plain function pointer, so the lambdas passed in cannot capture anything.
SpectrometerInput Changed(void (*change)(SpectrometerInput&)) {
  SpectrometerInput in = StartUp();
  change(in);
  return in;
}

// Every field of the copied text is its cell's core figure, bit for bit, in the CSV's columns.
TEST(PixelTsv, EveryFieldReadsBackAsTheCoresFigure) {
  const TableCase cases[] = {
      {"start-up", StartUp(), std::nullopt},
      {"start-up, 532 nm laser", StartUp(), 532.0},
      {"Vorsa-750 on the 1024-pixel detector, laser 785", *PageInput(3, 1), 785.0},
      {"odd pixel count", Changed([](SpectrometerInput& in) { in.pixelCount = 7; }), 532.0},
      {"asin failure", Changed([](SpectrometerInput& in) { in.centerWavelength = 5000; }), 532.0},
      {"order 0", Changed([](SpectrometerInput& in) { in.order = 0; }), std::nullopt},
      {"focal length 0", Changed([](SpectrometerInput& in) { in.focalLength = 0; }), std::nullopt},
  };
  for (const TableCase& c : cases) {
    SCOPED_TRACE(c.name);
    const PixelTable table = MakePixelTable(c.input, CalculateSpectrometer(c.input), c.laser);
    // An empty row list asks for the whole table, not for an empty text.
    const std::string tsv = PixelTsv(table, {});
    ASSERT_FALSE(tsv.empty());
    EXPECT_EQ(tsv.back(), '\n');
    std::vector<std::string> lines = Split(tsv, '\n');
    lines.pop_back();  // after the last LF
    // One header line comes before the rows.
    ASSERT_EQ(lines.size(), table.rows + 1);
    EXPECT_EQ(lines[0], c.laser ? "pixel\toffset\tx_mm\twavelength_nm\twavenumber_cm1\tshift_cm1\tbandwidth_nm\tbandwidth_cm1"
                                : "pixel\toffset\tx_mm\twavelength_nm\twavenumber_cm1\tbandwidth_nm\tbandwidth_cm1");
    for (std::size_t i = 0; i < table.rows; ++i) {
      const PixelRow row = PixelRowAt(table, i);
      // The first column is the pixel number, counted from 1, while rows are indexed from 0: row 0
      // is written as pixel 1.
      std::vector<double> want{static_cast<double>(i + 1), static_cast<double>(row.offset), row.xMm, row.wavelength,
                               row.wavenumber};
      // The shift sits between the wavenumber and the bandwidths, as in the header. The optional
      // is dereferenced only for cases with a laser.
      if (c.laser) want.push_back(*row.shift);
      want.push_back(row.bandwidthNm);
      want.push_back(row.bandwidthCm1);
      const std::vector<std::string> fields = Split(lines[i + 1], '\t');
      ASSERT_EQ(fields.size(), want.size()) << lines[i + 1];
      for (std::size_t k = 0; k < want.size(); ++k) {
        EXPECT_TRUE(SameBits(ReadBack(fields[k]), want[k])) << "row " << i << " field " << k << ": " << fields[k];
        // SameBits takes any NaN for any other, so a sign on a written NaN would pass above; the
        // spelling needs its own check.
        EXPECT_NE(fields[k], "-nan");
      }
    }
  }
}

TEST(PixelTsv, SelectedRowsInTheGivenOrderAndNothingPastTheList) {
  const SpectrometerInput in = StartUp();
  const PixelTable table = MakePixelTable(in, CalculateSpectrometer(in));
  // Deliberately out of order. The last two indices are just past the end and far past it; both
  // must be dropped without leaving an empty line.
  const std::vector<std::size_t> rows{4, 0, table.rows - 1, table.rows, 1u << 30};
  const std::vector<std::string> lines = Split(PixelTsv(table, rows), '\n');
  ASSERT_EQ(lines.size(), 5u);  // header, three rows, the empty text after the last LF
  // Row index 4 is pixel 5, index 0 is pixel 1, and the last index, rows - 1, is the pixel
  // numbered rows.
  EXPECT_EQ(lines[1].substr(0, lines[1].find('\t')), "5");
  EXPECT_EQ(lines[2].substr(0, lines[2].find('\t')), "1");
  EXPECT_EQ(lines[3].substr(0, lines[3].find('\t')), std::to_string(table.rows));
  EXPECT_EQ(lines[4], "");
}

TEST(PixelTsv, AHugeDetectorListsAndCopiesOnlyTheCappedRows) {
  // The largest 32-bit int, so arithmetic on the pixel count that adds to it in int would
  // overflow.
  const SpectrometerInput in = Changed([](SpectrometerInput& in) { in.pixelCount = 2147483647; });
  const PixelTable table = MakePixelTable(in, CalculateSpectrometer(in));
  EXPECT_EQ(table.rows, 2147483646u);
  EXPECT_EQ(ListedRows(table), kMaxListedRows);
  const std::string tsv = PixelTsv(table, {});
  // The table still reports its full row count, but the text stops at the cap; the extra line feed
  // belongs to the header.
  EXPECT_EQ(static_cast<std::size_t>(std::count(tsv.begin(), tsv.end(), '\n')), kMaxListedRows + 1);
}

#ifdef SORVANE_CALC_BIN
// The command line's CSV of the same calculation, with tabs for commas.
std::string CliCsv(const std::string& arguments) {
  // The program's path is quoted for the shell, in case it contains spaces. The arguments go in as
  // they are, because a case may bring its own quotes, as 'Mernel 1024' does.
  const std::string command = std::string("'") + SORVANE_CALC_BIN + "' pixels --format csv " + arguments;
  std::string out;
  // If the pipe cannot be opened the result stays empty, which the caller's ASSERT turns into a
  // failure.
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buf[65536];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) out.append(buf, n);
    pclose(pipe);
  }
  return out;
}

TEST(PixelTsv, IsTheCommandLinesCsvWithTabs) {
  struct CliCase {
    const char* arguments;
    SpectrometerInput input;
    std::optional<double> laser;
  };
  const CliCase cases[] = {
      {"", StartUp(), std::nullopt},
      {"--laser 532", StartUp(), 532.0},
      {"--model Vorsa-750 --ccd 'Mernel 1024' --laser 785", *PageInput(3, 1), 785.0},
  };
  for (const CliCase& c : cases) {
    SCOPED_TRACE(c.arguments);
    std::string csv = CliCsv(c.arguments);
    ASSERT_FALSE(csv.empty());
    // Every comma is replaced, so this works only as long as no CSV field contains one itself.
    for (char& ch : csv) {
      if (ch == ',') ch = '\t';
    }
    // A comparison of whole texts: header, number spelling, row count and line ends all have to
    // agree between the window and the command line.
    EXPECT_EQ(PixelTsv(MakePixelTable(c.input, CalculateSpectrometer(c.input), c.laser), {}), csv);
  }
}
#endif

// Three outcomes are told apart: blank text means no laser and is no error, a usable number gives
// a laser, and anything else gives no laser with rejected set. A caller that looked only at the
// empty optional could not tell the first from the last.
TEST(LaserBox, EmptyIsNoneAndWhatIsNoPositiveWavelengthIsRejected) {
  struct Case {
    const char* text;
    std::optional<double> laser;
    bool rejected;
  };
  // Surrounding blanks and a unit after the number are tolerated, so "532nm" reads as 532. Zero,
  // negative values, "nan" and a number too large for a double ("1e999") are rejected.
  const Case cases[] = {
      {"", std::nullopt, false},      {"  \t", std::nullopt, false}, {"532", 532.0, false},
      {" 632.8 ", 632.8, false},      {"1e3", 1000.0, false},        {"532nm", 532.0, false},
      {"0", std::nullopt, true},      {"-532", std::nullopt, true},  {"abc", std::nullopt, true},
      {"1e999", std::nullopt, true},  {".", std::nullopt, true},     {"nan", std::nullopt, true},
  };
  for (const Case& c : cases) {
    const LaserReading r = ReadLaser(c.text);
    EXPECT_EQ(r.laser, c.laser) << '"' << c.text << '"';
    EXPECT_EQ(r.rejected, c.rejected) << '"' << c.text << '"';
  }
}

// The value shown beside a caption; "<none>" when no such line exists.
std::string ValueOf(const std::vector<SummaryLine>& lines, const std::string& caption) {
  for (const SummaryLine& l : lines) {
    // The caption has to match in full, so asking for "波长" finds the centre pixel's line and not
    // "波长(起始 – 终止)". With repeated captions the first one counts.
    if (l.kind == LineKind::kFigure && l.caption == caption) return l.value;
  }
  return "<none>";
}

// Searches for a part of the caption, because notes and warnings carry their whole sentence there
// and have no separate value to look at.
bool HasLine(const std::vector<SummaryLine>& lines, LineKind kind, const std::string& part) {
  for (const SummaryLine& l : lines) {
    if (l.kind == kind && l.caption.find(part) != std::string::npos) return true;
  }
  return false;
}

std::vector<SummaryLine> LinesFor(const SpectrometerInput& in, std::optional<double> laser) {
  // Leaves out the third argument of SummaryLines, so callers that need the pixel table or a
  // filter edge call SummaryLines themselves.
  return SummaryLines(SummarizeCoverage(in, CalculateSpectrometer(in), laser), in.order);
}

TEST(SummaryLines, StartUpFiguresInTheCoresFormats) {
  const SpectrometerInput in = StartUp();
  const SpectrometerResult r = CalculateSpectrometer(in);
  const CoverageSummary s = SummarizeCoverage(in, r);
  const std::vector<SummaryLine> lines = SummaryLines(s, in.order);
  // Figures written out as literals pin the calculation itself. Those built with FormatFixed4 from
  // the summary check only that the right figure lands beside the right caption.
  EXPECT_EQ(ValueOf(lines, "波长(起始 – 终止)"), "446.5660 – 550.9398 nm");
  EXPECT_EQ(ValueOf(lines, "波数(起始 – 终止)"),
            FormatFixed4(*s.startWavenumber) + " – " + FormatFixed4(*s.endWavenumber) + " cm-1");
  EXPECT_EQ(ValueOf(lines, "像素带宽"), "0.0524 nm");
  EXPECT_EQ(ValueOf(lines, "像素带宽(波数)"), FormatFixed4(*s.centerBandwidthCm1) + " cm-1");
  EXPECT_EQ(ValueOf(lines, "2 级光的波长"), FormatFixed4(s.higherOrder->from) + " – " + FormatFixed4(s.higherOrder->to) + " nm");
  EXPECT_TRUE(HasLine(lines, LineKind::kNote, "之间的长波通滤光片可滤除 2 级光"));
  EXPECT_EQ(ValueOf(lines, "狭缝限制带宽"), "0.1745 nm");
  // Two pixels of 0.0524 nm span about 0.105 nm, less than the slit's 0.1745 nm, so the slit sets
  // the resolution.
  EXPECT_EQ(ValueOf(lines, "分辨率(估计)"), "0.1745 nm(受狭缝限制)");
  EXPECT_EQ(ValueOf(lines, "分辨本领"), FormatFixed0(*s.resolvingPower));
  EXPECT_EQ(ValueOf(lines, "激光波长"), "<none>");
}

TEST(SummaryLines, LaserOrderAndDetectorCases) {
  struct Case {
    const char* name;
    SpectrometerInput input;
    std::optional<double> laser;
    std::vector<std::pair<LineKind, std::string>> present;
    std::vector<std::string> absent;  // captions of figures
  };
  const Case cases[] = {
      {"532 nm laser inside the window", StartUp(), 532.0,
       {{LineKind::kWarning, "激光线落在探测器的波长范围内"}}, {}},
      {"785 nm laser outside it", StartUp(), 785.0, {}, {}},
      {"second order: light of orders 3 and 1",
       Changed([](SpectrometerInput& in) {
         in.order = 2;
         in.centerWavelength = 250;
       }),
       std::nullopt, {}, {}},
      {"order 0: no overlap", Changed([](SpectrometerInput& in) { in.order = 0; }), std::nullopt,
       {{LineKind::kNote, "衍射级次不大于 0"}}, {"1 级光的波长"}},
      {"one pixel: no rows", Changed([](SpectrometerInput& in) { in.pixelCount = 1; }), 532.0,
       {{LineKind::kNote, "像元数少于 2"}}, {"2 级光的波长"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<SummaryLine> lines = LinesFor(c.input, c.laser);
    for (const auto& [kind, part] : c.present) EXPECT_TRUE(HasLine(lines, kind, part)) << part;
    for (const std::string& caption : c.absent) EXPECT_EQ(ValueOf(lines, caption), "<none>") << caption;
    const bool warned = HasLine(lines, LineKind::kWarning, "激光线落在");
    // The expectation comes from the case's name: a name containing "inside" demands the warning
    // and any other name forbids it. Renaming a case can therefore change what is tested.
    EXPECT_EQ(warned, std::string(c.name).find("inside") != std::string::npos);
    // The shift line depends on the laser alone; it is there even in the one-pixel case, which has
    // no rows.
    EXPECT_EQ(ValueOf(lines, "拉曼位移(起始 – 终止)") != "<none>", c.laser.has_value());
  }
  // Takes the second-order case by its position, so a case inserted before it would shift this
  // index. The grating passes equal products of order and wavelength at one angle: 2 x 250 nm is
  // also 1 x 500 nm and 3 x 166.7 nm, hence neighbours on both sides.
  const std::vector<SummaryLine> second = LinesFor(cases[2].input, std::nullopt);
  EXPECT_NE(ValueOf(second, "3 级光的波长"), "<none>");
  EXPECT_NE(ValueOf(second, "1 级光的波长"), "<none>");
}

// An asin failure (and the other ways to non-finite figures) shows "—", never inf or nan.
TEST(SummaryLines, NonFiniteFiguresShowADash) {
  // Three different ways to lose the figures: a centre wavelength out of the grating's reach, a
  // zero groove density and a detector without pixels.
  const SpectrometerInput cases[] = {
      Changed([](SpectrometerInput& in) { in.centerWavelength = 5000; }),
      Changed([](SpectrometerInput& in) { in.density = 0; }),
      Changed([](SpectrometerInput& in) { in.pixelCount = 0; }),
  };
  for (const SpectrometerInput& in : cases) {
    SCOPED_TRACE("centre " + std::to_string(in.centerWavelength) + ", N " + std::to_string(in.density));
    const std::vector<SummaryLine> lines = LinesFor(in, 532.0);
    bool dash = false;
    for (const SummaryLine& l : lines) {
      EXPECT_EQ(l.value.find("inf"), std::string::npos) << l.caption << ": " << l.value;
      EXPECT_EQ(l.value.find("nan"), std::string::npos) << l.caption << ": " << l.value;
      // One dash is enough here, since some figures, such as the laser's own wavelength, can still
      // be known.
      dash = dash || l.value == kMissingFigure;
    }
    EXPECT_TRUE(dash);
    // A non-empty text from PlotProblem is the reason why nothing can be plotted; for a good
    // calculation it is empty, as the last check of this test shows.
    EXPECT_FALSE(PlotProblem(CalculateSpectrometer(in), PixelRowCount(in), false).empty());
  }
  const SpectrometerInput asin = cases[0];
  EXPECT_NE(PlotProblem(CalculateSpectrometer(asin), PixelRowCount(asin), false).find("反正弦"), std::string::npos);
  EXPECT_TRUE(PlotProblem(CalculateSpectrometer(StartUp()), 2000, true).empty());
}

TEST(AxisTicks, RoundStepsInsideTheRangeForAnyNumbers) {
  const double inf = std::numeric_limits<double>::infinity(), nan = std::nan(""),
               big = std::numeric_limits<double>::max(), tiny = std::numeric_limits<double>::denorm_min();
  struct Case {
    double a, b;
    bool whole;
    bool ticks;  // some ticks expected
  };
  // Covers ranges that break simple step arithmetic: equal ends, neighbours near the limit of a
  // double's precision (1e16 and 1e16 + 2), spans whose width overflows (-big to big), denormals,
  // and NaN or infinite ends. Where only one end is NaN, ticks are still expected.
  const Case cases[] = {
      {446.566, 550.9398, false, true}, {-3596.1157, 646.1882, false, true}, {500, 500, false, true},
      {0, 0, false, true},              {1e16, 1e16 + 2, false, true},       {-big, big, false, true},
      {big, big, false, true},          {tiny, 2 * tiny, false, true},       {1, 2000, true, true},
      {1, 2, true, true},               {1, 2147483646, true, true},         {nan, nan, false, false},
      {-inf, inf, false, false},        {nan, 7, false, true},               {1e-300, 1e300, false, true},
  };
  for (const Case& c : cases) {
    std::ostringstream name;
    name << c.a << " .. " << c.b;
    SCOPED_TRACE(name.str());
    // Whole-number ranges are used as given; the others are padded, which also has to turn equal
    // or non-finite ends into a finite range with high above low, as checked next.
    const AxisRange range = c.whole ? AxisRange{c.a, c.b} : PaddedRange(c.a, c.b, 0.04);
    EXPECT_TRUE(std::isfinite(range.low) && std::isfinite(range.high) && range.high > range.low);
    const AxisTicks t = NiceTicks(range, 6, c.whole);
    // Six is a wish, not a limit: rounding the step to a convenient size may give a few more, and
    // up to eight are accepted.
    EXPECT_LE(t.values.size(), 8u);
    if (c.ticks) {
      EXPECT_GE(t.values.size(), 2u) << "step " << t.step;
    }
    std::vector<std::string> labels;
    for (std::size_t i = 0; i < t.values.size(); ++i) {
      EXPECT_GE(t.values[i], range.low);
      EXPECT_LE(t.values[i], range.high);
      if (c.whole) {
        EXPECT_EQ(t.values[i], std::floor(t.values[i]));
      }
      labels.push_back(TickLabel(t.values[i], t.step));
      if (i > 0) {
        EXPECT_GT(t.values[i], t.values[i - 1]);
        // Ticks can differ as numbers and still print the same when the label has too few digits,
        // so the texts are compared as well.
        EXPECT_NE(labels[i], labels[i - 1]) << "neighbouring ticks read alike";
      }
    }
  }
  // The step decides the number of decimals: 20 gives none, 0.05 gives two. A rounding remnant
  // such as -1e-17 has to read as zero without a minus sign.
  EXPECT_EQ(TickLabel(500, 20), "500");
  EXPECT_EQ(TickLabel(0.25, 0.05), "0.25");
  EXPECT_EQ(TickLabel(-1e-17, 0.5), "0.0");
  EXPECT_EQ(TickLabel(-2000, 1000), "-2000");
}


// The whole summary for a few inputs, held against a fixed text built from the core's figures:
// ranges from start to end (never back to front), a missing range as one "—", every line there.
TEST(SummaryLines, TheWholeSummaryForLaserOrderAndUnreachableCentre) {
  const auto f4 = [](double v) { return FormatFixed4(v); };
  // Flattens the lines so that one comparison covers their order and completeness. Headings, notes
  // and warnings all appear in brackets, so a wrong kind among these would not show here.
  const auto text = [](const std::vector<SummaryLine>& lines) {
    std::string out;
    for (const SummaryLine& l : lines) out += l.kind == LineKind::kFigure ? l.caption + ": " + l.value + "\n" : "[" + l.caption + "]\n";
    return out;
  };
  {
    SCOPED_TRACE("start-up, 532 nm laser");
    const SpectrometerInput in = StartUp();
    const CoverageSummary s = SummarizeCoverage(in, CalculateSpectrometer(in), 532.0);
    // A small wavelength width turns into wavenumbers as 10^7 x width / wavelength squared: 10^7 x
    // 0.1745 / 500^2 is about 6.98 cm-1, in line with the literal checked below.
    const double resCm1 = (10000000 * *s.resolution) / (*s.centerWavelength * *s.centerWavelength);
    const std::string want =
        "[探测器覆盖范围]\n"
        "波长(起始 – 终止): 446.5660 – 550.9398 nm\n"
        "波数(起始 – 终止): " + f4(*s.startWavenumber) + " – " + f4(*s.endWavenumber) + " cm-1\n"
        "激光波长: 532.0000 nm\n"
        "拉曼位移(起始 – 终止): " + f4(*s.startShift) + " – " + f4(*s.endShift) + " cm-1\n"
        "[激光线落在探测器的波长范围内：瑞利散射光会直接照到探测器。]\n"
        "[中心像素(偏移 0)]\n"
        "波长: 500.0000 nm\n"
        "像素带宽: 0.0524 nm\n"
        "像素带宽(波数): " + f4(*s.centerBandwidthCm1) + " cm-1\n"
        "[级次重叠]\n"
        "2 级光的波长: " + f4(s.higherOrder->from) + " – " + f4(s.higherOrder->to) + " nm\n"
        "[截止波长在 " + f4(*s.higherOrder->longpassMin) + " – " + f4(*s.higherOrder->longpassMax) + " nm 之间的长波通滤光片可滤除 2 级光。]\n"
        "[分辨率]\n"
        "狭缝限制带宽: 0.1745 nm\n"
        "像素限制带宽(2 像素): " + f4(*s.pixelBandpass) + " nm\n"
        "分辨率(估计): 0.1745 nm(受狭缝限制)\n"
        "分辨率(波数): " + f4(resCm1) + " cm-1\n"
        "分辨本领: " + FormatFixed0(*s.resolvingPower) + "\n";
    EXPECT_EQ(text(SummaryLines(s, in.order)), want);
    // Shifts grow with wavelength, so the start end is the smaller one: about -3596 cm-1 at
    // 446.566 nm and 646 cm-1 at 550.94 nm for a 532 nm laser.
    EXPECT_LT(*s.startShift, *s.endShift);
    EXPECT_EQ(f4(resCm1), "6.9814");
  }
  {
    SCOPED_TRACE("order 2 at 250 nm: the orders 3 and 1 beside it");
    const SpectrometerInput in = Changed([](SpectrometerInput& i) {
      i.order = 2;
      i.centerWavelength = 250;
    });
    const CoverageSummary s = SummarizeCoverage(in, CalculateSpectrometer(in));
    const std::vector<SummaryLine> lines = SummaryLines(s, in.order);
    EXPECT_EQ(ValueOf(lines, "波长(起始 – 终止)"), f4(*s.startWavelength) + " – " + f4(*s.endWavelength) + " nm");
    EXPECT_EQ(ValueOf(lines, "3 级光的波长"), f4(s.higherOrder->from) + " – " + f4(s.higherOrder->to) + " nm");
    EXPECT_EQ(ValueOf(lines, "1 级光的波长"), f4(s.lowerOrder->from) + " – " + f4(s.lowerOrder->to) + " nm");
    EXPECT_EQ(ValueOf(lines, "波长"), "250.0000 nm");
  }
  {
    SCOPED_TRACE("a centre the grating cannot reach: every figure unknown, nothing said of filters");
    const SpectrometerInput in = Changed([](SpectrometerInput& i) { i.centerWavelength = 5000; });
    const PixelTable table = MakePixelTable(in, CalculateSpectrometer(in), 532.0);
    // The table is handed over although none of its figures is usable, so that the check for the
    // warning about unphysical rows below means something.
    const std::vector<SummaryLine> lines = SummaryLines(SummarizeCoverage(in, CalculateSpectrometer(in), 532.0), in.order, {&table, {}});
    for (const char* caption : {"波长(起始 – 终止)", "波数(起始 – 终止)", "拉曼位移(起始 – 终止)", "2 级光的波长", "波长", "像素限制带宽(2 像素)",
                                "分辨率(估计)", "分辨率(波数)"}) {
      EXPECT_EQ(ValueOf(lines, caption), "—") << caption;
    }
    // Without a known overlap range there is no cut-off to recommend, so filters must not be
    // mentioned in either kind of line.
    EXPECT_FALSE(HasLine(lines, LineKind::kWarning, "滤光片")) << text(lines);
    EXPECT_FALSE(HasLine(lines, LineKind::kNote, "滤光片")) << text(lines);
    EXPECT_FALSE(HasLine(lines, LineKind::kWarning, "物理意义")) << text(lines);
  }
}

// The notes a Raman user needs: a laser far from the detector, a filter edge, rows that are not physical.
TEST(SummaryLines, FarLaserFilterEdgeAndRowsThatAreNotPhysical) {
  struct Case {
    const char* name;
    SpectrometerInput input;
    std::optional<double> laser;
    std::optional<double> edge;
    std::vector<std::string> warnings;  // parts of warning lines, in order
    std::vector<std::string> absent;  // parts no warning has
  };
  const SpectrometerInput wide = Changed([](SpectrometerInput& in) { in.pixelCount = 100000; });
  // The shift is 10^7/laser - 10^7/wavelength. For 300 nm the start end gives 33333.3 - 22393.1 =
  // 10940.2 cm-1, beyond 4000, while 420 nm gives about 1416 and needs no warning. For 785 nm even
  // the far end is negative, about -5412; that case must carry the anti-Stokes warning alone and
  // not the one about 4000 as well.
  const Case cases[] = {
      {"532 nm on the detector", StartUp(), 532.0, std::nullopt, {"激光线落在"}, {"反斯托克斯", "超过 4000"}},
      {"785 nm: all anti-Stokes", StartUp(), 785.0, std::nullopt, {"整个探测器都在激光线的反斯托克斯一侧"}, {"超过 4000"}},
      {"300 nm: the start end beyond 4000 cm-1", StartUp(), 300.0, std::nullopt, {"较近的一端（起始端）拉曼位移也有 10940.2"}, {"反斯托克斯"}},
      {"420 nm: near enough", StartUp(), 420.0, std::nullopt, {}, {"反斯托克斯", "超过 4000", "激光线落在"}},
      {"100 000 pixels", wide, std::nullopt, std::nullopt, {"从像素 ", "没有物理意义"}, {}},
      {"start-up: every row physical", StartUp(), std::nullopt, std::nullopt, {}, {"物理意义"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SpectrometerResult r = CalculateSpectrometer(c.input);
    const PixelTable table = MakePixelTable(c.input, r, c.laser);
    const std::vector<SummaryLine> lines = SummaryLines(SummarizeCoverage(c.input, r, c.laser), c.input.order, {&table, c.edge});
    for (const std::string& part : c.warnings) EXPECT_TRUE(HasLine(lines, LineKind::kWarning, part)) << part;
    for (const std::string& part : c.absent) EXPECT_FALSE(HasLine(lines, LineKind::kWarning, part)) << part;
  }

  // The usable shifts above a filter edge: from the edge (or the detector's start) to its end.
  const SpectrometerInput in = StartUp();
  const SpectrometerResult r = CalculateSpectrometer(in);
  const CoverageSummary s = SummarizeCoverage(in, r, 532.0);
  const auto shiftOf = [](double wl) { return 10000000 / 532.0 - 10000000 / wl; };
  // An edge inside the detector's range cuts the usable shifts from below: 540 nm corresponds to
  // 18797.0 - 18518.5 = 278.5 cm-1, and the upper end stays the detector's own.
  EXPECT_EQ(ValueOf(SummaryLines(s, in.order, {nullptr, 540.0}), "滤光片(540.0000 nm 以上)可用拉曼位移"),
            FormatFixed4(shiftOf(540)) + " – " + FormatFixed4(shiftOf(r.endWavelength)) + " cm-1");
  // At 400 nm the edge lies below the detector's start, so it cuts off nothing and the full range
  // remains.
  EXPECT_EQ(ValueOf(SummaryLines(s, in.order, {nullptr, 400.0}), "滤光片(400.0000 nm 以上)可用拉曼位移"),
            FormatFixed4(*s.startShift) + " – " + FormatFixed4(*s.endShift) + " cm-1");
  // 600 nm is past the detector's end at 550.94 nm, so a sentence takes the place of a range.
  EXPECT_EQ(ValueOf(SummaryLines(s, in.order, {nullptr, 600.0}), "滤光片(600.0000 nm 以上)可用拉曼位移"), "无：探测器全在滤光片截止波长以下");
  // With no laser there is no shift to speak of, so the line is left out altogether.
  EXPECT_EQ(ValueOf(SummaryLines(SummarizeCoverage(in, r), in.order, {nullptr, 540.0}), "滤光片(540.0000 nm 以上)可用拉曼位移"), "<none>");
}

// The physical rows found by probes and binary search are those a visit of every row finds.
TEST(PhysicalRows, AgreeWithEveryRowAndTheNoteNamesTheFirstPixel) {
  struct Case {
    const char* name;
    SpectrometerInput input;
  };
  // Chosen so that physical rows may fill the table, stop short of its ends or, for the asin
  // failure, be missing; the plain scan below settles which applies.
  const Case cases[] = {
      {"start-up", StartUp()},
      {"100 000 pixels", Changed([](SpectrometerInput& in) { in.pixelCount = 100000; })},
      {"30 000 pixels at 900 nm", Changed([](SpectrometerInput& in) {
         in.pixelCount = 30000;
         in.centerWavelength = 900;
       })},
      {"short focal length", Changed([](SpectrometerInput& in) { in.focalLength = 5; })},
      {"asin failure", Changed([](SpectrometerInput& in) { in.centerWavelength = 5000; })},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PixelTable table = MakePixelTable(c.input, CalculateSpectrometer(c.input));
    std::optional<PhysicalRows> want;
    for (std::size_t i = 0; i < table.rows; ++i) {
      if (!IsPhysicalRow(table, i)) continue;
      // The first hit sets both ends and later hits move only the last one. The result is the
      // outermost pair, whatever lies between.
      if (!want) want = PhysicalRows{i, i};
      want->last = i;
    }
    const std::optional<PhysicalRows> got = FindPhysicalRows(table);
    ASSERT_EQ(got.has_value(), want.has_value());
    // The ASSERT above has already made sure that both searches found nothing, so there is nothing
    // left to compare.
    if (!want) continue;
    EXPECT_EQ(got->first, want->first);
    EXPECT_EQ(got->last, want->last);
    const std::string note = PhysicalNote(table, got);
    if (want->last + 1 < table.rows) {
      // The row after the last physical one has index last + 1, and pixel numbers count from 1,
      // hence last + 2: if row 9 is the last, the note names pixel 11.
      EXPECT_NE(note.find("从像素 " + std::to_string(want->last + 2) + " 起"), std::string::npos) << note;
    }
    if (want->first == 0 && want->last + 1 == table.rows) {
      EXPECT_EQ(note, "");
    }
  }
}

// Along one axis every label has one notation, however the magnitudes differ.
TEST(AxisTicks, OneNotationAlongAnAxis) {
  struct Case {
    double low, high;
    bool scientific;
  };
  // Very large and very small magnitudes call for an exponent, ordinary ones do not. The flag
  // holds for the whole axis, so a tick at zero has to follow it too.
  const Case cases[] = {
      {0, 2.1e7, true}, {-3e7, 1e6, true}, {446, 551, false}, {-3600, 650, false}, {0, 0.00025, true}, {0.1, 0.9, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.low) + " .. " + std::to_string(c.high));
    const AxisTicks ticks = NiceTicks({c.low, c.high}, 6);
    const std::vector<std::string> labels = TickLabels(ticks);
    ASSERT_EQ(labels.size(), ticks.values.size());
    ASSERT_GE(labels.size(), 2u);
    // npos stands for "not set yet"; the first label sets the number of decimals that the others
    // must share.
    std::size_t width = std::string::npos;
    for (std::size_t i = 0; i < labels.size(); ++i) {
      const std::string& l = labels[i];
      EXPECT_EQ(l.find('e') != std::string::npos, c.scientific) << l;
      // The same digits after the point (the exponent aside).
      const std::string mantissa = l.substr(0, l.find('e'));
      const std::size_t point = mantissa.find('.');
      // "0.25" counts two decimals; a mantissa without a point, as in "5e+06", counts none.
      const std::size_t decimals = point == std::string::npos ? 0 : mantissa.size() - point - 1;
      if (width == std::string::npos) width = decimals;
      EXPECT_EQ(decimals, width) << l;
      if (i > 0) {
        EXPECT_NE(l, labels[i - 1]);
      }
    }
  }
}

TEST(BandMarks, ReadAndPlacedOnTheDetector) {
  // Semicolons, commas and the full-width comma all separate marks, and the empty pieces at the
  // end are ignored. A number with cm-1 is a Raman shift; one with nm or no unit is a wavelength.
  // A piece without a readable number is kept whole for the rejected list.
  const MarksReading r = ReadMarks("Si 520.7 cm-1; Hg 546.07 nm，1332cm-1, 800, 金刚石 x cm-1;;");
  ASSERT_EQ(r.marks.size(), 4u);
  EXPECT_EQ(r.marks[0].label, "Si");
  EXPECT_EQ(r.marks[0].value, 520.7);
  EXPECT_TRUE(r.marks[0].shift);
  EXPECT_EQ(r.marks[1].label, "Hg");
  EXPECT_FALSE(r.marks[1].shift);
  EXPECT_EQ(r.marks[2].value, 1332);
  EXPECT_TRUE(r.marks[2].shift);
  EXPECT_FALSE(r.marks[3].shift);
  ASSERT_EQ(r.rejected, std::vector<std::string>{"金刚石 x cm-1"});

  const SpectrometerInput in = StartUp();
  const SpectrometerResult res = CalculateSpectrometer(in);
  const std::vector<PlacedMark> withLaser = PlaceMarks(r.marks, SummarizeCoverage(in, res, 532.0));
  // A shift becomes a wavelength by taking it off the laser's wavenumber: for 1332 cm-1 at 532 nm,
  // 18797.0 - 1332 = 17465.0 cm-1, which is 572.6 nm.
  EXPECT_DOUBLE_EQ(*withLaser[0].wavelength, 10000000 / (10000000 / 532.0 - 520.7));
  EXPECT_TRUE(withLaser[0].onDetector);  // Si at 546.9 nm
  EXPECT_TRUE(withLaser[1].onDetector);
  EXPECT_FALSE(withLaser[2].onDetector);  // diamond at 572.6 nm, past 550.94
  EXPECT_FALSE(withLaser[3].onDetector);
  // Marks are named by the text the user typed, so "1332cm-1" keeps its missing space.
  EXPECT_EQ(MarksNote(withLaser, r.rejected), "不在探测器上：1332cm-1、800。读不出数值：金刚石 x cm-1。");
  const std::vector<PlacedMark> noLaser = PlaceMarks(r.marks, SummarizeCoverage(in, res));
  // Without a laser a shift has no place on the wavelength axis, so the mark stays unplaced and
  // the note asks for the laser instead of calling it off the detector.
  EXPECT_FALSE(noLaser[0].wavelength.has_value());
  EXPECT_NE(MarksNote(noLaser, {}).find("拉曼位移需要激光波长：Si 520.7 cm-1、1332cm-1。"), std::string::npos) << MarksNote(noLaser, {});
}

// Beside the owner where there is room, never overlapping it then, and always inside the
// available area with the frame: a window's frame counts.
TEST(Placement, BesideTheOwnerAndInsideTheAreaWithItsFrame) {
  struct Case {
    const char* name;
    QRect area, owner;
    bool overlaps;
    const char* side;  // "right", "left", "below" or "" (overlapping)
  };
  // Left 1, top 20, right 1 and bottom 1, so the frame adds 2 to the width and 21 to the height;
  // the QSize(2, 21) below depends on these values.
  const QMargins frame(1, 20, 1, 1);
  const QSize wanted(1100, 800), minimum(480, 420);
  // With its frame the smallest window needs 482 x 441. A centred owner on 1920 leaves 508 to the
  // right, enough for a shrunken window, and the right side wins although the left has 510. On
  // 1280 x 1024 the sides leave 178 and 200, but 501 remain below. On 1024 x 600 no side has room,
  // so overlapping is accepted.
  const Case cases[] = {
      {"1920 x 1080, owner centred", QRect(0, 0, 1920, 1050), QRect(510, 289, 902, 523), false, "right"},
      {"1920 x 1080, owner at the left", QRect(0, 0, 1920, 1050), QRect(0, 0, 902, 523), false, "right"},
      {"1920 x 1080, owner at the right", QRect(0, 0, 1920, 1050), QRect(1018, 100, 902, 523), false, "left"},
      {"1280 x 1024, owner at the top", QRect(0, 0, 1280, 1024), QRect(200, 0, 902, 523), false, "below"},
      {"1024 x 600", QRect(0, 0, 1024, 600), QRect(62, 49, 902, 523), true, ""},
      {"1024 x 600 with a panel", QRect(0, 24, 1024, 576), QRect(0, 24, 902, 523), true, ""},
      {"second screen", QRect(1920, 0, 1280, 800), QRect(1920, 0, 602, 523), false, "right"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Placement p = PlaceBeside(c.area, c.owner, frame, wanted, minimum);
    EXPECT_TRUE(c.area.contains(p.frame)) << p.frame.x() << "," << p.frame.y() << " " << p.frame.width() << "x" << p.frame.height();
    EXPECT_EQ(p.frame.size(), p.client + QSize(2, 21));
    EXPECT_EQ(p.overlaps, c.overlaps);
    EXPECT_EQ(p.frame.intersects(c.owner), c.overlaps);
    // The minimum width gives way only where the area itself is narrower than minimum plus frame.
    EXPECT_GE(p.client.width(), std::min(minimum.width(), c.area.width() - 2));
    // QRect's right() is the last column inside the rectangle, so a window directly beside the
    // owner already satisfies the strict comparison. A window neither right nor left of it is
    // taken to be below.
    const std::string side = c.overlaps ? "" : p.frame.left() > c.owner.right() ? "right" : p.frame.right() < c.owner.left() ? "left" : "below";
    EXPECT_EQ(side, c.side);
    if (c.overlaps) {
      EXPECT_EQ(p.frame.right(), c.area.right()) << "against the right edge";
    }
  }
}
}  // namespace
}  // namespace sorvane::viewer
