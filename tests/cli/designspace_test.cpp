// prm-cli compare, sweep and best as a teacher runs them, and --set for every computing command.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clirun.h"

namespace {

using prm::cli_test::RunCli;

const std::string kFormulas = std::string(PRM_SOURCE_DIR) + "/data/prm.ini";

std::vector<std::string> With(std::vector<std::string> args)
{
    args.insert(args.begin(), {"--formulas", kFormulas});
    return args;
}

std::size_t Count(const std::string& text, const std::string& what)
{
    std::size_t n = 0;
    for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + what.size()))
        ++n;
    return n;
}

// Line `line` of the column named `name` of table `table` in calc --format json:
// {"table": N, ..., "columns": [..., {"name": "NAME", ..., "rows": ["line 1", ...]}, ...]}.
std::string CalcCell(const std::string& json, int table, const std::string& name, int line)
{
    std::size_t p = json.find("{\"table\": " + std::to_string(table) + ",");
    p = p == std::string::npos ? p : json.find("{\"name\": \"" + name + "\"", p);
    p = p == std::string::npos ? p : json.find("\"rows\": [", p);
    EXPECT_NE(p, std::string::npos) << "Tab_" << table << " " << name;
    if (p == std::string::npos)
        return {};
    p += 9;
    for (int l = 1;; ++l) {
        const std::size_t open = json.find('"', p);
        const std::size_t close = json.find('"', open + 1);
        if (l == line)
            return json.substr(open + 1, close - open - 1);
        p = close + 1;
    }
}

// The value of `name` in a JSON row of compare, sweep or best: "name": "text".
std::string RowValue(const std::string& json, const std::string& name, std::size_t from = 0)
{
    const std::string key = "\"" + name + "\": \"";
    const std::size_t p = json.find(key, from);
    EXPECT_NE(p, std::string::npos) << name;
    return p == std::string::npos ? std::string() : json.substr(p + key.size(), json.find('"', p + key.size()) - p - key.size());
}

TEST(PrmCliCompare, RowsEqualCalcAndFormatsAsTheReports)
{
    const std::vector<std::string> task{"--nmax", "125000", "--m", "10,50,10,25", "--a4", "30", "--traces", "2",
                                        "--hole-pitch", "1.25"};
    const auto all = RunCli("compare", With(task));
    EXPECT_EQ(all.code, 0) << all.err;
    EXPECT_EQ(Count(all.out, "\n"), 20u) << all.out;  // the title, the header, 18 rows
    EXPECT_NE(all.out.find("*"), std::string::npos) << "best values marked";

    std::vector<std::string> one = task;
    one.insert(one.end(), {"--principle", "2", "--device", "3", "--chipset", "1"});
    auto json = task;
    json.insert(json.end(), {"--principle", "2", "--device", "3", "--chipset", "1", "--format", "json", "--columns",
                             "Lкр,nслxкэ,fс,K"});
    const auto row = RunCli("compare", With(json));
    ASSERT_EQ(row.code, 0) << row.err;
    EXPECT_EQ(Count(row.out, "\"combination\""), 1u);
    EXPECT_NE(row.out.find("\"combination\": {\"principle\": 2, \"device\": 3, \"chipset\": 1"), std::string::npos);
    EXPECT_EQ(row.out.find("\"error\""), std::string::npos);
    auto calcArgs = one;
    calcArgs.insert(calcArgs.end(), {"--format", "json"});
    const auto calc = RunCli("calc", With(calcArgs));
    ASSERT_EQ(calc.code, 0) << calc.err;
    EXPECT_EQ(RowValue(row.out, "Lкр"), CalcCell(calc.out, 2, "Lкр", 4));
    EXPECT_EQ(RowValue(row.out, "nслxкэ"), CalcCell(calc.out, 6, "nслxкэ", 4));
    EXPECT_EQ(RowValue(row.out, "fс"), CalcCell(calc.out, 9, "fс", 4));
    EXPECT_EQ(RowValue(row.out, "K"), CalcCell(calc.out, 3, "K", 4));

    auto csv = task;
    csv.insert(csv.end(), {"--device", "1", "--format", "csv", "--variant", "2"});
    const auto table = RunCli("compare", With(csv));
    ASSERT_EQ(table.code, 0) << table.err;
    EXPECT_EQ(table.out.rfind("\xEF\xBB\xBF" "Принцип;Устройство;Схемотехника;", 0), 0u) << table.out;
    EXPECT_EQ(Count(table.out, "\r\n"), 7u);  // the header and 6 rows
}

TEST(PrmCliCompare, AFailingCombinationSaysWhyTheOthersStillShow)
{
    const auto r = RunCli("compare", With({"--nmax", "125000", "--m", "10,50,10,25", "--format", "json", "--set",
                                           "Таблица 8:TAUлэ(ЭСЛ)=0*МЛР"}));
    EXPECT_EQ(r.code, 1) << r.err;
    EXPECT_EQ(Count(r.out, "\"combination\""), 18u);
    EXPECT_EQ(Count(r.out, "\"error\": \"Параметр 'tц[i]', i=1 : "), 6u) << r.out;
}

