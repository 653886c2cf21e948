// prm-cli batch end to end: a small class with one bad row.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "clirun.h"

namespace {

namespace fs = std::filesystem;
using prm::cli_test::ReadWholeFile;

const std::string kSimple = std::string(PRM_SOURCE_DIR) + "/tests/data/calc/simple.ini";

struct PrmCliBatch : ::testing::Test {
    PrmCliBatch() : root(fs::temp_directory_path() / ("prm_cli_batch_" + std::to_string(::getpid())))
    {
        fs::create_directories(root);
    }
    ~PrmCliBatch() override { fs::remove_all(root); }

    std::string WriteTasks(const std::string& text, const std::string& name = "tasks.csv")
    {
        const fs::path path = root / name;
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }
    prm::cli_test::CliRun Batch(const std::vector<std::string>& args) { return prm::cli_test::RunCli("batch", args); }

    fs::path root;
};

TEST_F(PrmCliBatch, WritesAReportPerRowAndASummaryAndReportsTheBadRow)
{
    const std::string tasks = WriteTasks("\xEF\xBB\xBFИмя;Nmax;M1;M2;M3;M4;Принцип;Устройство;Схемотехника;a4;Группа\r\n"
                                         "Иванов;125000;10;50;10;25;1;СБИС;КМОП;;ИУ6\r\n"
                                         "Петров;125000;10;5x;10;25;1;СБИС;КМОП;;ИУ6\r\n"
                                         "../../Сидоров;125000;10;50;10;25;2;МКМ;ТТЛ;200;ИУ6\r\n");
    const fs::path out = root / "out" / "group";
    const auto r = Batch({tasks, "--formulas", kSimple, "--output", out.string(), "--format", "csv"});
    EXPECT_EQ(r.code, 1) << r.err;
    EXPECT_NE(r.err.find("столбец «Группа» не используется"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("строка 3 (Петров): ошибка в строке: M2: от 1 до 3 цифр"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "задач: 3, завершено: 2, с ошибками: 1, отчетов: 2; итоги: " + (out / "summary.csv").string()
                         + "\n");  // no progress line: stdout is no terminal

    // The names chose no place outside the folder.
    EXPECT_TRUE(fs::is_regular_file(out / "Иванов.csv"));
    EXPECT_TRUE(fs::is_regular_file(out / "_._Сидоров.csv"));
    EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 3);
    EXPECT_FALSE(fs::exists(root / "Сидоров.csv"));

    const std::string summary = ReadWholeFile(out / "summary.csv");
    EXPECT_EQ(summary.rfind("\xEF\xBB\xBFИмя;Строка;Результат;Сообщение;Отчет;Lкр, мм;", 0), 0u) << summary;
    EXPECT_NE(summary.find("\r\nИванов;2;завершен;;Иванов.csv;125;;;;;"), std::string::npos) << summary;
    EXPECT_NE(summary.find("\r\nПетров;3;ошибка в строке;M2: от 1 до 3 цифр;;;"), std::string::npos);
    EXPECT_NE(summary.find("\r\n../../Сидоров;4;завершен;;_._Сидоров.csv;5;"), std::string::npos);

    const std::string report = ReadWholeFile(out / "Иванов.csv");
    EXPECT_NE(report.find("\r\nЗадача;Иванов\r\n"), std::string::npos);  // whose report it is
    EXPECT_NE(report.find("\r\nТаблица 9. Результаты расчета параметров системного быстродействия\r\n"),
              std::string::npos);
}

TEST_F(PrmCliBatch, EveryFormatAndTheArguments)
{
    const std::string tasks = WriteTasks("name,nmax,m1,m2,m3,m4,principle,device,chipset\n"
                                         "a,125000,10,50,10,25,1,1,3\n");
    for (const char* format : {"html", "json", "csv"}) {
        const fs::path out = root / format;
        const auto r = Batch({tasks, "--formulas", kSimple, "--output", out.string(), "--format", format});
        EXPECT_EQ(r.code, 0) << format << r.err;
        EXPECT_TRUE(fs::is_regular_file(out / (std::string("a.") + format))) << format;
        EXPECT_TRUE(fs::is_regular_file(out / "summary.csv"));
    }
    // The default format is HTML.
    EXPECT_EQ(Batch({tasks, "--formulas", kSimple, "--output", (root / "default").string()}).code, 0);
    EXPECT_TRUE(fs::is_regular_file(root / "default" / "a.html"));

    const std::vector<std::vector<std::string>> wrong = {
        {tasks, "--formulas", kSimple},                                          // no --output
        {"--formulas", kSimple, "--output", root.string()},                       // no task list
        {tasks, "--output", root.string(), "--format", "xml"},                   // no such format
        {(root / "none.csv").string(), "--formulas", kSimple, "--output", root.string()},
        {WriteTasks("name;nmax\nx;1\n", "columns.csv"), "--formulas", kSimple, "--output", root.string()},
    };
    for (const auto& args : wrong) {
        const auto r = Batch(args);
        EXPECT_EQ(r.code, 2) << args[0];
        EXPECT_FALSE(r.err.empty());
    }
}

}  // namespace
