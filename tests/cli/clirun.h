#pragma once
// Runs prm-cli as a user runs it: its exit code and both output streams.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace prm::cli_test {

struct CliRun {
    int code = -1;
    std::string out;
    std::string err;
};

inline std::string ShellQuoted(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

inline std::string ReadWholeFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// `command` is the prm-cli command ("eval", "check", "calc"); each argument is passed as is;
// `input` is what the command reads from standard input (nothing by default); `program` another
// copy of prm-cli.
inline CliRun RunCli(const std::string& command, const std::vector<std::string>& args, const std::string& input = {},
                     const std::string& program = PRM_CLI)
{
    namespace fs = std::filesystem;
    static int counter = 0;
    const std::string stem = "prm_cli_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
    const fs::path out = fs::temp_directory_path() / (stem + ".out");
    const fs::path err = fs::temp_directory_path() / (stem + ".err");
    const fs::path in = fs::temp_directory_path() / (stem + ".in");
    std::ofstream(in, std::ios::binary) << input;
    std::string line = ShellQuoted(program) + " " + command;
    for (const std::string& arg : args)
        line += " " + ShellQuoted(arg);
    line += " >" + ShellQuoted(out.string()) + " 2>" + ShellQuoted(err.string()) + " <" + ShellQuoted(in.string());
    const int status = std::system(line.c_str());
    CliRun run;
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadWholeFile(out);
    run.err = ReadWholeFile(err);
    fs::remove(out);
    fs::remove(err);
    fs::remove(in);
    return run;
}

}  // namespace prm::cli_test
