#include "gui/widgets/ChartWindow.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>

#include "gui/platform/Looks.h"
#include "gui/widgets/ChartPicture.h"

namespace prm::gui {

ChartWindow::ChartWindow(QWidget* owner, std::vector<Column> columns, ChooseFile chooseFile)
    : QDialog(owner, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      columns_(std::move(columns)),
      chooseFile_(std::move(chooseFile))
{
    setObjectName(QStringLiteral("ChartWindow"));
    setWindowTitle(QStringLiteral("График"));
    setModal(true);
    setMinimumSize(480, 360);
    resize(760, 520);
    setFont(SansFont(12));

    columnBox_ = new QComboBox(this);
    columnBox_->setObjectName(QStringLiteral("columnBox"));
    for (const Column& column : columns_)
        columnBox_->addItem(column.title);
    barsButton_ = new QRadioButton(QStringLiteral("Столбцы"), this);
    barsButton_->setObjectName(QStringLiteral("barsButton"));
    barsButton_->setChecked(true);
    lineButton_ = new QRadioButton(QStringLiteral("Линия с точками"), this);
    lineButton_->setObjectName(QStringLiteral("lineButton"));
    logarithmicBox_ = new QCheckBox(QStringLiteral("Логарифмическая шкала"), this);
    logarithmicBox_->setObjectName(QStringLiteral("logarithmicBox"));

    chart_ = new QChart;
    chart_->legend()->hide();
    view_ = new QChartView(chart_, this);
    view_->setObjectName(QStringLiteral("chartView"));
    view_->setRenderHint(QPainter::Antialiasing);
    noteLabel_ = new QLabel(this);
    noteLabel_->setObjectName(QStringLiteral("noteLabel"));
    noteLabel_->setWordWrap(true);
    pngButton_ = new QPushButton(QStringLiteral("Сохранить PNG..."), this);
    pngButton_->setObjectName(QStringLiteral("pngButton"));
    svgButton_ = new QPushButton(QStringLiteral("Сохранить SVG..."), this);
    svgButton_->setObjectName(QStringLiteral("svgButton"));
    auto* closeButton = new QPushButton(QStringLiteral("Закрыть"), this);
    closeButton->setObjectName(QStringLiteral("closeButton"));

    auto* choices = new QHBoxLayout;
    choices->addWidget(new QLabel(QStringLiteral("Параметр:"), this));
    choices->addWidget(columnBox_, 1);
    choices->addWidget(barsButton_);
    choices->addWidget(lineButton_);
    choices->addWidget(logarithmicBox_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(noteLabel_, 1);
    buttons->addWidget(pngButton_);
    buttons->addWidget(svgButton_);
    buttons->addWidget(closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(choices);
    layout->addWidget(view_, 1);
    layout->addLayout(buttons);

    connect(columnBox_, &QComboBox::currentIndexChanged, this, [this](int index) { showColumn(index); });
    connect(barsButton_, &QRadioButton::toggled, this, [this](bool on) { setBars(on); });
    connect(logarithmicBox_, &QCheckBox::toggled, this, [this](bool on) { setLogarithmic(on); });
    connect(pngButton_, &QPushButton::clicked, this, [this] { saveAs(false); });
    connect(svgButton_, &QPushButton::clicked, this, [this] { saveAs(true); });
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);

    if (!columns_.empty())
        showColumn(0);
}

void ChartWindow::showColumn(int index)
{
    if (index < 0 || index >= columnCount())
        return;
    current_ = index;
    if (columnBox_->currentIndex() != index)
        columnBox_->setCurrentIndex(index);
    logarithmicBox_->setEnabled(logarithmicOffered());
    if (!logarithmicOffered())
        logarithmic_ = false;
    logarithmicBox_->setChecked(logarithmic_);
    redraw();
}

void ChartWindow::setBars(bool bars)
{
    bars_ = bars;
    barsButton_->setChecked(bars);
    lineButton_->setChecked(!bars);
    redraw();
}

void ChartWindow::setLogarithmic(bool on)
{
    logarithmic_ = on && logarithmicOffered();
    logarithmicBox_->setChecked(logarithmic_);
    redraw();
}

bool ChartWindow::logarithmicOffered() const
{
    return !columns_.empty() && columns_[std::size_t(current_)].data.SpansDecades();
}

QStringList ChartWindow::categories() const
{
    QStringList labels;
    if (!columns_.empty())
        for (const ChartPoint& point : columns_[std::size_t(current_)].data.points)
            labels << QString::fromStdString(point.label);
    return labels;
}

std::vector<double> ChartWindow::values() const
{
    std::vector<double> result;
    if (!columns_.empty())
        for (const ChartPoint& point : columns_[std::size_t(current_)].data.points)
            result.push_back(point.value);
    return result;
}

QString ChartWindow::note() const
{
    return noteLabel_->text();
}

QString ChartWindow::axisTitle() const
{
    return columns_.empty() ? QString() : columns_[std::size_t(current_)].axisHtml;
}

void ChartWindow::redraw()
{
    // A new chart each time: axes taken off a chart stay drawn in its scene.
    QChart* previous = chart_;
    chart_ = new QChart;
    chart_->legend()->hide();
    view_->setChart(chart_);
    delete previous;
    if (columns_.empty())
        return;
    const Column& column = columns_[std::size_t(current_)];
    const QStringList labels = categories();
    const std::vector<double> points = values();

    auto* categoryAxis = new QBarCategoryAxis;
    categoryAxis->append(labels);
    categoryAxis->setTitleText(column.categoryTitle);
    QAbstractAxis* valueAxis = nullptr;
    if (logarithmic_) {
        auto* axis = new QLogValueAxis;
        axis->setLabelFormat(QStringLiteral("%g"));
        axis->setMinorTickCount(-1);
        valueAxis = axis;
    } else {
        auto* axis = new QValueAxis;
        axis->setLabelFormat(QStringLiteral("%g"));
        valueAxis = axis;
    }
    valueAxis->setTitleText(column.axisHtml);
    QFont title = SansFont(13);
    valueAxis->setTitleFont(title);
    categoryAxis->setTitleFont(title);
    chart_->addAxis(categoryAxis, Qt::AlignBottom);
    chart_->addAxis(valueAxis, Qt::AlignLeft);

    if (bars_) {
        auto* set = new QBarSet(QString::fromStdString(column.data.name));
        set->setColor(QColor(0x1F, 0x5F, 0xBF));
        for (double value : points)
            set->append(value);
        auto* series = new QBarSeries;
        series->append(set);
        chart_->addSeries(series);
        series->attachAxis(categoryAxis);
        series->attachAxis(valueAxis);
    } else {
        auto* series = new QLineSeries;
        series->setName(QString::fromStdString(column.data.name));
        series->setPointsVisible(true);
        for (std::size_t i = 0; i < points.size(); ++i)
            series->append(static_cast<double>(i), points[i]);
        chart_->addSeries(series);
        series->attachAxis(categoryAxis);
        series->attachAxis(valueAxis);
    }
    if (!logarithmic_ && !points.empty()) {
        const auto [low, high] = std::minmax_element(points.begin(), points.end());
        auto* axis = static_cast<QValueAxis*>(valueAxis);
        axis->setRange(std::min(0.0, *low), *high > 0 ? *high * 1.1 : 1.0);
        axis->applyNiceNumbers();
    }

    QStringList notes;
    if (!column.data.leftOut.empty()) {
        QStringList missing;
        for (const std::string& label : column.data.leftOut)
            missing << QString::fromStdString(label);
        notes << QStringLiteral("Нет числа (\"* error *\" или \"_empty_\"), не показаны: ") + missing.join(QStringLiteral(", "));
    }
    if (points.empty())
        notes << QStringLiteral("В этом столбце нет чисел.");
    noteLabel_->setText(notes.join(QLatin1Char('\n')));
}

bool ChartWindow::savePng(const QString& path) const
{
    return SaveChartPng(view_, path);
}

bool ChartWindow::saveSvg(const QString& path) const
{
    return SaveChartSvg(view_, path, columns_.empty() ? QString() : columns_[std::size_t(current_)].title);
}

void ChartWindow::saveAs(bool svg)
{
    if (!chooseFile_)
        return;
    const QString path = chooseFile_(this, QStringLiteral("Сохранить график"),
                                      svg ? QStringLiteral("Рисунок SVG (*.svg)") : QStringLiteral("Рисунок PNG (*.png)"));
    if (path.isEmpty())
        return;
    if (!(svg ? saveSvg(path) : savePng(path)))
        noteLabel_->setText(QStringLiteral("Не удалось сохранить рисунок в файл ") + path);
}

}  // namespace prm::gui
