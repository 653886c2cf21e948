#pragma once
// What the main window offers the windows it opens. Stage windows and the formula file windows
// take it explicitly; they never look for the main window themselves.

#include <QString>

#include "core/shell/programstate.h"
#include "gui/shell/StageProtocol.h"

class QWidget;

namespace prm {
class Calculation;
}

namespace prm::gui {

class MessageBoxes;

class ShellHost {
public:
    virtual ~ShellHost() = default;

    virtual ProgramState& State() = 0;
    virtual MessageBoxes& Boxes() = 0;
    virtual QWidget* BoxOwner() = 0;
    // The program's own directory, where "prm.ini" and "prm.hlp" live (no trailing separator).
    virtual QString ProgramDir() const = 0;

    // Stage windows. The calculation exists from the start command to the stop command.
    virtual Calculation* CurrentCalculation() = 0;
    virtual bool CloseAllowed(int stageCode) const = 0;
    virtual void SetCloseAllowed(int stageCode, bool allowed) = 0;
    virtual void PostStageMessage(const StageMessage& message) = 0;
    virtual void EnterStageCommandState(int stageCode) = 0;
    virtual void SetToolbarNavigation(bool backOn, bool nextOn) = 0;

    // Formula file windows.
    virtual void SetStartEnabled(bool on) = 0;
    virtual void ServiceWindowOpened() = 0;
    virtual void CheckWindowClosed() = 0;
    virtual void CreateWindowClosed() = 0;
    virtual void FormulaCheckFinished(bool passed) = 0;
};

}  // namespace prm::gui