TEST(PrmCliSet, ChangesTheRunAndIsCheckedAsTheFileIs)
{
    const std::vector<std::string> task{"--nmax", "125000", "--m", "10,50,10,25", "--principle", "1", "--device", "1",
                                        "--chipset", "3", "--format", "json"};
    const auto plain = RunCli("calc", With(task));
    auto changed = task;
    changed.insert(changed.end(), {"--set", "Таблица 2:МЛР=0,5", "--set", "Таблица 8:TAUлэ(КМОП)=0,1*МЛР"});
    const auto set = RunCli("calc", With(changed));
    ASSERT_EQ(plain.code, 0) << plain.err;
    ASSERT_EQ(set.code, 0) << set.err;
    EXPECT_EQ(CalcCell(set.out, 2, "МЛР", 4), "0,5");
    EXPECT_NE(CalcCell(set.out, 9, "fс", 4), CalcCell(plain.out, 9, "fс", 4));
    // The explanation of a cell names the formula the run used, not the file's.
    auto explain = changed;
    explain.erase(explain.end() - 6, explain.end() - 4);  // --format json
    explain.insert(explain.end(), {"--cell", "Tab_2:МЛР:4"});
    const auto explained = RunCli("explain", With(explain));
    EXPECT_EQ(explained.code, 0) << explained.err;
    EXPECT_NE(explained.out.find("МЛР = 0,5\n"), std::string::npos) << explained.out;
    EXPECT_NE(explained.out.find("заменена только на время этого расчета"), std::string::npos) << explained.out;

    struct Case {
        const char* set;
        const char* message;
    };
    const Case cases[] = {
        {"Таблица 2:МЛР=1/0", "  Раздел  [Таблица 2] : В значении ключа 'МЛР' невычисляемое выражение. ( Делить на ноль нельзя)"},
        {"Таблица 2:Lкр=L[i-2]", "  Раздел  [Таблица 2] : В значении ключа 'Lкр' ошибка индексации (символы [, i, ])"},
        {"Таблица 2=1", "  замена формулы пишется РАЗДЕЛ:КЛЮЧ=ФОРМУЛА: Таблица 2=1"},
    };
    for (const Case& c : cases) {
        for (const char* command : {"calc", "compare", "sweep", "best"}) {
            std::vector<std::string> args{"--nmax", "125000", "--set", c.set};
            if (std::string(command) != "best")
                args.insert(args.end(), {"--m", "10,50,10,25"});
            if (std::string(command) != "compare" && std::string(command) != "sweep")
                args.insert(args.end(), {"--principle", "1", "--device", "1", "--chipset", "3"});
            if (std::string(command) == "sweep")
                args.insert(args.end(), {"--param", "m1", "--from", "1", "--to", "5", "--points", "2"});
            const auto r = RunCli(command, With(args));
            EXPECT_EQ(r.code, 2) << command << " " << c.set;
            EXPECT_NE(r.err.find(std::string("prm-cli ") + command + ": --set " + c.set + ":\n" + c.message + "\n"),
                      std::string::npos)
                << command << ": " << r.err;
        }
    }
}

TEST(PrmCliSweep, APointPerValueAndCombination)
{
    const auto r = RunCli("sweep", With({"--nmax", "125000", "--m", "10,50,10,25", "--principle", "1", "--device",
                                         "1", "--chipset", "2,3", "--param", "nmax", "--from", "1000", "--to",
                                         "1000000", "--points", "4", "--log", "--format", "csv"}));
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(Count(r.out, "\r\n"), 9u) << r.out;  // the header, 4 points for 2 technologies
    EXPECT_NE(r.out.find("\r\n1;1000;общепроцессорный;СБИС;ЭСЛ;1000;1x10x50x2x1;"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\r\n4;1000000;общепроцессорный;СБИС;КМОП;1000000;1x10x50x10x200;"), std::string::npos);

    const auto bad = RunCli("sweep", With({"--nmax", "125000", "--m", "10,50,10,25", "--param", "m5", "--from",
                                           "1", "--to", "2", "--points", "2"}));
    EXPECT_EQ(bad.code, 2);
    EXPECT_NE(bad.err.find("--param: nmax, m1, m2, m3, m4, a4, traces, hole-pitch или РАЗДЕЛ:КЛЮЧ"), std::string::npos);
}

TEST(PrmCliBest, TopSplitsAndWhatWasCovered)
{
    const auto r = RunCli("best", With({"--nmax", "5000", "--principle", "1", "--device", "1", "--chipset", "3",
                                        "--top", "3", "--max-pins", "500", "--format", "json"}));
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(Count(r.out, "\"rank\": "), 3u) << r.out;
    EXPECT_NE(r.out.find("\"rank\": 1, \"goal\": "), std::string::npos);
    EXPECT_EQ(r.err.rfind("Разбиений M1...M4 в пределах допуска: ", 0), 0u) << r.err;

    const auto layers = RunCli("best", With({"--nmax", "5000", "--principle", "1", "--device", "1", "--chipset",
                                             "3", "--goal", "layers"}));
    EXPECT_EQ(layers.code, 2);
    EXPECT_NE(layers.err.find("число слоев nслxкэ рассчитывается только для устройства \"ФБ МПП\""),
              std::string::npos);
}

}  // namespace
