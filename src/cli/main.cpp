#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "cli/commands.h"
#include "cli/output.h"

namespace {

std::string ProgramDirectory(const char* argv0)
{
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        self = std::filesystem::absolute(argv0, ec);
    return self.parent_path().string();
}

// "--help" among a command's options asks for its help; after "--" it is an operand (eval's
// expression).
bool AsksForHelp(const prm::cli::Args& args)
{
    for (const std::string& arg : args) {
        if (arg == "--")
            return false;
        if (arg == "--help")
            return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    using namespace prm::cli;
    const std::string first = argc >= 2 ? argv[1] : "";
    if (first == "--help" && argc == 2) {
        std::fputs(HelpText().c_str(), stdout);
        return ExitDone;
    }
    if (first == "--version" && argc == 2) {
        std::fputs(VersionText().c_str(), stdout);
        return ExitDone;
    }
    const Command* command = FindCommand(first);
    if (command == nullptr) {
        if (argc >= 2)
            PrintLine(stderr, "prm-cli: " + std::string(first.rfind('-', 0) == 0 ? "неверный аргумент " : "неизвестная команда ") + first);
        std::fputs(GeneralUsage().c_str(), stderr);
        return ExitUsage;
    }
    const Args args(argv + 2, argv + argc);
    if (AsksForHelp(args)) {
        std::fputs(CommandHelp(*command).c_str(), stdout);
        return ExitDone;
    }
    return command->run(args, ProgramDirectory(argv[0]));
}
