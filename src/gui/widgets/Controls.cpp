#include "gui/widgets/Controls.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QMainWindow>
#include <QStatusBar>
#include <QTimer>
#include <QToolTip>

namespace prm::gui {

namespace {

constexpr int RefusalShownMs = 10000;
// A refusal that no key release follows (a paste by mouse) is shown after this wait.
constexpr int TipWaitMs = 400;

// A tooltip goes away at the release of any key, so the tip of a refused key waits until that
// key is up. One tip per field waits at a time.
class RefusalTip final : public QObject {
public:
    RefusalTip(QWidget* field, QString text) : QObject(field), field_(field), text_(std::move(text))
    {
        setObjectName(QStringLiteral("refusalTip"));
        qApp->installEventFilter(this);
        QTimer::singleShot(TipWaitMs, this, [this] { show(); });
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyRelease && !static_cast<QKeyEvent*>(event)->isAutoRepeat()) {
            qApp->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] { show(); });
        }
        return false;
    }

private:
    void show()
    {
        if (shown_)
            return;
        shown_ = true;
        qApp->removeEventFilter(this);
        if (field_->isVisible())
            QToolTip::showText(field_->mapToGlobal(QPoint(0, field_->height())), text_, field_);
        deleteLater();
    }

    QWidget* field_;
    QString text_;
    bool shown_ = false;
};

// Remembers the text of the last key pressed in a field: whether it refused a digit (the field is
// full) or something else.
class LastKey final : public QObject {
public:
    explicit LastKey(QObject* field) : QObject(field) { field->installEventFilter(this); }
    bool digit() const { return text_.size() == 1 && text_[0] >= QLatin1Char('0') && text_[0] <= QLatin1Char('9'); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress)
            text_ = static_cast<QKeyEvent*>(event)->text();
        return false;
    }

private:
    QString text_;
};

}  // namespace

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, QPoint at, const QFont& font)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(font);
    label->move(at);
    label->adjustSize();
    return label;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, const QRect& geometry, const QFont& font,
                  Qt::Alignment alignment)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(font);
    label->setGeometry(geometry);
    label->setAlignment(alignment);
    return label;
}

QLineEdit* MakeDigitField(QWidget* parent, const char* name, int digits, const QRect& geometry)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(digits);
    // [0-9], not \d: other scripts' digits are no numbers to the engine.
    edit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(digits)), edit));
    edit->setGeometry(geometry);
    const auto* lastKey = new LastKey(edit);
    QObject::connect(edit, &QLineEdit::inputRejected, edit, [edit, digits, lastKey] {
        ShowRefusal(edit, lastKey->digit() ? QStringLiteral("В это поле вводится не больше %1 цифр.").arg(digits)
                                           : QStringLiteral("В это поле вводятся только цифры 0...9."));
    });
    return edit;
}

void ShowRefusal(QWidget* field, const QString& reason)
{
    // A tooltip goes with the next key or movement of the mouse; the status line keeps the
    // reason a little longer.
    qDeleteAll(field->findChildren<QObject*>(QStringLiteral("refusalTip"), Qt::FindDirectChildrenOnly));
    new RefusalTip(field, reason);
    if (auto* main = qobject_cast<QMainWindow*>(field->window()))
        main->statusBar()->showMessage(reason, RefusalShownMs);
}

QLineEdit* MakeReadOnlyField(QWidget* parent, const char* name, const QString& text, const QRect& geometry)
{
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::ClickFocus);
    edit->setGeometry(geometry);
    edit->setCursorPosition(0);
    return edit;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text, const QRect& geometry)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(geometry);
    // Enter presses a focused button, as Space does, so that the windows work from the keyboard.
    button->setAutoDefault(true);
    return button;
}

void GiveKey(QPushButton* button, const QKeySequence& key, const QString& what)
{
    button->setShortcut(key);
    button->setToolTip(QStringLiteral("%1 (%2)").arg(what, key.toString(QKeySequence::NativeText)));
}

void SetTextColour(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    widget->setPalette(palette);
}

void SetBackgroundColour(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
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

}  // namespace prm::gui
