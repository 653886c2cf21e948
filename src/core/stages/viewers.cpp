#include "core/stages/viewers.h"

#include <string_view>

#include "core/state/stagecodes.h"

namespace prm {

namespace {

constexpr const char* kPreviousTables = "Все формулы для предыдущих таблиц";
constexpr const char* kCurrency = "¤¤¤";

int SectionOfTable(int table) { return table + 1; }  // "Таблица 2" is section 3, ...

std::string SectionName(const FormulaStore& store, int section)
{
    const auto& list = store.SectionFormulaList[std::size_t(section)];
    return list.empty() ? std::string() : list[0];
}

void AppendFormulaLines(std::vector<std::string>& out, const FormulaStore& store, int section, Principle principle)
{
    const auto& keys = store.SectionKeyList[std::size_t(section)];
    const auto& formulas = store.SectionFormulaList[std::size_t(section)];
    for (std::size_t s = 1; s < formulas.size(); s += 3) {
        const std::size_t line = s + std::size_t(PrincipleLine(principle));
        const std::string& formula =
            principle != Principle::None && line < formulas.size() ? formulas[line] : std::string();
        out.push_back((s < keys.size() ? keys[s] : std::string()) + " = " + formula);
    }
}

}  // namespace

std::vector<std::string> BuildUsedFormulas(int stageCode, const FormulaStore& store, Principle principle)
{
    std::vector<std::string> out;
    auto footer = [&](int section) {
        return std::string(SystemLineMarker) + " " + kCurrency + " Формулы находятся в разделе ["
               + SectionName(store, section) + "] файла prm.ini " + kCurrency + " ";
    };
    auto pair = [&](int firstTable, int secondTable) {
        for (int table : {firstTable, secondTable}) {
            out.push_back(std::string(SystemLineMarker) + "Формулы таблицы " + std::to_string(table) + ":");
            out.push_back(kPreviousTables);
            AppendFormulaLines(out, store, SectionOfTable(table), principle);
        }
        out.push_back(std::string(SystemLineMarker) + " " + kCurrency + " Формулы находятся в разделах ["
                      + SectionName(store, SectionOfTable(firstTable)) + "] и ["
                      + SectionName(store, SectionOfTable(secondTable)) + "] файла prm.ini " + kCurrency + " ");
    };
    switch (stageCode) {
    case 10:
        AppendFormulaLines(out, store, 2, principle);
        out.push_back(footer(2));
        break;
    case 20:
    case 30:
    case 40:
    case 50: {
        const int section = SectionOfTable(stageCode / 10);
        out.push_back(kPreviousTables);
        AppendFormulaLines(out, store, section, principle);
        out.push_back(footer(section));
        break;
    }
    case 60:
        pair(6, 7);
        break;
    case 90:
        pair(8, 9);
        break;
    default:
        break;
    }
    return out;
}

std::vector<std::string> FormulaViewerLines(const std::vector<std::string>& usedFormulas, Principle principle)
{
    std::vector<std::string> lines;
    lines.push_back(std::string("Используемый принцип компоновки: ")
                    + (principle == Principle::Common ? "общепроцессорный" : principle == Principle::Micro ? "микропроцессорный" : "???"));
    int n = 1;
    const std::string_view marker = SystemLineMarker;
    for (const std::string& line : usedFormulas) {
        // One entry, one line: a control character from the file is shown, not obeyed.
        if (line.rfind(marker, 0) == 0)
            lines.push_back(VisibleText(std::string_view(line).substr(marker.size())));
        else
            lines.push_back(std::to_string(n++) + ")  " + VisibleText(line));
    }
    return lines;
}

std::vector<std::string> ErrorViewerLines(const MessageList& tableErrors)
{
    std::vector<std::string> lines;
    int n = 1;
    for (const std::string& message : tableErrors)
        lines.push_back(std::to_string(n++) + ")  " + VisibleText(message));
    return lines;
}

std::string ErrorViewerCaption(int stageCode)
{
    return "Обнаруженные ошибки при вычислении таблицы " + StageTablesText(stageCode);
}

std::string FormulaViewerCaption(int stageCode)
{
    return "Использованные формулы при вычислении таблицы " + StageTablesText(stageCode);
}

}  // namespace prm
