// Every window the program opens lies inside the usable area of the main window's screen (800 x
// 600 offscreen, see support/main.cpp), also when the main window is not maximised.

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "gui/mainwindow/AboutDialog.h"
#include "gui/platform/HelpViewer.h"
#include "stages/TableStagesTest.h"

namespace prm::gui::test {
namespace {

class ScreenPlacementTest : public TableStagesTest {
protected:
    // Where `window` lies, frame included, if outside the screen's usable area.
    void ExpectInside(const QWidget* window, const QString& what)
    {
        const QRect area = main->screen()->availableGeometry();
        EXPECT_TRUE(area.contains(window->frameGeometry()))
            << what.toStdString() << ": " << window->frameGeometry().x() << "," << window->frameGeometry().y() << " "
            << window->frameGeometry().width() << "x" << window->frameGeometry().height() << " on " << area.width()
            << "x" << area.height();
        EXPECT_TRUE(window->isWindow()) << what.toStdString() << " is a window of its own, which can be moved";
    }
};

TEST_F(ScreenPlacementTest, EveryWindowOpensInsideTheScreenOfTheMainWindow)
{
    ASSERT_TRUE(QFile::copy(QStringLiteral(PRM_SOURCE_DIR "/data/prm.hlp"), hlpPath));
    ShowIdleWithAllStages();
    // Not maximised, and low on the right: what opens over it must not follow it off the screen.
    const QRect area = main->screen()->availableGeometry();
    main->setGeometry(area.right() - 520, area.bottom() - 360, 500, 340);
    ServeQueue();

    Find<QAction>("helpAction")->trigger();
    // A window is placed while it is being shown; it need not be on the display yet.
    auto* help = main->findChild<HelpWindow*>();
    ASSERT_NE(help, nullptr);
    ExpectInside(help, QStringLiteral("help"));
    help->close();

    // About runs modally by itself: look at it while it is open.
    bool aboutSeen = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* about = qobject_cast<AboutDialog*>(QApplication::activeModalWidget());
        if (!about || aboutSeen || !about->isVisible())
            return;
        aboutSeen = true;
        ExpectInside(about, QStringLiteral("About"));
        about->accept();
    });
    poll.start();
    QTimer::singleShot(10000, [] {
        if (auto* modal = QApplication::activeModalWidget())
            modal->close();
    });
    Find<QAction>("aboutAction")->trigger();
    poll.stop();
    EXPECT_TRUE(aboutSeen);

    // The viewers and the chart of a table stage.
    EnterTable1(0);
    WaitComputed();
    QStringList seen;
    runModal = [&](QDialog& dialog) {
        dialog.show();
        ExpectInside(&dialog, dialog.windowTitle());
        seen << dialog.windowTitle();
        dialog.close();
    };
    for (const char* button : {"errorsButton", "formulasButton", "chartButton"}) {
        Button(button)->setEnabled(true);  // no errors: the list is empty, the window is the same
        QTest::mouseClick(Button(button), Qt::LeftButton);
    }
    EXPECT_EQ(seen.size(), 3) << seen.join(QStringLiteral(" | ")).toStdString();
}

}  // namespace
}  // namespace prm::gui::test
