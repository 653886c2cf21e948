#include "gui/widgets/WorkspaceFrames.h"

#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <cmath>

namespace prm::gui {

QMdiSubWindow* FrameOf(QWidget* content)
{
    return content ? qobject_cast<QMdiSubWindow*>(content->parentWidget()) : nullptr;
}

void SetOuterSizeCentred(QWidget* content, QSize outer)
{
    QMdiSubWindow* frame = FrameOf(content);
    if (!frame)
        return;
    frame->setFixedSize(outer);
    QMdiArea* area = frame->mdiArea();
    if (!area)
        return;
    const QSize client = area->viewport()->size();
    const auto left = std::lrint((client.width() - outer.width()) / 2.0);
    const auto top = std::lrint((client.height() - outer.height()) / 2.0);
    frame->move(static_cast<int>(left), static_cast<int>(top));
}

void UseDialogFrame(QMdiSubWindow* frame)
{
    // The workspace draws a close box only together with the system menu.
    frame->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
}

void UseMaximizedFrame(QMdiSubWindow* frame)
{
    frame->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    QObject::connect(frame, &QMdiSubWindow::windowStateChanged, frame, [frame](Qt::WindowStates, Qt::WindowStates now) {
        if (!(now & Qt::WindowMaximized) && frame->isVisible())
            QMetaObject::invokeMethod(frame, &QMdiSubWindow::showMaximized, Qt::QueuedConnection);
    });
}

void CloseWithFrame(QWidget* content)
{
    if (QMdiSubWindow* frame = FrameOf(content))
        frame->close();
    else if (content)
        content->close();
}

QString DirectoryForDisplay(const QString& directory)
{
    QString shown = QDir::fromNativeSeparators(directory);
    if (!shown.endsWith(QLatin1Char('/')))
        shown += QLatin1Char('/');
    return shown;
}

}  // namespace prm::gui
