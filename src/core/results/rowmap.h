#pragma once
// The row map of Tab_1 (LayoutVariant): entry 0 is level 0 (one row, row 1); entry k = 1...4
// holds the rows of the k-level layout variant, FirstRow(k) ... FirstRow(k+1) - 1, one per
// listed value of Mk, TaskRow(k) being the row of the task's own Mk; entry 5 holds one past
// the last row. Rows are line numbers of the result columns, so data rows start at 1.

#include <array>

namespace prm {

struct LayoutEntry {
    int FirstRow = 0;
    int TaskRow = 0;
};

using LayoutVariantMap = std::array<LayoutEntry, 6>;

}  // namespace prm
