#pragma once
// One function per prm-cli command. Each takes the arguments after the command name and the
// program's own directory, writes UTF-8 to stdout/stderr and returns the exit code
// (0 success, 1 failure of the work, 2 wrong arguments or unusable input).

#include <optional>
#include <string>
#include <vector>

namespace prm::cli {

using Args = std::vector<std::string>;

int RunEval(const Args& args, const std::string& programDir);
int RunCheck(const Args& args, const std::string& programDir);
int RunCalc(const Args& args, const std::string& programDir);
int RunBatch(const Args& args, const std::string& programDir);
int RunCompare(const Args& args, const std::string& programDir);
int RunSweep(const Args& args, const std::string& programDir);
int RunBest(const Args& args, const std::string& programDir);

std::string HelpText();
std::string VersionText();

// The formula file a command works on: `given` when the user named one, otherwise the first
// prm.ini in the places the program searches. When there is none, the path beside the program
// (which reads as missing) and the places searched are told on stderr.
std::string FormulaFileToUse(const std::optional<std::string>& given, const std::string& programDir);

}  // namespace prm::cli
