#pragma once
// The reports prm-cli writes (calc --output, batch): what they say about this run, and PDF
// through the report library where this build has it (a build without Qt writes HTML, CSV and
// JSON only).

#include <memory>
#include <string>

#include "core/report/report.h"

namespace prm::cli {

// The formula file as given, its date and prm-cli's version.
ReportInfo CliReportInfo(const std::string& formulaPath);

bool PdfReportsAvailable();

// Writes reports in one format while a command runs. For PDF it makes Qt's application object
// on first use (with the offscreen platform unless QT_QPA_PLATFORM names one, so no display is
// needed) and keeps it until the writer is destroyed.
class ReportWriter {
public:
    ReportWriter(ReportFormat format, ReportInfo info);
    ~ReportWriter();
    ReportWriter(const ReportWriter&) = delete;
    ReportWriter& operator=(const ReportWriter&) = delete;

    bool Save(const ProgramState& program, const Calculation& calc, const std::string& path, std::string& error);
    // The bytes of the report of the task `taskName` (for prm-cli batch, which writes them
    // itself). Safe to call from several threads at once for every format but PDF.
    bool Build(const ProgramState& program, const Calculation& calc, const std::string& taskName, std::string& bytes,
               std::string& error);

private:
    struct Gui;
    ReportFormat format_;
    ReportInfo info_;
    std::unique_ptr<Gui> gui_;
};

}  // namespace prm::cli
