#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "clirun.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string kSimple = std::string(PRM_SOURCE_DIR) + "/tests/data/calc/simple.ini";

using Result = prm::cli_test::CliRun;
using prm::cli_test::ReadWholeFile;

Result Calc(const std::vector<std::string>& args) { return prm::cli_test::RunCli("calc", args); }

std::vector<std::string> Task(const std::string& device = "1", const std::string& chipSet = "3",
                              const std::string& file = kSimple)
{
    return {"--formulas", file, "--nmax", "125000", "--m", "10,50,10,25", "--principle", "1",
            "--device", device, "--chipset", chipSet};
}

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// simple.ini with one formula line replaced.
std::string BrokenCopy(const std::string& line, const std::string& replacement)
{
    std::string text = ReadWholeFile(kSimple);
    const std::size_t pos = text.find(line);
    EXPECT_NE(pos, std::string::npos) << line;
    text.replace(pos, line.size(), replacement);
    const fs::path path = fs::temp_directory_path() / ("prm_calc_broken_" + std::to_string(::getpid()) + ".ini");
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
}

TEST(PrmCliCalc, SampleTaskPrintsAllNineTables)
{
    const Result r = Calc(Task());
    EXPECT_EQ(r.code, 0) << r.err;
    for (int n = 1; n <= 9; ++n)
        EXPECT_NE(r.out.find("Tab_" + std::to_string(n) + "\n"), std::string::npos) << n;
    // Grid texts: shortened numbers, unit labels, element names, the "    X" cells of Table 2.
    EXPECT_NE(r.out.find("1  10      10  1   10      10  125000  125000  1,5      X"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Кристалл СБИС  0,082466"), std::string::npos);
    EXPECT_NE(r.out.find("60630,29999"), std::string::npos);
    EXPECT_NE(r.out.find("Расчет успешно завершен!"), std::string::npos);
}

TEST(PrmCliCalc, EveryDeviceAndTechnologyCompletes)
{
    for (const char* device : {"1", "2", "3"}) {
        for (const char* chipSet : {"1", "2", "3"}) {
            std::vector<std::string> args = Task(device, chipSet);
            if (std::string(device) != "1")
                args = args + std::vector<std::string>{"--a4", "200"};
            if (std::string(device) == "3")
                args = args + std::vector<std::string>{"--traces", "2", "--hole-pitch", "1.25"};
            const Result r = Calc(args + std::vector<std::string>{"--format", "json"});
            EXPECT_EQ(r.code, 0) << device << chipSet << r.err;
            EXPECT_NE(r.out.find("\n\"completed\": true}"), std::string::npos);
        }
    }
}

TEST(PrmCliCalc, JsonKeepsFullTexts)
{
    const Result r = Calc(Task("3") + std::vector<std::string>{"--a4", "200", "--traces", "1", "--hole-pitch",
                                                               "1.25", "--format", "json", "--add", "1:20,30"});
    ASSERT_EQ(r.code, 0) << r.err;
    const nlohmann::json json = nlohmann::json::parse(r.out);
    auto column = [&json](int table, const std::string& name) {
        for (const nlohmann::json& c : json["tables"][table - 1]["columns"]) {
            if (c["name"] == name)
                return c["rows"].get<std::vector<std::string>>();
        }
        return std::vector<std::string>{};
    };
    EXPECT_EQ(column(1, "i"), (std::vector<std::string>{"0", "1", "1", "1", "1", "2", "2", "3", "3", "4"}));
    EXPECT_EQ(column(1, "M"),
              (std::vector<std::string>{"1", "10", "20", "30", "125000", "50", "12500", "10", "250", "25"}));
    EXPECT_EQ(column(7, "aтр"), (std::vector<std::string>{"0,0162561448227429954", "625"}));  // 1 trace: 1000 * 1.25 / 2
    EXPECT_EQ(column(6, "txкэ"), (std::vector<std::string>{"   X", "   X", "   X", "1"}));
    EXPECT_EQ(json["stages"].size(), 7u);
    EXPECT_EQ(json["stages"].back()["stage"], 90);
    EXPECT_EQ(json["completed"], true);
}

TEST(PrmCliCalc, StopsAfterTheFirstStageWithErrors)
{
    // SNц reads nсв, which its row computes later: "_empty_" on the first computation.
    const std::string file = BrokenCopy("SNц[i] = 10", "SNц[i] = nсв[i]");
    Result r = Calc(Task("1", "3", file) + std::vector<std::string>{"--format", "json"});
    EXPECT_EQ(r.code, 1) << r.err;
    const nlohmann::json json = nlohmann::json::parse(r.out);
    EXPECT_EQ(json["tables"].size(), 3u);
    EXPECT_EQ(json["stages"].back()["stage"], 30);
    EXPECT_EQ(json["stages"].back()["messages"][0],
              "Параметр 'SNц[i]', i=1 : Использование неопределенного выражения или ошибка в формуле");
    EXPECT_EQ(json["completed"], false);

    r = Calc(Task("1", "3", file));
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.out.find("Ошибки при вычислении таблицы 3:\n1)  Параметр 'SNц[i]', i=1 :"), std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.find("Расчет успешно завершен!"), std::string::npos);
    fs::remove(file);
}

TEST(PrmCliCalc, RefusesValuesAsTheStagesDo)
{
    struct Case {
        std::vector<std::string> extra;
        const char* message;
    } cases[] = {
        {{"--add", "2:20000"}, "Введенное Вами M2=20000 превышает максимальное"},
        {{"--add", "1:0010"}, "Совпадающие значения M1"},
        {{"--add", "1:0"}, "Не могу добавить новое\nзначение  M1 = 0"},
        {{"--add", "4:1,2,3,4,5,6,7,8,9,10"}, "уже содержит 10 значений"},
    };
    for (const Case& c : cases) {
        const Result r = Calc(Task() + c.extra);
        EXPECT_EQ(r.code, 2) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty());
    }
    // Level 4 holds 25 and nine more values: ten in all.
    EXPECT_EQ(Calc(Task() + std::vector<std::string>{"--add", "4:1,2,3,4,5,6,7,8,9"}).code, 0);

    // The entered pitch must exceed the chip size (5 mm for this module).
    Result r = Calc(Task("2") + std::vector<std::string>{"--a4", "5"});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("Некорректный ввод значения a4кр "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("(Lкр=5  мм)"), std::string::npos);
    EXPECT_EQ(Calc(Task("2") + std::vector<std::string>{"--a4", "6"}).code, 0);

    r = Calc({"--formulas", kSimple, "--nmax", "125000", "--m", "10,0,10,25", "--principle", "1", "--device",
              "1", "--chipset", "1"});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("Вводите числа >0"), std::string::npos);
}

