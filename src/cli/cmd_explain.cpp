// prm-cli explain: where one cell of a calculation comes from (the calculation is calc's).
#include <cstdio>
#include <string>

#include "cli/commands.h"
#include "cli/output.h"
#include "core/report/explanationtext.h"
#include "core/stages/explain.h"

namespace prm::cli {

int PrintExplanation(const ProgramState& program, const Calculation& calc, const CellAddress& cell, bool json)
{
    if (calc.Tab(cell.table).Find(cell.name) >= 0 && !calc.Computed(cell.table)) {
        const std::vector<int> computed = calc.ComputedTables();
        PrintLine(stderr, "prm-cli explain: таблица " + std::to_string(cell.table) + " не вычислена: расчет "
                              + (computed.empty() ? std::string("не дошел до таблиц")
                                                  : "остановился на таблице " + std::to_string(computed.back())
                                                        + " с ошибками"));
        return ExitErrors;
    }
    std::string problem;
    const int column = FindCell(calc, cell, problem);
    if (column < 0) {
        PrintLine(stderr, "prm-cli explain: " + problem);
        return ExitUsage;
    }
    const std::optional<CellExplanation> explanation = ExplainCell(program, calc, cell.table, column, cell.line);
    if (!explanation)
        return ExitUsage;
    if (json) {
        PrintLine(ExplanationJson(*explanation, calc));
        return ExitDone;
    }
    for (const std::string& line : ExplanationLines(*explanation, calc))
        PrintLine(line);
    return ExitDone;
}

}  // namespace prm::cli
