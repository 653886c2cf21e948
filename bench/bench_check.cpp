// The whole check of the formula file (structure, values, evaluation test), as the program runs
// it at every start. Targets: the default file under 5 ms; the default file with one formula
// of a million characters of names under 0.3 s.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/formulafile/check.h"
#include "core/formulafile/readers.h"

namespace {

bool Check(const std::string& path, prm::FormulaStore& store, prm::RandomSource& random)
{
    prm::CheckReport report;
    prm::MathContext ctx;
    const bool passed = prm::CheckFormulaFile(path, store, report, random, ctx);
    benchmark::DoNotOptimize(report.CheckErrorCount);
    return passed;
}

void BM_CheckDefaultFormulaFile(benchmark::State& state)
{
    const std::string path = PRM_SOURCE_DIR "/data/prm.ini";
    prm::FormulaStore store;
    prm::RandomSource random(1);
    bool passed = true;
    for (auto _ : state)
        passed = Check(path, store, random) && passed;
    // A file that fails stops at an earlier phase and would measure less than the whole check.
    if (!passed)
        state.SkipWithError("data/prm.ini does not pass the check");
}
BENCHMARK(BM_CheckDefaultFormulaFile)->Unit(benchmark::kMillisecond);

// The default file with the formula of "Pкр" replaced by a million characters of the names
// formulas use; with the argument 1 it ends in "+LN(0)", so that all six attempts fail.
std::string WriteFileWithLongFormula(bool failing)
{
    std::ifstream in(PRM_SOURCE_DIR "/data/prm.ini", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const char* const names[] = {"N[i]", "K[i-1]", "Ээ[i]", "Lкр", "M[i]max", "Pблэ", "SLсв[i]", "a[i+1]", "Ээ1"};
    std::string formula = "1";
    for (std::size_t n = 0; formula.size() < 1'000'000; ++n)
        formula += std::string(n % 2 == 0 ? "+" : "*") + names[n % std::size(names)];
    if (failing)
        formula += "+LN(0)";
    std::string text;
    for (const std::string& line : prm::SplitLines(prm::DecodeFormulaFileText(bytes)))
        text += prm::EncodeWindows1251(line.rfind("Pкр", 0) == 0 ? "Pкр = " + formula : line) + "\r\n";
    std::string path = (std::filesystem::temp_directory_path() / "prm-bench-XXXXXX").string();
    const int fd = ::mkstemp(path.data());
    if (fd < 0)
        return {};
    ::close(fd);
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

void BM_CheckWithAMillionCharacterFormula(benchmark::State& state)
{
    const bool failing = state.range(0) == 1;
    const std::string path = WriteFileWithLongFormula(failing);
    prm::FormulaStore store;
    prm::RandomSource random(1);
    bool asExpected = !path.empty();
    for (auto _ : state)
        asExpected = Check(path, store, random) != failing && asExpected;
    std::filesystem::remove(path);
    if (!asExpected)
        state.SkipWithError(failing ? "the formula ending in LN(0) passed" : "the check failed");
}
BENCHMARK(BM_CheckWithAMillionCharacterFormula)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
