#include "gui/widgets/FixedPointField.h"

#include <QKeyEvent>

#include "gui/widgets/Controls.h"

namespace prm::gui {

namespace {

constexpr int PointPosition = 1;

}  // namespace

FixedPointField::FixedPointField(QWidget* parent) : QLineEdit(parent)
{
    setInputMask(QStringLiteral("0.000; "));
    connect(this, &QLineEdit::inputRejected, this, [this] { explainRefusal(); });
}

void FixedPointField::keyPressEvent(QKeyEvent* event)
{
    lastKey_ = event->text();
    if (lastKey_ != QLatin1String(".") && lastKey_ != QLatin1String(",")) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    event->accept();
    const int at = hasSelectedText() ? selectionStart() : cursorPosition();
    if (at <= PointPosition) {
        // The mask moves the cursor behind its point when the point itself is typed.
        insert(QStringLiteral("."));
    } else if (at == PointPosition + 1) {
        // Typed where the point already stands: "1.25" and "1,25" read as 1.25.
        if (hasSelectedText())
            del();
        setCursorPosition(at);
    } else {
        ShowRefusal(this, QStringLiteral("Десятичная точка уже стоит на своем месте."));
    }
}

void FixedPointField::mouseReleaseEvent(QMouseEvent* event)
{
    QLineEdit::mouseReleaseEvent(event);
    // In an empty field a click anywhere starts at the first digit, as typing would expect.
    if (!hasSelectedText() && text().remove(QLatin1Char('.')).trimmed().isEmpty())
        setCursorPosition(0);
}

void FixedPointField::explainRefusal()
{
    const bool digit = lastKey_.size() == 1 && lastKey_[0] >= QLatin1Char('0') && lastKey_[0] <= QLatin1Char('9');
    ShowRefusal(this, digit ? QStringLiteral("Здесь число вида d.ddd: одна цифра до точки и не больше трех после.")
                            : QStringLiteral("В это поле вводятся только цифры; точка уже стоит на своем месте."));
}

}  // namespace prm::gui
