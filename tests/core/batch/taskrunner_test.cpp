// Many calculations at once: each task once, on a state of its own over the one shared formula
// set, and a cancel that starts no further task.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>

#include "core/batch/taskrunner.h"

namespace prm {
namespace {

TEST(TaskRunner, EachTaskOnceOnAFreshStateOverTheSharedFormulas)
{
    ProgramState program;
    program.EditFormulas().decimalPoint = ".";
    program.TraceCountBetweenHoles = 7;  // the caller's own, never a task's
    std::mutex mutex;
    std::multiset<std::size_t> seen;
    std::atomic<int> stale{0};
    TaskRunOptions options;
    options.threads = 2;
    const std::size_t ran = RunTasks(
        program, 50,
        [&](std::size_t i, ProgramState& state) {
            if (state.TraceCountBetweenHoles != 2 || state.numbers.Nmax != 0
                || &state.Set() != &program.Set())
                ++stale;
            state.TraceCountBetweenHoles = 99;  // what a board task writes
            state.numbers.Nmax = int(i) + 1;
            const std::lock_guard<std::mutex> lock(mutex);
            seen.insert(i);
        },
        options);
    EXPECT_EQ(ran, 50u);
    EXPECT_EQ(stale, 0);
    ASSERT_EQ(seen.size(), 50u);
    EXPECT_EQ(std::set<std::size_t>(seen.begin(), seen.end()).size(), 50u);
    EXPECT_EQ(program.TraceCountBetweenHoles, 7);
}

TEST(TaskRunner, CancelStartsNoFurtherTask)
{
    ProgramState program;
    for (unsigned threads : {1u, 2u}) {
        std::atomic<bool> cancel{false};
        TaskRunOptions options;
        options.threads = threads;
        options.cancel = &cancel;
        std::size_t reported = 0;
        options.onDone = [&](std::size_t done, std::size_t total) {
            EXPECT_EQ(total, 1000u);
            reported = done;
            if (done == 3)
                cancel = true;
        };
        const std::size_t ran = RunTasks(program, 1000, [](std::size_t, ProgramState&) {}, options);
        EXPECT_GE(ran, 3u);
        EXPECT_LE(ran, 3u + threads) << "at most the tasks already running finish";
        EXPECT_EQ(reported, ran);
    }
}

TEST(TaskRunner, ChangingSharedFormulasLeavesTheirReadersAlone)
{
    ProgramState program;
    program.EditFormulas().decimalPoint = ",";
    const std::shared_ptr<const FormulaSet> shared = program.SharedFormulas();
    program.EditFormulas().decimalPoint = ".";
    EXPECT_EQ(shared->decimalPoint, ",");
    EXPECT_EQ(program.decimalPoint(), ".");
}

}  // namespace
}  // namespace prm
