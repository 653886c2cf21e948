// prm-cli eval, run as a user runs it: the process's output streams and exit code.
#include <gtest/gtest.h>

#include "clirun.h"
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

using EvalRun = cli_test::CliRun;

EvalRun RunEval(const std::vector<std::string>& args, const std::string& input = {})
{
    return cli_test::RunCli("eval", args, input);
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

// "-" reads the expression from standard input: beyond the 128 KiB one argument may hold, and
// with bytes no argument can hold, which the output shows as \xNN.
TEST(EvalCommand, ReadsTheExpressionFromStandardInput)
{
    const std::size_t depth = 100000;
    const std::string nested = std::string(depth, '(') + "1+1" + std::string(depth, ')');
    const struct {
        std::vector<std::string> args;
        std::string input;
        int code;
        const char* out;
    } cases[] = {
        {{"-"}, "2+3\n", 0, "5\n"},
        {{"-"}, "-2^2\r\n", 0, "4\n"},  // the last line end is not part of it; a leading sign needs no "--"
        {{"--flat", "--decimal-point", ".", "-"}, "-0,1", 0, "-0.100000000000000006\n"},
        {{"-"}, nested + "\n", 0, "2\n"},
        {{"-"}, std::string("2*\0", 3), 1, "Вместо цифры обнаружен символ '\\x00'\n"},
        {{"-"}, "2\n*3\n", 1, "Вместо цифры обнаружен символ '\\x0a'\n"},
        {{"-"}, "", 1, ""},
        {{"--", "-"}, "2+3", 0, "-\n"},  // after "--" it is the expression, which is its own value
    };
    for (const auto& c : cases) {
        const EvalRun run = RunEval(c.args, c.input);
        const std::string shown = c.input.substr(0, 20);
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
        // What is wrong, then the usage.
        EXPECT_EQ(run.err.rfind("prm-cli eval: ", 0), 0U) << ::testing::PrintToString(args);
        EXPECT_NE(run.err.find("\nusage: prm-cli eval "), std::string::npos) << ::testing::PrintToString(args);
    }
}

}  // namespace
}  // namespace prm
