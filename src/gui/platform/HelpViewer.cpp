#include "gui/platform/HelpViewer.h"

#include <QFile>
#include <QKeyEvent>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace prm::gui {

HelpWindow::HelpWindow(QWidget* owner)
    : QWidget(owner, Qt::Window), browser_(new QTextBrowser(this))
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Справка: Расчет параметров"));
    browser_->setObjectName(QStringLiteral("HelpBrowser"));
    browser_->setOpenExternalLinks(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    resize(820, 640);
}

void HelpWindow::keyPressEvent(QKeyEvent* event)
{
    // Read, then put away: the keys that close a document window. The page passes them on.
    const QKeyCombination keys = event->keyCombination();
    if (keys == QKeyCombination(Qt::Key_Escape) || keys == QKeyCombination(Qt::ControlModifier, Qt::Key_W)) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool HelpWindow::open(const QString& helpFile)
{
    // QTextBrowser shows an empty page for a file it cannot read; the caller must learn of it.
    QFile file(helpFile);
    if (!file.open(QIODevice::ReadOnly) || file.size() == 0)
        return false;
    file.close();
    // The name ends in ".hlp", so the type must be given: it would not be guessed as HTML.
    browser_->setSource(QUrl::fromLocalFile(helpFile), QTextDocument::HtmlResource);
    browser_->home();
    return !browser_->document()->isEmpty();
}

bool HelpWindowViewer::showContents(const QString& helpFile, QWidget* owner)
{
    auto* window = owner ? owner->findChild<HelpWindow*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    const bool created = window == nullptr;
    if (created)
        window = new HelpWindow(owner);
    if (!window->open(helpFile)) {
        if (created)
            delete window;
        return false;
    }
    window->show();
    window->raise();
    window->activateWindow();
    return true;
}

}  // namespace prm::gui
