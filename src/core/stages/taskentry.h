#pragma once
// A whole task as typed outside the windows (prm-cli calc's options, a row of a task list),
// checked as the windows' entry fields admit it: Nmax up to 7 digits, Mi up to 3, added level
// values up to 7, the pitch a4 up to 3, the trace count up to 3, the hole pitch d.ddd. The
// stages' own rules (limits, duplicates, the pitch against the chip size) come later, when
// RunHeadless makes the calculation.

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/stages/headless.h"

namespace prm {

struct TaskEntry {
    std::string nmax;
    std::array<std::string, 4> m;  // M1 ... M4
    std::string principle;         // "1", "2" or the principle's name
    std::string device;            // "1" ... "3" or the device's name ("СБИС", "МКМ", "ФБ МПП")
    std::string chipSet;           // "1" ... "3" or the technology's name ("ТТЛ", "ЭСЛ", "КМОП")
    std::vector<std::pair<int, std::string>> additions;  // (level 1 ... 4, value)
    std::optional<std::string> a4;                       // modules and boards only
    std::optional<std::string> traces;                   // printed boards only
    std::optional<std::string> holePitch;                // printed boards only
    // For many devices at once (a comparison, a sweep): the choices may stay empty, and the
    // pitch and the board inputs are optional and kept whatever the device.
    bool anyDevice = false;
};

// "" when the entry makes a task (then in `task`), otherwise what is wrong, in Russian.
std::string BuildHeadlessTask(const TaskEntry& entry, HeadlessTask& task);

}  // namespace prm
