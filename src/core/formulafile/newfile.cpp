#include "core/formulafile/newfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <vector>

#include "core/formulafile/readers.h"

// Generated at build time from data/prm.ini, so the template and the shipped file are one.
namespace prm::embedded {
extern const unsigned char DefaultFormulaFileBytes[];
extern const std::size_t DefaultFormulaFileSize;
}  // namespace prm::embedded

namespace prm {

namespace {

std::string SystemError(const std::string& what, int error)
{
    return what + " (" + std::strerror(error) + ")";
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
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Makes the rename itself durable; a failure here loses nothing already written.
void SyncDirectory(const std::string& directory)
{
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

const std::string& DefaultFormulaFileText()
{
    static const std::string text = [] {
        const std::string_view bytes(
            reinterpret_cast<const char*>(embedded::DefaultFormulaFileBytes),
            embedded::DefaultFormulaFileSize);
        std::string joined;
        for (const std::string& line : SplitLines(DecodeFormulaFileText(bytes))) {
            joined += line;
            joined += '\n';
        }
        return joined;
    }();
    return text;
}

NewFileResult WriteNewFormulaFile(const std::string& path)
{
    NewFileResult result;
    const FormulaFileLines lines = SplitLines(DefaultFormulaFileText());
    std::string bytes;
    for (const std::string& line : lines) {
        bytes += EncodeWindows1251(line);
        bytes += "\r\n";
    }

    const std::filesystem::path target(path);
    std::string directory = target.parent_path().string();
    if (directory.empty())
        directory = ".";
    std::string temporary =
        (std::filesystem::path(directory) / ("." + target.filename().string() + ".XXXXXX")).string();

    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        result.error = SystemError("Не удалось создать временный файл в каталоге " + directory, errno);
        return result;
    }
    // A replaced file keeps its permissions; a new one gets the usual ones, not mkstemp's 0600.
    struct stat old {};
    const mode_t mode = ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
    ::fchmod(fd, mode);

    const auto fail = [&](const std::string& what) {
        const int error = errno;
        ::close(fd);
        ::unlink(temporary.c_str());
        result.error = SystemError(what, error);
        return result;
    };
    if (!WriteAll(fd, bytes))
        return fail("Не удалось записать файл " + temporary);
    if (::fsync(fd) != 0)
        return fail("Не удалось сохранить на диске файл " + temporary);
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        result.error = SystemError("Не удалось записать файл " + temporary, error);
        return result;
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        result.error = SystemError("Не удалось заменить файл " + path, error);
        return result;
    }
    SyncDirectory(directory);
    result.written = true;
    result.readBackEqual = ReadDecodedLines(path) == lines;
    return result;
}

}  // namespace prm
