#pragma once
// Every window the program opens lies wholly inside the usable area of the main window's screen
// (the screen less the desktop's panels), frame and title bar included, so that it can be seen
// whole and moved by its title bar. A window larger than that area is made smaller; one that
// would reach past an edge is moved in. (Qt centres a dialog over its owner and keeps it on the
// screen, but counts the frame's bottom edge out, and does nothing for a dialog taller than the
// screen or for other windows.)

class QWidget;

namespace prm::gui {

// Makes `window` fit the available area of `reference`'s screen (its own screen without one) and
// moves it in there; a window that is no dialog and that nothing has placed yet goes over the
// middle of its owner (of `reference` without one) first.
void FitOnScreen(QWidget* window, const QWidget* reference);

// Fits every top-level window the application shows from now on (dialogs of Qt's own, such as
// message boxes and the file dialog, included) on the screen of `mainWindow`, for as long as
// `mainWindow` lives. The main window itself is left alone.
void KeepWindowsOnScreen(QWidget* mainWindow);

}  // namespace prm::gui
