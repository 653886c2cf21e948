#include "core/stages/stagegrids.h"

#include "core/stages/tablestages.h"

namespace prm {

GridTexts StageGrid(const ProgramState& program, const Calculation& calc, int table)
{
    GridTexts grid = FillResultGrid(calc.Tab(table), ShownColumnCount(table, program.Table6ColumnCount));
    if (!grid.filled)
        return grid;
    if (table == 7 || table == 8) {
        const std::vector<std::string> names = ElementRowNames(calc.DevKind);
        for (std::size_t r = 0; r < names.size() && int(r) + 1 < grid.rowCount; ++r)
            grid.Cell(0, int(r) + 1) = names[r];
    }
    return grid;
}

}  // namespace prm
