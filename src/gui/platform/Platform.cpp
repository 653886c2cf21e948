#include "gui/platform/Platform.h"

#include <QDialog>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMetaObject>
#include <QScreen>
#include <QTimer>

namespace prm::gui {

Platform Platform::Real()
{
    return {std::make_shared<QtMessageBoxes>(), std::make_shared<HelpWindowViewer>(), &PrimaryScreenSize,
            [](QDialog& dialog) { dialog.exec(); },
            [](QWidget* owner, const QString& caption, const QString& folder, const QString& filter) {
                return QFileDialog::getSaveFileName(owner, caption, folder, filter);
            }};
}

QSize PrimaryScreenSize()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize();
}

void PostToReceiver(QObject* receiver, std::function<void()> call)
{
    QMetaObject::invokeMethod(receiver, std::move(call), Qt::QueuedConnection);
}

QTimer* MakeOneShotTimer(QObject* owner, const QString& name, int milliseconds,
                         std::function<void()> onTimeout)
{
    auto* timer = new QTimer(owner);
    timer->setObjectName(name);
    timer->setSingleShot(true);
    timer->setInterval(milliseconds);
    QObject::connect(timer, &QTimer::timeout, owner, std::move(onTimeout));
    return timer;
}

}  // namespace prm::gui
