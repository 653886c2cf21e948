// prm-cli eval, run as a user runs it: the process's output streams and exit code.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace prm {
namespace {

struct EvalRun {
    int code = -1;
    std::string out;
    std::string err;
};

EvalRun RunEval(const std::vector<std::string>& args)
{
    const std::string errPath =
        (std::filesystem::temp_directory_path() / ("prm-eval-err-" + std::to_string(::getpid()))).string();
    std::string command = std::string("'") + PRM_CLI + "' eval";
    for (const std::string& arg : args)
        command += " '" + arg + "'";
    command += " 2>'" + errPath + "'";
    EvalRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return run;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        run.out.append(buffer, n);
    const int status = ::pclose(pipe);
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ostringstream err;
    err << std::ifstream(errPath).rdbuf();
    run.err = err.str();
    std::filesystem::remove(errPath);
    return run;
}

TEST(EvalCommand, PrintsTheResultOrTheMessages)
{
    const struct {
        std::vector<std::string> args;
        int code;
        const char* out;
    } cases[] = {
        {{"8/4*2"}, 0, "1\n"},
        {{"2+3*4"}, 0, "14\n"},
        {{"--", "-2^2"}, 0, "4\n"},
        {{"2^-1"}, 0, "0,5\n"},
        {{"--decimal-point", ".", "2^-1"}, 0, "0.5\n"},
        {{"--decimal-point", ",", "LG(100)"}, 0, "2\n"},
        {{"--flat", "--", "-0,1"}, 0, "-0,100000000000000006\n"},
        {{"--flat", "1.2.3"}, 0, "1.2.3\n"},
        {{"2*x"}, 1, "Вместо цифры обнаружен символ 'x'\n"},
        {{"5/(3-3)"}, 1, "Делить на ноль нельзя\n"},
        {{"1E308*10"}, 1, "Переполнение: результат операции слишком велик\n"},
        {{"--flat", "(2*(3))"}, 1, "Вместо цифры обнаружен символ '('\n"},
        {{"   "}, 1, "Ошибка при расстановке скобок\n"},
        {{""}, 1, ""},
    };
    for (const auto& c : cases) {
        const EvalRun run = RunEval(c.args);
        const std::string shown = c.args.back();
        EXPECT_EQ(run.code, c.code) << shown;
        EXPECT_EQ(run.out, c.out) << shown;
        EXPECT_EQ(run.err, "") << shown;
    }
}

TEST(EvalCommand, RefusesWrongArgumentsWithAUsageLine)
{
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"-2^2"},  // a leading sign needs "--" before the expression
        {"1", "2"},
        {"--decimal-point", ";", "1"},
        {"--decimal-point"},
        {"--flat"},
        {"--precise", "1"},
    };
    for (const auto& args : cases) {
        const EvalRun run = RunEval(args);
        EXPECT_EQ(run.code, 2) << ::testing::PrintToString(args);
        EXPECT_EQ(run.out, "") << ::testing::PrintToString(args);
        EXPECT_EQ(run.err.rfind("usage: prm-cli eval", 0), 0U) << ::testing::PrintToString(args);
    }
}

}  // namespace
}  // namespace prm
