#pragma once
// What the fuzz targets share: the formula file of one input written where the check reads it,
// the check with a fixed seed (so that a finding reproduces), the report's own consistency, and
// whole calculations of the sample task for the three devices.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/formulafile/check.h"
#include "core/formulafile/newfile.h"
#include "core/formulafile/readers.h"
#include "core/stages/headless.h"
#include "core/state/calculation.h"
#include "core/state/programstate.h"

namespace prm::fuzz {

[[noreturn]] inline void Fail(const std::string& what)
{
    std::fprintf(stderr, "fuzz invariant broken: %s\n", what.c_str());
    std::abort();
}

// The check reads a file by its path: one scratch file per process, rewritten for each input.
inline const std::string& WriteScratchFile(std::string_view bytes)
{
    static const std::string path = [] {
        const std::string p =
            (std::filesystem::temp_directory_path() / ("prm-fuzz-" + std::to_string(::getpid()) + ".ini")).string();
        static const std::string removed = p;
        std::atexit([] { std::remove(removed.c_str()); });
        return p;
    }();
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
    return path;
}

// The check of the file at `path` into `program`, and what its report must hold whatever the file:
// a count that matches the messages, no message when it passed and at least one when a file that
// is there failed, no control character in a message, no blank in a loaded formula.
inline bool CheckInto(const std::string& path, ProgramState& program)
{
    CheckReport report;
    MathContext ctx;
    RandomSource random(1);
    const bool passed = CheckFormulaFile(path, program.EditFormulas().formulas, report, random, ctx);
    if (report.CheckErrorCount != int(report.CheckErrors.size()))
        Fail("CheckErrorCount differs from the number of messages");
    if (passed && report.CheckErrorCount != 0)
        Fail("a check that passed has messages");
    if (!passed && report.CheckErrorCount == 0 && FileSizeOf(path) != 0)
        Fail("a check of a file that is there failed without a message");
    for (const std::string& message : report.CheckErrors) {
        for (const char c : message) {
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
                Fail("a control character in the message " + VisibleText(message));
        }
    }
    if (passed) {
        for (const auto& formulas : program.formulas().SectionFormulaList) {
            for (std::size_t n = 1; n < formulas.size(); ++n) {
                if (formulas[n].find(' ') != std::string::npos)
                    Fail("a blank in the loaded formula " + formulas[n]);
            }
        }
    }
    program.EditFormulas().CheckErrorCount = report.CheckErrorCount;
    return passed;
}

// The sample task with added level values, so that Table 1 has several rows per level, for
// `device`; principle and technology vary with `variant`.
inline HeadlessTask SampleTask(int device, unsigned variant)
{
    HeadlessTask task = SampleHeadlessTask(PrincipleOf(1 + int(variant % 2)), DeviceOf(device), TechnologyOf(1 + int(variant / 2 % 3)));
    task.additions = {{1, "20"}, {2, "7"}, {3, "5"}};
    return task;
}

// A whole calculation for each device, each from a fresh calculation as the program starts one.
inline void CalculateEveryDevice(const ProgramState& checked, unsigned variant)
{
    for (int device = 1; device <= 3; ++device) {
        ProgramState program = checked;
        Calculation calc;
        RunHeadless(program, calc, SampleTask(device, variant));
    }
}

// The default formula file as UTF-8 lines (its template, compiled into the core).
inline std::vector<std::string> DefaultFileLines() { return SplitLines(DefaultFormulaFileText()); }

// Lines as the program's users keep the file: Windows-1251, CR LF.
inline std::string Windows1251File(const std::vector<std::string>& lines)
{
    std::string bytes;
    for (const std::string& line : lines)
        bytes += EncodeWindows1251(line) + "\r\n";
    return bytes;
}

}  // namespace prm::fuzz
