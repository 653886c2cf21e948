#pragma once
// The initial data stage: the student types Nmax and M1 ... M4 and chooses the layout principle
// and the device kind. Every change is validated by the engine, which also keeps the last valid
// numbers for the next calculation; Next asks whether to go on with the real Nmax M0 x ... x M4
// and fills the first level values.

#include "gui/shell/InputWidgets.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace prm {
class Calculation;
}

namespace prm::gui {

class TForm0startCalc final : public InputStageWindow {
    Q_OBJECT
public:
    // `calc` is the calculation the shell started; the window writes its choices.
    TForm0startCalc(ShellHost& host, Calculation& calc);

    // Back leads nowhere from the first stage.
    void ButtonBackClick() override {}
    void ButtonNextClick() override;

protected:
    void StageShown() override;

private:
    void FormShow();
    // The handler of every field and of both radio groups once their own step is done.
    void FieldChange();
    bool ValidateInitialData();
    void RadioGroup1Click();
    void RadioGroup2Click();

    Calculation& calc_;
    bool fillingFields_ = false;

    QGroupBox* GroupBox1;
    QLineEdit* MaskEdit_N;
    QLineEdit* Edit2;
    QLineEdit* MaskEdit_M1;
    QLineEdit* MaskEdit_M2;
    QLineEdit* MaskEdit_M3;
    QLineEdit* MaskEdit_M4;
    QLineEdit* Edit1;
    QLabel* Label8;
    RadioGroup* RadioGroup1;
    RadioGroup* RadioGroup2;
    QPushButton* ButtonExit;
    QPushButton* ButtonBack;
    QPushButton* ButtonNext;
};

}  // namespace prm::gui
