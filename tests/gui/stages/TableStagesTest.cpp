#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QComboBox>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QToolButton>

#include "core/evaluation/numbertext.h"
#include "core/state/calculation.h"
#include "stages/TableStagesTest.h"

namespace prm::gui::test {

namespace {

bool ToolOn(const MainWindow& main, const char* name)
{
    const auto* button = main.findChild<QToolButton*>(QString::fromLatin1(name));
    return button && button->isEnabled();
}

}  // namespace

class TableStagesWalk : public TableStagesTest {
protected:
    // Presses Tab until `target` has the focus, then Enter: what a student does without a mouse.
    void PressByKeys(QWidget* target)
    {
        // Keys go to the active window; on a real display it has to be made so first.
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
        for (int i = 0; i < 60 && QApplication::focusWidget() != target; ++i)
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : Stage(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), target) << target->objectName().toStdString();
        QTest::keyClick(target, Qt::Key_Return);
    }

    void Next(int expectedStage, bool byKeys)
    {
        if (!byKeys) {
            ClickNext(expectedStage);
            return;
        }
        ASSERT_TRUE(Button("nextButton")->isEnabled()) << "stage " << OpenStageCode();
        PressByKeys(Button("nextButton"));
        ServeQueue();
        ASSERT_EQ(OpenStageCode(), expectedStage);
    }

    void TypeInto(const char* field, const QString& text, bool byKeys)
    {
        QLineEdit* edit = Edit(field);
        if (byKeys) {
            main->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
            for (int i = 0; i < 60 && QApplication::focusWidget() != edit; ++i)
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : Stage(), Qt::Key_Tab);
            ASSERT_EQ(QApplication::focusWidget(), edit);
            QTest::keyClicks(edit, text);
        } else {
            Type(edit, text);
        }
    }

    // From idle through every stage to the completion box, for device 0, 1 or 2.
    void WalkToCompletion(int deviceItem, bool byKeys)
    {
        const QString tag = QStringLiteral("device%1-%2").arg(deviceItem + 1).arg(byKeys ? "keys" : "mouse");
        EnterTable1(deviceItem);
        WaitComputed();
        EXPECT_FALSE(Button("errorsButton")->isEnabled());
        EXPECT_TRUE(ToolOn(*main, "nextToolButton"));
        Snapshot(main.get(), tag + QStringLiteral("-table1"));
        Next(StageTab2, byKeys);

        // The technology: CMOS.
        if (byKeys) {
            QRadioButton* cmos = Radio("technologyGroup", 2);
            ASSERT_NE(cmos, nullptr);
            cmos->setFocus();
            QTest::keyClick(cmos, Qt::Key_Space);
        } else {
            ClickRadio("technologyGroup", 2);
        }
        ASSERT_TRUE(Table()->computed());
        EXPECT_EQ(Calc().ChipSet, TechnologyOf(3));
        Snapshot(main.get(), tag + QStringLiteral("-table2"));
        Next(StageTab3, byKeys);
        WaitComputed();
        Snapshot(main.get(), tag + QStringLiteral("-table3"));
        Next(StageTab4, byKeys);
        WaitComputed();
        if (deviceItem > 0) {
            EXPECT_FALSE(Button("nextButton")->isEnabled());  // the pitch comes first
            TypeInto("pitchField", QStringLiteral("25"), byKeys);
            if (byKeys)
                QTest::keyClick(Edit("pitchField"), Qt::Key_Return);
            else
                QTest::mouseClick(Button("computeButton"), Qt::LeftButton);
            EXPECT_EQ(TableGrid()->cellText(9, 4), QStringLiteral("25"));
        }
        Snapshot(main.get(), tag + QStringLiteral("-table4"));
        Next(StageTab5, byKeys);
        WaitComputed();
        Snapshot(main.get(), tag + QStringLiteral("-table5"));
        if (deviceItem == 2)
            boxes->Expect(BoxAnswer::Ok);  // the reminder of the two inputs
        Next(StageTab6, byKeys);
        WaitComputed();
        if (deviceItem == 2) {
            EXPECT_EQ(boxes->Last().caption, QStringLiteral("Напоминание"));
            EXPECT_FALSE(Button("nextButton")->isEnabled());
            TypeInto("tracesField", QStringLiteral("2"), byKeys);
            if (byKeys)
                QTest::keyClick(Edit("tracesField"), Qt::Key_Return);  // on to the pitch field
            TypeInto("holePitchField", QStringLiteral("1.25"), byKeys);
            if (byKeys)
                QTest::keyClick(Edit("holePitchField"), Qt::Key_Return);
            else
                QTest::mouseClick(Button("computeButton"), Qt::LeftButton);
        }
        Snapshot(main.get(), tag + QStringLiteral("-table6"));
        boxes->Expect(BoxAnswer::Ok);  // the completion notice
        Next(StageTab9, byKeys);
        WaitComputed();
        EXPECT_EQ(boxes->Last().caption, QStringLiteral("Расчет завершен"));
        EXPECT_EQ(boxes->Last().icon, BoxIcon::Information);
        EXPECT_FALSE(Button("errorsButton")->isEnabled());
        EXPECT_FALSE(Button("nextButton")->isEnabled());
        EXPECT_FALSE(ToolOn(*main, "nextToolButton"));
        EXPECT_TRUE(ToolOn(*main, "backToolButton"));
        Snapshot(main.get(), tag + QStringLiteral("-table9"));
    }
};

