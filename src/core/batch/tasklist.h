#pragma once
// A teacher's task list: one task per line of a CSV file as a spreadsheet exports it (UTF-8,
// with or without a byte order mark; ";", tab or "," between fields, whichever the header line
// uses). The header line names the columns, in any order and case, "_", "-" and blanks
// ignored:
//
//   name (имя), nmax, m1, m2, m3, m4, principle (принцип), device (устройство),
//   chipset (technology, схемотехника)                          required
//   add1 ... add4: values added to the level's list, separated by blanks or commas
//   a4: the placement pitch (modules, boards); traces, holepitch: the two board inputs
//
// Principle, device and technology take their number or their name ("СБИС", "КМОП"). Other
// columns are ignored (and named). A row that makes no task gets its problem and line number;
// the others are unaffected.

#include <string>
#include <string_view>
#include <vector>

#include "core/stages/headless.h"

namespace prm {

struct TaskListRow {
    int line = 0;          // 1-based line of the file where the row begins
    std::string name;      // as given, valid UTF-8
    HeadlessTask task;     // when problem is empty
    std::string problem;   // why the row makes no task, in Russian
};

struct TaskList {
    std::string problem;  // why the file is no task list at all; "" when it is one
    std::vector<std::string> ignoredColumns;
    std::vector<TaskListRow> rows;
};

TaskList ReadTaskList(std::string_view text);

// A file name (without extension) made from a task's name that keeps the report inside the
// output folder and visible there: letters, digits, "-", "_", "+" and single dots inside it;
// blanks become "_", anything else (separators, control and invisible characters) "_"; no dot
// or "-" at the start; at most 80 bytes. "" when nothing usable is left.
std::string SafeFileStem(std::string_view name);

}  // namespace prm
