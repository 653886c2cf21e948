#pragma once
// The part of every stage window that the main window relies on:
// - shown: its close flag is false and the commands are those of its stage;
// - Back and Next set the close flag and post NavBack or NavNext; Exit posts NavStop;
// - a close attempt while the flag is false is refused and becomes NavStop, so that closing
//   the window (its close box, closing the main window) asks whether to close the calculation.
// The main window then closes the window, which is destroyed with its workspace frame.

#include <QWidget>

#include <cstdint>
#include <functional>

#include "gui/shell/ShellHost.h"

namespace prm::gui {

class StageWindow : public QWidget {
    Q_OBJECT
public:
    StageWindow(int stageCode, ShellHost& host, QWidget* parent = nullptr);

    int StageCode() const { return stageCode_; }
    std::uint64_t WindowId() const { return windowId_; }
    void SetWindowId(std::uint64_t id) { windowId_ = id; }

    // Whether the main window shows this stage maximised in its workspace.
    virtual bool OpensMaximized() const { return true; }

    // The stage's own buttons; the toolbar's Back and Next call these directly.
    virtual void ButtonBackClick();
    virtual void ButtonNextClick();
    virtual void ButtonExitClick();

    // The close query: true when the close flag allows it; otherwise posts NavStop.
    bool FormCloseQuery();

protected:
    ShellHost& Host() { return host_; }
    void SetCloseAllowed(bool allowed) { host_.SetCloseAllowed(stageCode_, allowed); }
    void PostRequest(int request);
    // Keeps the toolbar's Back and Next in step with the stage's own buttons.
    void SyncToolbarNavigation(bool backOn, bool nextOn) { host_.SetToolbarNavigation(backOn, nextOn); }
    // Called on every show after the stage's command state is set: a stage brings the
    // toolbar in step with its buttons here.
    virtual void StageShown() {}

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    int stageCode_;
    ShellHost& host_;
    std::uint64_t windowId_ = 0;
};

// Creates the window of a stage, or nullptr when the program has none for that code.
using StageFactory = std::function<StageWindow*(int stageCode, ShellHost& host)>;

}  // namespace prm::gui
