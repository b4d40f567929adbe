// The measurement planner on the Raman range 200 to 3500 cm-1 from a 532 nm laser, on every model
// row (the custom row as it loads) with both detectors: the whole plan, refusal checks and every
// window's figures included.
#include <benchmark/benchmark.h>

#include "calc/plan.h"
#include "calc/setup.h"
#include "presets/presets.h"

namespace {

using namespace sorvane;

PlanRequest RamanRequest(int modelRow, int ccdRow) {
  PlanRequest r;
  r.instrument = *PageInput(modelRow, ccdRow);
  r.unit = PlanUnit::kShift;
  r.from = 200;
  r.to = 3500;
  r.laser = 532;
  return r;
}

void BM_PlanRaman(benchmark::State& state) {
  const int modelRow = static_cast<int>(state.range(0));
  const int ccdRow = static_cast<int>(state.range(1));
  const PlanRequest request = RamanRequest(modelRow, ccdRow);
  std::size_t windows = 0;
  for (auto _ : state) {
    PlanOutcome out = PlanMeasurement(request);
    windows = out.plan.windows.size();
    benchmark::DoNotOptimize(out);
  }
  state.SetLabel(std::string(SpectrometerModelNames[static_cast<std::size_t>(modelRow)]) + ", " +
                 std::string(CcdNames[static_cast<std::size_t>(ccdRow)]));
  state.counters["windows"] = static_cast<double>(windows);
}
BENCHMARK(BM_PlanRaman)->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1}})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
