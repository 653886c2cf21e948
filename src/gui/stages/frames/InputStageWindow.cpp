#include "gui/stages/frames/InputStageWindow.h"

#include <QEvent>
#include <QMdiSubWindow>

#include "gui/widgets/WorkspaceFrames.h"

namespace prm::gui {

InputStageWindow::InputStageWindow(int stageCode, WindowHost& host, QSize clientSize)
    : StageWindow(stageCode, host), clientSize_(clientSize)
{
    setFixedSize(clientSize_);
}

bool InputStageWindow::event(QEvent* event)
{
    // The frame's buttons must be settled while the frame is still hidden: changing them later
    // hides it again.
    if (event->type() == QEvent::ParentChange) {
        if (QMdiSubWindow* frame = FrameOf(this); frame && !frame->isVisible())
            UseDialogFrame(frame);
    }
    return StageWindow::event(event);
}

void InputStageWindow::placeInWorkspace()
{
    if (QMdiSubWindow* frame = FrameOf(this))
        SetOuterSizeCentred(this, frame->sizeHint());
}

}  // namespace prm::gui
