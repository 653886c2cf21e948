#pragma once
// The windows of the main window's workspace. Sizes of the small child windows are given as
// outer sizes (frame and caption included) and the windows sit in the centre of the workspace.

#include <QSize>
#include <QString>

class QMdiSubWindow;
class QWidget;

namespace prm::gui {

// The workspace frame around `content`, or nullptr when it is not shown in a workspace.
QMdiSubWindow* FrameOf(QWidget* content);

// Gives the frame of `content` the outer size `outer` (fixed: the user does not resize these
// windows) and centres it in the workspace, rounding half to even.
void SetOuterSizeCentred(QWidget* content, QSize outer);

// A workspace frame with a single-line border and only a close box.
void UseDialogFrame(QMdiSubWindow* frame);

// A workspace frame that stays maximised: a system menu and a close box, nothing to minimise it
// with or restore it to a small window; should anything else change its state, it is maximised
// again.
void UseMaximizedFrame(QMdiSubWindow* frame);

// Closes the workspace frame around `content` (and with it the content), or `content` itself
// when it is not shown in a workspace.
void CloseWithFrame(QWidget* content);

// True exactly once, at a window's first show. A window is shown again when its frame is
// restored from the minimised state, and that must not start its work again.
class FirstShow {
public:
    bool take()
    {
        const bool first = !done_;
        done_ = true;
        return first;
    }

private:
    bool done_ = false;
};

// The directory as the windows show it: with "/" separators and a trailing "/".
QString DirectoryForDisplay(const QString& directory);

}  // namespace prm::gui
