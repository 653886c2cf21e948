#include "core/files/filewrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>

namespace prm {

namespace {

std::string Failure(const std::string& path, int error)
{
    return "Не удалось записать файл «" + path + "»: " + FileErrorReason(error) + ".";
}

// A name no other writer picks: the process, a counter and the clock.
std::string TemporaryName(const std::filesystem::path& target)
{
    static std::atomic<unsigned> counter{0};
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    // A long name is cut so that the temporary one still fits the file system's limit.
    return "." + target.filename().string().substr(0, 100) + "." + std::to_string(::getpid()) + "."
           + std::to_string(counter++) + "." + std::to_string(ticks % 1000000) + ".tmp";
}

bool WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(std::size_t(written));
    }
    return true;
}

}  // namespace

std::string FileErrorReason(int error)
{
    switch (error) {
    case ENOSPC:
        return "на диске нет места";
    case EDQUOT:
        return "превышена дисковая квота";
    case EFBIG:
        return "файл слишком велик";
    case EACCES:
    case EPERM:
        return "нет прав на запись";
    case EROFS:
        return "диск доступен только для чтения";
    case ENOENT:
        return "папка не существует";
    case ENOTDIR:
        return "часть пути не является папкой";
    case EISDIR:
        return "по этому пути находится папка";
    case ENAMETOOLONG:
        return "слишком длинное имя файла";
    case EIO:
        return "ошибка ввода-вывода";
    default:
        return std::string(std::strerror(error)) + " (код " + std::to_string(error) + ")";
    }
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& error, Flush flush)
{
    namespace fs = std::filesystem;
    const fs::path target(path);
    if (path.empty() || !target.has_filename()) {
        error = Failure(path, EISDIR);
        return false;
    }
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const fs::path temporary = folder / TemporaryName(target);

    // Created with the usual permissions (the umask applies); a file being replaced keeps its own.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = Failure(path, errno);
        return false;
    }
    struct stat earlier {};
    if (::stat(path.c_str(), &earlier) == 0 && S_ISREG(earlier.st_mode))
        ::fchmod(fd, earlier.st_mode & 07777);

    int failure = 0;
    if (!WriteAll(fd, bytes) || (flush == Flush::Now && ::fsync(fd) != 0))
        failure = errno;
    if (::close(fd) != 0 && failure == 0)
        failure = errno;
    if (failure == 0 && ::rename(temporary.c_str(), path.c_str()) != 0)
        failure = errno;
    if (failure != 0) {
        ::unlink(temporary.c_str());
        error = Failure(path, failure);
        return false;
    }
    // The rename itself reaches the disk with the folder's entry.
    if (flush == Flush::Now) {
        const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
    }
    return true;
}

bool FlushFileSystem(const std::string& path, std::string& error)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    const bool flushed = fd >= 0 && ::syncfs(fd) == 0;
    const int reason = errno;
    if (fd >= 0)
        ::close(fd);
    if (!flushed)
        error = "Не удалось сохранить на диске файлы в «" + path + "»: " + FileErrorReason(reason) + ".";
    return flushed;
}

}  // namespace prm
