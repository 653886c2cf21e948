#pragma once
// Stand-in windows for stages whose real windows do not exist yet: each shows the stage's name
// and Back, Next and Exit buttons that follow the stage protocol, so that the chain of stages
// can be walked by hand.

#include "gui/shell/StageWindow.h"

class QPushButton;

namespace prm::gui {

class TFormStagePlaceholder final : public StageWindow {
    Q_OBJECT
public:
    TFormStagePlaceholder(int stageCode, ShellHost& host, QWidget* parent = nullptr);

protected:
    void StageShown() override;

private:
    QPushButton* ButtonBack;
    QPushButton* ButtonNext;
    QPushButton* ButtonExit;
};

// Caption of a stage window.
QString StageTitle(int stageCode);
// The class name of a stage's window ("TForm0startCalc", ...), used as its objectName.
QString StageWindowClassName(int stageCode);

// The program's stage factory: the real window of a stage where one exists, else a placeholder.
StageFactory DefaultStageFactory();

}  // namespace prm::gui
