#pragma once
// What lives for the whole program run, owned by the shell (the main window or prm-cli) and
// passed explicitly to whatever needs it.

#include <string>

#include "core/formulafile/formulastore.h"

namespace prm {

// The numbers a new calculation starts from: the last valid input of the initial data stage.
struct CalcNumbers {
    int Nmax = 0;
    int M0 = 0;
    int M1 = 0;
    int M2 = 0;
    int M3 = 0;
    int M4 = 0;
};

struct ProgramState {
    FormulaStore formulas;
    int CheckErrorCount = 0;
    CalcNumbers numbers;
    int Table6ColumnCount = 1;
    int TraceCountBetweenHoles = 2;
    double MinHolePitch = 1.25;
    std::string decimalPoint = ",";
};

}  // namespace prm
