// prm-cli batch: a teacher's whole group in one run, one report per task and a summary.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>

#include "cli/commands.h"
#include "cli/output.h"
#include "cli/reportfile.h"
#include "core/batch/batchrun.h"
#include "core/batch/tasklist.h"
#include "core/evaluation/numbertext.h"
#include "core/formulafile/check.h"
#include "core/files/filewrite.h"
#include "core/state/programstate.h"

namespace prm::cli {

namespace {

// A task list larger than this is no class's list; reading it whole would only waste memory.
constexpr std::uintmax_t MaxTaskListBytes = 16u << 20;

int Usage(const std::string& problem) { return UsageError("batch", problem); }

bool ReadWhole(const std::string& path, std::string& text)
{
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size > MaxTaskListBytes)
        return false;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    text = bytes.str();
    return bool(in);
}

}  // namespace

int RunBatch(const Args& args, const std::string& programDir)
{
    std::optional<std::string> tasksPath;
    std::optional<std::string> formulas;
    std::optional<std::string> output;
    ReportFormat format = ReportFormat::Html;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == "--formulas" && hasValue && !formulas) {
            formulas = args[++i];
        } else if (arg == "--output" && hasValue && !output) {
            output = args[++i];
        } else if (arg == "--format" && hasValue) {
            const std::optional<ReportFormat> named = ReportFormatNamed(args[++i]);
            if (!named)
                return Usage("неизвестный формат " + args[i]);
            format = *named;
        } else if (!arg.empty() && arg[0] != '-' && !tasksPath) {
            tasksPath = arg;
        } else {
            return Usage("неверный аргумент " + arg);
        }
    }
    if (!tasksPath || !output)
        return Usage("нужны список задач и --output DIR");
    std::unique_ptr<PdfPlugin> pdf;
    if (format == ReportFormat::Pdf) {
        std::string why;
        if (!(pdf = PdfPlugin::Open(programDir, why))) {
            std::fprintf(stderr, "prm-cli batch: %s\n", VisibleText(why).c_str());
            return ExitUsage;
        }
    }

    std::string text;
    if (!ReadWhole(*tasksPath, text)) {
        std::fprintf(stderr, "prm-cli batch: не удалось прочитать список задач «%s» (до 16 МБ)\n",
                     VisibleText(*tasksPath).c_str());
        return ExitUsage;
    }
    const TaskList list = ReadTaskList(text);
    if (!list.problem.empty()) {
        std::fprintf(stderr, "prm-cli batch: %s: %s\n", VisibleText(*tasksPath).c_str(), VisibleText(list.problem).c_str());
        return ExitUsage;
    }
    for (const std::string& column : list.ignoredColumns)
        std::fprintf(stderr, "prm-cli batch: столбец «%s» не используется\n", VisibleText(column).c_str());

    ProgramState program;
    const std::string path = FormulaFileToUse(formulas, programDir);
    if (FileSizeOf(path) == 0) {
        std::fprintf(stderr, "prm-cli batch: файл формул «%s» не найден или пустой\n", VisibleText(path).c_str());
        return ExitUsage;
    }
    CheckReport check;
    if (!RunFormulaCheck(path, program.EditFormulas().formulas, check, program.decimalPoint())) {
        std::fprintf(stderr, "prm-cli batch: в файле формул «%s» обнаружены ошибки (%d)\n", VisibleText(path).c_str(),
                     check.CheckErrorCount);
        int number = 0;
        for (const std::string& message : check.CheckErrors)
            std::fprintf(stderr, "%d)  %s\n", ++number, VisibleText(message).c_str());
        return ExitUsage;
    }
    program.EditFormulas().CheckErrorCount = check.CheckErrorCount;

    std::error_code ec;
    std::filesystem::create_directories(*output, ec);
    if (!std::filesystem::is_directory(*output, ec)) {
        std::fprintf(stderr, "prm-cli batch: не удалось создать папку «%s»\n", VisibleText(*output).c_str());
        return ExitUsage;
    }

    const ReportWriter writer(format, CliReportInfo(path), pdf.get());
    BatchOutput batch;
    batch.folder = *output;
    batch.format = format;
    batch.build = [&writer](const ProgramState& p, const Calculation& calc, const std::string& name, std::string& bytes,
                            std::string& error) { return writer.Build(p, calc, name, bytes, error); };
    // Qt lays out PDF on this thread only; the other formats use every core.
    batch.threads = format == ReportFormat::Pdf ? 1 : std::max(1u, std::thread::hardware_concurrency());
    ProgressLine progress("задача");
    const std::vector<BatchRow> rows = prm::RunBatch(
        program, list, batch, [&progress](std::size_t done, std::size_t total) { progress.Update(done, total); });
    progress.Clear();

    std::size_t failed = 0;
    std::size_t written = 0;
    for (const BatchRow& row : rows) {
        written += row.reportFile.empty() ? 0 : 1;
        if (!row.Failed())
            continue;
        ++failed;
        std::fprintf(stderr, "строка %d (%s): %s%s%s\n", row.line, VisibleText(row.name).c_str(),
                     BatchStatusText(row).c_str(), row.message.empty() ? "" : ": ", VisibleText(row.message).c_str());
    }
    const std::string summary = (std::filesystem::path(*output) / "summary.csv").string();
    std::string error;
    if (!WriteFileAtomically(summary, BatchSummaryCsv(rows), error)) {
        std::fprintf(stderr, "prm-cli batch: %s\n", VisibleText(error).c_str());
        return ExitErrors;
    }
    std::printf("задач: %zu, завершено: %zu, с ошибками: %zu, отчетов: %zu; итоги: %s\n", rows.size(),
                rows.size() - failed, failed, written, VisibleText(summary).c_str());
    return failed > 0 ? ExitErrors : ExitDone;
}

}  // namespace prm::cli
