#include <gtest/gtest.h>

#include <string>

#include "core/batch/tasklist.h"

namespace prm {
namespace {

TEST(TaskList, ReadsWhatASpreadsheetExports)
{
    // LibreOffice in Russian: byte order mark, ";", CR LF, Russian column names in any case.
    const std::string text = "\xEF\xBB\xBFИмя;Nmax;M1;M2;M3;M4;Принцип;Устройство;Схемотехника;Add1;a4;Traces;Hole_Pitch;Группа\r\n"
                             "Иванов И.;125000;10;50;10;25;1;СБИС;КМОП;20 30;;;;ИУ6-51\r\n"
                             "\r\n"
                             "Петров;125000;10;50;10;25;микропроцессорный;3;2;;30;2;1,25;ИУ6-51\r\n";
    const TaskList list = ReadTaskList(text);
    ASSERT_EQ(list.problem, "");
    EXPECT_EQ(list.ignoredColumns, std::vector<std::string>{"Группа"});
    ASSERT_EQ(list.rows.size(), 2u);

    const TaskListRow& first = list.rows[0];
    EXPECT_EQ(first.line, 2);
    EXPECT_EQ(first.name, "Иванов И.");
    EXPECT_EQ(first.problem, "");
    EXPECT_EQ(first.task.nmax, "125000");
    EXPECT_EQ(first.task.m, (std::array<std::string, 4>{"10", "50", "10", "25"}));
    EXPECT_EQ(first.task.device, Device::Chip);
    EXPECT_EQ(first.task.chipSet, Technology::Cmos);
    EXPECT_EQ(first.task.additions, (std::vector<std::pair<int, std::string>>{{1, "20"}, {1, "30"}}));
    EXPECT_FALSE(first.task.a4);

    const TaskListRow& second = list.rows[1];
    EXPECT_EQ(second.line, 4);
    EXPECT_EQ(second.problem, "");
    EXPECT_EQ(second.task.principle, Principle::Micro);
    EXPECT_EQ(second.task.device, Device::Board);
    EXPECT_EQ(second.task.a4, "30");
    EXPECT_EQ(second.task.traces, "2");
    EXPECT_EQ(second.task.holePitch, "1,25");

    // Comma-separated, English names, lists in quotes.
    const TaskList commas = ReadTaskList("name,nmax,m1,m2,m3,m4,principle,device,chipset,add2\n"
                                         "\"Sidorov, A.\",125000,10,50,10,25,2,1,1,\"100,200\"\n");
    ASSERT_EQ(commas.problem, "");
    ASSERT_EQ(commas.rows.size(), 1u);
    EXPECT_EQ(commas.rows[0].name, "Sidorov, A.");
    EXPECT_EQ(commas.rows[0].task.additions, (std::vector<std::pair<int, std::string>>{{2, "100"}, {2, "200"}}));
}

TEST(TaskList, BadRowsKeepTheirLineNumbersAndSpoilNoOther)
{
    const std::string text = "name;nmax;m1;m2;m3;m4;principle;device;chipset;a4\n"
                             "ok;125000;10;50;10;25;1;1;3;\n"
                             "\"two\nline name\";12x;10;50;10;25;1;1;3;\n"  // lines 3 and 4
                             "no pitch;125000;10;50;10;25;1;2;3;\n"
                             "extra;125000;10;50;10;25;1;1;3;;surplus\n"
                             "chip with pitch;125000;10;50;10;25;1;1;3;30\n"
                             "device;125000;10;50;10;25;1;4;3;\n"
                             "ok too;125000;10;50;10;25;1;1;1;;;\n";
    const TaskList list = ReadTaskList(text);
    ASSERT_EQ(list.problem, "");
    ASSERT_EQ(list.rows.size(), 7u);
    struct Expected {
        int line;
        const char* problem;
    } expected[] = {
        {2, ""},
        {3, "Nmax: от 1 до 7 цифр"},
        {5, "для устройств МКМ и ФБ МПП нужен шаг размещения a4, мм"},
        {6, "в строке больше полей, чем столбцов в заголовке"},
        {7, "шаг размещения a4 вводится только для устройств МКМ и ФБ МПП"},
        {8, "устройство: 1 (СБИС), 2 (МКМ) или 3 (ФБ МПП)"},
        {9, ""},  // empty fields after the last column are what spreadsheets add
    };
    for (std::size_t i = 0; i < list.rows.size(); ++i) {
        EXPECT_EQ(list.rows[i].line, expected[i].line) << i;
        EXPECT_EQ(list.rows[i].problem, expected[i].problem) << i;
    }
}

TEST(TaskList, AFileWithoutTheColumnsIsNoTaskList)
{
    struct Case {
        const char* text;
        const char* problem;
    } cases[] = {
        {"", "в списке задач нет строки заголовка"},
        {"\xEF\xBB\xBF\r\n\r\n", "в списке задач нет строки заголовка"},
        {"name;nmax;m1;m2;m3;principle;device",
         "в заголовке списка задач нет столбцов: m4, chipset"},
        {"Nmax;name;m1;m2;m3;m4;principle;device;chipset;N max", "столбец «N max» указан в заголовке дважды"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadTaskList(c.text).problem, c.problem) << c.text;
}

TEST(TaskList, FileStemsStayInTheFolderAndVisible)
{
    struct Case {
        const char* name;
        const char* stem;
    } cases[] = {
        {"Иванов И.И.", "Иванов_И.И"},
        {"../../etc/passwd", "_._etc_passwd"},
        {"..", ""},
        {".hidden", "hidden"},
        {"-rf *", "rf__"},
        {"a\\b:c*d?e\"f<g>h|i", "a_b_c_d_e_f_g_h_i"},
        {"tab\there\nnew\x7f", "tab_here_new_"},
        {"evil\xE2\x80\xAEtxt.exe", "evil_txt.exe"},  // right-to-left override
        {"zero\xE2\x80\x8Bwidth", "zero_width"},
        {"bad\xFFutf8", "bad_utf8"},
        {"a...b.", "a.b"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SafeFileStem(c.name), c.stem) << c.name;
    std::string longName;
    for (int i = 0; i < 300; ++i)
        longName += "ж";
    const std::string stem = SafeFileStem(longName);
    EXPECT_EQ(stem, longName.substr(0, 80));  // 40 letters of two bytes
}

}  // namespace
}  // namespace prm
