/*
 * Builds the task block: a sunken frame whose left side holds captions beside empty bold value
 * labels, and whose right side holds a dark child panel with the task's own numbers. Every label
 * gets the object name "Label" plus a number, and Fill finds the value labels by that name through
 * findChild instead of keeping pointers, so the numbers Fill uses must be the ones created in the
 * constructor. resizeEvent keeps the panel at a fixed left edge, and sizeHint gives the size that
 * holds both parts.
 */
#include "gui/shell/TaskInfoBlock.h"

#include <QLabel>

#include <algorithm>

#include "gui/platform/Looks.h"

namespace prm::gui {

namespace {

// Left edge of the value labels; captions start at x = 8, so a caption wider than 124 pixels runs
// under its value.
constexpr int ValueColumn = 132;
// The panel starts here and is never narrower than PanelWidth, even when the block is too narrow
// to hold it.
constexpr int PanelLeft = 304;
constexpr int PanelWidth = 223;
// Line k sits at y = 6 + k * 18 on the left side and at y = 4 + k * 18 on the panel.
constexpr int LineStep = 18;

// The object name "Label<number>" is the only handle value() uses later, so each number must be
// unique within the block.
QLabel* AddLabel(QWidget* parent, int number, const QString& text, int x, int y, bool bold)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("Label%1").arg(number));
    label->setFont(SansFont(11, bold));
    label->move(x, y);
    label->adjustSize();
    return label;
}

}  // namespace

TaskInfoBlock::TaskInfoBlock(QWidget* parent, bool withChipSet) : QFrame(parent), withChipSet_(withChipSet)
{
    setObjectName(QStringLiteral("TaskInfoBlock"));
    setFrameStyle(QFrame::Panel | QFrame::Sunken);

    AddLabel(this, 1, QStringLiteral("Устройство:"), 8, 6, false);
    AddLabel(this, 2, QString(), ValueColumn, 6, true);
    AddLabel(this, 3, QStringLiteral("Nmax ="), 8, 6 + LineStep, false);
    AddLabel(this, 4, QString(), ValueColumn, 6 + LineStep, true);
    AddLabel(this, 5, QStringLiteral("Принцип компоновки:"), 8, 6 + 2 * LineStep, false);
    AddLabel(this, 6, QString(), ValueColumn, 6 + 2 * LineStep, true);
    // Labels 18 and 19 exist only in this variant, so value(19) finds nothing without the flag.
    if (withChipSet_) {
        AddLabel(this, 18, QStringLiteral("Схемотехника:"), 8, 6 + 3 * LineStep, false);
        AddLabel(this, 19, QString(), ValueColumn, 6 + 3 * LineStep, true);
    }

    // The task's numbers on a dark panel, under a white heading.
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("TaskPanel"));
    // Without automatic filling the panel would not paint its grey Window colour behind the white
    // text.
    panel->setAutoFillBackground(true);
    QPalette dark = panel->palette();
    dark.setColor(QPalette::Window, QColor(0x70, 0x70, 0x70));
    dark.setColor(QPalette::WindowText, Qt::white);
    panel->setPalette(dark);
    // Kept so resizeEvent can place the panel; its labels stay reachable through value() because
    // findChild searches all descendants.
    panel_ = panel;
    AddLabel(panel, 17, QStringLiteral("По заданию:"), 8, 4, true);
    AddLabel(panel, 7, QStringLiteral("Nmax ="), 8, 4 + LineStep, false);
    AddLabel(panel, 8, QString(), 52, 4 + LineStep, true);
    AddLabel(panel, 9, QStringLiteral("M1 ="), 8, 4 + 2 * LineStep, false);
    AddLabel(panel, 10, QString(), 40, 4 + 2 * LineStep, true);
    AddLabel(panel, 11, QStringLiteral("M2 ="), 8, 4 + 3 * LineStep, false);
    AddLabel(panel, 12, QString(), 40, 4 + 3 * LineStep, true);
    AddLabel(panel, 13, QStringLiteral("M3 ="), 112, 4 + 2 * LineStep, false);
    AddLabel(panel, 14, QString(), 144, 4 + 2 * LineStep, true);
    AddLabel(panel, 15, QStringLiteral("M4 ="), 112, 4 + 3 * LineStep, false);
    AddLabel(panel, 16, QString(), 144, 4 + 3 * LineStep, true);
}

QSize TaskInfoBlock::sizeHint() const
{
    // Width 304 + 223 + 2 = 529 and height 4 * 18 + 12 = 84.
    return {PanelLeft + PanelWidth + 2, 4 * LineStep + 12};
}

void TaskInfoBlock::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // The panel fills the block's right part inside its border.
    const int border = frameWidth();
    // The width is max(223, width - 304 - border); for example, a block 529 wide with a 1-pixel
    // border gives 224.
    panel_->setGeometry(PanelLeft, border, std::max(PanelWidth, width() - PanelLeft - border), height() - 2 * border);
}

QLabel* TaskInfoBlock::value(int number) const
{
    // Returns nullptr for a number that was never created, so callers need an existing number.
    return findChild<QLabel*>(QStringLiteral("Label%1").arg(number));
}

void TaskInfoBlock::Fill(const TaskInfoTexts& texts)
{
    // Pairs each value label's number with its text; the pointers stay valid for the loop because
    // `texts` outlives it.
    const std::pair<int, const std::string*> values[] = {
        {2, &texts.device}, {4, &texts.nmax},  {6, &texts.principle}, {8, &texts.taskNmax},
        {10, &texts.m[0]},  {12, &texts.m[1]}, {14, &texts.m[2]},     {16, &texts.m[3]},
    };
    for (const auto& [number, text] : values) {
        QLabel* label = value(number);
        label->setText(QString::fromStdString(*text));
        label->adjustSize();
    }
    // Checked against the same flag the constructor used, since label 19 exists only then.
    if (withChipSet_) {
        value(19)->setText(QString::fromStdString(texts.chipSet));
        value(19)->adjustSize();
    }
}

}  // namespace prm::gui
