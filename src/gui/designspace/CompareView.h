#pragma once
// Every principle, device and technology for the task: a row each with the columns the student
// picks (the best value of each marked), the layout variant chosen, a failing combination with
// its first message; a grouped bar chart of one column; the table as CSV, the chart as PNG or SVG.

#include <QWidget>

#include "core/designspace/compare.h"
#include "core/designspace/figurestable.h"
#include "gui/designspace/DesignSpaceWindow.h"

class QChartView;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QTableWidget;

namespace prm::gui {

class CompareView final : public QWidget {
    Q_OBJECT
public:
    CompareView(const ProgramState& program, const DesignSpaceTask& task, ChooseFile chooseFile, QWidget* parent);

    // Computes every combination with the inputs in the fields.
    void compute();
    void setVariant(int variant);
    // Columns as indexes into FigureColumns().
    void setColumns(const std::vector<int>& columns);
    void chartColumn(int column);

    const CompareTable& table() const { return table_; }
    QTableWidget* resultsTable() const { return results_; }
    // The bars drawn: per principle, the values of the nine device and technology pairs.
    std::vector<std::vector<double>> chartValues() const { return chartValues_; }
    QString note() const;
    std::string csv() const;

private:
    struct ShownRows {
        std::vector<TaskFigures> figures;  // the shown columns only
        std::vector<FigureRow> rows;       // pointing into `figures`
    };
    ShownRows rows() const;
    void showTable();
    void drawChart();

    const ProgramState& program_;
    HeadlessTask base_;
    ChooseFile chooseFile_;
    CompareTable table_;
    int variant_ = 4;
    std::vector<int> shown_;
    int chartColumn_ = 0;
    std::vector<std::vector<double>> chartValues_;

    QLineEdit* pitchField_;
    QLineEdit* tracesField_;
    QLineEdit* holePitchField_;
    QComboBox* variantBox_;
    QListWidget* columnList_;
    QComboBox* chartColumnBox_;
    QTableWidget* results_;
    QChartView* chartView_;
    QLabel* noteLabel_;
};

}  // namespace prm::gui
