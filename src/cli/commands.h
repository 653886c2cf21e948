#pragma once
// prm-cli's commands: one entry each in Commands(), which main, --help, the usage lines and a
// command's own --help all read, so that a new command is one more entry and one Run function.
// A Run function takes the arguments after the command's name and the program's own directory,
// writes UTF-8 to stdout/stderr and returns an ExitStatus.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace prm {
class Calculation;
struct CellAddress;
class ProgramState;
}  // namespace prm

namespace prm::cli {

using Args = std::vector<std::string>;

// What every command returns; the help and the manual page say the same.
enum ExitStatus : int {
    ExitDone = 0,    // the work is done without errors
    ExitErrors = 1,  // the work found errors (an expression, a formula file, a stage, a task of a
                     // batch) or its result could not be written
    ExitUsage = 2,   // nothing was worked on: wrong arguments, or an input that cannot be used
                     // (a formula file missing or with errors, a task list, a task a stage refuses)
};

struct Command {
    const char* name;
    // The usage from "prm-cli NAME" on; a continuation line begins with blanks.
    const char* synopsis;
    // What it does, a few lines for the list of commands.
    const char* summary;
    // Its options, one a line ("  --flat   ..."), or "" when it has none worth a list.
    const char* options;
    int (*run)(const Args& args, const std::string& programDir);
};

std::span<const Command> Commands();
const Command* FindCommand(std::string_view name);

int RunEval(const Args& args, const std::string& programDir);
int RunCheck(const Args& args, const std::string& programDir);
int RunCalc(const Args& args, const std::string& programDir);
int RunBatch(const Args& args, const std::string& programDir);
int RunCompare(const Args& args, const std::string& programDir);
int RunSweep(const Args& args, const std::string& programDir);
int RunBest(const Args& args, const std::string& programDir);
int RunExplain(const Args& args, const std::string& programDir);
// Explains `cell` of a calculation made: ExitUsage for a cell the tables do not have, ExitErrors
// for one of a table the calculation did not reach.
int PrintExplanation(const ProgramState& program, const Calculation& calc, const CellAddress& cell, bool json);

// prm-cli --help: every command with its options, the files, the exit statuses.
std::string HelpText();
// prm-cli NAME --help: that command's usage, what it does, its options and the exit statuses.
std::string CommandHelp(const Command& command);
std::string VersionText();
// "usage: prm-cli eval|check|... " naming every command, for a missing or unknown one.
std::string GeneralUsage();
// "prm-cli NAME: PROBLEM" and the command's usage on stderr; returns ExitUsage.
int UsageError(std::string_view commandName, const std::string& problem);

// The formula file a command works on: `given` when the user named one, otherwise the first
// prm.ini in the places the program searches. When there is none, the path beside the program
// (which reads as missing) and the places searched are told on stderr.
std::string FormulaFileToUse(const std::optional<std::string>& given, const std::string& programDir);

}  // namespace prm::cli
