// prm-cli calc: one whole calculation as a student makes it, Next pressed through every stage.
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/commands.h"
#include "cli/output.h"
#include "cli/reportfile.h"
#include "cli/taskoptions.h"
#include "core/evaluation/numbertext.h"
#include "core/formulafile/check.h"
#include "core/report/textformats.h"
#include "core/results/grid.h"
#include "core/stages/headless.h"
#include "core/stages/stagegrids.h"
#include "core/stages/tablestages.h"
#include "core/stages/taskentry.h"
#include "core/stages/viewers.h"
#include "core/state/calculation.h"
#include "core/state/programstate.h"

namespace prm::cli {

namespace {

constexpr const char* CalcUsage =
    "usage: prm-cli calc [--formulas FILE] --nmax N --m M1,M2,M3,M4 --principle 1|2 --device 1|2|3\n"
    "                    --chipset 1|2|3 [--add LEVEL:V1,V2,...]... [--a4 MM]\n"
    "                    [--traces N --hole-pitch MM] [--format text|csv|json|html|pdf] [--output FILE]\n"
    "                    [--decimal-point ,|.] [--set SECTION:KEY=FORMULA]...\n";

enum class Format { Text, Csv, Json, Html, Pdf };

struct Options {
    TaskOptions task;
    std::optional<Format> format;
    std::optional<std::string> output;  // the report's file
};

int Usage(const std::string& problem = {})
{
    if (!problem.empty())
        PrintLine(stderr, "prm-cli calc: " + problem);
    std::fputs(CalcUsage, stderr);
    return 2;
}

// Parses the arguments; an empty result text means success.
std::string Parse(const Args& args, Options& o)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        std::string problem;
        if (TakeTaskOption(args, i, o.task, problem))
            ;
        else if (arg == "--output")
            problem = TakeValue(args, i, o.output);
        else if (arg == "--format") {
            std::optional<std::string> format;
            problem = TakeValue(args, i, format);
            if (format && *format == "text")
                o.format = Format::Text;
            else if (format && *format == "csv")
                o.format = Format::Csv;
            else if (format && *format == "json")
                o.format = Format::Json;
            else if (format && *format == "html")
                o.format = Format::Html;
            else if (format && *format == "pdf")
                o.format = Format::Pdf;
            else if (problem.empty())
                problem = "неизвестный формат " + *format;
        } else {
            problem = "неизвестный аргумент " + arg;
        }
        if (!problem.empty())
            return problem;
    }
    return {};
}

// The report file's format: --format, else the file name's extension.
std::string ReportFormatOf(const Options& o, std::optional<ReportFormat>& format)
{
    if (!o.output) {
        if (o.format == Format::Html || o.format == Format::Pdf)
            return "для --format html и pdf нужен --output FILE";
        return {};
    }
    switch (o.format.value_or(Format::Text)) {
    case Format::Html:
        format = ReportFormat::Html;
        break;
    case Format::Pdf:
        format = ReportFormat::Pdf;
        break;
    case Format::Csv:
        format = ReportFormat::Csv;
        break;
    case Format::Json:
        format = ReportFormat::Json;
        break;
    case Format::Text:
        format = o.format ? std::nullopt : ReportFormatOfPath(*o.output);
        break;
    }
    if (!format)
        return "--output: отчет пишется в формате html, pdf, csv или json (--format или расширение файла)";
    if (*format == ReportFormat::Pdf && !PdfReportsAvailable())
        return "отчет в формате PDF в этой сборке prm-cli недоступен";
    return {};
}

// The grid of table n as its window shows it, with the column names above the unit labels.
std::vector<std::vector<std::string>> GridRows(const ProgramState& program, const Calculation& calc, int n)
{
    const GridTexts grid = StageGrid(program, calc, n);
    std::vector<std::vector<std::string>> rows;
    if (!grid.filled)
        return rows;
    rows.emplace_back();
    for (int c = 0; c < grid.columnCount; ++c)
        rows.back().push_back(calc.Tab(n).columns[std::size_t(c)].Name());
    for (int r = 0; r < grid.rowCount; ++r) {
        rows.emplace_back();
        for (int c = 0; c < grid.columnCount; ++c) {
            std::string cell = grid.Cell(c, r);
            if (r == 0)
                cell.erase(0, cell.find_first_not_of(' ') == std::string::npos ? cell.size()
                                                                                 : cell.find_first_not_of(' '));
            rows.back().push_back(cell);
        }
    }
    return rows;
}

std::string TableTitle(int code)
{
    return code == StageTab6 ? "6, 7" : code == StageTab9 ? "8, 9" : std::to_string(code / 10);
}

