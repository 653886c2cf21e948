#pragma once
// A table stage that only computes and shows its table: Table 1 (the primary layout parameters
// of every row of every layout variant), Table 3 (connections per logic chain) and Table 5
// (total connection lengths and trace density).

#include <functional>

#include "gui/stages/frames/TableStageWindow.h"

namespace prm::gui {

class PlainTableWindow final : public TableStageWindow {
    Q_OBJECT
public:
    using Computation = std::function<StageReport(const ProgramState&, Calculation&)>;

    PlainTableWindow(int stageCode, int table, Computation computation, WindowHost& host, Calculation& calc);

    static PlainTableWindow* table1(WindowHost& host, Calculation& calc);
    static PlainTableWindow* table3(WindowHost& host, Calculation& calc);
    static PlainTableWindow* table5(WindowHost& host, Calculation& calc);

protected:
    void fillGrids() override;
    void compute() override;

private:
    int table_;
    Computation computation_;
};

}  // namespace prm::gui
