#include "cli/reportfile.h"

#include <cstdlib>

#ifdef PRM_WITH_PDF
#include <QGuiApplication>

#include "report/savereport.h"
#endif

namespace prm::cli {

#ifdef PRM_WITH_PDF
namespace {

bool ChooseOffscreenUnlessSet()
{
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    return true;
}

}  // namespace

struct ReportWriter::Gui {
    bool platformChosen = ChooseOffscreenUnlessSet();  // before the application reads it
    int argc = 1;
    char name[8] = "prm-cli";
    char* argv[2] = {name, nullptr};
    QGuiApplication application{argc, argv};
};

bool PdfReportsAvailable() { return true; }
#else
struct ReportWriter::Gui {};

bool PdfReportsAvailable() { return false; }
#endif

ReportInfo CliReportInfo(const std::string& formulaPath)
{
    return ReportInfo{"", formulaPath, FileDateText(formulaPath), PRM_VERSION};
}

ReportWriter::ReportWriter(ReportFormat format, ReportInfo info) : format_(format), info_(std::move(info)) {}

ReportWriter::~ReportWriter() = default;

bool ReportWriter::Save(const ProgramState& program, const Calculation& calc, const std::string& path,
                        std::string& error)
{
#ifdef PRM_WITH_PDF
    if (format_ == ReportFormat::Pdf && !gui_)
        gui_ = std::make_unique<Gui>();
    return report::SaveReport(program, calc, info_, format_, path, error);
#else
    return SaveTextReport(program, calc, info_, format_, path, error);
#endif
}

bool ReportWriter::Build(const ProgramState& program, const Calculation& calc, const std::string& taskName,
                         std::string& bytes, std::string& error)
{
    ReportInfo info = info_;
    info.taskName = taskName;
#ifdef PRM_WITH_PDF
    if (format_ == ReportFormat::Pdf && !gui_)
        gui_ = std::make_unique<Gui>();
    return report::BuildReport(program, calc, info, format_, bytes, error);
#else
    if (BuildTextReport(program, calc, info, format_, bytes))
        return true;
    error = "отчет в формате PDF в этой сборке недоступен";
    return false;
#endif
}

}  // namespace prm::cli
