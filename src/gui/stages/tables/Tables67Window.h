#pragma once
// The Tables 6 and 7 stage: routing capacity and layer counts per layout variant, and the main
// conductor parameters per construction element. For a multilayer printed board the student
// first enters the number of traces between two through holes and the holes' minimal pitch; the
// other devices are computed at once.

#include "gui/stages/frames/TableStageWindow.h"

class QGroupBox;
class QLineEdit;
class QPushButton;

namespace prm::gui {

class Tables67Window final : public TableStageWindow {
    Q_OBJECT
public:
    Tables67Window(WindowHost& host, Calculation& calc);

    void computeWithInputs();

protected:
    void prepare() override;
    void fillGrids() override;
    void compute() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void inputsChanged();

    QGroupBox* inputGroup_;
    QLineEdit* tracesField_;
    QLineEdit* holePitchField_;
    QPushButton* computeButton_;
};

}  // namespace prm::gui
