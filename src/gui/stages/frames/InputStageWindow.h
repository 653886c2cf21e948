#pragma once
// The frame of the two input stages (initial data, level values): a stage window of fixed
// client size in a frame with only a close box, centred in the workspace when it is shown.

#include <QSize>

#include "gui/stages/frames/StageWindow.h"

namespace prm::gui {

class InputStageWindow : public StageWindow {
    Q_OBJECT
public:
    InputStageWindow(int stageCode, WindowHost& host, QSize clientSize);

    bool opensMaximized() const override { return false; }
    QSize sizeHint() const override { return clientSize_; }
    QSize minimumSizeHint() const override { return clientSize_; }

protected:
    // Sizes the frame around the client area and centres it; call from stageShown().
    void placeInWorkspace();
    bool event(QEvent* event) override;

private:
    QSize clientSize_;
};

}  // namespace prm::gui
