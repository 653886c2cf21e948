#include "core/designspace/bestsplit.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <random>

#include "core/evaluation/numbertext.h"
#include "core/state/stagecodes.h"

namespace prm {

namespace {

constexpr int MaxLevel = 999;
constexpr double MaxTolerance = 50;

bool Cancelled(const std::atomic<bool>* cancel) { return cancel != nullptr && cancel->load(); }

// Calls block(a, b, c, dFirst, dLast) for the splits M1 = a, M2 = b, M3 = c, M4 = dFirst ... dLast
// whose real Nmax lies in low ... high, in order. False when cancelled.
template <class Block>
bool ForEachSplitBlock(long long low, long long high, int m0, const std::atomic<bool>* cancel, Block&& block)
{
    if (low == high) {
        // Exactly Nmax: only divisors can be levels.
        if (high % m0 != 0)
            return true;
        const long long q = high / m0;
        std::vector<long long> divisors;
        for (long long d = 1; d <= MaxLevel && d <= q; ++d) {
            if (q % d == 0)
                divisors.push_back(d);
        }
        for (long long a : divisors) {
            if (Cancelled(cancel))
                return false;
            if (q % a != 0)
                continue;
            for (long long b : divisors) {
                if ((q / a) % b != 0)
                    continue;
                const long long qb = q / a / b;
                for (long long c : divisors) {
                    if (qb % c != 0)
                        continue;
                    const long long d = qb / c;
                    if (d <= MaxLevel)
                        block(int(a), int(b), int(c), int(d), int(d));
                }
            }
        }
        return true;
    }
    for (long long a = 1; a <= MaxLevel && m0 * a <= high; ++a) {
        if (Cancelled(cancel))
            return false;
        const long long pa = m0 * a;
        for (long long b = 1; b <= MaxLevel && pa * b <= high; ++b) {
            const long long pb = pa * b;
            const long long cFirst = std::max(1LL, (low + pb * MaxLevel - 1) / (pb * MaxLevel));
            const long long cLast = std::min<long long>(MaxLevel, high / pb);
            for (long long c = cFirst; c <= cLast; ++c) {
                const long long pc = pb * c;
                const long long dFirst = std::max(1LL, (low + pc - 1) / pc);
                const long long dLast = std::min<long long>(MaxLevel, high / pc);
                if (dFirst <= dLast)
                    block(int(a), int(b), int(c), int(dFirst), int(dLast));
            }
        }
    }
    return true;
}

bool CountSplitsUnlessCancelled(long long low, long long high, int m0, const std::atomic<bool>* cancel,
                                std::uint64_t& count)
{
    count = 0;
    return ForEachSplitBlock(low, high, m0, cancel,
                             [&](int, int, int, int first, int last) { count += std::uint64_t(last - first + 1); });
}

const ResultColumn* Column(const Calculation& calc, int table, const char* name)
{
    return calc.Tab(table).Column(name);
}

// External pins of the chip: K of Table 1 in the chip's layout variant, at the task's row.
std::optional<double> ChipPins(const Calculation& calc)
{
    const int row = calc.LayoutVariant[std::size_t(calc.ChipRow())].TaskRow;
    return CellNumber(Column(calc, 1, "K"), std::size_t(row));
}

std::optional<double> ChipSide(const Calculation& calc)
{
    return CellNumber(Column(calc, 2, "Lкр"), std::size_t(calc.ChipRow()));
}

bool Above(const std::optional<double>& value, const std::optional<double>& limit)
{
    return limit && value && *value > *limit;
}

// The figure at `variant` of the column named `name` among SplitFigureColumns().
std::optional<double> Figure(const TaskFigures& figures, const char* name, int variant)
{
    const std::vector<int> columns = SplitFigureColumns();
    for (std::size_t c = 0; c < columns.size(); ++c) {
        if (FigureColumns()[std::size_t(columns[c])].name == name)
            return FigureNumber(figures.values[c][std::size_t(variant - 1)]);
    }
    return std::nullopt;
}

std::optional<double> GoalValue(SplitGoal goal, Device device, const TaskFigures& figures)
{
    const int chipRow = device == Device::Chip ? 4 : 3;
    switch (goal) {
    case SplitGoal::Frequency:
        return Figure(figures, "fс", 4);
    case SplitGoal::Area:
        if (device == Device::Chip) {
            const std::optional<double> side = Figure(figures, "Lкр", chipRow);
            return side ? std::optional<double>(*side * *side) : std::nullopt;
        }
        return Figure(figures, "Sкэ", 4);
    case SplitGoal::Layers:
        return Figure(figures, "nслxкэ", 4);
    case SplitGoal::Power:
        return Figure(figures, "Pкр", chipRow);
    }
    return std::nullopt;
}

bool BetterGoal(SplitGoal goal, double a, double b)
{
    return goal == SplitGoal::Frequency ? a > b : a < b;
}

std::string Count(std::uint64_t n) { return std::to_string(n); }

}  // namespace

std::optional<SplitGoal> SplitGoalNamed(std::string_view name)
{
    if (name == "fc")
        return SplitGoal::Frequency;
    if (name == "area")
        return SplitGoal::Area;
    if (name == "layers")
        return SplitGoal::Layers;
    if (name == "power")
        return SplitGoal::Power;
    return std::nullopt;
}

std::string SplitGoalTitle(SplitGoal goal)
{
    switch (goal) {
    case SplitGoal::Frequency:
        return "наибольшая частота fс";
    case SplitGoal::Area:
        return "наименьшая площадь (кристалла Lкр^2 для СБИС, коммутационного элемента Sкэ для МКМ и ФБ МПП)";
    case SplitGoal::Layers:
        return "наименьшее число слоев nслxкэ";
    case SplitGoal::Power:
        return "наименьшая мощность кристалла Pкр";
    }
    return {};
}

std::vector<int> SplitFigureColumns()
{
    std::vector<int> columns;
    for (const char* name : {"Lкр", "K", "nслxкэ", "TAUс", "fс", "Pкр", "Sкэ"})
        columns.push_back(FigureColumnIndex(name));
    return columns;
}

std::uint64_t CountSplits(long long low, long long high, int m0)
{
    std::uint64_t count = 0;
    CountSplitsUnlessCancelled(low, high, m0, nullptr, count);
    return count;
}

std::string BestSplitSummary(const BestSplitResult& r)
{
    std::string text = "Разбиений M1...M4 в пределах допуска: " + Count(r.space) + "; рассчитано: " + Count(r.covered);
    if (r.sampled)
        text += " (выборка: по одному случайному разбиению из каждых " + Count(r.space / std::max<std::size_t>(1, r.covered))
                + " подряд)";
    if (r.cancelled)
        text += ", поиск прерван";
    text += ". С ошибками: " + Count(r.failed) + "; вне ограничений: " + Count(r.brokeLimit);
    if (r.stoppedEarly > 0)
        text += " (из них " + Count(r.stoppedEarly) + " остановлены после таблицы 1 или 2)";
    if (r.withoutGoal > 0)
        text += "; без значения цели: " + Count(r.withoutGoal);
    return text + ".";
}

BestSplitResult RunBestSplit(const ProgramState& program, const BestSplitRequest& request,
                             const TaskRunOptions& options)
{
    BestSplitResult result;
    const HeadlessTask& base = request.task;
    double nmax = 0;
    if (!TextToNumber(base.nmax, nmax) || nmax < 1 || nmax > 9999999 || nmax != std::nearbyint(nmax)) {
        result.problem = "Nmax должно быть целым числом от 1 до 9999999";
        return result;
    }
    if (!(request.tolerance >= 0 && request.tolerance <= MaxTolerance)) {
        result.problem = "допуск от 0 до 50 %";
        return result;
    }
    if ((request.goal == SplitGoal::Layers || request.maxLayers) && base.device != Device::Board) {
        result.problem = "число слоев nслxкэ рассчитывается только для устройства \"ФБ МПП\"";
        return result;
    }
    if (request.top < 1) {
        result.problem = "число лучших разбиений должно быть не меньше 1";
        return result;
    }

    const int m0 = FormulaM0(program, base.principle);
    const long long low = (long long)std::ceil(nmax * (1 - request.tolerance / 100) - 1e-9);
    const long long high = (long long)std::floor(nmax * (1 + request.tolerance / 100) + 1e-9);
    const std::atomic<bool>* cancel = options.cancel;
    std::uint64_t space = 0;
    // A wide tolerance of a large Nmax holds some 10^9 splits: counting them takes seconds.
    if (!CountSplitsUnlessCancelled(low, high, m0, cancel, space)) {
        result.cancelled = true;
        return result;
    }
    result.space = space;

    // The splits to compute: all of them, or one at random from each of `budget` equal runs.
    const std::uint64_t wanted = std::min<std::uint64_t>(space, std::max<std::size_t>(1, request.budget));
    result.sampled = wanted < space;
    std::vector<std::uint64_t> picks;
    if (result.sampled) {
        std::mt19937_64 random(request.seed);
        picks.reserve(wanted);
        for (std::uint64_t j = 0; j < wanted; ++j) {
            const std::uint64_t first = j * space / wanted;
            const std::uint64_t last = (j + 1) * space / wanted;  // exclusive, above first
            picks.push_back(first + random() % (last - first));
        }
    }
    std::vector<std::array<int, 4>> splits;
    splits.reserve(wanted);
    std::uint64_t index = 0;
    std::size_t nextPick = 0;
    ForEachSplitBlock(low, high, m0, cancel, [&](int a, int b, int c, int first, int last) {
        const std::uint64_t length = std::uint64_t(last - first + 1);
        if (!result.sampled) {
            for (int d = first; d <= last; ++d)
                splits.push_back({a, b, c, d});
        } else {
            while (nextPick < picks.size() && picks[nextPick] < index + length)
                splits.push_back({a, b, c, first + int(picks[nextPick++] - index)});
        }
        index += length;
    });
    if (Cancelled(cancel)) {
        result.cancelled = true;
        return result;
    }

    const std::vector<int> columns = SplitFigureColumns();
    std::vector<SplitCandidate> candidates(splits.size());
    std::vector<char> stoppedByLimit(splits.size(), 0);
    HeadlessTask shared = base;
    shared.additions.clear();
    if (shared.device != Device::Chip && !shared.a4)
        shared.pitchFromFormula = true;
    const std::size_t ran = RunTasks(
        program, splits.size(),
        [&](std::size_t i, ProgramState& state) {
            HeadlessTask task = shared;
            for (std::size_t level = 0; level < 4; ++level)
                task.m[level] = std::to_string(splits[i][level]);
            task.goOn = [&](const Calculation& calc, int stage) {
                const bool broken = (stage == StageTab1 && Above(ChipPins(calc), request.maxPins))
                                    || (stage == StageTab2 && Above(ChipSide(calc), request.maxSide));
                stoppedByLimit[i] = broken;
                return !broken;
            };
            Calculation calc;
            const HeadlessOutcome outcome = RunHeadless(state, calc, task);
            SplitCandidate& candidate = candidates[i];
            candidate.m = splits[i];
            candidate.realNmax = (long long)m0 * splits[i][0] * splits[i][1] * splits[i][2] * splits[i][3];
            candidate.pins = ChipPins(calc).value_or(0);
            candidate.figures = TakeFigures(state, calc, outcome, columns);
        },
        options);
    result.cancelled = ran < splits.size();
    result.covered = ran;

    std::vector<SplitCandidate> ranked;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        SplitCandidate& candidate = candidates[i];
        const TaskFigures& f = candidate.figures;
        if (candidate.figures.values.empty())
            continue;  // never ran
        if (stoppedByLimit[i]) {
            ++result.brokeLimit;
            ++result.stoppedEarly;
            continue;
        }
        if (f.Failed()) {
            ++result.failed;
            continue;
        }
        if (Above(Figure(f, "nслxкэ", 4), request.maxLayers) || Above(Figure(f, "Lкр", 4), request.maxSide)
            || Above(std::optional<double>(candidate.pins), request.maxPins)) {
            ++result.brokeLimit;
            continue;
        }
        const std::optional<double> goal = GoalValue(request.goal, base.device, f);
        if (!goal) {
            ++result.withoutGoal;
            continue;
        }
        candidate.goal = *goal;
        ranked.push_back(std::move(candidate));
    }
    const auto order = [&](const SplitCandidate& x, const SplitCandidate& y) {
        if (x.goal != y.goal)
            return BetterGoal(request.goal, x.goal, y.goal);
        const long long dx = std::llabs(x.realNmax - (long long)nmax);
        const long long dy = std::llabs(y.realNmax - (long long)nmax);
        return dx != dy ? dx < dy : x.m < y.m;
    };
    const std::size_t keep = std::min<std::size_t>(ranked.size(), std::size_t(request.top));
    std::partial_sort(ranked.begin(), ranked.begin() + std::ptrdiff_t(keep), ranked.end(), order);
    ranked.resize(keep);
    result.best = std::move(ranked);
    return result;
}

}  // namespace prm
