#include "core/stages/taskentry.h"

#include <string_view>

#include "core/input/calcinput.h"

namespace prm {

namespace {

bool AllDigits(std::string_view text, std::size_t maxDigits)
{
    if (text.empty() || text.size() > maxDigits)
        return false;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

// What the hole pitch field admits: one digit, the decimal point and up to three digits.
bool HolePitchShape(std::string_view text)
{
    std::size_t i = 0;
    bool digits = false;
    if (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        ++i;
        digits = true;
    }
    if (i < text.size() && (text[i] == '.' || text[i] == ',')) {
        ++i;
        for (int n = 0; n < 3 && i < text.size() && text[i] >= '0' && text[i] <= '9'; ++n, ++i)
            digits = true;
    }
    return digits && i == text.size();
}

// A radio group's choice: its number or the text of its item.
template <typename Choice, std::size_t N>
bool ChoiceOf(const std::string& text, const std::array<const char*, N>& names, Choice (*of)(int), Choice& out)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (text == std::to_string(i + 1) || text == names[i]) {
            out = of(int(i) + 1);
            return true;
        }
    }
    return false;
}

std::string TakeAdditions(const TaskEntry& entry, HeadlessTask& task)
{
    task.additions.clear();
    for (const auto& [level, value] : entry.additions) {
        if (level < 1 || level > 4)
            return "значения Mi добавляются к уровням от 1 до 4";
        if (!AllDigits(value, 7))
            return "значение M" + std::to_string(level) + ": от 1 до 7 цифр: " + value;
        task.additions.emplace_back(level, value);
    }
    return {};
}

std::string TakePitch(const TaskEntry& entry, HeadlessTask& task)
{
    if (entry.a4 && !AllDigits(*entry.a4, 3))
        return "шаг размещения a4: от 1 до 3 цифр";
    task.a4 = entry.a4;
    return {};
}

std::string TakeBoardInputs(const TaskEntry& entry, HeadlessTask& task)
{
    if (entry.traces && !AllDigits(*entry.traces, 3))
        return "число трасс между сквозными отверстиями: от 1 до 3 цифр";
    if (entry.holePitch && !HolePitchShape(*entry.holePitch))
        return "шаг сквозных отверстий: число вида d.ddd";
    task.traces = entry.traces;
    task.holePitch = entry.holePitch;
    return {};
}

std::string BuildAnyDeviceTask(const TaskEntry& entry, HeadlessTask& task)
{
    task.principle = Principle::Common;
    task.device = Device::Chip;
    task.chipSet = Technology::Ttl;
    if (!entry.principle.empty() && !ChoiceOf(entry.principle, PrincipleNames, PrincipleOf, task.principle))
        return "принцип компоновки: 1 (общепроцессорный) или 2 (микропроцессорный)";
    if (!entry.device.empty() && !ChoiceOf(entry.device, DevKindNames, DeviceOf, task.device))
        return "устройство: 1 (СБИС), 2 (МКМ) или 3 (ФБ МПП)";
    if (!entry.chipSet.empty() && !ChoiceOf(entry.chipSet, ChipSetNames, TechnologyOf, task.chipSet))
        return "схемотехника: 1 (ТТЛ), 2 (ЭСЛ) или 3 (КМОП)";
    for (auto take : {TakeAdditions, TakePitch, TakeBoardInputs}) {
        if (std::string problem = take(entry, task); !problem.empty())
            return problem;
    }
    return {};
}

}  // namespace

std::string BuildHeadlessTask(const TaskEntry& entry, HeadlessTask& task)
{
    if (!AllDigits(entry.nmax, 7))
        return "Nmax: от 1 до 7 цифр";
    task.nmax = entry.nmax;
    for (std::size_t i = 0; i < 4; ++i) {
        if (!AllDigits(entry.m[i], 3))
            return "M" + std::to_string(i + 1) + ": от 1 до 3 цифр";
        task.m[i] = entry.m[i];
    }
    if (entry.anyDevice)
        return BuildAnyDeviceTask(entry, task);
    if (!ChoiceOf(entry.principle, PrincipleNames, PrincipleOf, task.principle))
        return "принцип компоновки: 1 (общепроцессорный) или 2 (микропроцессорный)";
    if (!ChoiceOf(entry.device, DevKindNames, DeviceOf, task.device))
        return "устройство: 1 (СБИС), 2 (МКМ) или 3 (ФБ МПП)";
    if (!ChoiceOf(entry.chipSet, ChipSetNames, TechnologyOf, task.chipSet))
        return "схемотехника: 1 (ТТЛ), 2 (ЭСЛ) или 3 (КМОП)";
    if (std::string problem = TakeAdditions(entry, task); !problem.empty())
        return problem;
    task.a4.reset();
    if (task.device == Device::Chip && entry.a4)
        return "шаг размещения a4 вводится только для устройств МКМ и ФБ МПП";
    if (task.device != Device::Chip) {
        if (!entry.a4)
            return "для устройств МКМ и ФБ МПП нужен шаг размещения a4, мм";
        if (std::string problem = TakePitch(entry, task); !problem.empty())
            return problem;
    }
    task.traces.reset();
    task.holePitch.reset();
    if (task.device != Device::Board && (entry.traces || entry.holePitch))
        return "число трасс и шаг сквозных отверстий вводятся только для устройства ФБ МПП";
    if (task.device == Device::Board) {
        if (!entry.traces || !entry.holePitch)
            return "для устройства ФБ МПП нужны число трасс между сквозными отверстиями и их шаг";
        return TakeBoardInputs(entry, task);
    }
    return {};
}

}  // namespace prm
