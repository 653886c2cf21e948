#pragma once
// The commands of the main window: its menus, toolbar and shortcuts, and which of them are
// available in each state of the program. Every state sets the commands here and nowhere else.
//
//   state                 Start        Close  Save  Check,  File, Service,  toolbar
//                                      calc.        Create  toolbar         Back / Next
//   idle                  on (*)       off    off   on      on              off / off
//   service window open   as before    as before    as before  off          off / off
//   initial data stage    off          on     off   off     on              off / the stage's
//   level values stage    off          on     off   off     on              the stage's buttons
//   table stage           off          on     on    off     on              the stage's buttons
//   (*) after the start-up check: on only when it found no error.
//   "Сравнение вариантов" (Service) is on in every state with the Service menu once a task has
//   been entered (the numbers of the initial data stage were valid once).

#include <QObject>

class QAction;
class QMainWindow;
class QMenu;
class QToolBar;

namespace prm::gui {

class Commands final : public QObject {
    Q_OBJECT
public:
    // Builds the actions, the menus and the toolbar of `window`.
    explicit Commands(QMainWindow* window);

    QAction* start = nullptr;
    QAction* stop = nullptr;
    QAction* save = nullptr;
    QAction* exit = nullptr;
    QAction* check = nullptr;
    QAction* create = nullptr;
    QAction* explore = nullptr;  // the design space window, once a task has been entered
    QAction* help = nullptr;
    QAction* about = nullptr;
    QAction* toolStart = nullptr;
    QAction* toolStop = nullptr;
    QAction* toolSave = nullptr;
    QAction* toolBack = nullptr;
    QAction* toolNext = nullptr;

    bool fileMenuEnabled() const;
    bool serviceMenuEnabled() const;
    QMenu* serviceMenu() const { return serviceMenu_; }

    void setIdle();
    void enterStage(int stageCode);
    void setStartEnabled(bool on);
    void setExploreEnabled(bool on);
    void setToolbarNavigation(bool backOn, bool nextOn);
    void serviceWindowOpened();
    void checkWindowClosed();
    void newFileWindowClosed();
    // A toolbar Back or Next that met the wrong number of stage windows: it says so in its hint
    // and stays off.
    void disableNavigation(QAction* toolButton, const QString& hint);

private:
    QAction* makeAction(const char* name, const QString& text, const QString& hint);
    void setMenuEnabled(QMenu* menu, bool on);
    void setStopEnabled(bool on);
    void setSaveEnabled(bool on);

    QMainWindow* window_;
    QMenu* fileMenu_ = nullptr;
    QMenu* serviceMenu_ = nullptr;
    QMenu* helpMenu_ = nullptr;
    QToolBar* toolBar_ = nullptr;
};

}  // namespace prm::gui
