#include "gui/shell/StageWindow.h"

#include <QCloseEvent>
#include <QShowEvent>

namespace prm::gui {

StageWindow::StageWindow(int stageCode, ShellHost& host, QWidget* parent)
    : QWidget(parent), stageCode_(stageCode), host_(host)
{
    SetCloseAllowed(false);
}

void StageWindow::ButtonBackClick()
{
    SetCloseAllowed(true);
    PostRequest(NavBack);
}

void StageWindow::ButtonNextClick()
{
    SetCloseAllowed(true);
    PostRequest(NavNext);
}

void StageWindow::ButtonExitClick()
{
    SetCloseAllowed(false);
    PostRequest(NavStop);
}

bool StageWindow::FormCloseQuery()
{
    if (host_.CloseAllowed(stageCode_))
        return true;
    PostRequest(NavStop);
    return false;
}

void StageWindow::PostRequest(int request)
{
    host_.PostStageMessage({stageCode_, request, windowId_});
}

void StageWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A restore from the minimised state is a spontaneous show: the stage is the same one.
    if (event->spontaneous())
        return;
    SetCloseAllowed(false);
    host_.EnterStageCommandState(stageCode_);
    StageShown();
}

void StageWindow::closeEvent(QCloseEvent* event)
{
    if (FormCloseQuery())
        event->accept();
    else
        event->ignore();
}

}  // namespace prm::gui
