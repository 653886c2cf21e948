#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "cli/commands.h"

namespace {

std::string ProgramDirectory(const char* argv0)
{
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        self = std::filesystem::absolute(argv0, ec);
    return self.parent_path().string();
}

}  // namespace

int main(int argc, char** argv)
{
    const char* usage = "usage: prm-cli eval|check|calc|batch|compare|sweep|best [options] (prm-cli --help)\n";
    if (argc < 2) {
        std::fputs(usage, stderr);
        return 2;
    }
    const std::string command = argv[1];
    if (command == "--help" && argc == 2) {
        std::fputs(prm::cli::HelpText().c_str(), stdout);
        return 0;
    }
    if (command == "--version" && argc == 2) {
        std::fputs(prm::cli::VersionText().c_str(), stdout);
        return 0;
    }
    const prm::cli::Args args(argv + 2, argv + argc);
    const std::string dir = ProgramDirectory(argv[0]);
    if (command == "eval")
        return prm::cli::RunEval(args, dir);
    if (command == "check")
        return prm::cli::RunCheck(args, dir);
    if (command == "calc")
        return prm::cli::RunCalc(args, dir);
    if (command == "batch")
        return prm::cli::RunBatch(args, dir);
    if (command == "compare")
        return prm::cli::RunCompare(args, dir);
    if (command == "sweep")
        return prm::cli::RunSweep(args, dir);
    if (command == "best")
        return prm::cli::RunBest(args, dir);
    std::fputs(usage, stderr);
    return 2;
}
