#include "core/batch/batchrun.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "core/batch/taskrunner.h"
#include "core/files/filewrite.h"
#include "core/report/textformats.h"
#include "core/stages/headless.h"
#include "core/state/boxes.h"
#include "core/state/calculation.h"
#include "core/state/stagecodes.h"

namespace prm {

namespace {

std::string AsciiLower(std::string text)
{
    for (char& c : text)
        c = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    return text;
}

// Names a report may not take: the summary's, and the devices other systems reserve (the
// folder may be copied there).
bool ReservedStem(const std::string& lower)
{
    static const std::set<std::string> reserved{"summary", "con", "prn", "aux", "nul"};
    if (reserved.count(lower) > 0)
        return true;
    return lower.size() == 4 && (lower.rfind("com", 0) == 0 || lower.rfind("lpt", 0) == 0) && lower[3] >= '1'
           && lower[3] <= '9';
}

class ReportNames {
public:
    std::string Take(const std::string& name, int line)
    {
        std::string stem = SafeFileStem(name);
        if (stem.empty())
            stem = "task_" + std::to_string(line);
        if (ReservedStem(AsciiLower(stem)))
            stem += "_";
        // Unique even where the file system ignores case.
        std::string unique = stem;
        for (int n = 2; taken_.count(AsciiLower(unique)) > 0; ++n)
            unique = stem + "_" + std::to_string(n);
        taken_.insert(AsciiLower(unique));
        return unique;
    }

private:
    std::set<std::string> taken_;
};

std::string Line(const Calculation& calc, int table, const char* column, int line)
{
    const ResultColumn* c = calc.Tab(table).Column(column);
    return c != nullptr ? c->Line(std::size_t(line)) : std::string();
}

void TakeHeadlines(const Calculation& calc, BatchRow& row)
{
    if (calc.Computed(2))
        row.chipSize = Line(calc, 2, "Lкр", calc.ChipRow());
    for (int k = 1; k <= 4; ++k) {
        const std::size_t i = std::size_t(k - 1);
        if (calc.Computed(6) && calc.DevKind == Device::Board)  // the layer count is a board's
            row.layers[i] = Line(calc, 6, "nслxкэ", k);
        if (calc.Computed(9)) {
            row.cycleTime[i] = Line(calc, 9, "TAUс", k);
            row.frequency[i] = Line(calc, 9, "fс", k);
        }
    }
}

void RunRow(ProgramState& state, const TaskListRow& task, const BatchOutput& output, BatchRow& row)
{
    Calculation calc;
    const HeadlessOutcome outcome = RunHeadless(state, calc, task.task);
    if (outcome.status == HeadlessOutcome::Status::Refused) {
        row.status = BatchRow::Status::Refused;
        row.message = OneLine(outcome.refusal);
        row.reportFile.clear();
        return;
    }
    row.status = outcome.status == HeadlessOutcome::Status::Completed ? BatchRow::Status::Completed
                                                                      : BatchRow::Status::StageErrors;
    if (row.status == BatchRow::Status::StageErrors && !outcome.stages.empty()) {
        row.stage = outcome.stages.back().code;
        if (!outcome.stages.back().errors.empty())
            row.message = OneLine(outcome.stages.back().errors.front());
    }
    TakeHeadlines(calc, row);

    const std::string path = (std::filesystem::path(output.folder) / row.reportFile).string();
    std::string bytes;
    std::string error;
    if (!output.build(state, calc, task.name, bytes, error)) {
        error = "Не удалось записать файл «" + path + "»: " + error + ".";
    } else if (WriteFileAtomically(path, bytes, error, Flush::Later)) {
        return;
    }
    row.status = BatchRow::Status::NotWritten;
    row.message = error;
    row.reportFile.clear();
}

}  // namespace

std::vector<BatchRow> RunBatch(const ProgramState& program, const TaskList& list, const BatchOutput& output,
                               const std::function<void(std::size_t done, std::size_t total)>& progress)
{
    std::vector<BatchRow> rows(list.rows.size());
    std::vector<std::size_t> tasks;  // rows that make a task, in order
    ReportNames names;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const TaskListRow& task = list.rows[i];
        rows[i].line = task.line;
        rows[i].name = task.name;
        if (!task.problem.empty()) {
            rows[i].status = BatchRow::Status::BadRow;
            rows[i].message = OneLine(task.problem);
            continue;
        }
        rows[i].reportFile = names.Take(task.name, task.line) + ReportExtension(output.format);
        tasks.push_back(i);
    }

    TaskRunOptions options;
    options.threads = std::max(1u, output.threads);
    if (progress) {
        const std::size_t before = rows.size() - tasks.size();
        // `before` ends with this block; the callback runs long after it.
        options.onDone = [&, before](std::size_t done, std::size_t) { progress(before + done, rows.size()); };
    }
    RunTasks(
        program, tasks.size(),
        [&](std::size_t t, ProgramState& state) { RunRow(state, list.rows[tasks[t]], output, rows[tasks[t]]); },
        options);

    // One flush for all reports instead of one per file.
    std::string error;
    if (!tasks.empty() && !FlushFileSystem(output.folder, error)) {
        for (BatchRow& row : rows) {
            if (!row.reportFile.empty()) {
                row.status = BatchRow::Status::NotWritten;
                row.message = error;
            }
        }
    }
    return rows;
}

std::string BatchStatusText(const BatchRow& row)
{
    switch (row.status) {
    case BatchRow::Status::Completed:
        return "завершен";
    case BatchRow::Status::StageErrors:
        return (TablesOfStage(row.stage).first == TablesOfStage(row.stage).last ? "ошибки в таблице "
                                                                                 : "ошибки в таблицах ")
               + StageTablesText(row.stage);
    case BatchRow::Status::BadRow:
        return "ошибка в строке";
    case BatchRow::Status::Refused:
        return "задача не принята";
    case BatchRow::Status::NotWritten:
        return "отчет не записан";
    }
    return {};
}

std::string BatchSummaryCsv(const std::vector<BatchRow>& rows)
{
    constexpr char Separator = ';';
    ResultTables tables;
    CreateResultTables(tables);
    auto heading = [&tables](int table, const char* name, const std::string& suffix) {
        const ResultColumn* column = tables.Tab(table).Column(name);
        const std::string unit(column != nullptr ? column->Unit() : std::string_view());
        return std::string(name) + suffix + (unit.empty() ? "" : ", " + unit);
    };
    std::vector<std::string> header{"Имя", "Строка", "Результат", "Сообщение", "Отчет", heading(2, "Lкр", "")};
    for (const char* name : {"nслxкэ", "TAUс", "fс"}) {
        for (int k = 1; k <= 4; ++k)
            header.push_back(heading(name[0] == 'n' ? 6 : 9, name, " i=" + std::to_string(k)));
    }
    std::string csv(Utf8Bom);
    csv += CsvLine(header, Separator);
    for (const BatchRow& row : rows) {
        std::vector<std::string> fields{row.name, std::to_string(row.line), BatchStatusText(row), row.message,
                                        row.reportFile, row.chipSize};
        for (const auto* values : {&row.layers, &row.cycleTime, &row.frequency})
            fields.insert(fields.end(), values->begin(), values->end());
        csv += CsvLine(fields, Separator);
    }
    return csv;
}

}  // namespace prm
