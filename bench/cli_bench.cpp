// sorvane-calc's pixel table: the 2000 rows of the start-up detector (Vorsa-300 at 560 nm with a
// 532 nm laser, so the shift column too) written to /dev/null as the program writes them: every
// row computed by the core, formatted, and handed to write(2) in 64 KiB pieces.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <vector>

#include "calc/coverage.h"
#include "calc/numtext.h"
#include "cli/output.h"
#include "cli/page.h"
#include "cli/pixel_table_out.h"

namespace {

using namespace sorvane::cli;
using sorvane::kShortestMax;
using sorvane::WriteShortest;

PageSetup RamanSetup() {
  PageArgs args;
  args.model = "Vorsa-300";
  args.center = "560";
  args.laser = "532";
  return MakePageSetup(args);
}

void WriteTable(benchmark::State& state, Format format) {
  const PageSetup setup = RamanSetup();
  const int fd = ::open("/dev/null", O_WRONLY);
  for (auto _ : state) {
    Output out(fd);
    WritePixelTable(setup, format, Lang::kZh, out);
    benchmark::DoNotOptimize(out.Finish());
  }
  ::close(fd);
  state.SetItemsProcessed(state.iterations() * 2000);
}

void BM_PixelTableCsv(benchmark::State& state) { WriteTable(state, Format::kCsv); }
void BM_PixelTableJson(benchmark::State& state) { WriteTable(state, Format::kJson); }
void BM_PixelTableText(benchmark::State& state) { WriteTable(state, Format::kText); }
// The two parts of the CSV's cost apart: the rows alone, and the shortest texts of their seven
// doubles alone (std::to_chars, which the CSV's format asks for).
void BM_PixelRowsOnly(benchmark::State& state) {
  const PageSetup setup = RamanSetup();
  const sorvane::PixelTable table = sorvane::MakePixelTable(setup.input, setup.result, setup.laser);
  for (auto _ : state) {
    for (std::size_t i = 0; i < table.rows; ++i) benchmark::DoNotOptimize(sorvane::PixelRowAt(table, i));
  }
  state.SetItemsProcessed(state.iterations() * 2000);
}

void BM_ShortestTextsOnly(benchmark::State& state) {
  const PageSetup setup = RamanSetup();
  const std::vector<sorvane::PixelRow> rows =
      sorvane::PixelRows(sorvane::MakePixelTable(setup.input, setup.result, setup.laser));
  char buf[kShortestMax];
  for (auto _ : state) {
    for (const sorvane::PixelRow& r : rows) {
      for (double v : {r.xMm, r.wavelength, r.wavenumber, *r.shift, r.bandwidthNm, r.bandwidthCm1}) {
        benchmark::DoNotOptimize(WriteShortest(buf, v));
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * 2000);
}

BENCHMARK(BM_PixelTableCsv)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PixelRowsOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShortestTextsOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PixelTableJson)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PixelTableText)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
