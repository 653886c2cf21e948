#include <QApplication>
#include <QScreen>

#include "gui/mainwindow/MainWindow.h"
#include "gui/mainwindow/StageRegistry.h"
#include "gui/platform/Looks.h"
#include "gui/platform/Platform.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    prm::gui::SetUpApplication(app);

    prm::gui::MainWindow::Config config;
    config.programDir = QCoreApplication::applicationDirPath();
    config.platform = prm::gui::Platform::Real();
    config.stageFactory = prm::gui::ProgramStageFactory();
    config.decimalPoint = prm::gui::UserDecimalPoint();
    prm::gui::MainWindow window(std::move(config));

    // For measuring the start-up time only: quit as soon as the start-up check has run.
    if (qEnvironmentVariableIsSet("PRM_QUIT_WHEN_IDLE")) {
        QObject::connect(&window, &prm::gui::MainWindow::formulaCheckDone, &app,
                         [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    }
    // Without a window manager (a bare X server) "maximised" means nothing: fill the screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window.setGeometry(screen->availableGeometry());
    window.showMaximized();
    // A window manager gives the new window the keyboard; a bare X server gives it to no one.
    window.activateWindow();
    return QApplication::exec();
}
