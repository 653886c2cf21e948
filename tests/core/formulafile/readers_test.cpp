#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/formulafile/readers.h"
#include "formulafile_testing.h"

namespace prm {
namespace {

using testing::Lines;
using testing::ScratchDir;

TEST(FormulaFileDecoding, Windows1251BytesBecomeUtf8)
{
    EXPECT_EQ(DecodeFormulaFileText("\xDD\xFD" "1=\xCF\xF0\xE8\xEC\xE5\xF0"), "Ээ1=Пример");
    EXPECT_EQ(DecodeFormulaFileText("\xA8\xB8\xB9\x96"), "Ёё№–");
    EXPECT_EQ(DecodeFormulaFileText("\xC0\xFF"), "Ая");
}

TEST(FormulaFileDecoding, ValidUtf8IsKeptAndItsByteOrderMarkDropped)
{
    EXPECT_EQ(DecodeFormulaFileText("Ээ1=Lкр"), "Ээ1=Lкр");
    EXPECT_EQ(DecodeFormulaFileText("\xEF\xBB\xBF[const]"), "[const]");
    EXPECT_EQ(DecodeFormulaFileText("plain ASCII"), "plain ASCII");
}

TEST(FormulaFileDecoding, EveryWindows1251ByteSurvivesTheRoundTrip)
{
    for (int b = 0x80; b <= 0xFF; ++b) {
        if (b == 0x98)  // the one byte without a character
            continue;
        const std::string byte(1, static_cast<char>(b));
        const std::string utf8 = DecodeFormulaFileText(byte);
        EXPECT_NE(utf8, byte) << b;
        EXPECT_EQ(EncodeWindows1251(utf8), byte) << b;
    }
}

TEST(FormulaFileDecoding, CharactersWithoutACodeBecomeQuestionMarks)
{
    EXPECT_EQ(EncodeWindows1251("a\xE2\x88\x9A" "b"), "a?b");  // the root sign
    EXPECT_EQ(EncodeWindows1251("\xFF"), "?");                   // not UTF-8 at all
    EXPECT_EQ(EncodeWindows1251(DecodeFormulaFileText("\x98")), "?");
}

TEST(FormulaFileLineSplitting, AcceptsCrLfCrAndLf)
{
    EXPECT_EQ(SplitLines("a\r\nb\rc\nd"), (Lines{"a", "b", "c", "d"}));
    EXPECT_EQ(SplitLines("a\r\n"), (Lines{"a"}));
    EXPECT_EQ(SplitLines("a\n\nb\r\r\n"), (Lines{"a", "", "b", ""}));
    EXPECT_EQ(SplitLines(""), Lines{});
}

TEST(FormulaFileReaders, FilesInBothEncodingsReadAlike)
{
    ScratchDir dir;
    const std::string legacy = dir.File("cp1251.ini");
    const std::string modern = dir.File("utf8.ini");
    testing::WriteBytes(legacy, "[const]\r\n\xDD\xFD" "1 = 5\r\n");
    testing::WriteBytes(modern, "[const]\n" "Ээ1 = 5\n");
    for (const std::string& path : {legacy, modern}) {
        const FormulaFileLines lines = LoadFormulaFileLines(path);
        EXPECT_EQ(lines, (Lines{"[const]", "Ээ1 = 5"})) << path;
        EXPECT_EQ(ReadKeyValue(lines, path, "const", "Ээ1", "-"), "5") << path;
    }
}

// The file is decoded a line at a time: the same lines as decoding it whole and splitting.
TEST(FormulaFileReaders, ReadingDecodesAsTheWholeTextWould)
{
    ScratchDir dir;
    const std::string path = dir.File("prm.ini");
    const char* const files[] = {
        "",
        "\r\n",
        "\xDD\xFD\x31=5\r\n; \xCA\xEE\xEC\r[\xD2]\nx=\x88",  // CR LF, CR and LF; the euro, three bytes, last
        "\x98\x96\xB9\n\n\r\r\n\xFF",                           // no character, dash, numero; empty lines
        "\xEF\xBB\xBF[const]\r\n\xD0\xAD\xD1\x8D=1",             // UTF-8 with its byte order mark
        "\xD0\xAD\r\n\xC0",                                         // UTF-8 up to a byte that is not
    };
    for (const char* bytes : files) {
        testing::WriteBytes(path, bytes);
        EXPECT_EQ(ReadDecodedLines(path), SplitLines(DecodeFormulaFileText(bytes))) << bytes;
    }
    std::string large(100000, '\xC0');
    large += "\r\n=";
    testing::WriteBytes(path, large);
    EXPECT_EQ(ReadDecodedLines(path), SplitLines(DecodeFormulaFileText(large)));
}

TEST(FormulaFileReaders, LoadDropsCommentsEmptyLinesAndLeadingBlanks)
{
    ScratchDir dir;
    const std::string path = dir.File("prm.ini");
    testing::WriteFormulaFile(path, {"  [const]  ", "\t; comment", "", " \t ", "   ' quoted",
                                     "\tЭэ1 = 1 ; note ", "Txкэ'=2"});
    EXPECT_EQ(LoadFormulaFileLines(path), (Lines{"[const]  ", "Ээ1 = 1 ; note ", "Txкэ'=2"}));
    EXPECT_EQ(LoadFormulaFileLines(dir.File("missing.ini")), Lines{});
}

TEST(FormulaFileReaders, SectionNamesInFileOrderWithRepeats)
{
    ScratchDir dir;
    const std::string path = dir.File("prm.ini");
    testing::WriteFormulaFile(path, {"x=1", "[Таблица 2] trailing text", "; [commented]",
                                     "[const]", "[Таблица 2]", "[ const ]", "[no bracket",
                                     "[Const]"});
    EXPECT_EQ(ReadSectionNames(path),
              (Lines{"Таблица 2", "const", "Таблица 2", " const ", "Const"}));
    EXPECT_EQ(ReadSectionNames(dir.File("missing.ini")), Lines{});
}

// One section holding the Part's awkward lines, and a repeated section after it.
class SectionBodyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path_ = dir_.File("prm.ini");
        testing::WriteFormulaFile(path_, {
                                             "[const]",
                                             "Ээ1   = 5",
                                             "Ээ2 = 5 ; note",
                                             "Ээ3 =   ; note",
                                             "Ээ4\t= 5",
                                             "Эiкр=2 * N [ i ]",
                                             "x ; y = z",
                                             "not a key",
                                             "Эiподл = 9",
                                             "Эiподл = 10",
                                             "[Таблица 2]",
                                             "Txкэ'=3",
                                             "[Таблица 2]",
                                             "Lкр=4",
                                             "[Const]",
                                             "Ээ1=6",
                                         });
        lines_ = LoadFormulaFileLines(path_);
    }