TEST(PrmCliCalc, WrongArgumentsExitWith2)
{
    const std::vector<std::vector<std::string>> cases = {
        Task("2"),                                                     // no --a4
        Task("3") + std::vector<std::string>{"--a4", "200"},           // no board inputs
        Task() + std::vector<std::string>{"--a4", "200"},              // no pitch for a chip
        Task() + std::vector<std::string>{"--format", "xml"},
        Task() + std::vector<std::string>{"--bogus"},
        {"--nmax", "125000"},
        Task("3") + std::vector<std::string>{"--a4", "200", "--traces", "2", "--hole-pitch", "12.5"},
        Task() + std::vector<std::string>{"--add", "5:10"},
    };
    for (const auto& args : cases) {
        const Result r = Calc(args);
        EXPECT_EQ(r.code, 2) << args.back();
        EXPECT_NE(r.err.find("usage: prm-cli calc"), std::string::npos) << args.back();
    }
}

TEST(PrmCliCalc, ChecksTheFormulaFileFirst)
{
    // What went wrong goes to stderr: standard output may be a report's file.
    Result r = Calc(Task("1", "3", "/nonexistent/prm.ini") + std::vector<std::string>{"--format", "json"});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "prm-cli calc: файл формул «/nonexistent/prm.ini» не найден или пустой\n");

    const fs::path path = fs::temp_directory_path() / ("prm_calc_const_" + std::to_string(::getpid()) + ".ini");
    std::ofstream(path) << "[const]\n";
    r = Calc(Task("1", "3", path.string()));
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("обнаружены ошибки:\nОбнаружены ошибки ("), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("\n1)  "), std::string::npos);
    fs::remove(path);
}

