// Where the formula and help files are found, and where a new formula file goes.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/formulafile/locations.h"

namespace prm {
namespace {

namespace fs = std::filesystem;

TEST(FileFolders, UserFolderFollowsTheXdgRulesAndTheInstalledOneTheProgram)
{
    struct Case {
        const char* programDir;
        const char* configHome;
        const char* home;
        const char* user;
        const char* installed;
    };
    const Case cases[] = {
        {"/usr/bin", "/home/s/cfg", "/home/s", "/home/s/cfg/prm", "/usr/share/prm"},
        {"/usr/bin", nullptr, "/home/s", "/home/s/.config/prm", "/usr/share/prm"},
        {"/usr/bin", "", "/home/s", "/home/s/.config/prm", "/usr/share/prm"},
        // A relative value would depend on the current directory: it is ignored.
        {"/usr/bin", "cfg", "/home/s", "/home/s/.config/prm", "/usr/share/prm"},
        {"/usr/bin", nullptr, "home", "", "/usr/share/prm"},
        {"/usr/bin", nullptr, nullptr, "", "/usr/share/prm"},
        {"/opt/prm/bin/", "/c/", nullptr, "/c/prm", "/opt/prm/share/prm"},
        {"", nullptr, nullptr, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.programDir) + " " + (c.configHome ? c.configHome : "(unset)") + " " +
                     (c.home ? c.home : "(unset)"));
        const FileFolders folders = FileFoldersFor(c.programDir, c.configHome, c.home);
        EXPECT_EQ(folders.program, c.programDir);
        EXPECT_EQ(folders.user, c.user);
        EXPECT_EQ(folders.installed, c.installed);
    }
}

// An installation in a temporary prefix, with the user's folder beside it.
class FileLookupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "prm-locations-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        fs::create_directories(root_ / "bin");
        fs::create_directories(root_ / "share/prm");
        folders_ = FileFoldersFor((root_ / "bin").string(), (root_ / "config").c_str(), nullptr);
    }
    void TearDown() override { fs::remove_all(root_); }

    static void Put(const std::string& folder, const char* name, const char* text = "x")
    {
        fs::create_directories(folder);
        std::ofstream(fs::path(folder) / name) << text;
    }

    fs::path root_;
    FileFolders folders_;
};

TEST_F(FileLookupTest, BesideTheProgramThenTheUsersThenTheInstalledFile)
{
    const std::string beside = (root_ / "bin/prm.ini").string();
    const std::string user = (root_ / "config/prm/prm.ini").string();
    const std::string installed = (root_ / "share/prm/prm.ini").string();
    const std::vector<std::string> all{beside, user, installed};

    FoundFile none = FindProgramFile(folders_, FormulaFileName);
    EXPECT_FALSE(none.found());
    EXPECT_EQ(none.path, "");
    EXPECT_EQ(none.searched, all);

    Put(folders_.installed, "prm.ini");
    FoundFile file = FindProgramFile(folders_, FormulaFileName);
    EXPECT_EQ(file.path, installed);
    EXPECT_EQ(file.folder, folders_.installed);
    EXPECT_EQ(file.place, FilePlace::Installed);
    EXPECT_EQ(file.searched, all);

    Put(folders_.user, "prm.ini");
    file = FindProgramFile(folders_, FormulaFileName);
    EXPECT_EQ(file.path, user);
    EXPECT_EQ(file.place, FilePlace::UserFolder);

    // Even an empty file beside the program is the one in use: the user put it there.
    Put(folders_.program, "prm.ini", "");
    file = FindProgramFile(folders_, FormulaFileName);
    EXPECT_EQ(file.path, beside);
    EXPECT_EQ(file.folder, folders_.program);
    EXPECT_EQ(file.place, FilePlace::BesideProgram);

    // Each file is looked up on its own.
    Put(folders_.installed, "prm.hlp");
    file = FindProgramFile(folders_, HelpFileName);
    EXPECT_EQ(file.place, FilePlace::Installed);
}

TEST_F(FileLookupTest, OnlyRegularFilesCount)
{
    fs::create_directories(root_ / "bin/prm.ini");  // a folder of that name
    Put(folders_.installed, "prm.ini");
    fs::create_directories(folders_.user);
    fs::create_symlink(root_ / "nowhere", fs::path(folders_.user) / "prm.ini");  // dangling

    EXPECT_EQ(FindProgramFile(folders_, FormulaFileName).place, FilePlace::Installed);

    fs::remove(fs::path(folders_.user) / "prm.ini");
    fs::create_symlink(root_ / "share/prm/prm.ini", fs::path(folders_.user) / "prm.ini");
    EXPECT_EQ(FindProgramFile(folders_, FormulaFileName).place, FilePlace::UserFolder) << "a link to a file counts";
}

TEST_F(FileLookupTest, NewFileGoesBesideAWritableProgramOtherwiseToTheUser)
{
    NewFileTarget target = NewFormulaFileTarget(folders_);
    EXPECT_EQ(target.folder, folders_.program);
    EXPECT_EQ(target.place, FilePlace::BesideProgram);

    // A folder that cannot be written to (root may write anywhere, but not into a folder that
    // is not there).
    FileFolders missing = folders_;
    missing.program = (root_ / "gone").string();
    target = NewFormulaFileTarget(missing);
    EXPECT_EQ(target.folder, folders_.user);
    EXPECT_EQ(target.place, FilePlace::UserFolder);

    // Nowhere else to go: the program's folder, whose failure the window reports.
    missing.user.clear();
    EXPECT_EQ(NewFormulaFileTarget(missing).folder, missing.program);

    // An installed program (its default in share/prm, no file of its own) keeps its folder
    // clean even when it may write there, as root may; a file already beside it is replaced there.
    Put(folders_.installed, "prm.ini");
    EXPECT_EQ(NewFormulaFileTarget(folders_).place, FilePlace::UserFolder);
    Put(folders_.program, "prm.ini");
    EXPECT_EQ(NewFormulaFileTarget(folders_).place, FilePlace::BesideProgram);
}

TEST_F(FileLookupTest, MakeFolderCreatesParentsAndReportsWhatItCannot)
{
    std::string error;
    EXPECT_TRUE(MakeFolder(folders_.user, error));
    EXPECT_TRUE(fs::is_directory(folders_.user));
    EXPECT_TRUE(MakeFolder(folders_.user, error)) << "an existing folder is fine";
    EXPECT_EQ(error, "");

    Put(root_.string(), "plain");
    const std::string under = (root_ / "plain/prm").string();
    EXPECT_FALSE(MakeFolder(under, error));
    EXPECT_NE(error.find(under), std::string::npos) << error;
}

}  // namespace
}  // namespace prm
