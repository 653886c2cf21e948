// From Next to the next table stage's grid filled with computed values, for each of the seven
// table stages, on the default formula file (offscreen). The stage computes 10 ms after it has
// been shown, so every figure includes that wait. Target: under 50 ms each.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <memory>

#include "gui/mainwindow/MainWindow.h"
#include "gui/mainwindow/StageRegistry.h"
#include "gui/platform/Looks.h"
#include "gui/stages/frames/TableStageWindow.h"
#include "gui/widgets/RadioGroup.h"

namespace {

using namespace prm;
using namespace prm::gui;

// Answers every box with Yes or OK.
class AgreeingBoxes final : public MessageBoxes {
public:
    BoxAnswer show(QWidget*, const BoxRequest& box) override
    {
        return box.buttons == BoxButtons::YesNo ? BoxAnswer::Yes : BoxAnswer::Ok;
    }
};

bool WaitFor(const std::function<bool()>& done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > 10000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

struct Program {
    std::unique_ptr<MainWindow> main;

    Program()
    {
        MainWindow::Config config;
        config.programDir = QStringLiteral(PRM_SOURCE_DIR "/data");
        config.platform = Platform::Real();
        config.platform.boxes = std::make_shared<AgreeingBoxes>();
        config.platform.runModal = [](QDialog&) {};
        config.stageFactory = ProgramStageFactory();
        main = std::make_unique<MainWindow>(std::move(config));
        bool checked = false;
        {
            // The connection ends with `scope`, before `checked` does.
            QObject scope;
            QObject::connect(main.get(), &MainWindow::formulaCheckDone, &scope, [&checked] { checked = true; });
            main->resize(1280, 1024);
            main->show();
            WaitFor([&] { return checked; });
        }
        for (QMdiSubWindow* frame : main->workspace()->subWindowList())
            frame->close();
        WaitFor([this] { return main->childWindowCount() == 0; });
    }

    int stage() const { return main->currentStage() ? main->currentStage()->stageCode() : 0; }
    bool ready(int code) const
    {
        auto* table = qobject_cast<TableStageWindow*>(main->currentStage());
        return stage() == code && table && table->computed();
    }

    // A VLSI chip of the sample task, CMOS, through to Table 1.
    bool startTask()
    {
        main->startCalculation();
        if (!WaitFor([this] { return stage() == StageStartCalc; }))
            return false;
        StageWindow* window = main->currentStage();
        const std::pair<const char*, const char*> fields[] = {
            {"nmaxField", "125000"}, {"m1Field", "10"}, {"m2Field", "50"}, {"m3Field", "10"}, {"m4Field", "25"}};
        for (const auto& [name, text] : fields)
            window->findChild<QLineEdit*>(QString::fromLatin1(name))->setText(QString::fromLatin1(text));
        window->findChild<RadioGroup*>(QStringLiteral("principleGroup"))->setItemIndex(0);
        window->findChild<RadioGroup*>(QStringLiteral("deviceGroup"))->setItemIndex(0);
        window->goNext();
        if (!WaitFor([this] { return stage() == StageContCalc; }))
            return false;
        main->calculation()->ChipSet = Technology::Cmos;
        main->currentStage()->goNext();
        return WaitFor([this] { return ready(StageTab1); });
    }
};

Program& TheProgram()
{
    static Program program;
    static const bool started = program.startTask();
    (void)started;
    return program;
}

// Moves from the stage before `code` (already computed) to `code` and back, timing the way there.
void BM_NextToFilledGrid(benchmark::State& state)
{
    const int code = static_cast<int>(state.range(0));
    Program& program = TheProgram();
    const int previous = TransitionTarget(code, NavBack);
    // Walk forward to the previous stage.
    while (program.stage() != previous) {
        if (program.stage() > previous || program.stage() == 0) {
            state.SkipWithError("cannot reach the stage");
            return;
        }
        const int next = TransitionTarget(program.stage(), NavNext);
        program.main->currentStage()->goNext();
        if (!WaitFor([&] { return program.ready(next); })) {
            state.SkipWithError("the stage did not compute");
            return;
        }
    }
    for (auto _ : state) {
        program.main->currentStage()->goNext();
        if (!WaitFor([&] { return program.ready(code); })) {
            state.SkipWithError("the stage did not compute");
            return;
        }
        state.PauseTiming();
        program.main->currentStage()->goBack();
        WaitFor([&] { return program.ready(previous); });
        state.ResumeTiming();
    }
}
BENCHMARK(BM_NextToFilledGrid)
    ->Arg(StageTab2)
    ->Arg(StageTab3)
    ->Arg(StageTab4)
    ->Arg(StageTab5)
    ->Arg(StageTab6)
    ->Arg(StageTab9)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Table 1 comes from the level values stage, whose Next lays out the rows first.
void BM_NextToFilledGridTable1(benchmark::State& state)
{
    Program& program = TheProgram();
    // Table stages lead back to Table 1, and Table 1 back to the level values.
    while (IsTableStage(program.stage())) {
        const int back = TransitionTarget(program.stage(), NavBack);
        program.main->currentStage()->goBack();
        WaitFor([&] { return program.stage() == back && (back == StageContCalc || program.ready(back)); });
    }
    if (program.stage() != StageContCalc) {
        state.SkipWithError("cannot reach the level values stage");
        return;
    }
    for (auto _ : state) {
        program.main->currentStage()->goNext();
        if (!WaitFor([&] { return program.ready(StageTab1); })) {
            state.SkipWithError("the stage did not compute");
            return;
        }
        state.PauseTiming();
        program.main->currentStage()->goBack();
        WaitFor([&] { return program.stage() == StageContCalc; });
        state.ResumeTiming();
    }
}
BENCHMARK(BM_NextToFilledGridTable1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SetUpApplication(app);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
