#pragma once
// The best split of Nmax into M1 ... M4 for one principle, device and technology: the goal and
// the limits the student sets, the search on every core with its progress and a cancel, what it
// covered, and the top splits with their key figures, each openable as a normal calculation.

#include <QWidget>

#include "core/designspace/bestsplit.h"
#include "gui/designspace/BackgroundJob.h"
#include "gui/designspace/DesignSpaceWindow.h"

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace prm::gui {

class BestSplitView final : public QWidget {
    Q_OBJECT
public:
    BestSplitView(const ProgramState& program, const DesignSpaceTask& task, QWidget* parent);

    void setGoal(SplitGoal goal);
    void setLimits(const QString& maxPins, const QString& maxLayers, const QString& maxSide);
    void setTolerance(double percent);
    // Starts the search; `wait` holds until it has ended (tests).
    void start(bool wait = false);
    void cancel();
    bool searching() const { return job_.running(); }

    const BestSplitResult& result() const { return result_; }
    QString summary() const;
    QTableWidget* resultsTable() const { return results_; }
    // Asks to open the split of row `row` of the results in the stage windows.
    void open(int row);

signals:
    void openRequested(const HeadlessTask& task);

private:
    void showResult();

    const ProgramState& program_;
    HeadlessTask base_;
    BestSplitRequest running_;
    BestSplitResult result_;
    BackgroundJob job_;

    QComboBox* principleBox_;
    QComboBox* deviceBox_;
    QComboBox* chipSetBox_;
    QComboBox* goalBox_;
    QLineEdit* maxPinsField_;
    QLineEdit* maxLayersField_;
    QLineEdit* maxSideField_;
    QDoubleSpinBox* toleranceBox_;
    QSpinBox* topBox_;
    QPushButton* startButton_;
    QPushButton* cancelButton_;
    QPushButton* openButton_;
    QProgressBar* progress_;
    QLabel* summaryLabel_;
    QTableWidget* results_;
};

}  // namespace prm::gui
