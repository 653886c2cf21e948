#pragma once
// A whole group's tasks in one run, as prm-cli batch makes it:
//
//   task list (tasklist.h) -> per row: a fresh calculation, RunHeadless, its report into the
//   output folder under a safe name of its own -> one summary line per row -> summary.csv
//
// A row that makes no task, is refused by a stage, stops at a stage with errors or whose report
// cannot be written fails alone; the others still run. Rows are independent, so several threads
// may compute them, each with its own copy of the program state.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/batch/tasklist.h"
#include "core/report/report.h"
#include "core/state/programstate.h"

namespace prm {

// Makes the bytes of the report of the task named `name`; false with a Russian message on
// failure. prm-cli passes one that can make PDF; BuildTextReport makes the rest.
using ReportBuilder = std::function<bool(const ProgramState& program, const Calculation& calc,
                                         const std::string& name, std::string& bytes, std::string& error)>;

struct BatchOutput {
    std::string folder;  // must exist
    ReportFormat format = ReportFormat::Html;
    ReportBuilder build;
    // Rows computed at once; the builder must then be safe to call from several threads.
    unsigned threads = 1;
};

struct BatchRow {
    enum class Status { Completed, StageErrors, BadRow, Refused, NotWritten };
    Status status = Status::BadRow;
    int line = 0;
    std::string name;
    std::string reportFile;  // the report's file name in the output folder, "" when none
    int stage = 0;           // the stage with errors
    std::string message;     // the row's problem, the refusal, the first error or the write failure
    // The headline results as full texts ("" where not computed): the chip size and per layout
    // variant 1 ... 4 the board's signal layer count, the cycle time and the frequency.
    std::string chipSize;
    std::array<std::string, 4> layers;
    std::array<std::string, 4> cycleTime;
    std::array<std::string, 4> frequency;

    bool Failed() const { return status != Status::Completed; }
};

// Each row starts from the state a new program run would have with the checked formulas of
// `program`. A row that makes a task gets its report's name before it runs: SafeFileStem(name)
// (or "task_LINE") + the format's extension, unique within the run, never "summary". Reports are
// written atomically and flushed to the disk together at the end. `progress` (rows done, rows)
// may be called from any of the threads, one call at a time.
std::vector<BatchRow> RunBatch(const ProgramState& program, const TaskList& list, const BatchOutput& output,
                               const std::function<void(std::size_t done, std::size_t total)>& progress = {});

// summary.csv: like the reports' CSV (UTF-8 with a byte order mark, ";", "," as the decimal
// point), a header line and one line per row in the list's order.
std::string BatchSummaryCsv(const std::vector<BatchRow>& rows);

// What a row's status says in the summary: "завершен", "ошибки в таблице 3", ...
std::string BatchStatusText(const BatchRow& row);

}  // namespace prm
