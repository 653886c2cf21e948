// The initial data window: fields, validation on every change, the Nmax question and the first
// level values.

#include <QToolButton>

#include <algorithm>

#include "test_startcalc_fixture.h"

namespace prm::gui::test {
namespace {

const QString QuestionCaption = QStringLiteral("Ввод интеграции и функционального объема");

bool ToolNextOn(const TFormMain& main)
{
    return main.findChild<QToolButton*>(QStringLiteral("ToolButtonNext"))->isEnabled();
}

TEST_F(InputStagesTest, StartWindowOpensWithItsDesignTextsAndNoChoice)
{
    ShowIdleWithInputStages();
    StartCalculation();
    QMdiSubWindow* frame = main->Workspace()->subWindowList().front();
    EXPECT_FALSE(frame->isMaximized());
    EXPECT_EQ(Stage()->objectName(), QStringLiteral("TForm0startCalc"));
    EXPECT_EQ(Stage()->windowTitle(), QStringLiteral("Ввод исходных данных"));
    EXPECT_EQ(Stage()->size(), QSize(433, 326));
    const QSize area = main->Workspace()->viewport()->size();
    EXPECT_NEAR(frame->x() * 2 + frame->width(), area.width(), 1);
    EXPECT_NEAR(frame->y() * 2 + frame->height(), area.height(), 1);
    EXPECT_FALSE(frame->windowFlags() & Qt::WindowMaximizeButtonHint);

    EXPECT_EQ(Edit("MaskEdit_N")->text(), QStringLiteral("125000"));
    EXPECT_EQ(Edit("MaskEdit_M1")->text(), QStringLiteral("10"));
    EXPECT_EQ(Edit("MaskEdit_M2")->text(), QStringLiteral("50"));
    EXPECT_EQ(Edit("MaskEdit_M3")->text(), QStringLiteral("10"));
    EXPECT_EQ(Edit("MaskEdit_M4")->text(), QStringLiteral("25"));
    EXPECT_TRUE(Edit("Edit1")->isReadOnly());
    EXPECT_TRUE(Edit("Edit2")->isReadOnly());
    EXPECT_EQ(Control<QGroupBox>("GroupBox1")->title(), QStringLiteral("Исходные данные"));
    EXPECT_EQ(Control<QGroupBox>("RadioGroup1")->title(), QStringLiteral("Принцип компоновки"));
    EXPECT_EQ(Control<QGroupBox>("RadioGroup2")->title(), QStringLiteral("Рассчитываемое устройство"));
    EXPECT_EQ(Radio("RadioGroup1", 1)->text(), QStringLiteral("микропроцессорный"));
    EXPECT_EQ(Radio("RadioGroup2", 2)->text(), QStringLiteral("ФБ МПП"));
    for (int i : {0, 1})
        EXPECT_FALSE(Radio("RadioGroup1", i)->isChecked());
    for (int i : {0, 1, 2})
        EXPECT_FALSE(Radio("RadioGroup2", i)->isChecked());
    EXPECT_EQ(Control<QLabel>("Label8")->text(),
              QStringLiteral("  Введите значения Nmax, M1, M2,\nM3, M4 (значение M0 определено\nв файле формул "
                             "\"prm.ini\").\n  Затем выберите принцип компо-\nновки и конструкцию рассчитыва-\n"
                             "емого устройства."));
    EXPECT_EQ(Control<QLabel>("Label8")->palette().color(QPalette::WindowText), QColor(0, 0, 0x80));
    EXPECT_EQ(Button("ButtonBack")->text(), QStringLiteral("<<  Назад"));
    EXPECT_EQ(Button("ButtonNext")->text(), QStringLiteral("Далее  >>"));
    EXPECT_EQ(Button("ButtonExit")->text(), QStringLiteral("Выход"));
    EXPECT_FALSE(Button("ButtonBack")->isEnabled());

    // Valid numbers, but no choice made: M0 is 1 and Next waits for both choices.
    EXPECT_EQ(Edit("Edit2")->text(), QStringLiteral("1"));
    EXPECT_EQ(Edit("Edit1")->text(), QStringLiteral("125000"));
    EXPECT_FALSE(Button("ButtonNext")->isEnabled());
    EXPECT_FALSE(ToolNextOn(*main));
}

TEST_F(InputStagesTest, SampleTaskGivesTheFirstLevelValues)
{
    ShowIdleWithInputStages();
    StartCalculation();

    // The device alone is not enough.
    ClickRadio("RadioGroup2", 0);
    EXPECT_FALSE(Button("ButtonNext")->isEnabled());
    // M0 follows the principle.
    ClickRadio("RadioGroup1", 1);
    EXPECT_EQ(Calc().CompPrinciple, 2);
    EXPECT_EQ(Edit("Edit2")->text(), QStringLiteral("2"));
    EXPECT_EQ(Edit("Edit1")->text(), QStringLiteral("250000"));
    EXPECT_TRUE(Button("ButtonNext")->isEnabled());

    ClickRadio("RadioGroup1", 0);
    EXPECT_EQ(Calc().CompPrinciple, 1);
    EXPECT_EQ(Calc().DevKind, 1);
    EXPECT_EQ(Edit("Edit2")->text(), QStringLiteral("1"));
    EXPECT_EQ(Edit("Edit1")->text(), QStringLiteral("125000"));
    EXPECT_EQ(Edit("Edit1")->palette().color(QPalette::Text), QColor(Qt::black));
    EXPECT_EQ(Edit("Edit1")->font().pixelSize(), 13);
    ASSERT_TRUE(Button("ButtonNext")->isEnabled());
    EXPECT_TRUE(ToolNextOn(*main));

    boxes->Expect(BoxAnswer::Yes);
    QTest::mouseClick(Button("ButtonNext"), Qt::LeftButton);
    ServeQueue();
    ASSERT_EQ(boxes->shown.size(), 1u);
    EXPECT_EQ(boxes->Last().caption, QuestionCaption);
    EXPECT_EQ(boxes->Last().icon, BoxIcon::Information);
    EXPECT_EQ(boxes->Last().buttons, BoxButtons::YesNo);
    EXPECT_EQ(boxes->Last().defaultAnswer, BoxAnswer::Yes);
    EXPECT_EQ(boxes->Last().text,
              QStringLiteral("Введенное Вами значение Nmax = 125000\r\rБудет использовано рассчитанное\rпо введенным "
                             "Mi значение  Nmax = M0xM1xM2xM3xM4 = 125000\r\rЭти два значения совпадают\r\r"
                             "Продолжить расчет для  Nmax = 125000 ?"));
    ASSERT_EQ(OpenStageCode(), StageContCalc);
    using Lines = std::vector<std::string>;
    EXPECT_EQ(Calc().LevelValues[0], Lines({"1"}));
    EXPECT_EQ(Calc().LevelValues[1], Lines({"10", "125000"}));
    EXPECT_EQ(Calc().LevelValues[2], Lines({"50", "12500"}));
    EXPECT_EQ(Calc().LevelValues[3], Lines({"10", "250"}));
    EXPECT_EQ(Calc().LevelValues[4], Lines({"25"}));
    const CalcNumbers numbers = main->State().numbers;
    EXPECT_EQ(numbers.Nmax, 125000);
    EXPECT_EQ(numbers.M0, 1);
    EXPECT_EQ(numbers.M4, 25);
}

TEST_F(InputStagesTest, NmaxQuestionFollowsTheDifference)
{
    struct Case {
        const char* name;
        QString nmax;
        QStringList m;
        BoxIcon icon;
        BoxAnswer defaultAnswer;
        QString comparison;  // the text between the real value's line and "Продолжить"
        int real;
    };
    const QStringList sample{QStringLiteral("10"), QStringLiteral("50"), QStringLiteral("10"), QStringLiteral("25")};
    const Case cases[] = {
        {"larger real value", QStringLiteral("120000"), sample, BoxIcon::Warning, BoxAnswer::No,
         QStringLiteral("Рассчитанное значение Nmax больше введенного на 4,167%\rРазличие составляет 4,167%, что "
                        "больше\rрекомендуемой разницы менее 2%"),
         125000},
        {"smaller real value", QStringLiteral("127000"), sample, BoxIcon::Information, BoxAnswer::Yes,
         QStringLiteral("Рассчитанное значение Nmax меньше введенного на 1,575%\r\r"), 125000},
        {"much smaller real value", QStringLiteral("200000"), sample, BoxIcon::Warning, BoxAnswer::No,
         QStringLiteral("Рассчитанное значение Nmax меньше введенного на 37,5%\r\r\rРазличие составляет 37,5%, что "
                        "больше\rрекомендуемой разницы менее 2%"),
         125000},
        {"exactly 2 per cent", QStringLiteral("100"),
         {QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("17"), QStringLiteral("1")}, BoxIcon::Information,
         BoxAnswer::Yes, QStringLiteral("Рассчитанное значение Nmax больше введенного на 2%"), 102},
    };
    ShowIdleWithInputStages();
    StartCalculation();
    Choose(0, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetTask(c.nmax, c.m);
        ASSERT_TRUE(Button("ButtonNext")->isEnabled());
        boxes->Expect(BoxAnswer::No);
        QTest::mouseClick(Button("ButtonNext"), Qt::LeftButton);
        ServeQueue();
        EXPECT_EQ(boxes->Last().icon, c.icon);
        EXPECT_EQ(boxes->Last().defaultAnswer, c.defaultAnswer);
        EXPECT_EQ(boxes->Last().text,
                  QStringLiteral("Введенное Вами значение Nmax = %1\r\rБудет использовано рассчитанное\rпо введенным "
                                 "Mi значение  Nmax = M0xM1xM2xM3xM4 = %2\r\r")
                          .arg(c.nmax)
                          .arg(c.real) +
                      c.comparison + QStringLiteral("\r\rПродолжить расчет для  Nmax = %1 ?").arg(c.real));
        // No: the stage stays as it was and its close still asks first.
        EXPECT_EQ(OpenStageCode(), StageStartCalc);
        EXPECT_FALSE(main->CloseAllowed(StageStartCalc));
        EXPECT_TRUE(Calc().LevelValues[1].empty());
    }
}

TEST_F(InputStagesTest, FieldsTakeDigitsOnlyAndRefuseWhatIsNoTask)
{
    ShowIdleWithInputStages();
    StartCalculation();
    Choose(0, 2);
    ASSERT_TRUE(Button("ButtonNext")->isEnabled());

    struct Case {
        const char* field;
        QString typed;
        QString kept;      // what the field admits of it
        QString realNmax;  // Edit1 afterwards
        bool error;
    };
    const Case cases[] = {
        {"MaskEdit_M3", QString(), QString(), QStringLiteral("Ошибка в числах"), true},
        {"MaskEdit_M1", QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("Вводите числа >0"), true},
        {"MaskEdit_M1", QStringLiteral("1x2-34"), QStringLiteral("123"), QStringLiteral("1537500"), false},
        {"MaskEdit_N", QStringLiteral("12 3,456789"), QStringLiteral("1234567"), QStringLiteral("1537500"), false},
        {"MaskEdit_N", QStringLiteral("9999999"), QStringLiteral("9999999"), QStringLiteral("1537500"), false},
        {"MaskEdit_M3", QStringLiteral("999"), QStringLiteral("999"), QStringLiteral("153596250"), false},
        {"MaskEdit_M2", QStringLiteral("999"), QStringLiteral("999"),
         QStringLiteral("M0xM1xM2xM3xM4 > 2147483647"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field + (" " + c.typed.toStdString()));
        Type(Edit(c.field), c.typed);
        EXPECT_EQ(Edit(c.field)->text(), c.kept);
        EXPECT_EQ(Edit("Edit1")->text(), c.realNmax);
        EXPECT_EQ(Edit("Edit1")->palette().color(QPalette::Text), c.error ? QColor(Qt::red) : QColor(Qt::black));
        EXPECT_EQ(Edit("Edit1")->font().pixelSize(), c.error ? 11 : 13);
        EXPECT_EQ(Button("ButtonNext")->isEnabled(), !c.error);
        EXPECT_EQ(ToolNextOn(*main), !c.error);
        if (c.error) {
            EXPECT_EQ(main->State().numbers.Nmax, 0);
            EXPECT_EQ(main->State().numbers.M0, 0);
            // Next from the toolbar while the input is refused asks nothing.
            main->ToolButtonNextClick();
            ServeQueue();
            EXPECT_EQ(OpenStageCode(), StageStartCalc);
        }
        if (c.kept.isEmpty())
            Type(Edit(c.field), QStringLiteral("10"));
        else if (c.error)
            Type(Edit(c.field), QStringLiteral("50"));
    }
    // An M0 that is no whole number (the check lets none through; the window refuses it too).
    auto& keys = main->State().formulas.SectionKeyList[1];
    const auto line = std::find(keys.begin(), keys.end(), "M[0]мп") - keys.begin();
    ASSERT_LT(std::size_t(line), keys.size());
    main->State().formulas.SectionFormulaList[1][std::size_t(line)] = "2,5";
    Type(Edit("MaskEdit_M2"), QStringLiteral("50"));
    ASSERT_TRUE(Button("ButtonNext")->isEnabled());
    ClickRadio("RadioGroup1", 1);
    EXPECT_EQ(Edit("Edit2")->text(), QStringLiteral("2,5"));
    EXPECT_EQ(Edit("Edit1")->text(), QStringLiteral("M0 в prm.ini должно быть целым >0"));
    EXPECT_EQ(Edit("Edit1")->palette().color(QPalette::Text), QColor(Qt::red));
    EXPECT_FALSE(Button("ButtonNext")->isEnabled());
    EXPECT_FALSE(ToolNextOn(*main));
}

TEST_F(InputStagesTest, SelectionSetFromCodeRaisesTheRadioHandlers)
{
    ShowIdleWithInputStages();
    StartCalculation();
    auto* group1 = Control<RadioGroup>("RadioGroup1");
    auto* group2 = Control<RadioGroup>("RadioGroup2");
    group2->SetItemIndex(2);
    EXPECT_EQ(Calc().DevKind, 3);
    group1->SetItemIndex(1);
    EXPECT_EQ(Calc().CompPrinciple, 2);
    EXPECT_EQ(Edit("Edit2")->text(), QStringLiteral("2"));
    group1->SetItemIndex(0);
    EXPECT_EQ(Edit("Edit2")->text(), QStringLiteral("1"));
    EXPECT_TRUE(Button("ButtonNext")->isEnabled());
}

TEST_F(InputStagesTest, StartAfterStopOffersThePreviousNumbersWithNoChoice)
{
    ShowIdleWithInputStages();
    StartCalculation();
    SetTask(QStringLiteral("4800"), {QStringLiteral("4"), QStringLiteral("3"), QStringLiteral("20"), QStringLiteral("20")});
    Choose(0, 1);
    ASSERT_TRUE(Button("ButtonNext")->isEnabled());

    boxes->Expect(BoxAnswer::Yes);
    QTest::mouseClick(Button("ButtonExit"), Qt::LeftButton);
    ServeQueue();
    EXPECT_EQ(boxes->Last().caption, QStringLiteral("Закрытие расчета"));
    ASSERT_EQ(main->ChildWindowCount(), 0);

    StartCalculation();
    EXPECT_EQ(Edit("MaskEdit_N")->text(), QStringLiteral("4800"));
    EXPECT_EQ(Edit("MaskEdit_M1")->text(), QStringLiteral("4"));
    EXPECT_EQ(Edit("MaskEdit_M2")->text(), QStringLiteral("3"));
    EXPECT_EQ(Edit("MaskEdit_M3")->text(), QStringLiteral("20"));
    EXPECT_EQ(Edit("MaskEdit_M4")->text(), QStringLiteral("20"));
    EXPECT_EQ(Edit("Edit1")->text(), QStringLiteral("4800"));
    EXPECT_EQ(Edit("Edit2")->text(), QStringLiteral("1"));
    EXPECT_EQ(Control<RadioGroup>("RadioGroup1")->ItemIndex(), -1);
    EXPECT_EQ(Control<RadioGroup>("RadioGroup2")->ItemIndex(), -1);
    EXPECT_FALSE(Button("ButtonNext")->isEnabled());
    EXPECT_FALSE(ToolNextOn(*main));
}

TEST_F(InputStagesTest, ClosingTheStartWindowAsksToStop)
{
    ShowIdleWithInputStages();
    StartCalculation();
    boxes->Expect(BoxAnswer::No);
    main->Workspace()->subWindowList().front()->close();
    ServeQueue();
    EXPECT_EQ(boxes->Last().caption, QStringLiteral("Закрытие расчета"));
    EXPECT_EQ(OpenStageCode(), StageStartCalc);
    // Back does nothing in the first stage, from its button or from the toolbar.
    Stage()->findChild<QPushButton*>(QStringLiteral("ButtonBack"))->click();
    main->ToolButtonBackClick();
    ServeQueue();
    EXPECT_EQ(OpenStageCode(), StageStartCalc);
    EXPECT_EQ(boxes->shown.size(), 1u);
}

TEST_F(InputStagesTest, KeyboardAloneLeadsFromStartToTable1)
{
    ShowIdleWithInputStages();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    QTest::keyClick(main.get(), Qt::Key_F5);
    ServeQueue();
    ASSERT_EQ(OpenStageCode(), StageStartCalc);
    auto press = [](Qt::Key key) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, key);
    };
    ASSERT_EQ(QApplication::focusWidget(), Edit("MaskEdit_N"));
    for (int i = 0; i < 5; ++i)
        press(Qt::Key_Tab);
    press(Qt::Key_Space);  // the first principle
    press(Qt::Key_Tab);
    press(Qt::Key_Space);  // the first device
    press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), Button("ButtonNext"));
    boxes->Expect(BoxAnswer::Yes);
    press(Qt::Key_Return);
    ServeQueue();
    ASSERT_EQ(OpenStageCode(), StageContCalc);

    ASSERT_EQ(QApplication::focusWidget(), LevelEdit(1));
    QTest::keyClicks(LevelEdit(1), QStringLiteral("20"));
    press(Qt::Key_Return);
    EXPECT_EQ(Rows(1), (std::vector<std::string>{"10", "20", "125000"}));
    // Each level: its field, its list (the disabled buttons are passed over).
    for (int i = 0; i < 9; ++i)
        press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), Button("ButtonNext"));
    press(Qt::Key_Return);
    ServeQueue();
    EXPECT_EQ(OpenStageCode(), StageTab1);
    EXPECT_TRUE(boxes->answers.empty());
}

}  // namespace
}  // namespace prm::gui::test
