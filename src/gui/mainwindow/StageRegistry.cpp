#include "gui/mainwindow/StageRegistry.h"

#include "gui/stages/frames/PlaceholderStageWindow.h"
#include "gui/stages/input/InitialDataWindow.h"
#include "gui/stages/input/LevelValuesWindow.h"

namespace prm::gui {

namespace {

template <class Window>
StageWindow* Make(WindowHost& host, Calculation& calc)
{
    return new Window(host, calc);
}

template <int Code>
StageWindow* Placeholder(WindowHost& host, Calculation&)
{
    return new PlaceholderStageWindow(Code, host);
}

}  // namespace

const std::vector<StageEntry>& Stages()
{
    static const std::vector<StageEntry> stages{
        {StageStartCalc, QStringLiteral("Ввод исходных данных"), Make<InitialDataWindow>},
        {StageContCalc, QStringLiteral("Ввод значений Mi по уровням компоновки"), Make<LevelValuesWindow>},
        {StageTab1, QStringLiteral("Таблица 1"), Placeholder<StageTab1>},
        {StageTab2, QStringLiteral("Таблица 2"), Placeholder<StageTab2>},
        {StageTab3, QStringLiteral("Таблица 3"), Placeholder<StageTab3>},
        {StageTab4, QStringLiteral("Таблица 4"), Placeholder<StageTab4>},
        {StageTab5, QStringLiteral("Таблица 5"), Placeholder<StageTab5>},
        {StageTab6, QStringLiteral("Таблица 6"), Placeholder<StageTab6>},
        {StageTab9, QStringLiteral("Таблица 9"), Placeholder<StageTab9>},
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
