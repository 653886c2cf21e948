// prm-cli --help and --version, and the manual page that must say the same.
#include <gtest/gtest.h>

#include "clirun.h"
#include "core/version.h"

#include <set>
#include <string>

namespace prm {
namespace {

using cli_test::CliRun;

// Every "--name" in a text (a lower-case letter first, then letters, digits and dashes).
std::set<std::string> OptionsIn(const std::string& text)
{
    auto lower = [](char c) { return c >= 'a' && c <= 'z'; };
    auto inName = [&lower](char c) { return lower(c) || (c >= '0' && c <= '9') || c == '-'; };
    std::set<std::string> options;
    for (std::size_t at = text.find("--"); at != std::string::npos; at = text.find("--", at + 2)) {
        std::size_t end = at + 2;
        if (end >= text.size() || !lower(text[end]))
            continue;
        while (end < text.size() && inName(text[end]))
            ++end;
        options.insert(text.substr(at, end - at));
    }
    return options;
}

// The manual page as text: troff writes a minus sign as "\-".
std::string ManualText()
{
    std::string text = cli_test::ReadWholeFile(PRM_CLI_MANUAL);
    for (std::size_t at = text.find("\\-"); at != std::string::npos; at = text.find("\\-", at))
        text.erase(at, 1);
    return text;
}

TEST(PrmCliHelp, HelpAndVersionGoToStdoutAndSucceed)
{
    const CliRun help = cli_test::RunCli("--help", {});
    EXPECT_EQ(help.code, 0);
    EXPECT_EQ(help.err, "");
    for (const char* command : {"prm-cli eval", "prm-cli check", "prm-cli calc", "prm-cli batch"})
        EXPECT_NE(help.out.find(command), std::string::npos) << command;

    const CliRun version = cli_test::RunCli("--version", {});
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.out, "prm-cli " + std::string(ProgramVersion) + "\n");

    // Anything after them is a mistake, not a request.
    EXPECT_EQ(cli_test::RunCli("--help", {"check"}).code, 2);
}

TEST(PrmCliHelp, EachCommandHelpsWithItsOwnUsage)
{
    const std::set<std::string> all = OptionsIn(cli_test::RunCli("--help", {}).out);
    for (const char* command : {"eval", "check", "calc", "batch"}) {
        // Anywhere among the options, the others notwithstanding.
        for (const std::vector<std::string>& args : {std::vector<std::string>{"--help"},
                                                     std::vector<std::string>{"--bogus", "--help"}}) {
            const CliRun help = cli_test::RunCli(command, args);
            EXPECT_EQ(help.code, 0) << command;
            EXPECT_EQ(help.err, "") << command;
            EXPECT_EQ(help.out.rfind("Использование:\n  prm-cli " + std::string(command) + " ", 0), 0u) << help.out;
            EXPECT_NE(help.out.find("Коды завершения:"), std::string::npos) << command;
            for (const std::string& option : OptionsIn(help.out))
                EXPECT_TRUE(all.count(option)) << command << " " << option;
        }
    }
    EXPECT_NE(cli_test::RunCli("calc", {"--help"}).out.find("csv для электронных таблиц"), std::string::npos);
    // After "--" it is eval's expression.
    const CliRun expression = cli_test::RunCli("eval", {"--", "--help"});
    EXPECT_EQ(expression.code, 1);
    EXPECT_EQ(expression.out.find("Использование"), std::string::npos);
}

TEST(PrmCliHelp, ManualPageStatesTheSameFacts)
{
    const std::string help = cli_test::RunCli("--help", {}).out;
    const std::string manual = ManualText();
    ASSERT_FALSE(manual.empty()) << PRM_CLI_MANUAL;
    EXPECT_EQ(OptionsIn(manual), OptionsIn(help));
    EXPECT_NE(manual.find("\"prm-cli " + std::string(ProgramVersion) + "\""), std::string::npos)
        << "the version in the title line";
    for (const char* fact : {"$XDG_CONFIG_HOME/prm/", "~/.config/prm/", "../share/prm/", "рядом с программой",
                             "text|csv|json", "html|pdf|csv|json", "summary.csv", "1 СБИС, 2 МКМ, 3 ФБ МПП", "1 ТТЛ, 2 ЭСЛ, 3 КМОП",
                             "1 общепроцессорный, 2 микропроцессорный", "для электронных таблиц",
                             "ошибок нет", "работа не начата"}) {
        EXPECT_NE(help.find(fact), std::string::npos) << "help: " << fact;
        EXPECT_NE(manual.find(fact), std::string::npos) << "manual: " << fact;
    }
}

}  // namespace
}  // namespace prm