TEST_F(TableStagesWalk, EveryDeviceReachesTheEndByMouseAndByKeys)
{
    ShowIdleWithAllStages();
    for (bool byKeys : {false, true}) {
        for (int device = 0; device < 3; ++device) {
            SCOPED_TRACE(testing::Message() << "device " << device + 1 << (byKeys ? " by keys" : " by mouse"));
            WalkToCompletion(device, byKeys);
            if (HasFatalFailure())
                return;
            // Close the calculation for the next walk.
            boxes->Expect(BoxAnswer::Yes);
            main->stopCalculation();
            ServeQueue();
            ASSERT_EQ(OpenStageCode(), 0);
        }
    }
}

}  // namespace prm::gui::test

namespace prm::gui::test {

namespace {

QStringList LinesOf(std::initializer_list<const char*> lines)
{
    QStringList list;
    for (const char* line : lines)
        list << QString::fromUtf8(line);
    return list;
}

}  // namespace

class TableStagesFlow : public TableStagesWalk {
protected:
    // From idle to Table 2 for the device, technology chosen by the mouse (0 TTL, 1 ECL, 2 CMOS).
    void EnterTable2(int deviceItem, int technologyItem)
    {
        EnterTable1(deviceItem);
        WaitComputed();
        ClickNext(StageTab2);
        ClickRadio("technologyGroup", technologyItem);
    }
};

TEST_F(TableStagesFlow, FailingFormulaGivesOneSummaryAndKeepsNextClosed)
{
    // Whole values 2 to 10 pass the check; the task's M of 50 and 25 do not.
    UseDefaultFileWith(QStringLiteral("nсв[i] = H[i] * h[i]"), QStringLiteral("nсв[i] = LG(11-M[i])"));
    ShowIdleWithAllStages();
    EnterTable2(0, 2);
    boxes->Expect(BoxAnswer::Ok);
    ClickNext(StageTab3);
    WaitComputed();
    ASSERT_EQ(boxes->shown.size(), 1u);
    EXPECT_EQ(boxes->Last().caption, QStringLiteral("Обнаружено 2 ошибок"));
    EXPECT_EQ(boxes->Last().icon, BoxIcon::Warning);
    EXPECT_TRUE(Button("errorsButton")->isEnabled());
    EXPECT_FALSE(Button("nextButton")->isEnabled());
    EXPECT_FALSE(ToolOn(*main, "nextToolButton"));
    EXPECT_TRUE(ToolOn(*main, "backToolButton"));
    EXPECT_EQ(TableGrid()->cellText(9, 1), QStringLiteral("0"));
    EXPECT_EQ(TableGrid()->cellText(9, 2), QStringLiteral("* error *"));
    EXPECT_EQ(TableGrid()->cellText(9, 4), QStringLiteral("* error *"));

    main->toolbarNext();  // stays: Next is off
    ServeQueue();
    EXPECT_EQ(OpenStageCode(), StageTab3);

    QTest::mouseClick(Button("errorsButton"), Qt::LeftButton);
    ASSERT_EQ(viewers.size(), 1u);
    EXPECT_EQ(viewers[0].caption, QStringLiteral("Обнаруженные ошибки при вычислении таблицы 3"));
    EXPECT_EQ(viewers[0].lines,
              LinesOf({"1)  Параметр 'nсв[i]', i=2 : Использование неопределенного выражения или ошибка в формуле",
                       "2)  Параметр 'nсв[i]', i=4 : Использование неопределенного выражения или ошибка в формуле"}));
}

TEST_F(TableStagesFlow, BackFromTable3ComputesTable2AgainWithTheChosenTechnology)
{
    ShowIdleWithAllStages();
    EnterTable2(0, 1);  // ECL
    const QString eclPower = TableGrid()->cellText(11, 4);
    EXPECT_FALSE(Control<QLabel>("promptLabel")->isVisible());
    EXPECT_EQ(Control<QLabel>("chipSetValue")->text(), QStringLiteral("ЭСЛ"));
    ClickNext(StageTab3);
    WaitComputed();

    // Table 2 is computed anew from the changed table: the technology's own figure comes back.
    Calc().Tab(2).Column("Pблэ")->SetValue(4, "0", {});
    QTest::mouseClick(Button("backButton"), Qt::LeftButton);
    ServeQueue();
    ASSERT_EQ(OpenStageCode(), StageTab2);
    EXPECT_TRUE(Table()->computed());
    EXPECT_TRUE(Radio("technologyGroup", 1)->isChecked());
    EXPECT_FALSE(Control<QLabel>("promptLabel")->isVisible());
    EXPECT_EQ(TableGrid()->cellText(11, 4), eclPower);
    EXPECT_EQ(Calc().ChipSet, TechnologyOf(2));
    EXPECT_TRUE(Button("nextButton")->isEnabled());
    EXPECT_TRUE(ToolOn(*main, "nextToolButton"));
    EXPECT_TRUE(boxes->shown.empty());

    // Another technology computes again; the banner names the chip.
    ClickRadio("technologyGroup", 0);
    EXPECT_EQ(Calc().ChipSet, TechnologyOf(1));
    EXPECT_NE(TableGrid()->cellText(11, 4), eclPower);
    EXPECT_EQ(Control<QLabel>("banner")->text(), QStringLiteral("Таблица 2. Исследование параметров кристалла СБИС"));
    EXPECT_EQ(TableGrid()->cellText(9, 1), QStringLiteral("    X"));
    EXPECT_NE(Calc().Tab(2).Column("Lкр")->Line(1), "    X");  // the table keeps its value
}

TEST_F(TableStagesFlow, Table4RefusesAPitchNotAboveTheChipSize)
{
    ShowIdleWithAllStages();
    EnterTable2(1, 2);  // a module, CMOS
    ClickNext(StageTab3);
    WaitComputed();
    ClickNext(StageTab4);
    WaitComputed();
    EXPECT_EQ(Control<QLabel>("chipSizeLabel")->text(), QStringLiteral("5,57431  мм"));
    EXPECT_EQ(Control<QLabel>("pitchCaption")->text(), QStringLiteral("a4кр ="));
    EXPECT_FALSE(Button("computeButton")->isEnabled());  // nothing typed yet
    EXPECT_FALSE(Button("nextButton")->isEnabled());

    boxes->Expect(BoxAnswer::Ok);
    Type(Edit("pitchField"), QStringLiteral("5"));
    QTest::keyClick(Edit("pitchField"), Qt::Key_Return);
    EXPECT_EQ(boxes->Last().caption, QStringLiteral("Некорректный ввод значения a4кр "));
    EXPECT_TRUE(boxes->Last().text.contains(QStringLiteral("(Lкр=5,57431  мм)")));
    EXPECT_FALSE(Button("nextButton")->isEnabled());

    Type(Edit("pitchField"), QStringLiteral("6"));
    QTest::mouseClick(Button("computeButton"), Qt::LeftButton);
    EXPECT_EQ(TableGrid()->cellText(9, 4), QStringLiteral("6"));
    EXPECT_TRUE(Button("nextButton")->isEnabled());
    EXPECT_TRUE(ToolOn(*main, "nextToolButton"));
    // Any change of the field closes Next until the table is computed with it.
    QTest::keyClick(Edit("pitchField"), Qt::Key_0);
    EXPECT_FALSE(Button("nextButton")->isEnabled());
    EXPECT_FALSE(ToolOn(*main, "nextToolButton"));
}

TEST_F(TableStagesFlow, Table4WithAChipSizeThatIsNotPositiveKeepsNextClosed)
{
    UseDefaultFileWith(QStringLiteral("Lкр = ((N[i]*200/Ээ[i])^0,5*МЛР/1000 + 0,25*K[i]^0,5 + "
                                      "ABS((N[i]*200/Ээ[i])^0,5*МЛР/1000 - 0,25*K[i]^0,5)) / 2"),
                       QStringLiteral("Lкр = 0"));
    ShowIdleWithAllStages();
    EnterTable2(2, 2);
    ClickNext(StageTab3);
    WaitComputed();
    boxes->Expect(BoxAnswer::Ok);
    ClickNext(StageTab4);
    WaitComputed();
    ASSERT_EQ(boxes->shown.size(), 1u);
    EXPECT_EQ(boxes->shown[0].caption, QStringLiteral("Некорректное значение параметра \"Lкр\""));
    EXPECT_EQ(boxes->shown[0].icon, BoxIcon::Error);
    // The table's own formulas are fine: Next stays closed for the chip size alone.
    EXPECT_FALSE(Button("errorsButton")->isEnabled());
    EXPECT_EQ(Control<QLabel>("chipSizeErrorLabel")->text(), QStringLiteral("Размер Lкр кристалла должен быть строго >0."));
    EXPECT_FALSE(Button("computeButton")->isEnabled());
    EXPECT_FALSE(Button("nextButton")->isEnabled());
    Type(Edit("pitchField"), QStringLiteral("25"));
    EXPECT_FALSE(Button("computeButton")->isEnabled());
    EXPECT_FALSE(Button("nextButton")->isEnabled());
    // The table itself is computed by formula all the same.
    EXPECT_NE(TableGrid()->cellText(10, 1), QStringLiteral("_empty_"));
}

TEST_F(TableStagesFlow, BoardInputsGiveTheTracePitchOfTheBoard)
{
    ShowIdleWithAllStages();
    EnterTable2(2, 2);
    for (int code : {StageTab3, StageTab4}) {
        ClickNext(code);
        WaitComputed();
    }
    Type(Edit("pitchField"), QStringLiteral("25"));
    QTest::mouseClick(Button("computeButton"), Qt::LeftButton);
    ClickNext(StageTab5);
    WaitComputed();
    boxes->Expect(BoxAnswer::Ok);
    ClickNext(StageTab6);
    WaitComputed();
    EXPECT_EQ(boxes->Last().caption, QStringLiteral("Напоминание"));
    EXPECT_EQ(boxes->Last().text,
              QStringLiteral("Вы рассчитываете устройство \"ФБ МПП\".\r\rНа этом шаге необходимо ввести данные,\r"
                             "необходимые для дальнейшего расчета, а именно:\r1) Число трасс между двумя сквозными "
                             "отверстиями;\r2) Минимальный шаг сквозных отверстий.\r\r"));
    EXPECT_EQ(TableGrid()->columnCount(), 14);
    EXPECT_FALSE(Button("computeButton")->isEnabled());
    Type(Edit("tracesField"), QStringLiteral("0"));
    Type(Edit("holePitchField"), QStringLiteral("1.25"));
    EXPECT_FALSE(Button("computeButton")->isEnabled());  // no traces

    const struct {
        const char* traces;
        const char* expected;
    } cases[] = {{"2", "250"}, {"1", "625"}};
    for (const auto& c : cases) {
        Type(Edit("tracesField"), QString::fromLatin1(c.traces));
        QTest::mouseClick(Button("computeButton"), Qt::LeftButton);
        ResultGrid* elements = TableGrid("secondGrid");
        EXPECT_EQ(elements->cellText(0, 2), QStringLiteral("МПП ФБ"));
        EXPECT_EQ(elements->cellText(1, 2), QString::fromLatin1(c.expected)) << c.traces;
        EXPECT_EQ(TableGrid()->cellText(11, 3), QStringLiteral("   X"));
        EXPECT_TRUE(Button("nextButton")->isEnabled());
    }
    EXPECT_EQ(main->state().TraceCountBetweenHoles, 1);
    EXPECT_DOUBLE_EQ(main->state().MinHolePitch, 1.25);
}

TEST_F(TableStagesFlow, ViewersShowTheFormulasAndErrorsOfTheStage)
{
    ShowIdleWithAllStages();
    EnterTable1(0);
    WaitComputed();
    ClickNext(StageTab2);
    // Before a technology is chosen Errors shows what Table 1 left: nothing.
    QTest::mouseClick(Button("errorsButton"), Qt::LeftButton);
    ClickRadio("technologyGroup", 2);
    QTest::mouseClick(Button("formulasButton"), Qt::LeftButton);
    ASSERT_EQ(viewers.size(), 2u);
    EXPECT_EQ(viewers[0].caption, QStringLiteral("Обнаруженные ошибки при вычислении таблицы 2"));
    EXPECT_TRUE(viewers[0].lines.isEmpty());
    const QStringList& table2 = viewers[1].lines;
    EXPECT_EQ(viewers[1].caption, QStringLiteral("Использованные формулы при вычислении таблицы 2"));
    ASSERT_EQ(table2.size(), 10);  // the principle, the note, seven keys, the footer
    EXPECT_EQ(table2[0], QStringLiteral("Используемый принцип компоновки: общепроцессорный"));
    EXPECT_EQ(table2[1], QStringLiteral("1)  Все формулы для предыдущих таблиц"));
    EXPECT_TRUE(table2[2].startsWith(QStringLiteral("2)  МЛР = ")));
    EXPECT_TRUE(table2[5].startsWith(QStringLiteral("5)  Pблэ(ТТЛ) = ")));
    EXPECT_EQ(table2[9], QStringLiteral(" ¤¤¤ Формулы находятся в разделе [Таблица 2] файла prm.ini ¤¤¤ "));

    for (int code : {StageTab3, StageTab4, StageTab5, StageTab6}) {
        ClickNext(code);
        WaitComputed();
    }
    QTest::mouseClick(Button("formulasButton"), Qt::LeftButton);
    ASSERT_EQ(viewers.size(), 3u);
    const QStringList& tables67 = viewers[2].lines;
    EXPECT_EQ(viewers[2].caption, QStringLiteral("Использованные формулы при вычислении таблицы 6, 7"));
    // Two headings without numbers; the count runs on from Table 6 into Table 7.
    ASSERT_EQ(tables67.size(), 1 + 1 + 1 + 10 + 1 + 1 + 2 + 1);
    EXPECT_EQ(tables67[1], QStringLiteral("Формулы таблицы 6:"));
    EXPECT_EQ(tables67[2], QStringLiteral("1)  Все формулы для предыдущих таблиц"));
    EXPECT_EQ(tables67[13], QStringLiteral("Формулы таблицы 7:"));
    EXPECT_EQ(tables67[14], QStringLiteral("12)  Все формулы для предыдущих таблиц"));
    EXPECT_TRUE(tables67[15].startsWith(QStringLiteral("13)  Wпр = ")));
    EXPECT_EQ(tables67.back(),
              QStringLiteral(" ¤¤¤ Формулы находятся в разделах [Таблица 6] и [Таблица 7] файла prm.ini ¤¤¤ "));
}

TEST_F(TableStagesFlow, MinimiseAndRestoreLeaveTheStageAsItWas)
{
    ShowIdleWithAllStages();
    EnterTable1(0);
    WaitComputed();
    // A value the stage would overwrite if it computed again.
    Calc().Tab(1).Column("K")->SetValue(2, "marker", {});
    QMdiSubWindow* frame = main->workspace()->subWindowList().front();
    frame->showMinimized();
    ServeQueue();
    frame->showMaximized();
    ServeQueue();
    QTest::qWait(50);  // longer than the stage's timer
    ServeQueue();
    EXPECT_EQ(Calc().Tab(1).Column("K")->Line(2), "marker");
    EXPECT_TRUE(Button("nextButton")->isEnabled());
    EXPECT_TRUE(Button("backButton")->isEnabled());
    EXPECT_TRUE(ToolOn(*main, "nextToolButton"));
    EXPECT_TRUE(ToolOn(*main, "backToolButton"));
    EXPECT_TRUE(boxes->shown.empty());
}

}  // namespace prm::gui::test

