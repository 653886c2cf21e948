#include "core/designspace/compare.h"

namespace prm {

int CompareTable::BestRow(std::size_t c, int variant) const
{
    const Better better = FigureColumns()[std::size_t(columns[c])].better;
    if (better == Better::None || variant < 1 || variant > 4)
        return -1;
    int best = -1;
    double bestValue = 0;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (rows[r].figures.Failed())
            continue;
        const std::optional<double> value = FigureNumber(rows[r].figures.values[c][std::size_t(variant - 1)]);
        if (!value)
            continue;
        if (best < 0 || (better == Better::Lower ? *value < bestValue : *value > bestValue)) {
            best = int(r);
            bestValue = *value;
        }
    }
    return best;
}

CompareTable RunCompare(const ProgramState& program, const CompareRequest& request, const TaskRunOptions& options)
{
    std::vector<FigureTask> tasks;
    for (const Combination& combination : request.combinations)
        tasks.push_back({TaskFor(request.task, combination), nullptr});
    std::vector<TaskFigures> figures = ComputeFigures(program, tasks, request.columns, options);
    CompareTable table;
    table.columns = request.columns;
    for (std::size_t i = 0; i < tasks.size(); ++i)
        table.rows.push_back({request.combinations[i], std::move(figures[i])});
    return table;
}

}  // namespace prm
