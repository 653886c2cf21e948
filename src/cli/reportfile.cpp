#include "cli/reportfile.h"

#include <cstdio>

#include "core/version.h"

namespace prm::cli {

ReportInfo CliReportInfo(const std::string& formulaPath)
{
    return ReportInfo{"", formulaPath, FileDateText(formulaPath)};
}

ReportWriter::ReportWriter(ReportFormat format, ReportInfo info, PdfPlugin* pdf)
    : format_(format), info_(std::move(info)), pdf_(pdf)
{
}

bool ReportWriter::BuildWith(const ProgramState& program, const Calculation& calc, const ReportInfo& info,
                             std::string& bytes, std::string& error) const
{
    if (BuildTextReport(program, calc, info, format_, bytes))
        return true;
    if (pdf_ == nullptr) {
        error = "отчет в формате PDF недоступен";
        return false;
    }
    return pdf_->FromHtml(ReportHtml(program, calc, info), ProgramNameAndVersion(), bytes, error);
}

bool ReportWriter::Save(const ProgramState& program, const Calculation& calc, const std::string& path,
                        std::string& error)
{
    return SaveBuiltReport(
        path, [&](std::string& bytes, std::string& why) { return BuildWith(program, calc, info_, bytes, why); }, error);
}

bool ReportWriter::Print(const ProgramState& program, const Calculation& calc, std::string& error)
{
    std::string bytes;
    if (!BuildWith(program, calc, info_, bytes, error))
        return false;
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() || std::fflush(stdout) != 0) {
        error = "не удалось вывести отчет";
        return false;
    }
    return true;
}

bool ReportWriter::Build(const ProgramState& program, const Calculation& calc, const std::string& taskName,
                         std::string& bytes, std::string& error) const
{
    ReportInfo info = info_;
    info.taskName = taskName;
    return BuildWith(program, calc, info, bytes, error);
}

}  // namespace prm::cli
