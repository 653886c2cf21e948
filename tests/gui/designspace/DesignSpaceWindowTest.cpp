// The design space window: opened from the Service menu once a task has been entered and from
// the completion notice; its comparison, sweep and search over the default formula file; a best
// split opened as a normal calculation in the stage windows.
#include <QAction>
#include <QFile>
#include <QTableWidget>

#include "core/designspace/figurestable.h"
#include "gui/designspace/BestSplitView.h"
#include "gui/designspace/CompareView.h"
#include "gui/designspace/DesignSpaceWindow.h"
#include "gui/designspace/SweepView.h"
#include "stages/TableStagesTest.h"

namespace prm::gui::test {
namespace {

class DesignSpaceTest : public TableStagesTest {
protected:
    void SetUp() override
    {
        TableStagesTest::SetUp();
        runModal = [this](QDialog& dialog) {
            auto* window = qobject_cast<DesignSpaceWindow*>(&dialog);
            ASSERT_NE(window, nullptr) << dialog.windowTitle().toStdString();
            ++windowsOpened;
            if (onWindow)
                onWindow(*window);
        };
    }

    // The sample task for a VLSI chip in CMOS, computed to its end.
    HeadlessTask Sample() const { return SampleHeadlessTask(Principle::Common, Device::Chip, Technology::Cmos); }

    // The sample task open in Table 9, its completion notice answered.
    void OpenSample()
    {
        boxes->Expect(BoxAnswer::Ok);
        main->openCalculation(Sample());
        ASSERT_TRUE(QTest::qWaitFor([this] { return Table() && Table()->computed(); }, 10000));
        ServeQueue();
    }

