#pragma once
// Every stage of a calculation in one table: its code, the caption of its window and how the
// window is made. Adding a stage means adding its code to the stage order and a line here.

#include <QString>

#include <functional>
#include <vector>

#include "gui/stages/frames/StageWindow.h"

namespace prm {
class Calculation;
}

namespace prm::gui {

struct StageEntry {
    int code = 0;
    QString title;
    std::function<StageWindow*(WindowHost& host, Calculation& calc)> create;
};

// The stages in their order (StageOrder).
const std::vector<StageEntry>& Stages();
const StageEntry* FindStage(int stageCode);

// The program's stage factory: the window of the stage, captioned, on the host's calculation;
// nullptr for a code that is no stage or when no calculation is running.
StageFactory ProgramStageFactory();

}  // namespace prm::gui
