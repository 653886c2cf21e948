#pragma once
// A chart of one result column across the layout variants (across the rows of the level lists
// for Table 1, across the construction elements for Tables 7 and 8): the student picks the
// column, bars or a line with points, and a logarithmic axis when the values span more than two
// decades. Cells without a number are left out and the window says which. The chart can be
// saved as PNG or SVG.

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

#include "core/stages/chartdata.h"

class QCheckBox;
class QChart;
class QChartView;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace prm::gui {

class ChartWindow final : public QDialog {
    Q_OBJECT
public:
    struct Column {
        QString title;     // in the list: "Таблица 9: fс, ГГц"
        QString axisHtml;  // the typeset name and unit for the value axis
        QString categoryTitle;  // what the labels along the other axis are
        ChartData data;
    };
    // Asks where to save the picture: a file name, or an empty text for none.
    using ChooseFile = std::function<QString(QWidget* owner, const QString& caption, const QString& filter)>;

    ChartWindow(QWidget* owner, std::vector<Column> columns, ChooseFile chooseFile);

    int columnCount() const { return static_cast<int>(columns_.size()); }
    void showColumn(int index);
    void setBars(bool bars);
    void setLogarithmic(bool on);

    // What the chart shows now: the labels along the axis and their values.
    QStringList categories() const;
    std::vector<double> values() const;
    bool logarithmicOffered() const;
    QString note() const;
    QString axisTitle() const;

    bool savePng(const QString& path) const;
    bool saveSvg(const QString& path) const;

private:
    void redraw();
    void saveAs(bool svg);

    std::vector<Column> columns_;
    ChooseFile chooseFile_;
    int current_ = 0;
    bool bars_ = true;
    bool logarithmic_ = false;
    QComboBox* columnBox_;
    QRadioButton* barsButton_;
    QRadioButton* lineButton_;
    QCheckBox* logarithmicBox_;
    QChart* chart_;
    QChartView* view_;
    QLabel* noteLabel_;
    QPushButton* pngButton_;
    QPushButton* svgButton_;
};

}  // namespace prm::gui
