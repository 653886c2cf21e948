// The best split: its first answer is at least as good as every split it covers (by brute force
// on a small Nmax), the limits hold, a tolerance widens the space, a large one is sampled, and a
// cancel stops the search.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <set>

#include "core/designspace/bestsplit.h"
#include "designspace_testing.h"

namespace prm {
namespace {

using namespace designspace_test;

struct Split {
    std::array<int, 4> m;
    double fc = 0, side = 0, pins = 0;
};

// Every split of exactly `nmax` computed alone.
std::vector<Split> BruteForce(const ProgramState& program, const HeadlessTask& base, int nmax)
{
    std::vector<Split> all;
    for (int a = 1; a <= nmax; ++a) {
        for (int b = 1; a * b <= nmax; ++b) {
            for (int c = 1; a * b * c <= nmax; ++c) {
                if (nmax % (a * b * c) != 0)
                    continue;
                HeadlessTask task = base;
                task.m = {std::to_string(a), std::to_string(b), std::to_string(c), std::to_string(nmax / (a * b * c))};
                ProgramState state;
                state.UseFormulas(program.SharedFormulas());
                Calculation calc;
                EXPECT_EQ(RunHeadless(state, calc, task).status, HeadlessOutcome::Status::Completed);
                all.push_back({{a, b, c, nmax / (a * b * c)},
                               defaultfile::Number(calc, 9, "fс", 4),
                               defaultfile::Number(calc, 2, "Lкр", 4),
                               defaultfile::Number(calc, 3, "K", 4)});
            }
        }
    }
    return all;
}

TEST(BestSplit, FirstAnswerBeatsEverySplitCovered)
{
    const ProgramState program = DefaultProgram();
    BestSplitRequest request;
    request.task = defaultfile::Task("360", {"1", "1", "1", "1"}, 1, 1, 3);
    const std::vector<Split> all = BruteForce(program, request.task, 360);
    TaskRunOptions options;
    options.threads = 2;

    const BestSplitResult result = RunBestSplit(program, request, options);
    EXPECT_EQ(result.problem, "");
    EXPECT_EQ(result.space, all.size());
    EXPECT_EQ(result.covered, all.size());
    EXPECT_FALSE(result.sampled);
    ASSERT_EQ(result.best.size(), 10u);
    for (const Split& split : all)
        EXPECT_GE(result.best[0].goal, split.fc) << split.m[0] << " " << split.m[1] << " " << split.m[2] << " " << split.m[3];
    for (std::size_t i = 1; i < result.best.size(); ++i)
        EXPECT_GE(result.best[i - 1].goal, result.best[i].goal);

    // Limits: the answer is the best of the splits within them, and the chip's limits stop a
    // calculation early.
    std::vector<double> sides, pins;
    for (const Split& split : all)
        sides.push_back(split.side), pins.push_back(split.pins);
    std::sort(sides.begin(), sides.end());
    std::sort(pins.begin(), pins.end());
    request.maxSide = sides[sides.size() * 2 / 3];
    request.maxPins = pins[pins.size() * 2 / 3];
    const BestSplitResult limited = RunBestSplit(program, request, options);
    ASSERT_FALSE(limited.best.empty());
    std::size_t within = 0;
    for (const Split& split : all) {
        if (split.side > *request.maxSide || split.pins > *request.maxPins)
            continue;
        ++within;
        EXPECT_GE(limited.best[0].goal, split.fc);
    }
    EXPECT_EQ(limited.brokeLimit, all.size() - within);
    EXPECT_EQ(limited.stoppedEarly, limited.brokeLimit);
    for (const SplitCandidate& candidate : limited.best)
        EXPECT_LE(candidate.pins, *request.maxPins);
}

TEST(BestSplit, LowestGoalsRankAscending)
{
    const ProgramState program = DefaultProgram();
    BestSplitRequest request;
    request.task = defaultfile::Task("5000", {"1", "1", "1", "1"}, 2, 3, 1);
    request.task.a4 = "300";
    for (SplitGoal goal : {SplitGoal::Area, SplitGoal::Layers, SplitGoal::Power}) {
        request.goal = goal;
        request.top = 5;
        const BestSplitResult result = RunBestSplit(program, request);
        ASSERT_EQ(result.problem, "");
        ASSERT_FALSE(result.best.empty());
        for (std::size_t i = 1; i < result.best.size(); ++i)
            EXPECT_LE(result.best[i - 1].goal, result.best[i].goal) << SplitGoalTitle(goal);
    }
    request.task.device = Device::Chip;
    request.goal = SplitGoal::Layers;
    EXPECT_EQ(RunBestSplit(program, request).problem, "число слоев nслxкэ рассчитывается только для устройства \"ФБ МПП\"");
}

TEST(BestSplit, ToleranceWidensTheSpaceAndALargeOneIsSampled)
{
    // Splits of 95 ... 105 by brute force.
    std::uint64_t expected = 0;
    for (int a = 1; a <= 105; ++a)
        for (int b = 1; a * b <= 105; ++b)
            for (int c = 1; a * b * c <= 105; ++c)
                for (int d = 1; a * b * c * d <= 105; ++d)
                    expected += a * b * c * d >= 95;
    EXPECT_EQ(CountSplits(95, 105, 1), expected);
    EXPECT_EQ(CountSplits(100, 100, 1), 100u);  // 100 = 2^2 5^2: 10 x 10 ordered splits
    EXPECT_EQ(CountSplits(100, 100, 3), 0u);

    const ProgramState program = DefaultProgram();
    BestSplitRequest request;
    request.task = defaultfile::Task("100", {"1", "1", "1", "1"}, 1, 1, 3);
    request.tolerance = 5;
    request.budget = 40;
    const BestSplitResult result = RunBestSplit(program, request);
    EXPECT_EQ(result.space, expected);
    EXPECT_TRUE(result.sampled);
    EXPECT_EQ(result.covered, 40u);
    std::set<std::array<int, 4>> seen;
    for (const SplitCandidate& candidate : result.best) {
        EXPECT_TRUE(seen.insert(candidate.m).second);
        EXPECT_GE(candidate.realNmax, 95);
        EXPECT_LE(candidate.realNmax, 105);
    }
    EXPECT_NE(BestSplitSummary(result).find("выборка"), std::string::npos) << BestSplitSummary(result);
}

TEST(BestSplit, CancelStopsTheSearch)
{
    const ProgramState program = DefaultProgram();
    BestSplitRequest request;
    request.task = defaultfile::Task("125000", {"1", "1", "1", "1"}, 1, 1, 3);
    std::atomic<bool> cancel{false};
    TaskRunOptions options;
    options.threads = 2;
    options.cancel = &cancel;
    options.onDone = [&](std::size_t done, std::size_t) {
        if (done == 5)
            cancel = true;
    };
    const BestSplitResult result = RunBestSplit(program, request, options);
    EXPECT_TRUE(result.cancelled);
    EXPECT_GE(result.covered, 5u);
    EXPECT_LT(result.covered, result.space);
    EXPECT_FALSE(result.best.empty());
    EXPECT_NE(BestSplitSummary(result).find("поиск прерван"), std::string::npos);
}

}  // namespace
}  // namespace prm
