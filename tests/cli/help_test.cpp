// prm-cli --help and --version, and the manual page that must say the same.
#include <gtest/gtest.h>

#include "clirun.h"

#include <regex>
#include <set>
#include <string>

namespace prm {
namespace {

using cli_test::CliRun;

std::set<std::string> OptionsIn(const std::string& text)
{
    static const std::regex option("--[a-z][a-z0-9-]*");
    std::set<std::string> options;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), option); it != std::sregex_iterator(); ++it)
        options.insert(it->str());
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
    EXPECT_EQ(version.out, "prm-cli " PRM_VERSION "\n");

    // Anything after them is a mistake, not a request.
    EXPECT_EQ(cli_test::RunCli("--help", {"check"}).code, 2);
}

TEST(PrmCliHelp, ManualPageStatesTheSameFacts)
{
    const std::string help = cli_test::RunCli("--help", {}).out;
    const std::string manual = ManualText();
    ASSERT_FALSE(manual.empty()) << PRM_CLI_MANUAL;
    EXPECT_EQ(OptionsIn(manual), OptionsIn(help));
    EXPECT_NE(manual.find("\"prm-cli " PRM_VERSION "\""), std::string::npos) << "the version in the title line";
    for (const char* fact : {"$XDG_CONFIG_HOME/prm/", "~/.config/prm/", "../share/prm/", "рядом с программой",
                             "text|csv|json", "html|pdf|csv|json", "summary.csv", "1 СБИС, 2 МКМ, 3 ФБ МПП", "1 ТТЛ, 2 ЭСЛ, 3 КМОП",
                             "1 общепроцессорный, 2 микропроцессорный"}) {
        EXPECT_NE(help.find(fact), std::string::npos) << "help: " << fact;
        EXPECT_NE(manual.find(fact), std::string::npos) << "manual: " << fact;
    }
}

}  // namespace
}  // namespace prm
