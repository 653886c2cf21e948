#pragma once
// A stand-in for a stage whose window does not exist yet: its title and Back, Next and Exit
// buttons that follow the stage protocol, so that the chain of stages can be walked by hand.

#include "gui/stages/frames/StageWindow.h"

namespace prm::gui {

class PlaceholderStageWindow final : public StageWindow {
    Q_OBJECT
public:
    PlaceholderStageWindow(int stageCode, WindowHost& host, QWidget* parent = nullptr);

protected:
    void stageShown() override;
};

}  // namespace prm::gui
