#pragma once
// What lives for the whole program run, owned by the main window or prm-cli and
// passed explicitly to whatever needs it.

#include <bitset>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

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

// Which names a formula text mentions at all: the special names, and the result columns numbered
// 0 ... 101 through Tab_1 ... Tab_9 in ascending order.
struct ResolvePlan {
    std::bitset<8> specialNames;
    std::vector<std::uint8_t> columns;
};

struct ProgramState {
    FormulaStore formulas;
    int CheckErrorCount = 0;
    std::string formulaFilePath;  // the file the last check read; "" when none or an empty one
    CalcNumbers numbers;
    int Table6ColumnCount = 1;
    int TraceCountBetweenHoles = 2;
    double MinHolePitch = 1.25;
    std::string decimalPoint = ",";

    // Derived from formula texts alone, so that resolving a formula looks only for the names it
    // mentions; kept across calculations, safe to clear at any time.
    mutable std::unordered_map<std::string, ResolvePlan> resolvePlans;
};

}  // namespace prm