TEST(PrmCliCalc, StandardOutputGetsTheDocumentTheFileGets)
{
    const fs::path dir = fs::temp_directory_path() / ("prm_calc_same_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string broken = BrokenCopy("SNц[i] = 10", "SNц[i] = nсв[i]");
    for (const std::string format : {"csv", "json", "html"}) {
        for (const std::string& file : {kSimple, broken}) {
            SCOPED_TRACE(format + " " + file);
            const fs::path saved = dir / ("r." + format);
            const Result toFile = Calc(Task("1", "3", file) + std::vector<std::string>{"--output", saved.string()});
            const Result toTerminal = Calc(Task("1", "3", file) + std::vector<std::string>{"--format", format});
            EXPECT_EQ(toTerminal.code, toFile.code);
            EXPECT_EQ(toFile.out, "");
            EXPECT_EQ(toTerminal.err, "");
            EXPECT_EQ(toTerminal.out, ReadWholeFile(saved));
        }
    }
    // The spreadsheet's form: a byte order mark, ";" and a decimal comma whatever --decimal-point says.
    const Result csv = Calc(Task() + std::vector<std::string>{"--format", "csv", "--decimal-point", "."});
    EXPECT_EQ(csv.out.rfind("\xEF\xBB\xBFРасчет параметров", 0), 0u);
    EXPECT_NE(csv.out.find(";9473484,375;"), std::string::npos);
    fs::remove(broken);
    fs::remove_all(dir);
}

TEST(PrmCliCalc, OutputWritesTheReport)
{
    const fs::path dir = fs::temp_directory_path() / ("prm_calc_output_" + std::to_string(::getpid()));
    fs::create_directories(dir);

    // The format from --format or from the file name.
    Result r = Calc(Task() + std::vector<std::string>{"--output", (dir / "r.HTML").string()});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "");
    const std::string html = ReadWholeFile(dir / "r.HTML");
    EXPECT_EQ(html.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_NE(html.find("Таблица 9. Результаты расчета параметров системного быстродействия"), std::string::npos);
    EXPECT_NE(html.find("<td><b>" + kSimple + "</b>"), std::string::npos);  // the formula file used

    EXPECT_EQ(html.find("Откуда взялись значения"), std::string::npos);

    // --explain: the appendix, and the numbers of the grids linked to it.
    r = Calc(Task() + std::vector<std::string>{"--explain", "--output", (dir / "explained.html").string()});
    EXPECT_EQ(r.code, 0) << r.err;
    const std::string explained = ReadWholeFile(dir / "explained.html");
    EXPECT_NE(explained.find("<h2 class=\"block\" id=\"explanations\">Приложение. Откуда взялись значения</h2>"),
              std::string::npos);
    EXPECT_NE(explained.find("<td><a href=\"#cell-9-"), std::string::npos);
    EXPECT_NE(explained.find("<div class=\"explanation\" id=\"cell-9-"), std::string::npos);

    r = Calc(Task() + std::vector<std::string>{"--format", "csv", "--output", (dir / "r.txt").string()});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(ReadWholeFile(dir / "r.txt").rfind("\xEF\xBB\xBFРасчет параметров", 0), 0u);

    // A stage with errors: the report holds them, and the exit code says so.
    const std::string broken = BrokenCopy("SNц[i] = 10", "SNц[i] = nсв[i]");
    r = Calc(Task("1", "3", broken) + std::vector<std::string>{"--output", (dir / "errors.json").string()});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(nlohmann::json::parse(ReadWholeFile(dir / "errors.json"))["stages"].back()["stage"], 30);
    fs::remove(broken);

    // A report that cannot be written: no file, exit 1, the reason.
    const fs::path missing = dir / "missing" / "r.html";
    r = Calc(Task() + std::vector<std::string>{"--output", missing.string()});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "Не удалось записать файл «" + missing.string() + "»: папка не существует.\n");
    EXPECT_FALSE(fs::exists(missing));

    for (const auto& extra : std::vector<std::vector<std::string>>{
             {"--format", "pdf"},                                        // no file
             {"--output", (dir / "r.txt").string()},                     // no format
             {"--format", "text", "--output", (dir / "r.html").string()},
             {"--explain"},                                              // the grids on the terminal
             {"--output", (dir / "r.csv").string(), "--explain"}}) {    // an appendix only HTML has
        r = Calc(Task() + extra);
        EXPECT_EQ(r.code, 2) << extra.back();
        EXPECT_NE(r.err.find("usage: prm-cli calc"), std::string::npos);
    }
    EXPECT_NE(r.err.find("--explain добавляет пояснения к отчету HTML"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir / "r.csv"));
    fs::remove_all(dir);
}

}  // namespace
