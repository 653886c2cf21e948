#pragma once
// One function per prm-cli command. Each takes the arguments after the command name and the
// program's own directory, writes UTF-8 to stdout/stderr and returns the exit code
// (0 success, 1 failure of the work, 2 wrong arguments or unusable input).

#include <string>
#include <vector>

namespace prm::cli {

using Args = std::vector<std::string>;

int RunEval(const Args& args, const std::string& programDir);
int RunCheck(const Args& args, const std::string& programDir);
int RunCalc(const Args& args, const std::string& programDir);
int RunBatch(const Args& args, const std::string& programDir);

}  // namespace prm::cli
