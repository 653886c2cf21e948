#pragma once
// A message box as data: the core decides what a box says, the windows show it (prm-cli prints
// it). Line breaks inside texts are "\n".

#include <string>

namespace prm {

enum class BoxIcon { Information, Warning, Error, Question };

struct BoxText {
    BoxIcon icon = BoxIcon::Information;
    std::string caption;
    std::string text;
    bool yesNo = false;       // a Yes/No question; otherwise a single OK button
    bool defaultYes = false;  // for a question: which button is preselected
};

// A box's text on one line (a table cell, a summary field, a line of output): each run of line
// breaks becomes one blank.
inline std::string OneLine(const std::string& text)
{
    std::string line;
    for (char c : text) {
        if (c == '\n' || c == '\r') {
            if (!line.empty() && line.back() != ' ')
                line += ' ';
        } else {
            line += c;
        }
    }
    return line;
}

}  // namespace prm
