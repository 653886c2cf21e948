#include "core/formulafile/locations.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

// The installed data folder relative to the installed binaries' folder, as the build
// configured it ("../share/prm" for the usual layout).
#ifndef PRM_INSTALLED_DATA_DIR
#define PRM_INSTALLED_DATA_DIR "../share/prm"
#endif

namespace prm {

namespace fs = std::filesystem;

namespace {

std::string Normal(const fs::path& path)
{
    std::string text = path.lexically_normal().string();
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

bool IsAbsolute(const char* value)
{
    return value != nullptr && value[0] == '/';
}

bool IsWritableFolder(const std::string& folder)
{
    std::error_code ec;
    return !folder.empty() && fs::is_directory(folder, ec) && ::access(folder.c_str(), W_OK | X_OK) == 0;
}

}  // namespace

std::string PathInFolder(const std::string& folder, std::string_view name)
{
    if (folder.empty() || folder.back() == '/')
        return folder + std::string(name);
    return folder + "/" + std::string(name);
}

FileFolders FileFoldersFor(const std::string& programDir, const char* configHome, const char* home)
{
    FileFolders folders;
    folders.program = programDir;
    if (IsAbsolute(configHome))
        folders.user = Normal(fs::path(configHome) / "prm");
    else if (IsAbsolute(home))
        folders.user = Normal(fs::path(home) / ".config" / "prm");
    if (!programDir.empty())
        folders.installed = Normal(fs::path(programDir) / PRM_INSTALLED_DATA_DIR);
    return folders;
}

FileFolders FileFoldersFor(const std::string& programDir)
{
    return FileFoldersFor(programDir, std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
}

FoundFile FindProgramFile(const FileFolders& folders, std::string_view name)
{
    FoundFile result;
    const std::pair<const std::string*, FilePlace> places[] = {
        {&folders.program, FilePlace::BesideProgram},
        {&folders.user, FilePlace::UserFolder},
        {&folders.installed, FilePlace::Installed},
    };
    for (const auto& [folder, place] : places) {
        if (folder->empty())
            continue;
        const std::string path = PathInFolder(*folder, name);
        result.searched.push_back(path);
        std::error_code ec;
        if (result.path.empty() && fs::is_regular_file(path, ec)) {
            result.path = path;
            result.folder = *folder;
            result.place = place;
        }
    }
    return result;
}

NewFileTarget NewFormulaFileTarget(const FileFolders& folders)
{
    // An installed program's folder (a system bin/, writable for root) is no place for a
    // student's file: it would outlive the package. The installation shows in the default it
    // ships beside it and no formula file of the program's own.
    std::error_code ec;
    const bool installed = !fs::exists(PathInFolder(folders.program, FormulaFileName), ec)
                           && fs::is_regular_file(PathInFolder(folders.installed, FormulaFileName), ec);
    if ((IsWritableFolder(folders.program) && !installed) || folders.user.empty())
        return {folders.program, FilePlace::BesideProgram};
    return {folders.user, FilePlace::UserFolder};
}

bool MakeFolder(const std::string& folder, std::string& error)
{
    std::error_code ec;
    if (fs::is_directory(folder, ec))
        return true;
    fs::create_directories(folder, ec);
    if (ec) {
        error = "Не удалось создать каталог " + folder + " (" + ec.message() + ")";
        return false;
    }
    return true;
}

std::string_view FilePlaceText(FilePlace place)
{
    switch (place) {
    case FilePlace::BesideProgram:
        return "рядом с программой";
    case FilePlace::UserFolder:
        return "в папке пользователя";
    case FilePlace::Installed:
        return "установлен с программой, только для чтения";
    }
    return {};
}

}  // namespace prm
