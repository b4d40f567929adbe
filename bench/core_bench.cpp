// The Calculate path of the core on a spread of real inputs, and our "%.4f" against the library's
// std::to_chars and the C library's snprintf on the values the report shows.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "calc/numtext.h"
#include "calc/spectrometer.h"
#include "presets/presets.h"

namespace {

using namespace sorvane;

// Every model row (the custom one with several typed geometries, in both angle units), both
// detectors, orders 1, 2 and -1 and centre wavelengths across the usual range; inputs whose
// arcsine leaves [-1, 1] are left out, so every report holds six finite numbers. Shuffled, so the
// branch predictor cannot learn the order.
const std::vector<SpectrometerInput>& Inputs() {
  static const std::vector<SpectrometerInput> inputs = [] {
    struct Custom {
      double alpha;
      double beta;
      int unit;
    };
    const Custom customs[] = {{3.1, 33.1, kDegrees}, {10, 30, kDegrees}, {-5.5, 40.25, kDegrees},
                              {0.2, 0.6, kRadians}};
    const double wavelengths[] = {250, 404.656, 500, 632.8, 785};
    const int orders[] = {1, 2, -1};
    std::vector<SpectrometerInput> v;
    for (int row = 0; row < static_cast<int>(SpectrometerPresets.size()); ++row) {
      const SpectrometerPreset& model = SpectrometerPresets[static_cast<std::size_t>(row)];
      for (const CcdPreset& ccd : CcdPresets) {
        SpectrometerInput in;
        in.modelRow = row;
        in.density = model.density;
        in.focalLength = model.focalLength;
        in.slitWidth = model.slitWidth;
        in.pixelSize = ccd.pixelSize;
        in.pixelCount = TruncateToInt(ccd.pixelCount);
        if (row == CustomModelRow) {
          for (const Custom& c : customs) {
            for (double density : {600.0, 1200.0, 1800.0}) {
              in.alpha = c.alpha;
              in.beta = c.beta;
              in.alphaUnit = in.betaUnit = c.unit;
              in.density = density;
              in.order = 1;
              v.push_back(in);
            }
          }
          continue;
        }
        for (int order : orders) {
          for (double wavelength : wavelengths) {
            in.order = order;
            in.centerWavelength = wavelength;
            v.push_back(in);
          }
        }
      }
    }
    std::erase_if(v, [](const SpectrometerInput& in) { return !std::isfinite(CalculateSpectrometer(in).alpha); });
    std::shuffle(v.begin(), v.end(), std::mt19937_64(11));
    return v;
  }();
  return inputs;
}

// The six report numbers of every input, in report order.
const std::vector<double>& ReportValues() {
  static const std::vector<double> values = [] {
    std::vector<double> v;
    for (const SpectrometerInput& in : Inputs()) {
      const SpectrometerResult r = CalculateSpectrometer(in);
      v.insert(v.end(), {r.linearDispersion, r.pixelBandwidth, r.fwhmBandwidth, r.startWavelength,
                         r.endWavelength, r.spectralRange});
    }
    return v;
  }();
  return values;
}

// Magnitudes from 1e-3 to 1e5, both signs: what the other pages' result boxes show.
const std::vector<double>& WideValues() {
  static const std::vector<double> values = [] {
    std::mt19937_64 rng(42);
    std::uniform_real_distribution<double> exponent(-3, 5);
    std::vector<double> v(100'000);
    for (double& x : v) {
      const double magnitude = std::pow(10.0, exponent(rng));
      x = (rng() & 1) ? magnitude : -magnitude;
    }
    return v;
  }();
  return values;
}

// Time per element of `items`, as the counter "per_item".
void PerItem(benchmark::State& state, std::size_t items) {
  state.counters["per_item"] = benchmark::Counter(
      static_cast<double>(items), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_CalculateAndReport(benchmark::State& state) {
  const auto& inputs = Inputs();
  std::size_t i = 0;
  for (auto _ : state) {
    std::string report = FormatSpectrometerReport(CalculateSpectrometer(inputs[i]));
    benchmark::DoNotOptimize(report);
    if (++i == inputs.size()) i = 0;
  }
  state.counters["inputs"] = static_cast<double>(inputs.size());
}
BENCHMARK(BM_CalculateAndReport);

void BM_Calculate(benchmark::State& state) {
  const auto& inputs = Inputs();
  std::size_t i = 0;
  for (auto _ : state) {
    SpectrometerResult r = CalculateSpectrometer(inputs[i]);
    benchmark::DoNotOptimize(r);
    if (++i == inputs.size()) i = 0;
  }
}
BENCHMARK(BM_Calculate);

void BM_Report(benchmark::State& state) {
  std::vector<SpectrometerResult> results;
  for (const SpectrometerInput& in : Inputs()) results.push_back(CalculateSpectrometer(in));
  std::size_t i = 0;
  for (auto _ : state) {
    std::string report = FormatSpectrometerReport(results[i]);
    benchmark::DoNotOptimize(report);
    if (++i == results.size()) i = 0;
  }
}
BENCHMARK(BM_Report);

// The three "%.4f" writers on the same values, each ending with the text in a std::string, as
// every caller needs it. Short texts fit the string's own buffer, so no allocation is timed.
template <class Format>
void RunFormat(benchmark::State& state, const std::vector<double>& values, Format format) {
  for (auto _ : state) {
    std::size_t total = 0;
    for (double v : values) {
      std::string text = format(v);
      benchmark::DoNotOptimize(text.data());
      total += text.size();
    }
    benchmark::DoNotOptimize(total);
  }
  PerItem(state, values.size());
}

// Kept out of line, all three alike, so a callgrind run counts each writer's calls and instructions.
[[gnu::noinline]] std::string Ours(double v) { return FormatFixed4(v); }

[[gnu::noinline]] std::string ToChars(double v) {
  char buf[400];  // the largest double in full
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 4);
  return std::string(buf, r.ptr);
}

[[gnu::noinline]] std::string Snprintf(double v) {
  char buf[400];
  const int n = std::snprintf(buf, sizeof buf, "%.4f", v);
  return std::string(buf, static_cast<std::size_t>(n));
}

// The same without the string: the text written into a buffer, as the report builder does.
template <class Write>
void RunWrite(benchmark::State& state, const std::vector<double>& values, Write write) {
  char buf[kFixed4MaxChars + 100];
  for (auto _ : state) {
    std::size_t total = 0;
    for (double v : values) {
      total += static_cast<std::size_t>(write(buf, v) - buf);
      benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(total);
  }
  PerItem(state, values.size());
}

[[gnu::noinline]] char* OursRaw(char* buf, double v) { return WriteFixed4(buf, v); }
[[gnu::noinline]] char* ToCharsRaw(char* buf, double v) {
  return std::to_chars(buf, buf + kFixed4MaxChars + 100, v, std::chars_format::fixed, 4).ptr;
}

void BM_Fixed4_Report_Ours(benchmark::State& state) { RunFormat(state, ReportValues(), Ours); }
void BM_Fixed4_Report_ToChars(benchmark::State& state) { RunFormat(state, ReportValues(), ToChars); }
void BM_Fixed4_Report_Snprintf(benchmark::State& state) { RunFormat(state, ReportValues(), Snprintf); }
void BM_Fixed4_Wide_Ours(benchmark::State& state) { RunFormat(state, WideValues(), Ours); }
void BM_Fixed4_Wide_ToChars(benchmark::State& state) { RunFormat(state, WideValues(), ToChars); }
void BM_Fixed4_Wide_Snprintf(benchmark::State& state) { RunFormat(state, WideValues(), Snprintf); }
void BM_Fixed4_Report_OursRaw(benchmark::State& state) { RunWrite(state, ReportValues(), OursRaw); }
void BM_Fixed4_Report_ToCharsRaw(benchmark::State& state) { RunWrite(state, ReportValues(), ToCharsRaw); }
BENCHMARK(BM_Fixed4_Report_Ours);
BENCHMARK(BM_Fixed4_Report_ToChars);
BENCHMARK(BM_Fixed4_Report_Snprintf);
BENCHMARK(BM_Fixed4_Report_OursRaw);
BENCHMARK(BM_Fixed4_Report_ToCharsRaw);
BENCHMARK(BM_Fixed4_Wide_Ours)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Fixed4_Wide_ToChars)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Fixed4_Wide_Snprintf)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
