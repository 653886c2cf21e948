#pragma once
// The formula file check window. It paints first and checks 10 ms later (the check blocks the
// interface), then states the outcome and, on request, grows into the numbered error report.
// While it is open the File and Service menus and the toolbar of the main window are off.

#include <QString>
#include <QWidget>

#include "core/formulafile/check.h"
#include "gui/widgets/WorkspaceFrames.h"

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace prm::gui {

class WindowHost;

// The fixed first line of the report, for errors that random test values may cause.
extern const QString ErrorReportHint;

class FormulaCheckWindow final : public QWidget {
    Q_OBJECT
public:
    explicit FormulaCheckWindow(WindowHost& host, QWidget* parent = nullptr);

    const CheckReport& Report() const { return report_; }
    QString formulaFilePath() const { return path_; }

    void closeWindow();
    void showReport();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Enter presses "Закрыть" (a focused button presses itself), Esc closes, as in a dialog box.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void prepare();
    void runCheck();

    WindowHost& host_;
    QString path_;
    CheckReport report_;
    FirstShow firstShow_;

    QLabel* statusLabel;
    QLabel* fileCaption;
    QLabel* fileNameLabel;
    QLabel* folderCaption;
    QLabel* folderLabel;
    QLabel* placeLabel;  // which of the searched places holds the file
    QLabel* passedLabel;
    QLabel* errorsLabel;
    QFrame* separator;
    QPushButton* closeButton;
    QPushButton* reportButton;
    QPlainTextEdit* reportView;
    QTimer* checkTimer;
};

}  // namespace prm::gui
