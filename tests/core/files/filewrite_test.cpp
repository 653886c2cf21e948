// Writing a file whole or not at all: a failure leaves no file of its own and an earlier file
// as it was.
#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "core/files/filewrite.h"

namespace prm {
namespace {

namespace fs = std::filesystem;

struct FileWrite : ::testing::Test {
    void SetUp() override
    {
        char name[] = "/tmp/prm_filewrite_XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        folder = name;
        fs::permissions(folder, fs::perms(0755));
    }
    void TearDown() override
    {
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(folder);
    }
    static std::string Read(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::size_t FileCount() const
    {
        std::size_t n = 0;
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder))
            ++n;
        return n;
    }
    // Writes `earlier`, then lets `attempt` fail at replacing it: false, the message names the
    // file and the reason, the earlier file is intact and nothing else is left in the folder.
    void ExpectFailureKeepsEarlierFile(const std::function<bool(const std::string& path, std::string& error)>& attempt,
                                       const std::string& reason)
    {
        const std::string path = (folder / "report.html").string();
        std::string error;
        ASSERT_TRUE(WriteFileAtomically(path, "earlier", error)) << error;
        EXPECT_FALSE(attempt(path, error));
        EXPECT_EQ(error, "Не удалось записать файл «" + path + "»: " + reason + ".");
        EXPECT_EQ(Read(path), "earlier");
        EXPECT_EQ(FileCount(), 1u);
    }

    fs::path folder;
};

TEST_F(FileWrite, WritesAndReplacesWhole)
{
    const std::string path = (folder / "Отчет.csv").string();
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(path, std::string(100000, 'x'), error)) << error;
    EXPECT_EQ(Read(path), std::string(100000, 'x'));
    const mode_t mask = ::umask(022);
    ::umask(mask);
    EXPECT_EQ(fs::status(path).permissions(), fs::perms(0666 & ~mask));

    // A file being replaced keeps its permissions.
    fs::permissions(path, fs::perms(0600));
    ASSERT_TRUE(WriteFileAtomically(path, "new", error)) << error;
    EXPECT_EQ(Read(path), "new");
    EXPECT_EQ(fs::status(path).permissions(), fs::perms(0600));
    EXPECT_EQ(FileCount(), 1u);
}

TEST_F(FileWrite, FailuresNameTheFileAndTheReason)
{
    std::string error;
    const std::string missing = (folder / "нет" / "report.html").string();
    EXPECT_FALSE(WriteFileAtomically(missing, "x", error));
    EXPECT_EQ(error, "Не удалось записать файл «" + missing + "»: папка не существует.");

    // A folder where the file should be: it stays a folder, and nothing is left beside it.
    const fs::path taken = folder / "report.html";
    fs::create_directory(taken);
    EXPECT_FALSE(WriteFileAtomically(taken.string(), "x", error));
    EXPECT_EQ(error, "Не удалось записать файл «" + taken.string() + "»: по этому пути находится папка.");
    EXPECT_TRUE(fs::is_directory(taken));
    EXPECT_EQ(FileCount(), 1u);
}

TEST_F(FileWrite, NoRoomLeavesTheEarlierFile)
{
    // The file size limit stands in for a full disk: the write fails half-way through.
    ExpectFailureKeepsEarlierFile(
        [](const std::string& path, std::string& error) {
            const auto previous = std::signal(SIGXFSZ, SIG_IGN);
            rlimit old{};
            ::getrlimit(RLIMIT_FSIZE, &old);
            rlimit limited = old;
            limited.rlim_cur = 4096;
            ::setrlimit(RLIMIT_FSIZE, &limited);
            const bool written = WriteFileAtomically(path, std::string(100000, 'y'), error);
            ::setrlimit(RLIMIT_FSIZE, &old);
            std::signal(SIGXFSZ, previous);
            return written;
        },
        "файл слишком велик");
}

TEST_F(FileWrite, NoPermissionLeavesTheEarlierFile)
{
    // Root may write anywhere: the attempt then runs in a child process as "nobody".
    const passwd* nobody = ::getpwnam("nobody");
    if (::geteuid() == 0 && nobody == nullptr)
        GTEST_SKIP() << "running as root without a user \"nobody\"";
    ExpectFailureKeepsEarlierFile(
        [this, nobody](const std::string& path, std::string& error) {
            fs::permissions(folder, fs::perms(0555));
            if (::geteuid() != 0)
                return WriteFileAtomically(path, "y", error);
            int pipe[2];
            if (::pipe(pipe) != 0)
                return true;
            const pid_t child = ::fork();
            if (child == 0) {
                ::close(pipe[0]);
                std::string message;
                const bool written = ::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0
                                     || WriteFileAtomically(path, "y", message);
                if (::write(pipe[1], message.data(), message.size()) < 0)
                    ::_exit(2);
                ::_exit(written ? 1 : 0);
            }
            ::close(pipe[1]);
            char buffer[1024];
            error.clear();
            for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
                error.append(buffer, std::size_t(n));
            ::close(pipe[0]);
            int status = 0;
            ::waitpid(child, &status, 0);
            return !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        },
        "нет прав на запись");
}

}  // namespace
}  // namespace prm
