#include "gui/platform/ScreenPlacement.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QMargins>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace prm::gui {

namespace {

QMargins FrameMargins(const QWidget* window)
{
    const QRect frame = window->frameGeometry();
    const QRect inner = window->geometry();
    return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
            frame.bottom() - inner.bottom()};
}

// A window's frame is known only once the window manager has framed it: until then, expect the
// frame it gave the main window, or a usual title bar and border without a main window framed.
QMargins ExpectedFrame(const QWidget* window, const QWidget* reference)
{
    QMargins frame = FrameMargins(window);
    if (frame.isNull() && reference)
        frame = FrameMargins(reference->window());
    if (frame.isNull())
        frame = QMargins(8, 40, 8, 8);
    return frame;
}

class ScreenKeeper final : public QObject {
public:
    explicit ScreenKeeper(QWidget* mainWindow) : QObject(mainWindow), mainWindow_(mainWindow) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Sent once a window has been shown, after its own show event: message boxes take their
        // size and dialogs their place there.
        if (event->type() != QEvent::ShowToParent || !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        const Qt::WindowType type = widget->windowType();
        // Menus, tooltips and the lists of combo boxes place themselves by what they belong to.
        if (widget->isWindow() && widget != mainWindow_ && (type == Qt::Window || type == Qt::Dialog))
            FitOnScreen(widget, mainWindow_);
        return false;
    }

private:
    QPointer<QWidget> mainWindow_;
};

}  // namespace

void FitOnScreen(QWidget* window, const QWidget* reference)
{
    const QScreen* screen = reference ? reference->screen() : window->screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QMargins frame = ExpectedFrame(window, reference);
    const QSize room = area.size().shrunkBy(frame);
    if (room.isEmpty())
        return;
    if (window->minimumWidth() > room.width() || window->minimumHeight() > room.height())
        window->setMinimumSize(window->minimumSize().boundedTo(room));
    const QSize size = window->size().boundedTo(room);
    if (size != window->size())
        window->resize(size);

    QRect outer(window->geometry().topLeft() - QPoint(frame.left(), frame.top()), size.grownBy(frame));
    // A dialog has been centred over its owner by now; another window nobody has placed yet goes
    // there too.
    if (!window->testAttribute(Qt::WA_Moved) && !qobject_cast<QDialog*>(window)) {
        const QWidget* owner = window->parentWidget() ? window->parentWidget()->window() : reference;
        if (owner)
            outer.moveCenter(owner->frameGeometry().center());
    }
    outer.moveLeft(std::clamp(outer.left(), area.left(), area.right() + 1 - outer.width()));
    outer.moveTop(std::clamp(outer.top(), area.top(), area.bottom() + 1 - outer.height()));
    window->move(outer.topLeft());
}

void KeepWindowsOnScreen(QWidget* mainWindow)
{
    qApp->installEventFilter(new ScreenKeeper(mainWindow));
}

}  // namespace prm::gui
