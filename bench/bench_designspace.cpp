// The design space on this machine's cores over data/prm.ini, the sample task (Nmax 125000,
// M = 10, 50, 10, 25). Targets: every one of the 18 principle, device and technology
// combinations under 50 ms; a 100-point sweep of Nmax over the 18 under 1 s; the best split over
// every exact split of Nmax = 125000 under 2 s.
#include <benchmark/benchmark.h>

#include "core/designspace/bestsplit.h"
#include "core/designspace/compare.h"
#include "core/designspace/sweep.h"
#include "core/formulafile/check.h"

namespace {

prm::ProgramState DefaultProgram(benchmark::State& state)
{
    prm::ProgramState program;
    prm::CheckReport report;
    if (!prm::RunFormulaCheck(PRM_SOURCE_DIR "/data/prm.ini", program.EditFormulas().formulas, report, ",", 1))
        state.SkipWithError("data/prm.ini does not pass the check");
    return program;
}

prm::HeadlessTask SampleTask()
{
    prm::HeadlessTask task = prm::SampleHeadlessTask(prm::Principle::Common, prm::Device::Chip, prm::Technology::Cmos);
    task.a4.reset();  // the formula's pitch, as a student who has not entered one yet
    return task;
}

void BM_CompareAllCombinations(benchmark::State& state)
{
    const prm::ProgramState program = DefaultProgram(state);
    prm::CompareRequest request;
    request.task = SampleTask();
    std::size_t failed = 0;
    for (auto _ : state) {
        const prm::CompareTable table = prm::RunCompare(program, request);
        for (const prm::CompareRow& row : table.rows)
            failed += row.figures.Failed();
    }
    if (failed > 0)
        state.SkipWithError("a combination failed");
}
BENCHMARK(BM_CompareAllCombinations)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SweepNmaxAllCombinations(benchmark::State& state)
{
    const prm::ProgramState program = DefaultProgram(state);
    prm::SweepRequest request;
    request.task = SampleTask();
    request.combinations = prm::AllCombinations();
    request.parameter = prm::SweepParameter::Nmax;
    request.from = 1000;
    request.to = 1000000;
    request.points = 100;
    request.logarithmic = true;
    std::size_t points = 0;
    for (auto _ : state)
        points = prm::RunSweep(program, request).points.size();
    state.SetLabel(std::to_string(points) + " points x 18");
}
BENCHMARK(BM_SweepNmaxAllCombinations)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BestSplitExact(benchmark::State& state)
{
    const prm::ProgramState program = DefaultProgram(state);
    prm::BestSplitRequest request;
    request.task = SampleTask();
    std::size_t covered = 0;
    for (auto _ : state)
        covered = prm::RunBestSplit(program, request).covered;
    state.SetLabel(std::to_string(covered) + " splits");
}
BENCHMARK(BM_BestSplitExact)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
