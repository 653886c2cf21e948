// A group's tasks in one run: each row alone, its report under a name of its own, the summary.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../stages/calcfixture.h"
#include "core/batch/batchrun.h"
#include "core/report/textformats.h"
#include "core/state/stagecodes.h"

namespace prm::testing {
namespace {

namespace fs = std::filesystem;
using Status = BatchRow::Status;

struct Batch : EngineFixture {
    Batch()
    {
        // A task whose M1 is 7 divides by zero in Table 3; the others compute.
        SetFormula(program.EditFormulas().formulas, kT3, "SNц[i]", "10/(M[i]-7)");
        folder = fs::temp_directory_path() / ("prm_batch_" + std::to_string(::getpid()));
        fs::create_directories(folder);
    }
    ~Batch() override { fs::remove_all(folder); }

    std::vector<BatchRow> RunCsv(const std::string& list, const fs::path& into, unsigned threads = 1)
    {
        BatchOutput output;
        output.folder = into.string();
        output.format = ReportFormat::Csv;
        output.build = [](const ProgramState& p, const Calculation& c, const std::string& name, std::string& bytes,
                          std::string&) {
            return BuildTextReport(p, c, ReportInfo{name, "prm.ini", ""}, ReportFormat::Csv, bytes);
        };
        output.threads = threads;
        return RunBatch(program, ReadTaskList(list), output);
    }

    fs::path folder;
};

constexpr const char* kHeader = "name;nmax;m1;m2;m3;m4;principle;device;chipset;add2;a4;traces;holepitch\n";

TEST_F(Batch, EveryRowRunsAloneAndTheSummarySaysHowItEnded)
{
    const std::string list = std::string(kHeader)
                             + "Иванов;125000;10;50;10;25;1;1;3;;;;\n"             // 2
                               "Петров;125000;10;50;10;25;1;3;2;;200;2;1.25\n"     // 3: a board
                               "Иванов;125000;10;50;10;25;1;1;1;;;;\n"             // 4: the same name
                               "bad;12x;10;50;10;25;1;1;3;;;;\n"                   // 5: no task
                               "summary;125000;7;50;10;25;1;1;3;;;;\n"             // 6: Table 3 fails
                               "../up;125000;10;50;10;25;1;1;3;20000;;;\n"         // 7: refused
                               "Сидоров;125000;10;50;10;25;2;2;3;;200;;\n";        // 8
    // Two threads: the rows share nothing, so the results are those of one thread.
    const std::vector<BatchRow> rows = RunCsv(list, folder, 2);
    ASSERT_EQ(rows.size(), 7u);
    struct Expected {
        int line;
        Status status;
        const char* file;
    } expected[] = {
        {2, Status::Completed, "Иванов.csv"},   {3, Status::Completed, "Петров.csv"},
        {4, Status::Completed, "Иванов_2.csv"}, {5, Status::BadRow, ""},
        {6, Status::StageErrors, "summary_.csv"}, {7, Status::Refused, ""},
        {8, Status::Completed, "Сидоров.csv"},
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].line, expected[i].line) << i;
        EXPECT_EQ(rows[i].status, expected[i].status) << i << " " << rows[i].message;
        EXPECT_EQ(rows[i].reportFile, expected[i].file) << i;
        if (!rows[i].reportFile.empty()) {
            EXPECT_TRUE(fs::is_regular_file(folder / rows[i].reportFile)) << rows[i].reportFile;
        }
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 5);
    EXPECT_EQ(rows[3].message, "Nmax: от 1 до 7 цифр");
    EXPECT_EQ(rows[4].stage, StageTab3);
    EXPECT_EQ(rows[4].message, "Параметр 'SNц[i]', i=1 : Использование неопределенного выражения или ошибка в формуле");
    EXPECT_NE(rows[5].message.find("M2=20000 превышает максимальное"), std::string::npos) << rows[5].message;

    // Each row's results are those of the same task computed alone.
    Calculation alone;
    ProgramState fresh;
    fresh.UseFormulas(program.SharedFormulas());
    ASSERT_EQ(RunHeadless(fresh, alone, SampleTask(1, 3, 2)).status, HeadlessOutcome::Status::Completed);
    EXPECT_EQ(rows[1].chipSize, alone.Tab(2).Column("Lкр")->Line(3));
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(rows[1].layers[std::size_t(k - 1)], alone.Tab(6).Column("nслxкэ")->Line(std::size_t(k)));
        EXPECT_EQ(rows[1].cycleTime[std::size_t(k - 1)], alone.Tab(9).Column("TAUс")->Line(std::size_t(k)));
        EXPECT_EQ(rows[1].frequency[std::size_t(k - 1)], alone.Tab(9).Column("fс")->Line(std::size_t(k)));
    }
    EXPECT_EQ(rows[0].layers[3], "");  // only a board has a layer count

    const std::string summary = BatchSummaryCsv(rows);
    ASSERT_EQ(summary.substr(0, 3), Utf8Bom);
    const std::vector<CsvRecord> records = ReadCsv(summary.substr(3), ';');
    ASSERT_EQ(records.size(), 8u);
    EXPECT_EQ(records[0].fields.size(), 18u);
    EXPECT_EQ((std::vector<std::string>(records[0].fields.begin(), records[0].fields.begin() + 7)),
              (std::vector<std::string>{"Имя", "Строка", "Результат", "Сообщение", "Отчет", "Lкр, мм",
                                        "nслxкэ i=1"}));
    EXPECT_EQ(records[0].fields[17], "fс i=4, ГГц");
    EXPECT_EQ(records[2].fields[0], "Петров");
    EXPECT_EQ(records[2].fields[2], "завершен");
    EXPECT_EQ(records[2].fields[17], CsvField(alone.Tab(9).Column("fс")->Line(4), ';'));
    EXPECT_EQ(records[4].fields[2], "ошибка в строке");
    EXPECT_EQ(records[5].fields[2], "ошибки в таблице 3");
    EXPECT_EQ(records[6].fields[0], "../up");
    EXPECT_EQ(records[6].fields[2], "задача не принята");
}

TEST_F(Batch, AReportThatCannotBeWrittenFailsItsRow)
{
    const std::vector<BatchRow> rows =
        RunCsv(std::string(kHeader) + "Иванов;125000;10;50;10;25;1;1;3;;;;\n", folder / "missing");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].status, Status::NotWritten);
    EXPECT_EQ(rows[0].reportFile, "");
    EXPECT_NE(rows[0].message.find("Иванов.csv»: папка не существует."), std::string::npos) << rows[0].message;
    EXPECT_NE(rows[0].frequency[3], "");  // computed all the same
    EXPECT_EQ(BatchStatusText(rows[0]), "отчет не записан");
}

}  // namespace
}  // namespace prm::testing
