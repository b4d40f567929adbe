// The report path of Calculate, and our "%.4f" against the C library's on the same values.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "calc/numtext.h"
#include "calc/spectrometer.h"

namespace {

using namespace sorvane;

void BM_CalculateAndReport(benchmark::State& state) {
  SpectrometerInput in;
  in.modelRow = 0;
  in.density = 1200;
  in.order = 1;
  in.centerWavelength = 500;
  in.focalLength = 200;
  in.pixelSize = 15;
  in.pixelCount = 2000;
  in.slitWidth = 50;
  for (auto _ : state) {
    benchmark::DoNotOptimize(in);
    std::string report = FormatSpectrometerReport(CalculateSpectrometer(in));
    benchmark::DoNotOptimize(report);
  }
}
BENCHMARK(BM_CalculateAndReport);

// One million doubles of the magnitudes the pages show: results from 1e-3 to 1e5, both signs.
const std::vector<double>& Values() {
  static const std::vector<double> values = [] {
    std::mt19937_64 rng(42);
    std::uniform_real_distribution<double> exponent(-3, 5);
    std::vector<double> v(1'000'000);
    for (std::size_t i = 0; i < v.size(); ++i) {
      const double magnitude = std::pow(10.0, exponent(rng));
      v[i] = (rng() & 1) ? magnitude : -magnitude;
    }
    return v;
  }();
  return values;
}

void BM_FormatFixed4(benchmark::State& state) {
  const auto& values = Values();
  for (auto _ : state) {
    std::size_t total = 0;
    for (double v : values) total += FormatFixed4(v).size();
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}
BENCHMARK(BM_FormatFixed4)->Unit(benchmark::kMillisecond);

void BM_Snprintf4f(benchmark::State& state) {
  const auto& values = Values();
  for (auto _ : state) {
    std::size_t total = 0;
    for (double v : values) {
      char buf[64];
      const int n = std::snprintf(buf, sizeof buf, "%.4f", v);
      // Same work as ours: the text ends up in a string.
      total += std::string(buf, static_cast<std::size_t>(n)).size();
    }
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}
BENCHMARK(BM_Snprintf4f)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
