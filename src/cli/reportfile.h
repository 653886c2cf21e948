#pragma once
// The reports prm-cli writes (calc --output or on standard output, batch): what they say about
// this run, and PDF through the plugin where this installation has it.

#include <string>

#include "cli/pdfplugin.h"
#include "core/report/report.h"

namespace prm::cli {

// The formula file as given and its date.
ReportInfo CliReportInfo(const std::string& formulaPath);

// Writes reports in one format while a command runs; `pdf` (needed for PDF only) must outlive it.
class ReportWriter {
public:
    ReportWriter(ReportFormat format, ReportInfo info, PdfPlugin* pdf = nullptr);

    bool Save(const ProgramState& program, const Calculation& calc, const std::string& path, std::string& error);
    // The same bytes on standard output.
    bool Print(const ProgramState& program, const Calculation& calc, std::string& error);
    // The bytes of the report of the task `taskName` (for prm-cli batch, which writes them
    // itself). Safe to call from several threads at once for every format but PDF.
    bool Build(const ProgramState& program, const Calculation& calc, const std::string& taskName, std::string& bytes,
               std::string& error) const;

private:
    bool BuildWith(const ProgramState& program, const Calculation& calc, const ReportInfo& info, std::string& bytes,
                   std::string& error) const;

    ReportFormat format_;
    ReportInfo info_;
    PdfPlugin* pdf_;
};

}  // namespace prm::cli
