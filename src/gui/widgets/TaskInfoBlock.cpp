#include "gui/widgets/TaskInfoBlock.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "gui/platform/Looks.h"
#include "gui/widgets/Controls.h"

namespace prm::gui {

namespace {

// Where the values start, so that the block keeps its look with short values; longer ones
// push the panel to the right instead of running under it.
constexpr int CaptionColumnWidth = 124;
constexpr int LineSpacing = 4;

QLabel* AddLabel(QWidget* parent, QGridLayout* layout, const char* name, const QString& text, int row, int column,
                 bool bold, int columnSpan = 1)
{
    QLabel* label = MakeLabel(parent, name, text, QPoint(), SansFont(11, bold));
    layout->addWidget(label, row, column, 1, columnSpan);
    return label;
}

}  // namespace

TaskInfoBlock::TaskInfoBlock(QWidget* parent, bool withChipSet) : QFrame(parent)
{
    setObjectName(QStringLiteral("TaskInfoBlock"));
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    auto* lines = new QGridLayout;
    lines->setHorizontalSpacing(8);
    lines->setVerticalSpacing(LineSpacing);
    lines->setColumnMinimumWidth(0, CaptionColumnWidth);
    AddLabel(this, lines, "deviceCaption", QStringLiteral("Устройство:"), 0, 0, false);
    device_ = AddLabel(this, lines, "deviceValue", QString(), 0, 1, true);
    AddLabel(this, lines, "nmaxCaption", QStringLiteral("Nmax ="), 1, 0, false);
    nmax_ = AddLabel(this, lines, "nmaxValue", QString(), 1, 1, true);
    AddLabel(this, lines, "principleCaption", QStringLiteral("Принцип компоновки:"), 2, 0, false);
    principle_ = AddLabel(this, lines, "principleValue", QString(), 2, 1, true);
    if (withChipSet) {
        AddLabel(this, lines, "chipSetCaption", QStringLiteral("Схемотехника:"), 3, 0, false);
        chipSet_ = AddLabel(this, lines, "chipSetValue", QString(), 3, 1, true);
    }
    lines->setRowStretch(4, 1);

    // The task's numbers on a dark panel, under a white heading: M1 and M2 in the left column,
    // M3 and M4 in the right.
    panel_ = new QFrame(this);
    panel_->setObjectName(QStringLiteral("taskPanel"));
    SetBackgroundColour(panel_, QColor(0x70, 0x70, 0x70));
    SetTextColour(panel_, Qt::white);
    auto* numbers = new QGridLayout(panel_);
    numbers->setContentsMargins(8, 4, 8, 4);
    numbers->setHorizontalSpacing(6);
    numbers->setVerticalSpacing(LineSpacing);
    AddLabel(panel_, numbers, "taskHeading", QStringLiteral("По заданию:"), 0, 0, true, 5);
    AddLabel(panel_, numbers, "taskNmaxCaption", QStringLiteral("Nmax ="), 1, 0, false);
    taskNmax_ = AddLabel(panel_, numbers, "taskNmaxValue", QString(), 1, 1, true, 4);
    for (int i = 0; i < 4; ++i) {
        const int row = 2 + i % 2;
        const int column = i < 2 ? 0 : 3;
        const QByteArray caption = QStringLiteral("m%1Caption").arg(i + 1).toLatin1();
        const QByteArray value = QStringLiteral("m%1Value").arg(i + 1).toLatin1();
        AddLabel(panel_, numbers, caption.constData(), QStringLiteral("M%1 =").arg(i + 1), row, column, false);
        taskM_[i] = AddLabel(panel_, numbers, value.constData(), QString(), row, column + 1, true);
    }
    numbers->setColumnMinimumWidth(2, 24);
    numbers->setColumnStretch(5, 1);
    numbers->setRowStretch(4, 1);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(frameWidth() + 6, frameWidth() + 4, frameWidth(), frameWidth());
    layout->setSpacing(16);
    auto* left = new QVBoxLayout;
    left->setContentsMargins(0, 0, 0, 4);
    left->addLayout(lines);
    layout->addLayout(left);
    layout->addWidget(panel_, 1);
}

void TaskInfoBlock::fill(const TaskInfoTexts& texts)
{
    const std::pair<QLabel*, const std::string*> values[] = {
        {device_, &texts.device}, {nmax_, &texts.nmax},       {principle_, &texts.principle},
        {taskNmax_, &texts.taskNmax}, {taskM_[0], &texts.m[0]}, {taskM_[1], &texts.m[1]},
        {taskM_[2], &texts.m[2]}, {taskM_[3], &texts.m[3]},   {chipSet_, &texts.chipSet},
    };
    for (const auto& [label, text] : values) {
        if (label)
            label->setText(QString::fromStdString(*text));
    }
}

}  // namespace prm::gui
