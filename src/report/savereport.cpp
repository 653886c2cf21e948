#include "report/savereport.h"

#include "core/version.h"
#include "report/pdflayout.h"

namespace prm::report {

bool BuildReport(const ProgramState& program, const Calculation& calc, const ReportInfo& info, ReportFormat format,
                 std::string& bytes, std::string& error)
{
    if (BuildTextReport(program, calc, info, format, bytes))
        return true;
    const QByteArray pdf = PdfFromHtml(ReportHtml(program, calc, info), ProgramNameAndVersion());
    if (pdf.isEmpty()) {
        error = "не удалось построить отчет в формате PDF";
        return false;
    }
    bytes.assign(pdf.constData(), std::size_t(pdf.size()));
    return true;
}

bool SaveReport(const ProgramState& program, const Calculation& calc, const ReportInfo& info, ReportFormat format,
                const std::string& path, std::string& error)
{
    return SaveBuiltReport(
        path, [&](std::string& bytes, std::string& why) { return BuildReport(program, calc, info, format, bytes, why); },
        error);
}

}  // namespace prm::report
