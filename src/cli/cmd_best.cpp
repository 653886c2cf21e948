// prm-cli best: the best split of Nmax into M1 ... M4 for one principle, device and technology.
#include <cstdio>
#include <optional>
#include <string>

#include "cli/commands.h"
#include "cli/figuresoutput.h"
#include "cli/output.h"
#include "cli/taskoptions.h"
#include "core/designspace/bestsplit.h"
#include "core/evaluation/numbertext.h"

namespace prm::cli {

namespace {

int Usage(const std::string& problem) { return UsageError("best", problem); }

std::string Limit(const std::optional<std::string>& text, const char* name, std::optional<double>& limit)
{
    if (!text)
        return {};
    double value = 0;
    if (!TextToNumber(*text, value) || value <= 0)
        return std::string(name) + ": число больше 0";
    limit = value;
    return {};
}

}  // namespace

int RunBest(const Args& args, const std::string& programDir)
{
    TaskOptions options;
    std::optional<std::string> goal, maxPins, maxLayers, maxSide, tolerance, top, formatName;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string problem;
        const std::pair<const char*, std::optional<std::string>*> values[] = {
            {"--goal", &goal},     {"--max-pins", &maxPins}, {"--max-layers", &maxLayers}, {"--max-side", &maxSide},
            {"--tolerance", &tolerance}, {"--top", &top},    {"--format", &formatName}};
        bool taken = TakeTaskOption(args, i, options, problem);
        for (const auto& [name, slot] : values) {
            if (!taken && args[i] == name) {
                problem = TakeValue(args, i, *slot);
                taken = true;
            }
        }
        if (!taken)
            problem = "неизвестный аргумент " + args[i];
        if (!problem.empty())
            return Usage(problem);
    }
    if (options.m || !options.additions.empty())
        return Usage("--m и --add не используются: поиск перебирает M1...M4 сам");
    options.m = "1,1,1,1";
    BestSplitRequest request;
    RowFormat format = RowFormat::Text;
    for (std::string problem : {BuildTask(options, false, request.task), ParseRowFormat(formatName, format),
                                Limit(maxPins, "--max-pins", request.maxPins),
                                Limit(maxLayers, "--max-layers", request.maxLayers),
                                Limit(maxSide, "--max-side", request.maxSide)}) {
        if (!problem.empty())
            return Usage(problem);
    }
    if (goal) {
        const std::optional<SplitGoal> named = SplitGoalNamed(*goal);
        if (!named)
            return Usage("--goal: fc, area, layers или power");
        request.goal = *named;
    }
    if (tolerance && !TextToNumber(*tolerance, request.tolerance))
        return Usage("--tolerance: число процентов от 0 до 50");
    double count = 10;
    if (top && (!TextToNumber(*top, count) || count < 1 || count > 1000 || count != double(int(count))))
        return Usage("--top: целое число от 1 до 1000");
    request.top = int(count);

    ProgramState program;
    std::string path;
    if (const int code = LoadFormulas("best", options, programDir, program, path); code != ExitDone)
        return code;
    ProgressLine progress("разбиение");
    TaskRunOptions run;
    run.onDone = [&progress](std::size_t done, std::size_t total) { progress.Update(done, total); };
    const BestSplitResult result = RunBestSplit(program, request, run);
    progress.Clear();
    if (!result.problem.empty())
        return Usage(result.problem);

    std::vector<FigureRow> rows;
    for (std::size_t r = 0; r < result.best.size(); ++r) {
        const SplitCandidate& candidate = result.best[r];
        FigureRow row;
        row.leading = {{"Место", std::to_string(r + 1), "rank", std::to_string(r + 1)},
                       {"Цель", FormatGeneral(candidate.goal, 15, program.decimalPoint()), "goal",
                        JsonNumber(candidate.goal)},
                       {"Выводов кристалла", FormatGeneral(candidate.pins, 15, program.decimalPoint()), "chip_pins",
                        JsonNumber(candidate.pins)}};
        row.combination = {request.task.principle, request.task.device, request.task.chipSet};
        row.figures = &candidate.figures;
        rows.push_back(std::move(row));
    }
    const std::string summary = BestSplitSummary(result);
    if (format == RowFormat::Text) {
        PrintFigureRows(format, rows, SplitFigureColumns(), 4,
                        {"Лучшие разбиения Nmax = " + request.task.nmax + ": " + SplitGoalTitle(request.goal)
                             + "; значения для варианта компоновки 4",
                         summary});
    } else {
        PrintFigureRows(format, rows, SplitFigureColumns(), 4, {});
        PrintLine(stderr, summary);
    }
    if (result.best.empty())
        PrintLine(stderr, "prm-cli best: ни одно разбиение не удовлетворяет ограничениям");
    return result.best.empty() ? ExitErrors : ExitDone;
}

}  // namespace prm::cli