    std::string Value(std::string_view section, std::string_view key)
    {
        return ReadKeyValue(lines_, path_, section, key, "default");
    }

    ScratchDir dir_;
    std::string path_;
    FormulaFileLines lines_;
};

TEST_F(SectionBodyTest, CollectListsEveryKeyLineOfTheFirstBody)
{
    Lines keys{"kept"};
    EXPECT_EQ(CollectSectionKeys(lines_, "const", keys), 7);
    EXPECT_EQ(keys, (Lines{"kept", "Ээ1", "Ээ2", "Ээ3", "Ээ4", "Эiкр", "Эiподл", "Эiподл"}));

    Lines second;
    EXPECT_EQ(CollectSectionKeys(lines_, "Таблица 2", second), 1);
    EXPECT_EQ(second, (Lines{"Txкэ'"}));

    Lines none;
    EXPECT_EQ(CollectSectionKeys(lines_, "Таблица 3", none), 0);
    EXPECT_EQ(CollectSectionKeys({"[const]"}, "const", none), 0);
    EXPECT_TRUE(none.empty());
}

TEST_F(SectionBodyTest, ReadKeyValueFollowsTheLineRules)
{
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    };
    const Case cases[] = {
        {"const", "Ээ1", "5"},                // blanks before "=" are ignored
        {"const", "Ээ2", "5"},                // ";" ends the value
        {"const", "Ээ3", "default"},          // nothing before the comment
        {"const", "Ээ4", "default"},          // a tab before "=" hides the key
        {"const", "Эiкр", "2 * N [ i ]"},     // blanks inside stay for the check to strip
        {"const", "x", "default"},            // "x ; y = z" is no key line for "x"
        {"const", "Эiподл", "default"},       // below a line without "="
        {"Таблица 2", "Txкэ'", "3"},          // an apostrophe inside a key is ordinary
        {"Таблица 2", "Lкр", "default"},      // only the first body of a section counts
        {"Const", "Ээ1", "6"},                // names are compared exactly
        {"Таблица 3", "Ээ1", "default"},
        {"", "Ээ1", "default"},
        {"const", "", "default"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Value(c.section, c.key), c.value) << c.section << " / " << c.key;
        // The check looks keys up in a section's index: the same line.
        EXPECT_EQ(SectionKeyLines(lines_, c.section).Find(c.key), FindKeyValueLine(lines_, c.section, c.key))
            << c.section << " / " << c.key;
    }
}

TEST(SectionKeyLines, TheFirstOfEqualKeysAndOnlyItsOwnSection)
{
    const Lines lines{"[Таблица 1. i=0]", "N=0", "[Таблица 1]", "N = 1", "K=2", "N=3", "[Таблица 2]", "N=4"};
    const SectionKeyLines table1(lines, "Таблица 1");
    EXPECT_EQ(table1.Find("N"), 3u);
    EXPECT_EQ(table1.Find("K"), 4u);
    EXPECT_EQ(table1.Find("M"), lines.size());
    EXPECT_EQ(SectionKeyLines(lines, "Таблица 1. i=0").Find("N"), 1u);
    EXPECT_EQ(SectionKeyLines(lines, "Таблица").Find("N"), lines.size());
}

TEST_F(SectionBodyTest, ReadKeyValueNeedsANonEmptyFile)
{
    EXPECT_EQ(ReadKeyValue(lines_, dir_.File("missing.ini"), "const", "Ээ1", "d"), "d");
    EXPECT_EQ(ReadKeyValue(lines_, "", "const", "Ээ1", "d"), "d");
    testing::WriteBytes(dir_.File("empty.ini"), "");
    EXPECT_EQ(ReadKeyValue(lines_, dir_.File("empty.ini"), "const", "Ээ1", "d"), "d");
}

}  // namespace
}  // namespace prm
