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
#include "viewer/coverage_text.h"
#include "viewer/pixel_table.h"

namespace sorvane::viewer {
namespace {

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

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b)); }

// A field read back as the double it stands for; the spellings of the non-finite values included.
double ReadBack(const std::string& field) {
  if (field == "inf") return std::numeric_limits<double>::infinity();
  if (field == "-inf") return -std::numeric_limits<double>::infinity();
  if (field == "nan") return std::numeric_limits<double>::quiet_NaN();
  double v = 0;
  const auto r = std::from_chars(field.data(), field.data() + field.size(), v);
  if (r.ec != std::errc() || r.ptr != field.data() + field.size()) return -12345.678;  // no number
  return v;
}

struct TableCase {
  const char* name;
  SpectrometerInput input;
  std::optional<double> laser;
};

SpectrometerInput StartUp() { return *PageInput(0, 0); }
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
    const std::string tsv = PixelTsv(table, {});
    ASSERT_FALSE(tsv.empty());
    EXPECT_EQ(tsv.back(), '\n');
    std::vector<std::string> lines = Split(tsv, '\n');
    lines.pop_back();  // after the last LF
    ASSERT_EQ(lines.size(), table.rows + 1);
    EXPECT_EQ(lines[0], c.laser ? "pixel\toffset\tx_mm\twavelength_nm\twavenumber_cm1\tshift_cm1\tbandwidth_nm\tbandwidth_cm1"
                                : "pixel\toffset\tx_mm\twavelength_nm\twavenumber_cm1\tbandwidth_nm\tbandwidth_cm1");
    for (std::size_t i = 0; i < table.rows; ++i) {
      const PixelRow row = PixelRowAt(table, i);
      std::vector<double> want{static_cast<double>(i + 1), static_cast<double>(row.offset), row.xMm, row.wavelength,
                               row.wavenumber};
      if (c.laser) want.push_back(*row.shift);
      want.push_back(row.bandwidthNm);
      want.push_back(row.bandwidthCm1);
      const std::vector<std::string> fields = Split(lines[i + 1], '\t');
      ASSERT_EQ(fields.size(), want.size()) << lines[i + 1];
      for (std::size_t k = 0; k < want.size(); ++k) {
        EXPECT_TRUE(SameBits(ReadBack(fields[k]), want[k])) << "row " << i << " field " << k << ": " << fields[k];
        EXPECT_NE(fields[k], "-nan");
      }
    }
  }
}

TEST(PixelTsv, SelectedRowsInTheGivenOrderAndNothingPastTheList) {
  const SpectrometerInput in = StartUp();
  const PixelTable table = MakePixelTable(in, CalculateSpectrometer(in));
  const std::vector<std::size_t> rows{4, 0, table.rows - 1, table.rows, 1u << 30};
  const std::vector<std::string> lines = Split(PixelTsv(table, rows), '\n');
  ASSERT_EQ(lines.size(), 5u);  // header, three rows, the empty text after the last LF
  EXPECT_EQ(lines[1].substr(0, lines[1].find('\t')), "5");
  EXPECT_EQ(lines[2].substr(0, lines[2].find('\t')), "1");
  EXPECT_EQ(lines[3].substr(0, lines[3].find('\t')), std::to_string(table.rows));
  EXPECT_EQ(lines[4], "");
}

TEST(PixelTsv, AHugeDetectorListsAndCopiesOnlyTheCappedRows) {
  const SpectrometerInput in = Changed([](SpectrometerInput& in) { in.pixelCount = 2147483647; });
  const PixelTable table = MakePixelTable(in, CalculateSpectrometer(in));
  EXPECT_EQ(table.rows, 2147483646u);
  EXPECT_EQ(ListedRows(table), kMaxListedRows);
  const std::string tsv = PixelTsv(table, {});
  EXPECT_EQ(static_cast<std::size_t>(std::count(tsv.begin(), tsv.end(), '\n')), kMaxListedRows + 1);
}

