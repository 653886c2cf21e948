#pragma once
// What the main window offers the windows it opens. Stage windows and the formula file windows
// take it explicitly; they never look for the main window themselves.

#include <QString>

#include "core/state/programstate.h"
#include "core/state/stagecodes.h"

class QWidget;

namespace prm {
class Calculation;
}

namespace prm::gui {

class MessageBoxes;

class WindowHost {
public:
    virtual ~WindowHost() = default;

    virtual ProgramState& state() = 0;
    virtual MessageBoxes& boxes() = 0;
    virtual QWidget* boxOwner() = 0;
    // The program's own directory, where "prm.ini" and "prm.hlp" live (no trailing separator).
    virtual QString programDir() const = 0;

    // Stage windows. The calculation exists from the start command to the stop command.
    virtual Calculation* calculation() = 0;
    virtual bool closeAllowed(int stageCode) const = 0;
    virtual void setCloseAllowed(int stageCode, bool allowed) = 0;
    virtual void postStageMessage(const StageMessage& message) = 0;
    virtual void enterStageCommandState(int stageCode) = 0;
    virtual void setToolbarNavigation(bool backOn, bool nextOn) = 0;

    // Formula file windows.
    virtual void setStartEnabled(bool on) = 0;
    virtual void serviceWindowOpened() = 0;
    virtual void checkWindowClosed() = 0;
    virtual void newFileWindowClosed() = 0;
    virtual void formulaCheckFinished(bool passed) = 0;
};

}  // namespace prm::gui