namespace prm::gui::test {

namespace {

int ChartColumnIndex(ChartWindow& chart, const QString& title)
{
    for (int i = 0; i < chart.columnCount(); ++i) {
        chart.showColumn(i);
        if (chart.findChild<QComboBox*>(QStringLiteral("columnBox"))->currentText() == title)
            return i;
    }
    return -1;
}

}  // namespace

TEST_F(TableStagesWalk, ChartShowsAColumnAcrossTheVariantsAndSavesIt)
{
    ShowIdleWithAllStages();
    WalkToCompletion(2, false);  // a board: Table 6 has marks, Tables 8 and 9 two elements
    if (HasFatalFailure())
        return;

    QTemporaryDir out;
    int charts = 0;
    onChart = [&](ChartWindow& chart) {
        ++charts;
        // Table 9's frequency: the column's four values, one per layout variant.
        const int fc = ChartColumnIndex(chart, QStringLiteral("Таблица 9: fс, ГГц"));
        ASSERT_GE(fc, 0);
        chart.showColumn(fc);
        const ResultColumn* column = Calc().Tab(9).Column("fс");
        std::vector<double> expected;
        for (std::size_t v = 1; v <= 4; ++v) {
            double value = 0;
            ASSERT_TRUE(TextToNumber(column->Line(v), value));
            expected.push_back(value);
        }
        EXPECT_EQ(chart.values(), expected);
        EXPECT_EQ(chart.categories(), LinesOf({"1", "2", "3", "4"}));
        EXPECT_TRUE(chart.axisTitle().startsWith(QStringLiteral("f<sub>")));
        EXPECT_TRUE(chart.axisTitle().endsWith(QStringLiteral(", ГГц")));
        EXPECT_FALSE(chart.logarithmicOffered());
        EXPECT_TRUE(chart.note().isEmpty());
        chart.show();
        Snapshot(&chart, QStringLiteral("chart-fc"));

        // N spans four decades: the logarithmic axis is offered; the elements of Table 8 are there too.
        chart.showColumn(ChartColumnIndex(chart, QStringLiteral("Таблица 9: N")));
        EXPECT_TRUE(chart.logarithmicOffered());
        chart.setLogarithmic(true);
        chart.setBars(false);
        Snapshot(&chart, QStringLiteral("chart-n-log"));
        EXPECT_GE(ChartColumnIndex(chart, QStringLiteral("Таблица 8: R0, Ом/мм")), 0);

        const QString png = out.filePath(QStringLiteral("chart.png"));
        const QString svg = out.filePath(QStringLiteral("chart.svg"));
        EXPECT_TRUE(chart.savePng(png));
        EXPECT_TRUE(chart.saveSvg(svg));
        EXPECT_FALSE(QImage(png).isNull());
        EXPECT_TRUE(QString::fromUtf8(ReadFile(svg)).contains(QStringLiteral("<svg")));
    };
    QTest::mouseClick(Button("chartButton"), Qt::LeftButton);
    EXPECT_EQ(charts, 1);

    // Table 6 of a board: the marked cells are left out and said so.
    boxes->Expect(BoxAnswer::Ok);  // the reminder again
    QTest::mouseClick(Button("backButton"), Qt::LeftButton);
    ServeQueue();
    WaitComputed();
    onChart = [&](ChartWindow& chart) {
        ++charts;
        chart.showColumn(ChartColumnIndex(chart, QStringLiteral("Таблица 6: txкэ, трасс")));
        EXPECT_EQ(chart.categories(), LinesOf({"4"}));
        EXPECT_TRUE(chart.note().contains(QStringLiteral("1, 2, 3"))) << chart.note().toStdString();
    };
    QTest::mouseClick(Button("chartButton"), Qt::LeftButton);
    EXPECT_EQ(charts, 2);
}

}  // namespace prm::gui::test

