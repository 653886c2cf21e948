#include "gui/widgets/TaskInfoBlock.h"

#include <QLabel>

#include <algorithm>

#include "gui/platform/Looks.h"
#include "gui/widgets/Controls.h"

namespace prm::gui {

namespace {

constexpr int ValueColumn = 132;
constexpr int PanelLeft = 304;
constexpr int PanelWidth = 223;
constexpr int LineStep = 18;

QLabel* AddLabel(QWidget* parent, const char* name, const QString& text, int x, int y, bool bold)
{
    return MakeLabel(parent, name, text, {x, y}, SansFont(11, bold));
}

}  // namespace

TaskInfoBlock::TaskInfoBlock(QWidget* parent, bool withChipSet) : QFrame(parent)
{
    setObjectName(QStringLiteral("TaskInfoBlock"));
    setFrameStyle(QFrame::Panel | QFrame::Sunken);

    AddLabel(this, "deviceCaption", QStringLiteral("Устройство:"), 8, 6, false);
    device_ = AddLabel(this, "deviceValue", QString(), ValueColumn, 6, true);
    AddLabel(this, "nmaxCaption", QStringLiteral("Nmax ="), 8, 6 + LineStep, false);
    nmax_ = AddLabel(this, "nmaxValue", QString(), ValueColumn, 6 + LineStep, true);
    AddLabel(this, "principleCaption", QStringLiteral("Принцип компоновки:"), 8, 6 + 2 * LineStep, false);
    principle_ = AddLabel(this, "principleValue", QString(), ValueColumn, 6 + 2 * LineStep, true);
    if (withChipSet) {
        AddLabel(this, "chipSetCaption", QStringLiteral("Схемотехника:"), 8, 6 + 3 * LineStep, false);
        chipSet_ = AddLabel(this, "chipSetValue", QString(), ValueColumn, 6 + 3 * LineStep, true);
    }

    // The task's numbers on a dark panel, under a white heading.
    panel_ = new QFrame(this);
    panel_->setObjectName(QStringLiteral("taskPanel"));
    SetBackgroundColour(panel_, QColor(0x70, 0x70, 0x70));
    SetTextColour(panel_, Qt::white);
    AddLabel(panel_, "taskHeading", QStringLiteral("По заданию:"), 8, 4, true);
    AddLabel(panel_, "taskNmaxCaption", QStringLiteral("Nmax ="), 8, 4 + LineStep, false);
    taskNmax_ = AddLabel(panel_, "taskNmaxValue", QString(), 52, 4 + LineStep, true);
    for (int i = 0; i < 4; ++i) {
        // M1 and M2 in the left column, M3 and M4 in the right.
        const int x = i < 2 ? 8 : 112;
        const int y = 4 + (2 + i % 2) * LineStep;
        const QByteArray caption = QStringLiteral("m%1Caption").arg(i + 1).toLatin1();
        const QByteArray value = QStringLiteral("m%1Value").arg(i + 1).toLatin1();
        AddLabel(panel_, caption.constData(), QStringLiteral("M%1 =").arg(i + 1), x, y, false);
        taskM_[i] = AddLabel(panel_, value.constData(), QString(), x + 32, y, true);
    }
}

QSize TaskInfoBlock::sizeHint() const
{
    return {PanelLeft + PanelWidth + 2, 4 * LineStep + 12};
}

void TaskInfoBlock::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // The panel fills the block's right part inside its border.
    const int border = frameWidth();
    panel_->setGeometry(PanelLeft, border, std::max(PanelWidth, width() - PanelLeft - border), height() - 2 * border);
}

void TaskInfoBlock::fill(const TaskInfoTexts& texts)
{
    const std::pair<QLabel*, const std::string*> values[] = {
        {device_, &texts.device}, {nmax_, &texts.nmax},       {principle_, &texts.principle},
        {taskNmax_, &texts.taskNmax}, {taskM_[0], &texts.m[0]}, {taskM_[1], &texts.m[1]},
        {taskM_[2], &texts.m[2]}, {taskM_[3], &texts.m[3]},   {chipSet_, &texts.chipSet},
    };
    for (const auto& [label, text] : values) {
        if (!label)
            continue;
        label->setText(QString::fromStdString(*text));
        label->adjustSize();
    }
}

}  // namespace prm::gui
