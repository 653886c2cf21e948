/*
 * Tests for writing a new formula file from the built-in template. They check that the template
 * matches the shipped data file, that the written bytes are Windows-1251 with CR LF, and that
 * existing permissions are kept. They also check that the result reads back and checks like the
 * shipped file, and that a failed write leaves the old entry and no stray file behind.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/formulafile/check.h"
#include "core/formulafile/newfile.h"
#include "core/formulafile/readers.h"
#include "formulafile_testing.h"

namespace prm {
namespace {

using testing::ScratchDir;

// Formed by string literal concatenation, so PRM_SOURCE_DIR must expand to a string literal.
const std::string DataFile = PRM_SOURCE_DIR "/data/prm.ini";

// Expected bytes of a freshly written file: every template line encoded and ended with CR LF, just
// as testing::WriteFormulaFile writes lines.
std::string TemplateAsWindows1251()
{
    std::string bytes;
    for (const std::string& line : SplitLines(DefaultFormulaFileText()))
        bytes += EncodeWindows1251(line) + "\r\n";
    return bytes;
}

// Counts files and folders alike; a count of 1 proves only the target exists and no temporary file
// stayed beside it.
std::size_t EntriesIn(const std::string& directory)
{
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(directory))
        ++count;
    return count;
}

TEST(NewFormulaFile, TemplateIsTheShippedDefaultFile)
{
    const FormulaFileLines shipped = ReadDecodedLines(DataFile);
    ASSERT_FALSE(shipped.empty());
    EXPECT_EQ(SplitLines(DefaultFormulaFileText()), shipped);
    ASSERT_FALSE(DefaultFormulaFileText().empty());
    // The line comparison above says nothing about the final byte, so the trailing line break is
    // checked on its own.
    EXPECT_EQ(DefaultFormulaFileText().back(), '\n');
}

TEST(NewFormulaFile, WritesWindows1251WithCrLfAndReadsItBack)
{
    ScratchDir dir;
    const std::string path = dir.File("prm.ini");
    const NewFileResult result = WriteNewFormulaFile(path);
    EXPECT_TRUE(result.written);
    EXPECT_TRUE(result.readBackEqual);
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(testing::ReadBytes(path), TemplateAsWindows1251());
    EXPECT_EQ(EntriesIn(dir.Path()), 1u);  // no temporary file left behind
}

TEST(NewFormulaFile, OverwritesAndKeepsThePermissions)
{
    ScratchDir dir;
    const std::string path = dir.File("prm.ini");
    testing::WriteBytes(path, "[const]\r\nold=1\r\n");
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    const NewFileResult result = WriteNewFormulaFile(path);
    EXPECT_TRUE(result.written && result.readBackEqual) << result.error;
    EXPECT_EQ(testing::ReadBytes(path), TemplateAsWindows1251());
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // Masking with 07777 drops the file-type bits, leaving only permission bits to compare with
    // 0640.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST(NewFormulaFile, WrittenFileChecksLikeTheShippedOne)
{
    ScratchDir dir;
    const std::string path = dir.File("prm.ini");
    ASSERT_TRUE(WriteNewFormulaFile(path).readBackEqual);
    const auto check = [](const std::string& file) {
        FormulaStore store;
        CheckReport report;
        // Both runs build the same RandomSource(11), so the two reports are comparable.
        RandomSource random(11);
        MathContext ctx;
        CheckFormulaFile(file, store, report, random, ctx);
        return report.CheckErrors;
    };
    // The written file need not check without errors, only with as many as the shipped file.
    EXPECT_EQ(check(path), check(DataFile));
}

TEST(NewFormulaFile, FailedReplacementLeavesTheOldEntry)
{
    // A directory in the file's place cannot be replaced by a file: the rename fails after the
    // temporary file was written, which must then vanish again.
    ScratchDir dir;
    const std::string path = dir.File("prm.ini");
    std::filesystem::create_directory(path);
    testing::WriteBytes(path + "/keep", "old");
    const NewFileResult result = WriteNewFormulaFile(path);
    EXPECT_FALSE(result.written);
    EXPECT_FALSE(result.readBackEqual);
    EXPECT_NE(result.error.find(path), std::string::npos) << result.error;
    EXPECT_EQ(testing::ReadBytes(path + "/keep"), "old");
    // The single entry is the directory itself; the temporary file was removed.
    EXPECT_EQ(EntriesIn(dir.Path()), 1u);
}

TEST(NewFormulaFile, UnwritableDirectoryLeavesTheOldFile)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only directories";
    ScratchDir dir;
    const std::string path = dir.File("prm.ini");
    testing::WriteBytes(path, "[const]\r\n");
    // 0555 leaves the folder readable but forbids creating entries in it; ScratchDir's destructor
    // adds owner rights back before removing it.
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0555), 0);
    const NewFileResult result = WriteNewFormulaFile(path);
    EXPECT_FALSE(result.written);
    EXPECT_NE(result.error, "");
    EXPECT_EQ(testing::ReadBytes(path), "[const]\r\n");
}

TEST(NewFormulaFile, MissingDirectoryIsReported)
{
    ScratchDir dir;
    const NewFileResult result = WriteNewFormulaFile(dir.File("absent/prm.ini"));
    EXPECT_FALSE(result.written);
    // The message must name the missing folder, not only the file.
    EXPECT_NE(result.error.find(dir.File("absent")), std::string::npos) << result.error;
}

}  // namespace
}  // namespace prm
