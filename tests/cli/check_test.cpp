// prm-cli check, run as a user runs it: the process's output and exit code.
#include <gtest/gtest.h>

#include "clirun.h"
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/formulafile/readers.h"
#include "core/formulafile/schema.h"

namespace prm {
namespace {

using cli_test::CliRun;

CliRun RunCheck(const std::vector<std::string>& args) { return cli_test::RunCli("check", args); }

class CheckCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "prm-cli-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        path_ = (dir_ / "prm.ini").string();
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // A complete file with the formula "1" for every key, then `extra` lines.
    void WriteFile(const std::vector<std::string>& extra = {}, const char* firstValue = "1")
    {
        std::string text;
        bool first = true;
        for (const SectionSchema& section : FormulaSchema()) {
            text += "[" + section.name + "]\r\n";
            for (const std::string& key : section.keys) {
                text += key + "=" + (first ? firstValue : "1") + "\r\n";
                first = false;
            }
        }
        for (const std::string& line : extra)
            text += line + "\r\n";
        std::ofstream(path_, std::ios::binary) << EncodeWindows1251(text);
    }

    std::filesystem::path dir_;
    std::string path_;
};

TEST_F(CheckCommandTest, ValidFileHasNoErrors)
{
    WriteFile();
    const CliRun run = RunCheck({path_, "--seed", "42"});
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out, "ошибок не обнаружено.\n");
}

TEST_F(CheckCommandTest, ErrorsAreCountedAndNumbered)
{
    WriteFile({"[Таблица 10]"}, "2*3");
    const CliRun run = RunCheck({"--seed", "42", path_});
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.out, "Обнаружены ошибки (1)\n"
                       "1)  Неизвестный (необрабатываемый) раздел  [Таблица 10]\n");

    WriteFile({}, "2*3");
    EXPECT_EQ(RunCheck({path_}).out,
              "Обнаружены ошибки (1)\n"
              "1)  Раздел  [const] : Значение ключа 'Ээ1' не является целым положительным числом\n");
}

// Messages are printed whole, with the file's control characters shown: a NUL in a key used to
// cut the line after "ключ 'X".
TEST_F(CheckCommandTest, ShowsControlCharactersOfTheFile)
{
    WriteFile({std::string("X\0Y\tZ=1", 8)});
    const CliRun run = RunCheck({path_, "--seed", "1"});
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.out, "Обнаружены ошибки (1)\n"
                       "1)  Раздел  [Таблица 9] : неизвестный (необрабатываемый) ключ 'X\\x00Y\\x09Z' \n");
}

TEST_F(CheckCommandTest, MissingOrEmptyFile)
{
    for (int n = 0; n < 2; ++n) {
        const CliRun run = RunCheck({path_});
        EXPECT_EQ(run.code, 2);
        EXPECT_EQ(run.out, "файл не найден или пустой\n");
        std::ofstream(path_, std::ios::binary).flush();  // now present but empty
    }
}

TEST_F(CheckCommandTest, WrongArgumentsShowTheUsage)
{
    WriteFile();
    const std::vector<std::vector<std::string>> wrong = {
        {"--seed"}, {path_, "--seed"}, {"--seed", "x"}, {"--seed", "-1"},
        {path_, path_}, {"--verbose"}, {"--seed", "1", "--seed", "2"},
    };
    for (const auto& args : wrong) {
        const CliRun run = RunCheck(args);
        EXPECT_EQ(run.code, 2) << ::testing::PrintToString(args);
        EXPECT_EQ(run.out, "") << ::testing::PrintToString(args);
    }
}

TEST_F(CheckCommandTest, DefaultFileLiesBesideTheProgram)
{
    const std::string beside =
        (std::filesystem::path(PRM_CLI).parent_path() / "prm.ini").string();
    const CliRun implicit = RunCheck({"--seed", "7"});
    const CliRun explicitPath = RunCheck({beside, "--seed", "7"});
    EXPECT_EQ(implicit.code, explicitPath.code);
    EXPECT_EQ(implicit.out, explicitPath.out);
    EXPECT_NE(implicit.out, "файл не найден или пустой\n");
}

}  // namespace
}  // namespace prm
