// The whole check of the default formula file (structure, values, evaluation test), as the
// program runs it at every start. Target: under 5 ms.
#include <benchmark/benchmark.h>

#include <string>

#include "core/formulafile/check.h"

namespace {

void BM_CheckDefaultFormulaFile(benchmark::State& state)
{
    const std::string path = PRM_SOURCE_DIR "/data/prm.ini";
    prm::FormulaStore store;
    prm::RandomSource random(1);
    bool passed = true;
    for (auto _ : state) {
        prm::CheckReport report;
        prm::MathContext ctx;
        passed = prm::CheckFormulaFile(path, store, report, random, ctx) && passed;
        benchmark::DoNotOptimize(report.CheckErrorCount);
    }
    // A file that fails stops at an earlier phase and would measure less than the whole check.
    if (!passed)
        state.SkipWithError("data/prm.ini does not pass the check");
}
BENCHMARK(BM_CheckDefaultFormulaFile)->Unit(benchmark::kMillisecond);

}  // namespace