void PrintText(const ProgramState& program, const Calculation& calc, const HeadlessOutcome& outcome)
{
    bool first = true;
    for (int n : outcome.computedTables) {
        const auto rows = GridRows(program, calc, n);
        if (rows.empty())
            continue;
        std::printf("%sTab_%d\n", first ? "" : "\n", n);
        first = false;
        PrintAligned(rows);
    }
    for (const StageRun& stage : outcome.stages) {
        if (stage.errors.empty())
            continue;
        std::printf("\nОшибки при вычислении таблицы %s:\n", TableTitle(stage.code).c_str());
        // A stage's own box text among them breaks its lines; formula texts hold no line break.
        for (const std::string& line : ErrorViewerLines(stage.errors))
            PrintLines(stdout, line);
    }
    if (outcome.status == HeadlessOutcome::Status::Completed)
        std::printf("\nРасчет успешно завершен!\n");
}

std::string CsvField(const std::string& text)
{
    if (text.find_first_of(",\"\n\r") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

void PrintCsv(const Calculation& calc, const HeadlessOutcome& outcome)
{
    bool first = true;
    for (int n : outcome.computedTables) {
        const ResultTable& table = calc.Tab(n);
        std::size_t lines = 0;
        for (const ResultColumn& column : table.columns)
            lines = std::max(lines, column.lines.size());
        std::printf("%sTab_%d\n", first ? "" : "\n", n);
        first = false;
        for (std::size_t l = 0; l < lines; ++l) {
            std::string row;
            for (std::size_t c = 0; c < table.columns.size(); ++c)
                row += (c == 0 ? "" : ",") + CsvField(table.columns[c].Line(l));
            PrintLine(row);
        }
    }
    bool header = false;
    for (const StageRun& stage : outcome.stages) {
        for (const std::string& message : stage.errors) {
            if (!header)
                std::printf("\nerrors\nstage,message\n");
            header = true;
            PrintLines(stdout, std::to_string(stage.code) + "," + CsvField(message));
        }
    }
}

void PrintJson(const Calculation& calc, const HeadlessOutcome& outcome)
{
    std::string out = "{\"tables\": {";
    bool firstTable = true;
    for (int n : outcome.computedTables) {
        out += std::string(firstTable ? "" : ", ") + "\"Tab_" + std::to_string(n) + "\": [";
        firstTable = false;
        bool firstColumn = true;
        for (const ResultColumn& column : calc.Tab(n).columns) {
            out += firstColumn ? "[" : ", [";
            firstColumn = false;
            for (std::size_t l = 0; l < column.lines.size(); ++l)
                out += (l == 0 ? "" : ", ") + JsonQuoted(column.lines[l]);
            out += "]";
        }
        out += "]";
    }
    out += "}, \"stages\": [";
    for (std::size_t s = 0; s < outcome.stages.size(); ++s) {
        const StageRun& stage = outcome.stages[s];
        out += std::string(s == 0 ? "" : ", ") + "{\"code\": " + std::to_string(stage.code) + ", \"errors\": [";
        for (std::size_t e = 0; e < stage.errors.size(); ++e)
            out += (e == 0 ? "" : ", ") + JsonQuoted(stage.errors[e]);
        out += "]}";
    }
    out += "], \"completed\": ";
    out += outcome.status == HeadlessOutcome::Status::Completed ? "true" : "false";
    out += "}\n";
    std::fputs(out.c_str(), stdout);
}

}  // namespace

int RunCalc(const Args& args, const std::string& programDir)
{
    Options options;
    if (std::string problem = Parse(args, options); !problem.empty())
        return Usage(problem);
    HeadlessTask task;
    if (std::string problem = BuildTask(options.task, false, task); !problem.empty())
        return Usage(problem);
    std::optional<ReportFormat> reportFormat;
    if (std::string problem = ReportFormatOf(options, reportFormat); !problem.empty())
        return Usage(problem);

    ProgramState program;
    std::string path;
    if (const int code = LoadFormulas("calc", options.task, programDir, program, path); code != 0)
        return code;

    Calculation calc;
    const HeadlessOutcome outcome = RunHeadless(program, calc, task);
    if (outcome.status == HeadlessOutcome::Status::Refused) {
        PrintLines(stderr, outcome.refusal);
        return 2;
    }
    const int code = outcome.status == HeadlessOutcome::Status::Completed ? 0 : 1;
    if (reportFormat) {
        ReportWriter writer(*reportFormat, CliReportInfo(path));
        std::string error;
        if (!writer.Save(program, calc, *options.output, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        return code;
    }
    switch (options.format.value_or(Format::Text)) {
    case Format::Text:
        PrintText(program, calc, outcome);
        break;
    case Format::Csv:
        PrintCsv(calc, outcome);
        break;
    case Format::Json:
        PrintJson(calc, outcome);
        break;
    case Format::Html:
    case Format::Pdf:
        break;
    }
    return code;
}

}  // namespace prm::cli
