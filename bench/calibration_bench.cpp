// Calibration against a neon lamp on a 2048-pixel detector: peak finding, identification of the
// lines and the model fit (with its leave-one-out refits), each alone and all three in a row.
// The lamp is synthetic: the neon lines through the instrument with its grating turned by 0.1°
// and its focal length 2 % long, Gaussian lines of 1.5 px sigma over Gaussian noise, and three
// ghost peaks.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "calc/calibration.h"
#include "calc/lamps.h"
#include "calc/peaks.h"
#include "calc/pixel_model.h"
#include "calc/setup.h"

namespace {

using namespace sorvane;

struct Lamp2048 {
  PixelModel nominal;
  std::vector<double> spectrum;
  std::vector<double> peaks;
  std::vector<LinePair> pairs;
};

const Lamp2048& Neon() {
  static const Lamp2048 lamp = [] {
    PageOverrides o;
    o.centerWavelength = 700;
    o.pixelCount = 2048;
    const SpectrometerInput in = *PageInput(0, 0, o);  // Vorsa-200, 15 um pixels
    Lamp2048 l;
    l.nominal = NominalPixelModel(in, CalculateSpectrometer(in));
    PixelModel truth = l.nominal;
    truth.alpha += 0.1 * 3.14159265358979323846 / 180;
    truth.beta += 0.1 * 3.14159265358979323846 / 180;
    truth.focalLength *= 1.02;
    std::vector<std::pair<double, double>> lines;  // centre sample, height
    const Lamp neon = *LampNamed("neon");
    for (const LampLine& line : neon.lines) {
      const ModelPixel p = ModelOffset(truth, line.wavelength);
      if (p.reach == Reach::kOnDetector) lines.push_back({PixelOfOffset(truth, p.offset) - 1, 50 + line.intensity});
    }
    for (double ghost : {211.3, 987.6, 1702.2}) lines.push_back({ghost, 80});
    std::mt19937 rng(11);
    std::normal_distribution<double> noise(0, 2);
    l.spectrum.resize(2048);
    for (std::size_t i = 0; i < l.spectrum.size(); ++i) {
      double y = 100 + noise(rng);
      for (const auto& [c, h] : lines) {
        const double d = (static_cast<double>(i) - c) / 1.5;
        if (std::fabs(d) < 8) y += h * std::exp(-0.5 * d * d);
      }
      l.spectrum[i] = y;
    }
    for (const Peak& p : FindPeaks(l.spectrum).peaks) l.peaks.push_back(p.pixel);
    const std::vector<FitParameter> free{FitParameter::kTurn, FitParameter::kFocal};
    l.pairs = IdentifyLines(l.nominal, neon.lines, l.peaks, free).Pairs();
    return l;
  }();
  return lamp;
}

void BM_FindPeaks2048(benchmark::State& state) {
  const Lamp2048& l = Neon();
  for (auto _ : state) benchmark::DoNotOptimize(FindPeaks(l.spectrum));
  state.counters["peaks"] = static_cast<double>(l.peaks.size());
}
BENCHMARK(BM_FindPeaks2048);

void BM_IdentifyNeon(benchmark::State& state) {
  const Lamp2048& l = Neon();
  const std::vector<FitParameter> free{FitParameter::kTurn, FitParameter::kFocal};
  const Lamp neon = *LampNamed("neon");
  for (auto _ : state) benchmark::DoNotOptimize(IdentifyLines(l.nominal, neon.lines, l.peaks, free));
  state.counters["matched"] = static_cast<double>(l.pairs.size());
}
BENCHMARK(BM_IdentifyNeon);

void BM_ModelFitNeon(benchmark::State& state) {
  const Lamp2048& l = Neon();
  const std::vector<FitParameter> free{FitParameter::kTurn, FitParameter::kFocal};
  for (auto _ : state) benchmark::DoNotOptimize(FitModel(l.nominal, l.pairs, free));
}
BENCHMARK(BM_ModelFitNeon);

void BM_PeaksIdentifyFitNeon(benchmark::State& state) {
  const Lamp2048& l = Neon();
  CalibrationRequest rq;
  rq.nominal = l.nominal;
  rq.lamp = "neon";
  for (auto _ : state) {
    rq.peaks.clear();
    for (const Peak& p : FindPeaks(l.spectrum).peaks) rq.peaks.push_back(p.pixel);
    benchmark::DoNotOptimize(Calibrate(rq));
  }
}
BENCHMARK(BM_PeaksIdentifyFitNeon);

}  // namespace

BENCHMARK_MAIN();
