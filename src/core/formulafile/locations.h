#pragma once
// Where the program finds its formula and help files, and where it writes a new formula file.
// A copy beside the program wins, so the build tree and a copied folder work as they always
// did; then the user's own copy; then the default installed with the program, which is only
// ever read: an installed program's folder belongs to the system, not to the student.

#include <string>
#include <string_view>
#include <vector>

namespace prm {

inline constexpr std::string_view FormulaFileName = "prm.ini";
inline constexpr std::string_view HelpFileName = "prm.hlp";

// The places in the order they are searched.
enum class FilePlace { BesideProgram, UserFolder, Installed };

struct FileFolders {
    std::string program;    // the folder of the program's own executable
    std::string user;       // $XDG_CONFIG_HOME/prm or ~/.config/prm; "" when neither is known
    std::string installed;  // share/prm of the installation the program belongs to
};

// The folders of a program that lives in `programDir`, given the values of XDG_CONFIG_HOME and
// HOME (nullptr when unset). Relative values are ignored, as the XDG rules ask: they would
// make the place depend on the current directory.
FileFolders FileFoldersFor(const std::string& programDir, const char* configHome, const char* home);
// The same with this process's environment.
FileFolders FileFoldersFor(const std::string& programDir);

struct FoundFile {
    std::string path;    // the file to use; "" when there is none in any place
    std::string folder;  // the folder that holds it
    FilePlace place = FilePlace::BesideProgram;
    std::vector<std::string> searched;  // every path looked at, in order

    bool found() const { return !path.empty(); }
};

// The first place that holds a regular file called `name` (a file, even an empty one, beside
// the program hides the others: it is what the user put there).
FoundFile FindProgramFile(const FileFolders& folders, std::string_view name);

struct NewFileTarget {
    std::string folder;
    FilePlace place = FilePlace::BesideProgram;
};

// Where a new formula file goes: beside the program when that folder is writable and is not the
// folder of an installed program (one with an installed default and no file of its own),
// otherwise into the user's folder. Never into the installed folder.
NewFileTarget NewFormulaFileTarget(const FileFolders& folders);

// Creates `folder` with its parents when missing. False, with a message, when it cannot.
bool MakeFolder(const std::string& folder, std::string& error);

// `name` in `folder`.
std::string PathInFolder(const std::string& folder, std::string_view name);

// How the check window, About and prm-cli name a place.
std::string_view FilePlaceText(FilePlace place);

}  // namespace prm
