#pragma once
// One input of the task over a range (Nmax with a split per point, M1 ... M4, the pitch a4, the
// board's inputs, or a number of the formula file replaced for the sweep only), for the chosen
// combinations: one result against it as a line per combination (logarithmic axes where a range
// spans two decades), the table of points, the points that failed named under the chart.

#include <QWidget>

#include "core/designspace/sweep.h"
#include "gui/designspace/BackgroundJob.h"
#include "gui/designspace/DesignSpaceWindow.h"

class QChartView;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace prm::gui {

class SweepView final : public QWidget {
    Q_OBJECT
public:
    SweepView(const ProgramState& program, const DesignSpaceTask& task, ChooseFile chooseFile, QWidget* parent);

    // The inputs the sweep can vary: parameter names as prm-cli's --param takes them.
    QStringList parameterNames() const;
    void setParameter(const QString& name);
    void setRange(double from, double to, int points, bool logarithmic);
    void setCombinations(const std::vector<Combination>& combinations);
    void setPlottedColumn(int column);
    // Starts the sweep; `wait` holds until it has ended (tests).
    void start(bool wait = false);

    const SweepResult& result() const { return result_; }
    bool logarithmicX() const { return logX_; }
    bool logarithmicY() const { return logY_; }
    QString failedPoints() const;
    std::string csv() const;

private:
    void fillDefaults();
    void showResult();
    void drawChart();

    const ProgramState& program_;
    HeadlessTask base_;
    ChooseFile chooseFile_;
    SweepResult result_;
    SweepRequest running_;
    BackgroundJob job_;
    bool logX_ = false;
    bool logY_ = false;

    QComboBox* parameterBox_;
    QStringList parameters_;
    QLineEdit* fromField_;
    QLineEdit* toField_;
    QSpinBox* pointsBox_;
    QCheckBox* logBox_;
    QListWidget* combinationList_;
    QComboBox* columnBox_;
    QComboBox* variantBox_;
    QPushButton* startButton_;
    QProgressBar* progress_;
    QChartView* chartView_;
    QTableWidget* points_;
    QLabel* noteLabel_;
};

}  // namespace prm::gui
