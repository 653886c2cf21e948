// The report library: PDF laid out by Qt, its text layer read back by a PDF text extractor.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/formulafile/check.h"
#include "core/report/report.h"
#include "core/stages/headless.h"
#include "core/stages/stagegrids.h"
#include "report/savereport.h"

namespace prm {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The text of each page as pdftotext gives it.
std::vector<std::string> PdfPages(const fs::path& pdf)
{
    const fs::path text = fs::path(pdf).replace_extension(".txt");
    const std::string command = "pdftotext -layout -enc UTF-8 '" + pdf.string() + "' '" + text.string() + "'";
    if (std::system(command.c_str()) != 0)
        return {};
    std::vector<std::string> pages;
    std::stringstream all(Read(text));
    for (std::string page; std::getline(all, page, '\f');)
        pages.push_back(page);
    if (!pages.empty() && pages.back().find_first_not_of(" \n") == std::string::npos)
        pages.pop_back();
    return pages;
}

struct SaveReportTest : ::testing::Test {
    void SetUp() override
    {
        CheckReport check;
        ASSERT_TRUE(RunFormulaCheck(std::string(PRM_SOURCE_DIR) + "/data/prm.ini", program.EditFormulas().formulas, check, ",", 7));
        HeadlessTask task;
        task.nmax = "125000";
        task.m = {"10", "50", "10", "25"};
        task.device = Device::Board;
        task.chipSet = Technology::Ecl;
        task.a4 = "30";
        task.traces = "2";
        task.holePitch = "1.25";
        task.additions = {{1, "20"}, {2, "100"}};
        ASSERT_EQ(RunHeadless(program, calc, task).status, HeadlessOutcome::Status::Completed);
        folder = fs::temp_directory_path() / ("prm_savereport_" + std::to_string(::getpid()));
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    ProgramState program;
    Calculation calc;
    ReportInfo info{"", "prm.ini", "01.09.2026 10:00"};
    fs::path folder;
};

TEST_F(SaveReportTest, PdfHasAPagePerTableBlockAndSearchableNumbers)
{
    const fs::path pdf = folder / "Отчет.pdf";
    std::string error;
    ASSERT_TRUE(report::SaveReport(program, calc, info, ReportFormat::Pdf, pdf.string(), error)) << error;
    EXPECT_EQ(Read(pdf).rfind("%PDF", 0), 0u);

    const std::vector<std::string> pages = PdfPages(pdf);
    ASSERT_FALSE(pages.empty()) << "pdftotext failed";
    EXPECT_NE(pages[0].find("ФБ МПП"), std::string::npos) << pages[0];
    // Each stage's block begins a page; Tables 7 and 9 stand with Tables 6 and 8.
    const std::vector<int> blockStarts{1, 2, 3, 4, 5, 6, 8};
    std::size_t page = 1;
    for (int n = 1; n <= 9; ++n) {
        const std::string title = "Таблица " + std::to_string(n) + ".";
        if (std::find(blockStarts.begin(), blockStarts.end(), n) != blockStarts.end()) {
            // A long table may run onto more pages: the block begins on the next page with its title.
            while (page < pages.size() && pages[page].find(title) == std::string::npos)
                ++page;
            ASSERT_LT(page, pages.size()) << title;
            EXPECT_EQ(pages[page].find_first_not_of(" \n"), pages[page].find(title)) << title;
        }
        // The numbers as the grid shows them are in the text layer.
        const GridTexts grid = StageGrid(program, calc, n);
        std::string pageText = pages[page];
        for (std::size_t more = page + 1; more < pages.size() && n == 1; ++more)
            pageText += pages[more];
        for (int r = 1; r < grid.rowCount; ++r) {
            for (int c = 1; c < grid.columnCount; ++c) {
                const std::string& cell = grid.Cell(c, r);
                if (cell.find_first_not_of(" X") != std::string::npos) {
                    EXPECT_NE(pageText.find(cell), std::string::npos) << "Tab_" << n << " " << c << "," << r << " " << cell;
                }
            }
        }
    }
}

TEST_F(SaveReportTest, EveryFormatGoesThroughOneEntry)
{
    std::string error;
    for (ReportFormat format : {ReportFormat::Html, ReportFormat::Csv, ReportFormat::Json}) {
        const fs::path path = folder / (std::string("report") + ReportExtension(format));
        ASSERT_TRUE(report::SaveReport(program, calc, info, format, path.string(), error)) << error;
        EXPECT_EQ(ReportFormatOfPath(path.string()), format);
    }
    EXPECT_EQ(Read(folder / "report.html"), ReportHtml(program, calc, info));
    EXPECT_EQ(Read(folder / "report.csv"), ReportCsv(program, calc, info));

    // Failures as the core's writer reports them (its own tests cover the rest).
    const fs::path missing = folder / "missing" / "report.pdf";
    EXPECT_FALSE(report::SaveReport(program, calc, info, ReportFormat::Pdf, missing.string(), error));
    EXPECT_EQ(error, "Не удалось записать файл «" + missing.string() + "»: папка не существует.");
}

}  // namespace
}  // namespace prm
