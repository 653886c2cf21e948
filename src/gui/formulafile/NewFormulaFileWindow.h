#pragma once
// The new formula file window: writes the complete default formula file beside the program, or
// into the user's folder when the program's folder is closed to writing (an installed program),
// asks before it replaces a non-empty file, verifies what it wrote and tells the user to run
// the check, since the formulas in memory no longer belong to the file on disk.

#include <QString>
#include <QWidget>

#include "gui/widgets/WorkspaceFrames.h"

class QLabel;
class QPushButton;

namespace prm::gui {

class WindowHost;

class NewFormulaFileWindow final : public QWidget {
    Q_OBJECT
public:
    explicit NewFormulaFileWindow(WindowHost& host, QWidget* parent = nullptr);

    QString targetPath() const { return path_; }

    void createFile();
    void cancel();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void prepare();

    WindowHost& host_;
    QString directory_;
    QString path_;
    bool inUserFolder_ = false;  // the program's folder is not writable
    FirstShow firstShow_;

    QLabel* pictureLabel;
    QLabel* fileCaption;
    QLabel* folderCaption;
    QLabel* fileNameLabel;
    QLabel* folderLabel;
    QLabel* existingFileLabel;
    QLabel* userFolderLabel;
    QPushButton* createButton;
    QPushButton* cancelButton;
};

}  // namespace prm::gui
