#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/report/report.h"
#include "core/report/textformats.h"

namespace prm {
namespace {

TEST(TextFormats, CsvFieldsAreWhatARussianSpreadsheetReadsBack)
{
    struct Case {
        const char* text;
        const char* field;
    } cases[] = {
        {"12,3456789", "12,3456789"},
        {"9473484.375", "9473484,375"},    // numbers get the decimal comma
        {"-1.5E-7", "-1,5E-7"},            // a negative number stays a number
        {"* error *", "* error *"},
        {"   X", "   X"},
        {"a;b", "\"a;b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"two\nlines", "\"two\nlines\""},
        {"=HYPERLINK(\"x\")", "\"'=HYPERLINK(\"\"x\"\")\""},  // never a formula
        {"+7 (900)", "'+7 (900)"},
        {"-rf", "'-rf"},
        {"@SUM(A1)", "'@SUM(A1)"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CsvField(c.text, ';'), c.field) << c.text;
    EXPECT_EQ(CsvLine({"a", "1.5", "b;c"}, ';'), "a;1,5;\"b;c\"\r\n");
}

TEST(TextFormats, ReadCsvSplitsQuotedFieldsAndCountsLines)
{
    const std::string text = "h1;h2\r\n"
                             "\r\n"
                             "\"a;1\";\"say \"\"hi\"\"\"\r\n"
                             "\"two\nlines\";x\n"
                             "last;\r"
                             ";\n"
                             "open;\"quote";
    const std::vector<CsvRecord> records = ReadCsv(text, ';');
    ASSERT_EQ(records.size(), 6u);
    EXPECT_EQ(records[0].fields, (std::vector<std::string>{"h1", "h2"}));
    EXPECT_EQ(records[1].line, 3);  // the blank line 2 gives no record
    EXPECT_EQ(records[1].fields, (std::vector<std::string>{"a;1", "say \"hi\""}));
    EXPECT_EQ(records[2].line, 4);
    EXPECT_EQ(records[2].fields, (std::vector<std::string>{"two\nlines", "x"}));
    EXPECT_EQ(records[3].line, 6);  // after a record of two lines
    EXPECT_EQ(records[3].fields, (std::vector<std::string>{"last", ""}));
    EXPECT_EQ(records[4].fields, (std::vector<std::string>{"", ""}));
    EXPECT_EQ(records[5].fields, (std::vector<std::string>{"open", "quote"}));
}

TEST(TextFormats, HtmlAndJsonTakeAnyBytes)
{
    EXPECT_EQ(HtmlEscaped("<a href='x'>&\"</a>"), "&lt;a href=&#39;x&#39;&gt;&amp;&quot;&lt;/a&gt;");
    EXPECT_EQ(HtmlEscaped("Lкр\x1b[31m"), "Lкр\uFFFD[31m");
    EXPECT_EQ(JsonQuoted("a\"b\\c\n\x01"), "\"a\\\"b\\\\c\\n\\u0001\"");
    // Broken UTF-8: a lone continuation byte, a cut sequence, an overlong form, a surrogate.
    EXPECT_EQ(ValidUtf8("x\x80y\xD0"), "x\uFFFDy\uFFFD");
    EXPECT_EQ(ValidUtf8("\xC0\xAF"), "\uFFFD\uFFFD");
    EXPECT_EQ(ValidUtf8("\xED\xA0\x80"), "\uFFFD\uFFFD\uFFFD");
    EXPECT_EQ(JsonQuoted("Σλ\xFF"), "\"Σλ\uFFFD\"");
}

TEST(ReportFormats, NamesAndExtensions)
{
    EXPECT_EQ(ReportFormatNamed("pdf"), ReportFormat::Pdf);
    EXPECT_EQ(ReportFormatNamed("PDF"), std::nullopt);
    EXPECT_EQ(ReportFormatOfPath("/home/s/Отчет.HTM"), ReportFormat::Html);
    EXPECT_EQ(ReportFormatOfPath("report.csv"), ReportFormat::Csv);
    EXPECT_EQ(ReportFormatOfPath("a.b/report"), std::nullopt);
    EXPECT_EQ(ReportFormatOfPath("report.txt"), std::nullopt);
    for (ReportFormat f : {ReportFormat::Html, ReportFormat::Pdf, ReportFormat::Csv, ReportFormat::Json})
        EXPECT_EQ(ReportFormatOfPath(std::string("x") + ReportExtension(f)), f);
}

}  // namespace
}  // namespace prm
