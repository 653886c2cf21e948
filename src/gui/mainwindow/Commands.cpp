#include "gui/mainwindow/Commands.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

#include "core/state/stagecodes.h"
#include "gui/widgets/Pictures.h"

namespace prm::gui {

Commands::Commands(QMainWindow* window) : QObject(window), window_(window)
{
    setObjectName(QStringLiteral("commands"));
    const QString startHint = QStringLiteral("Начать новый расчет");
    const QString stopHint = QStringLiteral("Закрыть текущий расчет");
    const QString saveHint = QStringLiteral("Сохранить текущие результаты расчета в файл");

    start = makeAction("startAction", QStringLiteral("&Начать расчет"), startHint);
    start->setShortcut(Qt::Key_F5);
    QFont defaultItem = start->font();
    defaultItem.setBold(true);
    start->setFont(defaultItem);
    stop = makeAction("stopAction", QStringLiteral("&Закрыть расчет"), stopHint);
    save = makeAction("saveAction", QStringLiteral("&Сохранить"), saveHint);
    save->setShortcut(QKeySequence::Save);
    exit = makeAction("exitAction", QStringLiteral("&Выход"), QStringLiteral("Выход из программы"));
    check = makeAction("checkAction", QStringLiteral("&Проверить файл формул"), QString());
    check->setShortcut(Qt::Key_F4);
    create = makeAction("createAction", QStringLiteral("С&оздать файл формул"), QString());
    explore = makeAction("exploreAction", QStringLiteral("Сра&внение вариантов..."),
                         QStringLiteral("Задача для всех принципов, устройств и схемотехники, изменение параметра, "
                                        "лучшее разбиение Nmax"));
    explore->setEnabled(false);
    help = makeAction("helpAction", QStringLiteral("Справка..."), QString());
    help->setShortcut(Qt::Key_F1);
    about = makeAction("aboutAction", QStringLiteral("&О программе"), QString());

    toolStart = makeAction("startToolAction", startHint, startHint);
    toolStart->setIcon(ToolbarIcon(ToolIcon::Start));
    toolStop = makeAction("stopToolAction", stopHint, stopHint);
    toolStop->setIcon(ToolbarIcon(ToolIcon::Stop));
    toolSave = makeAction("saveToolAction", saveHint, saveHint);
    toolSave->setIcon(ToolbarIcon(ToolIcon::Save));
    toolBack = makeAction("backToolAction", QStringLiteral("Назад"), QStringLiteral("<<  Назад"));
    toolBack->setIcon(ToolbarIcon(ToolIcon::Back));
    toolNext = makeAction("nextToolAction", QStringLiteral("Далее"), QStringLiteral("Далее  >>"));
    toolNext->setIcon(ToolbarIcon(ToolIcon::Next));

    QMenuBar* menuBar = window->menuBar();
    menuBar->setObjectName(QStringLiteral("menuBar"));
    fileMenu_ = menuBar->addMenu(QStringLiteral("&Файл"));
    fileMenu_->setObjectName(QStringLiteral("fileMenu"));
    fileMenu_->addAction(start);
    fileMenu_->addAction(stop);
    fileMenu_->addSeparator();
    fileMenu_->addAction(save);
    fileMenu_->addSeparator();
    fileMenu_->addAction(exit);

    serviceMenu_ = menuBar->addMenu(QStringLiteral("&Сервис"));
    serviceMenu_->setObjectName(QStringLiteral("serviceMenu"));
    serviceMenu_->addAction(check);
    serviceMenu_->addSeparator();
    serviceMenu_->addAction(create);
    serviceMenu_->addSeparator();
    serviceMenu_->addAction(explore);

    helpMenu_ = menuBar->addMenu(QStringLiteral("&Помощь"));
    helpMenu_->setObjectName(QStringLiteral("helpMenu"));
    helpMenu_->addAction(help);
    helpMenu_->addSeparator();
    helpMenu_->addAction(about);

    toolBar_ = window->addToolBar(QStringLiteral("Панель инструментов"));
    toolBar_->setObjectName(QStringLiteral("toolBar"));
    toolBar_->setMovable(false);
    toolBar_->setIconSize(QSize(24, 24));
    toolBar_->addAction(toolStart);
    toolBar_->addSeparator();
    toolBar_->addAction(toolStop);
    toolBar_->addSeparator();
    toolBar_->addAction(toolSave);
    toolBar_->addSeparator();
    toolBar_->addAction(toolBack);
    toolBar_->addSeparator();
    toolBar_->addAction(toolNext);
    const std::pair<QAction*, const char*> names[] = {{toolStart, "startToolButton"},
                                                      {toolStop, "stopToolButton"},
                                                      {toolSave, "saveToolButton"},
                                                      {toolBack, "backToolButton"},
                                                      {toolNext, "nextToolButton"}};
    for (const auto& [action, name] : names)
        toolBar_->widgetForAction(action)->setObjectName(QString::fromLatin1(name));
    // Back and Next say what they do; the others are known by their pictures and hints.
    for (QAction* action : {toolBack, toolNext})
        qobject_cast<QToolButton*>(toolBar_->widgetForAction(action))->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
}

QAction* Commands::makeAction(const char* name, const QString& text, const QString& hint)
{
    auto* action = new QAction(text, window_);
    action->setObjectName(QString::fromLatin1(name));
    action->setToolTip(hint);
    action->setStatusTip(hint);
    return action;
}

void Commands::setExploreEnabled(bool on)
{
    explore->setEnabled(on);
}

bool Commands::fileMenuEnabled() const
{
    return fileMenu_->isEnabled();
}

bool Commands::serviceMenuEnabled() const
{
    return serviceMenu_->isEnabled();
}

void Commands::setMenuEnabled(QMenu* menu, bool on)
{
    menu->setEnabled(on);
    menu->menuAction()->setEnabled(on);
}

void Commands::setStartEnabled(bool on)
{
    start->setEnabled(on);
    toolStart->setEnabled(on);
}

void Commands::setStopEnabled(bool on)
{
    stop->setEnabled(on);
    toolStop->setEnabled(on);
}

void Commands::setSaveEnabled(bool on)
{
    save->setEnabled(on);
    toolSave->setEnabled(on);
}

void Commands::setIdle()
{
    setStartEnabled(true);
    setStopEnabled(false);
    setSaveEnabled(false);
    exit->setEnabled(true);
    check->setEnabled(true);
    create->setEnabled(true);
    setMenuEnabled(fileMenu_, true);
    setMenuEnabled(serviceMenu_, true);
    toolBar_->setEnabled(true);
    toolBack->setEnabled(false);
    toolNext->setEnabled(false);
}

void Commands::enterStage(int stageCode)
{
    setStartEnabled(false);
    setStopEnabled(true);
    setSaveEnabled(IsTableStage(stageCode));
    check->setEnabled(false);
    create->setEnabled(false);
    setMenuEnabled(fileMenu_, true);
    setMenuEnabled(serviceMenu_, true);
    toolBar_->setEnabled(true);
    toolBack->setEnabled(stageCode != StageStartCalc);
    toolNext->setEnabled(false);
}

void Commands::setToolbarNavigation(bool backOn, bool nextOn)
{
    toolBack->setEnabled(backOn);
    toolNext->setEnabled(nextOn);
}

void Commands::serviceWindowOpened()
{
    setMenuEnabled(serviceMenu_, false);
    setMenuEnabled(fileMenu_, false);
    toolBack->setEnabled(false);
    toolNext->setEnabled(false);
    toolBar_->setEnabled(false);
}

void Commands::checkWindowClosed()
{
    check->setEnabled(true);
    create->setEnabled(true);
    setMenuEnabled(serviceMenu_, true);
    setMenuEnabled(fileMenu_, true);
    toolBar_->setEnabled(true);
    toolBack->setEnabled(false);
    toolNext->setEnabled(false);
}

void Commands::newFileWindowClosed()
{
    setMenuEnabled(serviceMenu_, true);
    setMenuEnabled(fileMenu_, true);
    toolBar_->setEnabled(true);
}

void Commands::disableNavigation(QAction* toolButton, const QString& hint)
{
    toolButton->setToolTip(hint);
    toolButton->setEnabled(false);
}

}  // namespace prm::gui
