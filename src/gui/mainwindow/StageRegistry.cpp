#include "gui/mainwindow/StageRegistry.h"

#include "gui/stages/input/InitialDataWindow.h"
#include "gui/stages/input/LevelValuesWindow.h"
#include "gui/stages/tables/PlainTableWindow.h"
#include "gui/stages/tables/Table2Window.h"
#include "gui/stages/tables/Table4Window.h"
#include "gui/stages/tables/Tables67Window.h"
#include "gui/stages/tables/Tables89Window.h"

namespace prm::gui {

namespace {

template <class Window>
StageWindow* Make(WindowHost& host, Calculation& calc)
{
    return new Window(host, calc);
}

}  // namespace

const std::vector<StageEntry>& Stages()
{
    static const std::vector<StageEntry> stages{
        {StageStartCalc, QStringLiteral("Ввод исходных данных"), Make<InitialDataWindow>},
        {StageContCalc, QStringLiteral("Ввод значений Mi по уровням компоновки"), Make<LevelValuesWindow>},
        {StageTab1, QStringLiteral("Таблица 1"), PlainTableWindow::table1},
        {StageTab2, QStringLiteral("Таблица 2"), Make<Table2Window>},
        {StageTab3, QStringLiteral("Таблица 3"), PlainTableWindow::table3},
        {StageTab4, QStringLiteral("Таблица 4"), Make<Table4Window>},
        {StageTab5, QStringLiteral("Таблица 5"), PlainTableWindow::table5},
        {StageTab6, QStringLiteral("Таблица 6"), Make<Tables67Window>},
        {StageTab9, QStringLiteral("Таблица 9"), Make<Tables89Window>},
    };
    return stages;
}

const StageEntry* FindStage(int stageCode)
{
    for (const StageEntry& entry : Stages()) {
        if (entry.code == stageCode)
            return &entry;
    }
    return nullptr;
}

StageFactory ProgramStageFactory()
{
    return [](int stageCode, WindowHost& host) -> StageWindow* {
        const StageEntry* entry = FindStage(stageCode);
        Calculation* calc = host.calculation();
        if (!entry || !calc)
            return nullptr;
        StageWindow* window = entry->create(host, *calc);
        window->setWindowTitle(entry->title);
        return window;
    };
}

}  // namespace prm::gui
