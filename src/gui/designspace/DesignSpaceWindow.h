#pragma once
// The design space as the program's second job: the task entered so far computed for many
// choices at once, in three pages: every principle, device and technology side by side
// (CompareView), one input over a range (SweepView), and the best split of Nmax (BestSplitView),
// whose answers open as a normal calculation in the stage windows.
//
// The window works on a copy of the program state over the same shared formula set, so nothing
// it computes touches the calculation the student has open.

#include <QDialog>

#include <functional>
#include <optional>

#include "core/stages/headless.h"
#include "core/state/programstate.h"

class QTabWidget;

namespace prm::gui {

class BestSplitView;
class CompareView;
class SweepView;

// Asks where to save a file: a file name, or an empty text for none.
using ChooseFile = std::function<QString(QWidget* owner, const QString& caption, const QString& filter)>;

// What the window starts from: the task's Nmax and M1 ... M4, the choices made so far (else the
// first of each), the pitch a4 and the board inputs the student entered (else none: the formula's
// pitch, the stage's first board inputs).
struct DesignSpaceTask {
    HeadlessTask task;
    bool choicesMade = false;
};

class DesignSpaceWindow final : public QDialog {
    Q_OBJECT
public:
    enum Page { ComparePage, SweepPage, BestSplitPage };

    DesignSpaceWindow(QWidget* owner, const ProgramState& program, DesignSpaceTask task, ChooseFile chooseFile);
    ~DesignSpaceWindow() override;

    void showPage(Page page);
    CompareView* compareView() const { return compare_; }
    SweepView* sweepView() const { return sweep_; }
    BestSplitView* bestSplitView() const { return best_; }

    // The task the student chose to open in the stage windows, once the window has closed.
    const std::optional<HeadlessTask>& taskToOpen() const { return taskToOpen_; }

private:
    ProgramState program_;
    std::optional<HeadlessTask> taskToOpen_;
    QTabWidget* pages_;
    CompareView* compare_;
    SweepView* sweep_;
    BestSplitView* best_;
};

}  // namespace prm::gui
