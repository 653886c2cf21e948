#include "gui/shell/InputWidgets.h"

#include <QButtonGroup>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "gui/platform/Looks.h"
#include "gui/shell/ChildWindows.h"

namespace prm::gui {

// ---- fixed-size frame ------------------------------------------------------------------------

InputStageWindow::InputStageWindow(int stageCode, ShellHost& host, QSize clientSize)
    : StageWindow(stageCode, host), clientSize_(clientSize)
{
    setFixedSize(clientSize_);
}

bool InputStageWindow::event(QEvent* event)
{
    // The frame's buttons must be settled while the frame is still hidden: changing them later
    // hides it again.
    if (event->type() == QEvent::ParentChange) {
        if (QMdiSubWindow* frame = FrameOf(this); frame && !frame->isVisible())
            UseDialogFrame(frame);
    }
    return StageWindow::event(event);
}

void InputStageWindow::PlaceInWorkspace()
{
    if (QMdiSubWindow* frame = FrameOf(this))
        SetOuterSizeCentred(this, frame->sizeHint());
}

// ---- radio group -----------------------------------------------------------------------------

RadioGroup::RadioGroup(const QString& caption, QWidget* parent)
    : QGroupBox(caption, parent), group_(new QButtonGroup(this))
{
    group_->setExclusive(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->setSpacing(0);
    connect(group_, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked)
            emit clicked();
    });
}

void RadioGroup::SetItems(const QStringList& items)
{
    SetItemIndex(-1);
    // The same number of items keeps the buttons, and with them their place in the tab order.
    if (static_cast<int>(buttons_.size()) == items.size()) {
        for (int i = 0; i < items.size(); ++i)
            buttons_[static_cast<std::size_t>(i)]->setText(items[i]);
        return;
    }
    for (QRadioButton* button : buttons_) {
        group_->removeButton(button);
        delete button;
    }
    buttons_.clear();
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], this);
        group_->addButton(button, i);
        layout()->addWidget(button);
        buttons_.push_back(button);
    }
}

QRadioButton* RadioGroup::Item(int index) const
{
    return index >= 0 && index < Count() ? buttons_[static_cast<std::size_t>(index)] : nullptr;
}

int RadioGroup::ItemIndex() const
{
    return group_->checkedId();
}

void RadioGroup::SetItemIndex(int index)
{
    if (QRadioButton* button = Item(index)) {
        button->setChecked(true);
        return;
    }
    // An exclusive group keeps one button checked; letting go of all needs a pause in that rule.
    group_->setExclusive(false);
    for (QRadioButton* button : buttons_)
        button->setChecked(false);
    group_->setExclusive(true);
}

// ---- fields, labels, buttons -------------------------------------------------------------------

QLineEdit* MakeDigitEdit(QWidget* parent, const char* name, int digits, const QRect& geometry)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(digits);
    // [0-9], not \d: other scripts' digits are no numbers to the engine.
    edit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(digits)), edit));
    edit->setGeometry(geometry);
    return edit;
}

QLineEdit* MakeReadOnlyEdit(QWidget* parent, const char* name, const QString& text, const QRect& geometry)
{
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::ClickFocus);
    edit->setGeometry(geometry);
    edit->setCursorPosition(0);
    return edit;
}

QLabel* PlaceLabel(QWidget* parent, const char* name, const QString& text, int x, int y, const QFont& font)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(font);
    label->move(x, y);
    label->adjustSize();
    return label;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text, const QRect& geometry)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(geometry);
    // Enter presses a focused button, as Space does, so that the stages work from the keyboard.
    button->setAutoDefault(true);
    return button;
}

void SetTextColour(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    widget->setPalette(palette);
}

void SetTabChain(std::initializer_list<QWidget*> widgets)
{
    QWidget* previous = nullptr;
    for (QWidget* widget : widgets) {
        if (previous)
            QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
}

// ---- pictures --------------------------------------------------------------------------------

namespace {

QPixmap DrawListPicture(ListPicture which, bool enabled)
{
    constexpr int size = 16;
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const bool add = which == ListPicture::Add;
    const QColor fill = !enabled ? QColor(0xC8, 0xC8, 0xC8) : add ? QColor(0x2E, 0xA0, 0x3C) : QColor(0xD2, 0x32, 0x28);
    const QColor edge = !enabled ? QColor(0x96, 0x96, 0x96) : add ? QColor(0x14, 0x64, 0x1E) : QColor(0x82, 0x14, 0x10);
    p.setPen(QPen(edge, 1));
    p.setBrush(fill);
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    p.setPen(QPen(enabled ? Qt::white : QColor(0xF0, 0xF0, 0xF0), 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(4.8, 8), QPointF(11.2, 8));
    if (add)
        p.drawLine(QPointF(8, 4.8), QPointF(8, 11.2));
    return pixmap;
}

}  // namespace

QIcon ListButtonIcon(ListPicture which)
{
    QIcon icon;
    icon.addPixmap(DrawListPicture(which, true), QIcon::Normal);
    icon.addPixmap(DrawListPicture(which, false), QIcon::Disabled);
    return icon;
}

// ---- boxes -----------------------------------------------------------------------------------

BoxRequest ToBoxRequest(const prm::BoxText& box)
{
    BoxRequest request;
    switch (box.icon) {
    case prm::BoxIcon::Information: request.icon = BoxIcon::Information; break;
    case prm::BoxIcon::Warning: request.icon = BoxIcon::Warning; break;
    case prm::BoxIcon::Error: request.icon = BoxIcon::Error; break;
    case prm::BoxIcon::Question: request.icon = BoxIcon::Question; break;
    }
    request.caption = QString::fromStdString(box.caption);
    request.text = QString::fromStdString(box.text).replace(QLatin1Char('\n'), QLatin1Char('\r'));
    request.buttons = box.yesNo ? BoxButtons::YesNo : BoxButtons::Ok;
    request.defaultAnswer = !box.yesNo ? BoxAnswer::Ok : box.defaultYes ? BoxAnswer::Yes : BoxAnswer::No;
    return request;
}

}  // namespace prm::gui
