#pragma once
// The stages of a calculation and how a stage asks to move. A stage window never opens or
// closes another window: it posts a StageMessage (its stage code and a request) and the main
// window, once the posting handler has returned, closes it and opens the neighbouring stage.

#include <array>
#include <cstdint>
#include <string>

namespace prm {

// Stage codes of the stage windows.
enum StageCode : int {
    StageStartCalc = 5,
    StageContCalc = 7,
    StageTab1 = 10,
    StageTab2 = 20,
    StageTab3 = 30,
    StageTab4 = 40,
    StageTab5 = 50,
    StageTab6 = 60,
    StageTab9 = 90,
};

// The stages in their order; a calculation walks this list forwards and backwards.
inline constexpr std::array<int, 9> StageOrder{StageStartCalc, StageContCalc, StageTab1, StageTab2, StageTab3,
                                               StageTab4,      StageTab5,     StageTab6, StageTab9};

enum NavRequest : int {
    NavBack = 10,
    NavNext = 20,
    NavStop = 50,
};

struct StageMessage {
    int stageCode = 0;
    int request = 0;
    // Which window posted it: a message from a window that has since been closed and replaced
    // (a second click queued behind the first) is recognised by this and dropped.
    std::uint64_t windowId = 0;
};

// Position of a stage code in StageOrder, or -1 for a code that is no stage.
constexpr int StageIndex(int stageCode)
{
    for (int i = 0; i < static_cast<int>(StageOrder.size()); ++i)
        if (StageOrder[static_cast<std::size_t>(i)] == stageCode)
            return i;
    return -1;
}

// The stage that (stageCode, request) opens, or 0 when the pair is not a transition: Back in
// the first stage, Next in the last, an unknown code or request.
constexpr int TransitionTarget(int stageCode, int request)
{
    const int index = StageIndex(stageCode);
    if (index < 0)
        return 0;
    if (request == NavNext && index + 1 < static_cast<int>(StageOrder.size()))
        return StageOrder[static_cast<std::size_t>(index + 1)];
    if (request == NavBack && index > 0)
        return StageOrder[static_cast<std::size_t>(index - 1)];
    return 0;
}

constexpr bool IsTableStage(int stageCode)
{
    return StageIndex(stageCode) >= StageIndex(StageTab1);
}

// The tables a table stage computes, first ... last: one each, except Tables 6 and 7 (stage 60)
// and Tables 8 and 9 (stage 90), which share their window. {0, 0} for a code that is no table
// stage.
struct TableSpan {
    int first = 0;
    int last = 0;
};
constexpr TableSpan TablesOfStage(int stageCode)
{
    if (!IsTableStage(stageCode))
        return {};
    if (stageCode == StageTab6)
        return {6, 7};
    if (stageCode == StageTab9)
        return {8, 9};
    return {stageCode / 10, stageCode / 10};
}

// The stage that computes table 1 ... 9, or 0.
constexpr int StageOfTable(int table)
{
    for (int code : StageOrder) {
        const TableSpan span = TablesOfStage(code);
        if (table >= span.first && table <= span.last && span.first > 0)
            return code;
    }
    return 0;
}

// A stage's tables as its texts name them: "3", "6, 7", "8, 9".
inline std::string StageTablesText(int stageCode)
{
    const TableSpan span = TablesOfStage(stageCode);
    return span.first == span.last ? std::to_string(span.first)
                                   : std::to_string(span.first) + ", " + std::to_string(span.last);
}

}  // namespace prm