namespace prm::gui::test {

TEST_F(TableStagesWalk, SaveWritesTheReportInTheFormatOfTheNameAndRemembersTheFolder)
{
    ShowIdleWithAllStages();
    EnterTable1(0);
    WaitComputed();

    QTemporaryDir out;
    QStringList folders;
    QString answer;
    chooseSaveFile = [&](const QString& folder, const QString&) {
        folders << folder;
        return answer;
    };
    const QString html = out.filePath(QStringLiteral("отчет.html"));
    answer = html;
    QTest::keySequence(main.get(), QKeySequence::Save);  // Ctrl+S
    ASSERT_EQ(folders.size(), 1);
    const QString page = QString::fromUtf8(ReadFile(html));
    EXPECT_TRUE(page.contains(QStringLiteral("Таблица 1. Результаты расчета первичных компоновочных параметров")));
    EXPECT_TRUE(page.contains(QStringLiteral("11,94321")));  // K of the first row, as the grid shows it

    // The next dialog starts where the last file went; a name without an ending becomes a web page.
    answer = out.filePath(QStringLiteral("tables"));
    Find<QToolButton>("saveToolButton")->click();
    ASSERT_EQ(folders.size(), 2);
    EXPECT_EQ(folders[1], QFileInfo(html).absolutePath());
    EXPECT_TRUE(QFile::exists(out.filePath(QStringLiteral("tables.html"))));

    answer = out.filePath(QStringLiteral("tables.csv"));
    Find<QAction>("saveAction")->trigger();
    EXPECT_TRUE(ReadFile(answer).rfind("\xEF\xBB\xBF", 0) == 0);  // a byte order mark for the spreadsheet

    // A file that cannot be written: a box names it, nothing is left behind.
    answer = out.filePath(QStringLiteral("нет/отчет.pdf"));
    boxes->Expect(BoxAnswer::Ok);
    Find<QAction>("saveAction")->trigger();
    EXPECT_EQ(boxes->Last().caption, QStringLiteral("Сохранение результатов"));
    EXPECT_TRUE(boxes->Last().text.contains(answer)) << boxes->Last().text.toStdString();
    EXPECT_FALSE(QFile::exists(answer));
    EXPECT_EQ(OpenStageCode(), StageTab1);
}

}  // namespace prm::gui::test
