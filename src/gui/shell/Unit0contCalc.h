#pragma once
// The level values stage: per layout level a short list of values of Mi (the task value, the
// level's maximum and what the student adds), each of which becomes one row of the result
// tables. The lists' rules are the engine's (core/shell/levelvalues.h); Next hands the lists to
// the engine, which lays out Tab_1 and the row map, and the Table 1 stage opens.

#include <array>

#include "core/shell/levelvalues.h"
#include "gui/shell/InputWidgets.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace prm {
class Calculation;
}

namespace prm::gui {

class TaskInfoBlock;

class TForm0contCalc final : public InputStageWindow {
    Q_OBJECT
public:
    TForm0contCalc(ShellHost& host, Calculation& calc);

    void ButtonBackClick() override;
    void ButtonNextClick() override;

protected:
    void StageShown() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The controls of one layout level n = 1 ... 4 (index n - 1).
    struct Level {
        QLabel* title = nullptr;  // LabelMn1
        QLineEdit* edit = nullptr;  // MaskEditMn
        QLabel* limit = nullptr;  // LabelMn2
        QPushButton* add = nullptr;  // BitBtnMnadd
        QPushButton* del = nullptr;  // BitBtnMndel
        QTableWidget* grid = nullptr;  // StringGridMn
    };

    void FormShow();
    void MaskEditChange(int n);
    void MaskEditKeyDown(int n);
    void BitBtnAddClick(int n);
    void BitBtnDelClick(int n);
    void StringGridClick(int n);
    // Shows list n in its grid and selects its row `selected`.
    void ShowList(int n);
    int LevelMaxOf(int n);
    int TaskValueOf(int n);
    Level& At(int n) { return levels_[static_cast<std::size_t>(n - 1)]; }
    LevelList& ListOf(int n) { return lists_[static_cast<std::size_t>(n - 1)]; }

    Calculation& calc_;
    std::array<Level, 4> levels_;
    std::array<LevelList, 4> lists_;
    bool showingList_ = false;

    QLabel* Label0;
    TaskInfoBlock* TaskInfo;
    QPushButton* ButtonExit;
    QPushButton* ButtonBack;
    QPushButton* ButtonNext;
};

}  // namespace prm::gui