#ifdef SORVANE_CALC_BIN
// The command line's CSV of the same calculation, with tabs for commas.
std::string CliCsv(const std::string& arguments) {
  const std::string command = std::string("'") + SORVANE_CALC_BIN + "' pixels --format csv " + arguments;
  std::string out;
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
    for (char& ch : csv) {
      if (ch == ',') ch = '\t';
    }
    EXPECT_EQ(PixelTsv(MakePixelTable(c.input, CalculateSpectrometer(c.input), c.laser), {}), csv);
  }
}
#endif

TEST(LaserBox, EmptyIsNoneAndWhatIsNoPositiveWavelengthIsRejected) {
  struct Case {
    const char* text;
    std::optional<double> laser;
    bool rejected;
  };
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
    if (l.kind == LineKind::kFigure && l.caption == caption) return l.value;
  }
  return "<none>";
}

bool HasLine(const std::vector<SummaryLine>& lines, LineKind kind, const std::string& part) {
  for (const SummaryLine& l : lines) {
    if (l.kind == kind && l.caption.find(part) != std::string::npos) return true;
  }
  return false;
}

std::vector<SummaryLine> LinesFor(const SpectrometerInput& in, std::optional<double> laser) {
  return SummaryLines(SummarizeCoverage(in, CalculateSpectrometer(in), laser), in.order);
}

TEST(SummaryLines, StartUpFiguresInTheCoresFormats) {
  const SpectrometerInput in = StartUp();
  const SpectrometerResult r = CalculateSpectrometer(in);
  const CoverageSummary s = SummarizeCoverage(in, r);
  const std::vector<SummaryLine> lines = SummaryLines(s, in.order);
  EXPECT_EQ(ValueOf(lines, "波长(起始 – 终止)"), "446.5660 – 550.9398 nm");
  EXPECT_EQ(ValueOf(lines, "波数(起始 – 终止)"),
            FormatFixed4(*s.startWavenumber) + " – " + FormatFixed4(*s.endWavenumber) + " cm-1");
  EXPECT_EQ(ValueOf(lines, "像素带宽"), "0.0524 nm");
  EXPECT_EQ(ValueOf(lines, "像素带宽(波数)"), FormatFixed4(*s.centerBandwidthCm1) + " cm-1");
  EXPECT_EQ(ValueOf(lines, "2 级光的波长"), FormatFixed4(s.higherOrder->from) + " – " + FormatFixed4(s.higherOrder->to) + " nm");
  EXPECT_TRUE(HasLine(lines, LineKind::kNote, "之间的长波通滤光片可滤除 2 级光"));
  EXPECT_EQ(ValueOf(lines, "狭缝限制带宽"), "0.1745 nm");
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
    EXPECT_EQ(warned, std::string(c.name).find("inside") != std::string::npos);
    EXPECT_EQ(ValueOf(lines, "拉曼位移(起始 – 终止)") != "<none>", c.laser.has_value());
  }
  const std::vector<SummaryLine> second = LinesFor(cases[2].input, std::nullopt);
  EXPECT_NE(ValueOf(second, "3 级光的波长"), "<none>");
  EXPECT_NE(ValueOf(second, "1 级光的波长"), "<none>");
}

// An asin failure (and the other ways to non-finite figures) shows "—", never inf or nan.
TEST(SummaryLines, NonFiniteFiguresShowADash) {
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
      dash = dash || l.value == kMissingFigure;
    }
    EXPECT_TRUE(dash);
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
    const AxisRange range = c.whole ? AxisRange{c.a, c.b} : PaddedRange(c.a, c.b, 0.04);
    EXPECT_TRUE(std::isfinite(range.low) && std::isfinite(range.high) && range.high > range.low);
    const AxisTicks t = NiceTicks(range, 6, c.whole);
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
        EXPECT_NE(labels[i], labels[i - 1]) << "neighbouring ticks read alike";
      }
    }
  }
  EXPECT_EQ(TickLabel(500, 20), "500");
  EXPECT_EQ(TickLabel(0.25, 0.05), "0.25");
  EXPECT_EQ(TickLabel(-1e-17, 0.5), "0.0");
  EXPECT_EQ(TickLabel(-2000, 1000), "-2000");
}

}  // namespace
}  // namespace sorvane::viewer
