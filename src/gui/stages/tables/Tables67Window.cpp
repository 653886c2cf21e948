#include "gui/stages/tables/Tables67Window.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "core/results/grid.h"
#include "core/state/calculation.h"
#include "gui/platform/Looks.h"
#include "gui/platform/MessageBoxes.h"
#include "gui/widgets/Controls.h"
#include "gui/widgets/ResultGrid.h"

namespace prm::gui {

namespace {

// One digit, the decimal point ("," or ".") and up to three digits: the pitch d.ddd in mm.
QLineEdit* MakePitchField(QWidget* parent, const char* name)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setMaxLength(5);
    field->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]?([.,][0-9]{0,3})?")), field));
    field->setFixedWidth(56);
    return field;
}

}  // namespace

Tables67Window::Tables67Window(WindowHost& host, Calculation& calc)
    : TableStageWindow(StageTab6, host, calc, 6)
{
    setObjectName(QStringLiteral("Tables67Window"));
    addSecondGrid(7);

    inputGroup_ = new QGroupBox(QStringLiteral("Основные параметры проводников"), this);
    inputGroup_->setObjectName(QStringLiteral("inputGroup"));
    const QFont plain = SansFont(11);
    auto* tracesCaption = MakeLabel(inputGroup_, "tracesCaption",
                                    QStringLiteral("Число трасс между двумя сквозными отверстиями:"), QPoint(), plain);
    tracesField_ = MakeDigitField(inputGroup_, "tracesField", 3, {});
    tracesField_->setFixedWidth(48);
    auto* holePitchCaption = MakeLabel(inputGroup_, "holePitchCaption",
                                       QStringLiteral("Минимальное расстояние ме-\nжду сквозными отверстиями:"),
                                       QPoint(), plain);
    holePitchField_ = MakePitchField(inputGroup_, "holePitchField");
    auto* unit = MakeLabel(inputGroup_, "holePitchUnit", QStringLiteral("мм"), QPoint(), SansFont(11, true));
    computeButton_ = MakeButton(inputGroup_, "computeButton", QStringLiteral("Вычислить таблицы 6 и 7"), {});

    auto* groupLayout = new QGridLayout(inputGroup_);
    groupLayout->addWidget(tracesCaption, 0, 0);
    groupLayout->addWidget(tracesField_, 0, 1);
    groupLayout->addWidget(holePitchCaption, 1, 0);
    groupLayout->addWidget(holePitchField_, 1, 1);
    groupLayout->addWidget(unit, 1, 2);
    groupLayout->addWidget(computeButton_, 0, 3, 2, 1, Qt::AlignVCenter);
    auto* row = new QHBoxLayout;
    row->addWidget(inputGroup_);
    row->addStretch();
    controlsArea()->addLayout(row);

    tracesField_->installEventFilter(this);
    holePitchField_->installEventFilter(this);
    connect(tracesField_, &QLineEdit::textChanged, this, [this] { inputsChanged(); });
    connect(holePitchField_, &QLineEdit::textChanged, this, [this] { inputsChanged(); });
    connect(computeButton_, &QPushButton::clicked, this, [this] { computeWithInputs(); });
}

void Tables67Window::prepare()
{
    PrepareTables67(program(), calc());
    const bool board = calc().DevKind == Device::Board;
    inputGroup_->setVisible(board);
    computeButton_->setEnabled(false);
    // The fields start empty at every visit; the settings keep their last values.
    tracesField_->clear();
    holePitchField_->clear();
}

void Tables67Window::fillGrids()
{
    fillGrid(grid(), 6, ShownColumnCount(6, program().Table6ColumnCount));
    fillGrid(secondGrid(), 7, ShownColumnCount(7, program().Table6ColumnCount));
    showElementNames(secondGrid());
}

void Tables67Window::compute()
{
    // A board needs the two inputs first: the tables wait for the button.
    if (calc().DevKind == Device::Board) {
        host().boxes().show(host().boxOwner(), ToBoxRequest(BoardInputsReminder()));
        tracesField_->setFocus();
        return;
    }
    applyReport(CalculateTables67(program(), calc()));
}

void Tables67Window::computeWithInputs()
{
    ApplyBoardInputs(program(), tracesField_->text().toStdString(), holePitchField_->text().toStdString());
    applyReport(CalculateTables67(program(), calc()));
    fillGrids();
}

void Tables67Window::inputsChanged()
{
    computeButton_->setEnabled(
        BoardInputsValid(tracesField_->text().toStdString(), holePitchField_->text().toStdString()));
}

bool Tables67Window::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == tracesField_ || watched == holePitchField_) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == tracesField_)
                holePitchField_->setFocus();
            else if (computeButton_->isEnabled())
                computeButton_->click();
            return true;
        }
    }
    return TableStageWindow::eventFilter(watched, event);
}

}  // namespace prm::gui
