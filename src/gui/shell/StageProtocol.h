#pragma once
// How stage windows and the main window talk. A stage window never opens or closes another
// window: it posts a StageMessage (its stage code and a request) and the main window, once the
// posting handler has returned, closes it and opens the neighbouring stage.

#include <array>
#include <cstdint>

namespace prm::gui {

inline constexpr int StageStartCalc = 5;
inline constexpr int StageContCalc = 7;
inline constexpr int StageTab1 = 10;
inline constexpr int StageTab2 = 20;
inline constexpr int StageTab3 = 30;
inline constexpr int StageTab4 = 40;
inline constexpr int StageTab5 = 50;
inline constexpr int StageTab6 = 60;
inline constexpr int StageTab9 = 90;

// The stages in their order; a calculation walks this list forwards and backwards.
inline constexpr std::array<int, 9> StageOrder{StageStartCalc, StageContCalc, StageTab1, StageTab2,
                                               StageTab3,      StageTab4,     StageTab5, StageTab6,
                                               StageTab9};

inline constexpr int NavBack = 10;
inline constexpr int NavNext = 20;
inline constexpr int NavStop = 50;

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
        if (StageOrder[i] == stageCode)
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
        return StageOrder[index + 1];
    if (request == NavBack && index > 0)
        return StageOrder[index - 1];
    return 0;
}

constexpr bool IsTableStage(int stageCode)
{
    return StageIndex(stageCode) >= StageIndex(StageTab1);
}

}  // namespace prm::gui
