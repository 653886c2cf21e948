#pragma once
// Saving the report of a calculation in any format, for the program's Save and for prm-cli:
// HTML, CSV and JSON come from the core (core/report/report.h), PDF is the same HTML laid out on
// A4 pages by Qt with the text embedded (selectable and searchable, Cyrillic included). Every
// format is written atomically (core/files/filewrite.h).
//
// PDF needs a QGuiApplication (or QApplication) to exist: the layout uses the system's fonts.

#include <string>

#include "core/report/report.h"
#include "report/pdflayout.h"

namespace prm::report {

// The bytes of the report of `calc` in `format`. On failure (a PDF Qt could not make): false
// and a Russian message.
bool BuildReport(const ProgramState& program, const Calculation& calc, const ReportInfo& info, ReportFormat format,
                 std::string& bytes, std::string& error);

// Writes the report of `calc` to `path` in `format` (ReportFormatOfPath gives the format a file
// name asks for). On failure: false and a Russian message naming the file and the reason.
bool SaveReport(const ProgramState& program, const Calculation& calc, const ReportInfo& info, ReportFormat format,
                const std::string& path, std::string& error);

}  // namespace prm::report
