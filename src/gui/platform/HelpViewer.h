#pragma once
// The program needs one operation of a help system: show the contents page of a help file,
// owned by a window, and say whether that worked. The help file is an HTML document.

#include <QString>
#include <QWidget>

class QTextBrowser;

namespace prm::gui {

class HelpViewer {
public:
    virtual ~HelpViewer() = default;
    // False when the file cannot be shown (missing, unreadable or empty).
    virtual bool showContents(const QString& helpFile, QWidget* owner) = 0;
};

// A help window of the program: one per owner, a separate top-level window (not a child of the
// workspace), destroyed with its owner.
class HelpWindow final : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* owner);
    bool open(const QString& helpFile);
    QTextBrowser* browser() const { return browser_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QTextBrowser* browser_;
};

class HelpWindowViewer final : public HelpViewer {
public:
    bool showContents(const QString& helpFile, QWidget* owner) override;
};

}  // namespace prm::gui
