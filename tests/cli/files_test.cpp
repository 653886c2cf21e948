// Which formula file prm-cli uses without FILE or --formulas: a copy of the binary in a
// temporary installation, with the user's folder beside it.
#include <gtest/gtest.h>

#include "clirun.h"

#include <stdlib.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace prm {
namespace {

namespace fs = std::filesystem;
using cli_test::CliRun;

class FormulaFileLookupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "prm-cli-lookup-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        fs::create_directories(root_ / "bin");
        fs::create_directories(root_ / "share/prm");
        fs::create_directories(root_ / "config/prm");
        fs::copy_file(PRM_CLI, root_ / "bin/prm-cli");
    }
    void TearDown() override { fs::remove_all(root_); }

    // The copied prm-cli with its own user folder; HOME must not matter.
    CliRun Run(const std::string& command, const std::vector<std::string>& args = {}) const
    {
        const fs::path out = root_ / "out";
        const fs::path err = root_ / "err";
        std::string line = "XDG_CONFIG_HOME=" + cli_test::ShellQuoted((root_ / "config").string()) +
                           " HOME=/nonexistent " + cli_test::ShellQuoted((root_ / "bin/prm-cli").string()) + " " +
                           command;
        for (const std::string& arg : args)
            line += " " + cli_test::ShellQuoted(arg);
        line += " >" + cli_test::ShellQuoted(out.string()) + " 2>" + cli_test::ShellQuoted(err.string()) +
                " </dev/null";
        const int status = std::system(line.c_str());
        CliRun run;
        run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.out = cli_test::ReadWholeFile(out);
        run.err = cli_test::ReadWholeFile(err);
        return run;
    }

    fs::path root_;
};

TEST_F(FormulaFileLookupTest, BesideThenUserThenInstalled)
{
    const CliRun none = Run("check");
    EXPECT_EQ(none.code, 2);
    EXPECT_EQ(none.out, "файл не найден или пустой\n");
    EXPECT_EQ(none.err, "prm-cli: файл формул prm.ini не найден; искал:\n  " + (root_ / "bin/prm.ini").string() +
                            "\n  " + (root_ / "config/prm/prm.ini").string() + "\n  " +
                            (root_ / "share/prm/prm.ini").string() + "\n");

    // The installed default: a whole calculation runs on it.
    fs::copy_file(PRM_SOURCE_DIR "/data/prm.ini", root_ / "share/prm/prm.ini");
    EXPECT_EQ(Run("check").out, "ошибок не обнаружено.\n");
    const CliRun calc = Run("calc", {"--nmax", "125000", "--m", "10,50,10,25", "--principle", "1", "--device", "1",
                                     "--chipset", "3"});
    EXPECT_EQ(calc.code, 0) << calc.out << calc.err;

    // The user's own file hides the installed one.
    std::ofstream(root_ / "config/prm/prm.ini") << "[const]\r\n";
    const CliRun user = Run("check");
    EXPECT_EQ(user.code, 1);
    EXPECT_EQ(user.out.rfind("Обнаружены ошибки (", 0), 0u) << user.out;

    // A file beside the program hides both, even an empty one.
    std::ofstream(root_ / "bin/prm.ini").flush();
    EXPECT_EQ(Run("check").out, "файл не найден или пустой\n");

    // A named file is used as it is, wherever the others are.
    const CliRun named = Run("check", {(root_ / "share/prm/prm.ini").string()});
    EXPECT_EQ(named.code, 0);
    EXPECT_EQ(named.err, "");
}

}  // namespace
}  // namespace prm