    int windowsOpened = 0;
    std::function<void(DesignSpaceWindow&)> onWindow;
};

TEST_F(DesignSpaceTest, OpenedOnceATaskIsEnteredAndFromTheCompletionNotice)
{
    ShowIdleWithAllStages();
    EXPECT_FALSE(ActionOn("exploreAction")) << "no task yet";

    boxes->Expect(BoxAnswer::Extra);  // "Сравнить варианты" in the completion notice
    main->openCalculation(Sample());
    ASSERT_TRUE(QTest::qWaitFor([this] { return windowsOpened == 1; }, 10000));
    EXPECT_EQ(boxes->Last().caption, QStringLiteral("Расчет завершен"));
    EXPECT_EQ(boxes->Last().extraButton, QStringLiteral("Сравнить варианты"));
    EXPECT_EQ(OpenStageCode(), StageTab9);
    EXPECT_TRUE(ActionOn("exploreAction"));

    main->findChild<QAction*>(QStringLiteral("exploreAction"))->trigger();
    EXPECT_EQ(windowsOpened, 2);
}

TEST_F(DesignSpaceTest, ComparisonShowsEveryCombinationAndSavesTableAndChart)
{
    ShowIdleWithAllStages();
    OpenSample();

    std::vector<QString> saved;
    chooseSaveFile = [&](const QString&, const QString& filter) {
        saved.push_back(dir.filePath(QStringLiteral("compare%1").arg(saved.size()))
                        + (filter.contains(QStringLiteral("csv")) ? QStringLiteral(".csv")
                           : filter.contains(QStringLiteral("svg")) ? QStringLiteral(".svg")
                                                                    : QStringLiteral(".png")));
        return saved.back();
    };
    onWindow = [&](DesignSpaceWindow& window) {
        CompareView& compare = *window.compareView();
        ASSERT_EQ(compare.table().rows.size(), 18u);
        QTableWidget* table = compare.resultsTable();
        EXPECT_EQ(table->rowCount(), 18);
        EXPECT_EQ(table->horizontalHeaderItem(8)->text(), QStringLiteral("Lкр, мм"));
        // The student's own combination, its chip side as the grid of Table 2 shows it.
        const ResultColumn* side = Calc().Tab(2).Column("Lкр");
        EXPECT_EQ(table->item(2, 8)->text().remove(QLatin1Char('*')),
                  QString::fromStdString(ShownText(side->Line(4))));
        bool marked = false;
        for (int r = 0; r < table->rowCount(); ++r)
            marked = marked || table->item(r, 11)->text().endsWith(QLatin1Char('*'));
        EXPECT_TRUE(marked) << "the best frequency";

        window.show();
        Snapshot(&window, QStringLiteral("designspace-compare"));
        compare.setVariant(1);
        compare.setColumns({FigureColumnIndex("fс")});
        EXPECT_EQ(table->columnCount(), 10);
        compare.chartColumn(FigureColumnIndex("Pкр"));
        ASSERT_EQ(compare.chartValues().size(), 2u);
        EXPECT_GT(compare.chartValues()[0][2], 0.0);  // СБИС, КМОП

        compare.findChild<QPushButton*>(QStringLiteral("csvButton"))->click();
        compare.findChild<QPushButton*>(QStringLiteral("pngButton"))->click();
        compare.findChild<QPushButton*>(QStringLiteral("svgButton"))->click();
    };
    main->exploreDesignSpace();
    ASSERT_EQ(windowsOpened, 1);
    ASSERT_EQ(saved.size(), 3u);
    const std::string csv = ReadFile(saved[0]);
    EXPECT_EQ(csv.rfind("\xEF\xBB\xBF" "Принцип;Устройство;Схемотехника;", 0), 0u);
    EXPECT_GT(QFile(saved[1]).size(), 1000);
    EXPECT_NE(ReadFile(saved[2]).find("<svg"), std::string::npos);
}

TEST_F(DesignSpaceTest, SweepPlotsAPointPerValueAndNamesTheFailedOnes)
{
    ShowIdleWithAllStages();
    OpenSample();
    onWindow = [&](DesignSpaceWindow& window) {
        SweepView& sweep = *window.sweepView();
        ASSERT_TRUE(sweep.parameterNames().contains(QStringLiteral("Таблица 2:МЛР")));
        EXPECT_FALSE(sweep.parameterNames().contains(QStringLiteral("Таблица 2:Lкр"))) << "a formula, not a number";
        sweep.setParameter(QStringLiteral("nmax"));
        sweep.setRange(1000, 1000000, 4, true);
        sweep.setCombinations({{Principle::Common, Device::Chip, Technology::Cmos},
                               {Principle::Micro, Device::Board, Technology::Ecl}});
        sweep.start(true);
        ASSERT_EQ(sweep.result().points.size(), 4u);
        EXPECT_EQ(sweep.result().points[3].split, (std::array<int, 4>{10, 50, 10, 200}));
        EXPECT_TRUE(sweep.logarithmicX());
        EXPECT_EQ(sweep.failedPoints(), QString());
        window.showPage(DesignSpaceWindow::SweepPage);
        window.show();
        Snapshot(&window, QStringLiteral("designspace-sweep"));

        sweep.setParameter(QStringLiteral("Таблица 1. i=0:H[0]"));
        sweep.setRange(10, 11, 3, false);
        sweep.start(true);
        EXPECT_TRUE(sweep.failedPoints().startsWith(QStringLiteral("10,5 (общепроцессорный, СБИС, КМОП): ")))
            << sweep.failedPoints().toStdString();
        EXPECT_FALSE(sweep.logarithmicX());
    };
    main->exploreDesignSpace();
    EXPECT_EQ(windowsOpened, 1);
}

TEST_F(DesignSpaceTest, BestSplitCancelsAndOpensItsAnswerInTheStages)
{
    ShowIdleWithAllStages();
    OpenSample();
    std::array<int, 4> chosen{};
    onWindow = [&](DesignSpaceWindow& window) {
        BestSplitView& best = *window.bestSplitView();
        best.setTolerance(50);
        best.start();
        best.cancel();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !best.searching(); }, 30000));
        EXPECT_TRUE(best.result().cancelled);
        EXPECT_TRUE(best.summary().contains(QStringLiteral("поиск прерван"))) << best.summary().toStdString();

        best.setTolerance(0);
        best.setLimits(QStringLiteral("600"), QString(), QString());
        best.start(true);
        ASSERT_GE(best.result().best.size(), 1u);
        EXPECT_EQ(best.resultsTable()->rowCount(), int(best.result().best.size()));
        chosen = best.result().best[0].m;
        window.showPage(DesignSpaceWindow::BestSplitPage);
        window.show();
        Snapshot(&window, QStringLiteral("designspace-best"));
        best.open(0);
        EXPECT_EQ(window.result(), QDialog::Accepted);
    };
    boxes->Expect(BoxAnswer::Yes);  // close the open calculation
    boxes->Expect(BoxAnswer::Ok);   // the completion notice of the split opened
    main->exploreDesignSpace();
    ServeQueue();
    ASSERT_TRUE(QTest::qWaitFor([this] { return Table() && Table()->computed(); }, 10000));
    EXPECT_EQ(OpenStageCode(), StageTab9);
    const CalcNumbers& numbers = main->state().numbers;
    EXPECT_EQ((std::array<int, 4>{numbers.M1, numbers.M2, numbers.M3, numbers.M4}), chosen);
    EXPECT_EQ(boxes->Last().caption, QStringLiteral("Расчет завершен"));
}

}  // namespace
}  // namespace prm::gui::test
