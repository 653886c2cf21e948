#pragma once
// The grid of a table exactly as its stage window shows it, for whatever shows the tables
// outside the windows (reports, prm-cli): the shown columns shortened (FillResultGrid, which
// marks Table 2's cells that do not apply to the device "    X"), and the construction
// elements' names in the first column of Tables 7 and 8.

#include "core/results/grid.h"
#include "core/state/calculation.h"
#include "core/state/programstate.h"

namespace prm {

GridTexts StageGrid(const ProgramState& program, const Calculation& calc, int table);

}  // namespace prm
