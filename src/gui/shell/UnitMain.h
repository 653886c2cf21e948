#pragma once
// The main window: a workspace that holds one stage window at a time, the menus and toolbar
// whose states follow the program's state, the start and stop of a calculation, the moves
// between stages on StageMessage, and the formula file, help and About commands.
//
//   idle --Start--> stage 5 <-> 7 <-> 10 <-> 20 <-> ... <-> 90
//     ^                 |  (Close calculation, or any close attempt: "Закрыть расчет?")
//     +------Yes--------+
//
// It owns the ProgramState (formulas and the rest) for the whole run and the Calculation from
// Start to Stop, and hands both explicitly to the windows it opens.

#include <QMainWindow>
#include <QPointer>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "core/shell/programstate.h"
#include "core/stages/calculation.h"
#include "gui/platform/Platform.h"
#include "gui/shell/ShellHost.h"
#include "gui/shell/StageWindow.h"

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;
class QToolButton;

namespace prm::gui {

class TFormMain final : public QMainWindow, public ShellHost {
    Q_OBJECT
public:
    struct Config {
        QString programDir;  // where prm.ini and prm.hlp are looked for
        Platform platform;
        StageFactory stageFactory;
        // Makes the data of one calculation; nullptr (or an exception) means it cannot be made.
        std::function<std::unique_ptr<Calculation>()> createCalculation;
        std::string decimalPoint = ",";
    };

    explicit TFormMain(Config config, QWidget* parent = nullptr);
    ~TFormMain() override;

    // Commands, as the menu, toolbar and shortcuts run them.
    void NF_GoGoGoClick();
    void NF_StopCalcClick();
    void NF_SaveClick() {}
    void NF_ExitClick();
    void NS_CheckFileClick();
    void NS_CreateFileClick();
    void NH_HelpClick();
    void NH_AboutClick();
    void ToolButtonBackClick();
    void ToolButtonNextClick();
    void SetIdleCommandState();

    QMdiArea* Workspace() const { return workspace_; }
    int ChildWindowCount() const;
    // The stage window shown now, or nullptr.
    StageWindow* CurrentStage() const;
    QString HelpFilePath() const;

    // ShellHost
    ProgramState& State() override { return state_; }
    MessageBoxes& Boxes() override { return *platform_.boxes; }
    QWidget* BoxOwner() override { return this; }
    QString ProgramDir() const override { return programDir_; }
    Calculation* CurrentCalculation() override { return calculation_.get(); }
    bool CloseAllowed(int stageCode) const override;
    void SetCloseAllowed(int stageCode, bool allowed) override;
    void PostStageMessage(const StageMessage& message) override;
    void EnterStageCommandState(int stageCode) override;
    void SetToolbarNavigation(bool backOn, bool nextOn) override;
    void SetStartEnabled(bool on) override;
    void ServiceWindowOpened() override;
    void CheckWindowClosed() override;
    void CreateWindowClosed() override;
    void FormulaCheckFinished(bool passed) override;

signals:
    // The check of the formula file has run (at start-up or by the Check command).
    void formulaCheckDone(bool passed);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateActions();
    void CreateMenus();
    void CreateToolBar();
    QAction* MakeAction(const char* name, const QString& text, const QString& hint);

    void FormShow();
    bool FormCloseQuery();
    void StageMessageReceived(const StageMessage& message);
    bool OpenStage(int stageCode);
    void CloseStageWindows();
    QMdiSubWindow* AddServiceWindow(QWidget* window);
    void ReportChildCount(int count, const QString& suffix);
    void ToolbarNavigationClick(int request);

    void SetMenuEnabled(QMenu* menu, bool on);
    void SetStopCommand(bool on);
    void SetSaveCommand(bool on);

    Platform platform_;
    StageFactory stageFactory_;
    std::function<std::unique_ptr<Calculation>()> createCalculation_;
    QString programDir_;
    ProgramState state_;
    std::unique_ptr<Calculation> calculation_;

    // The close flag of each stage window class, in StageOrder.
    std::array<bool, StageOrder.size()> closeAllowed_{};
    // The stage window open now and the id its messages carry.
    QPointer<QMdiSubWindow> stageFrame_;
    QPointer<StageWindow> stageWindow_;
    std::uint64_t lastWindowId_ = 0;
    bool formShown_ = false;
    bool askingStop_ = false;

    QMdiArea* workspace_;
    QMenu* NFile = nullptr;
    QMenu* NService = nullptr;
    QMenu* NHelp = nullptr;
    QAction* NF_GoGoGo = nullptr;
    QAction* NF_StopCalc = nullptr;
    QAction* NF_Save = nullptr;
    QAction* NF_Exit = nullptr;
    QAction* NS_CheckFile = nullptr;
    QAction* NS_CreateFile = nullptr;
    QAction* NH_Help = nullptr;
    QAction* NH_About = nullptr;
    QToolBar* ToolBar1 = nullptr;
    QAction* ToolStart = nullptr;
    QAction* ToolStop = nullptr;
    QAction* ToolSave = nullptr;
    QAction* ToolBack = nullptr;
    QAction* ToolNext = nullptr;
};

}  // namespace prm::gui
