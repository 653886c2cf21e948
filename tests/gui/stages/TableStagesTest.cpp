#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QToolButton>

#include "core/state/calculation.h"
#include "stages/TableStagesTest.h"

namespace prm::gui::test {

namespace {

bool ToolOn(const MainWindow& main, const char* name)
{
    const auto* button = main.findChild<QToolButton*>(QString::fromLatin1(name));
    return button && button->isEnabled();
}

// Saves a picture of the main window when PRM_SCREENSHOT_DIR names a folder (for looking at).
void Snapshot(QWidget* window, const QString& name)
{
    const QString folder = qEnvironmentVariable("PRM_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        window->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

}  // namespace

class TableStagesWalk : public TableStagesTest {
protected:
    // Presses Tab until `target` has the focus, then Enter: what a student does without a mouse.
    void PressByKeys(QWidget* target)
    {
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
            cmos->setFocus();
            QTest::keyClick(cmos, Qt::Key_Space);
        } else {
            ClickRadio("technologyGroup", 2);
        }
        ASSERT_TRUE(Table()->computed());
        EXPECT_EQ(Calc().ChipSet, 3);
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
