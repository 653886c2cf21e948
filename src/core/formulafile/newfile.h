#pragma once
// Writing a new formula file from the built-in template (the complete default formula file).
// The file is replaced atomically: a temporary file beside it, then a rename, so a failed
// write never destroys the existing file.

#include <string>

namespace prm {

// The template as UTF-8 lines (written to disk as Windows-1251, CR LF).
const std::string& DefaultFormulaFileText();

struct NewFileResult {
    bool written = false;        // the file was created and renamed into place
    bool readBackEqual = false;  // the file read back equals the template line by line
    std::string error;           // why writing failed, for the general error display
};

NewFileResult WriteNewFormulaFile(const std::string& path);

}  // namespace prm
