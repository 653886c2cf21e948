#pragma once
// The last stage, Tables 8 and 9: the metallisation and logic element parameters per
// construction element, and the system speed per layout variant. Without errors it announces
// that the calculation is complete; there is no next stage.

#include "gui/stages/frames/TableStageWindow.h"

namespace prm::gui {

class Tables89Window final : public TableStageWindow {
    Q_OBJECT
public:
    Tables89Window(WindowHost& host, Calculation& calc);

    // The last stage has nowhere to go.
    void goNext() override {}

protected:
    void prepare() override;
    void fillGrids() override;
    void compute() override;
};

}  // namespace prm::gui
