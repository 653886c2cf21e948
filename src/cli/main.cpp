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

// Every command, in the order the help lists them; the usage line is made from this list.
struct Command {
    const char* name;
    int (*run)(const prm::cli::Args& args, const std::string& programDir);
};
constexpr Command Commands[] = {
    {"eval", prm::cli::RunEval},
    {"check", prm::cli::RunCheck},
    {"calc", prm::cli::RunCalc},
    {"batch", prm::cli::RunBatch},
};

std::string UsageText()
{
    std::string names;
    for (const Command& command : Commands)
        names += std::string(names.empty() ? "" : "|") + command.name;
    return "usage: prm-cli " + names + " [options] (prm-cli --help)\n";
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fputs(UsageText().c_str(), stderr);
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
    for (const Command& known : Commands) {
        if (command == known.name)
            return known.run(prm::cli::Args(argv + 2, argv + argc), ProgramDirectory(argv[0]));
    }
    std::fputs(UsageText().c_str(), stderr);
    return 2;
}
