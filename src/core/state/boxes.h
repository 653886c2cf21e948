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

}  // namespace prm
