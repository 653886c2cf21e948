#pragma once
// The formula file check window. It paints first and checks 10 ms later (the check blocks the
// interface), then states the outcome and, on request, grows into the numbered error report.
// While it is open the File and Service menus and the toolbar of the main window are off.

#include <QString>
#include <QWidget>

#include "core/formulafile/check.h"

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace prm::gui {

class ShellHost;

// The fixed first line of the report, for errors that random test values may cause.
extern const QString ErrorReportHint;

class TFormCheckIniFile final : public QWidget {
    Q_OBJECT
public:
    explicit TFormCheckIniFile(ShellHost& host, QWidget* parent = nullptr);

    const CheckReport& Report() const { return report_; }
    QString FormulaFilePath() const { return path_; }

    void Button1Click();
    void Button2Click();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormShow();
    void Timer1Timer();

    ShellHost& host_;
    QString path_;
    CheckReport report_;
    bool shown_ = false;

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label6;
    QLabel* Label7;
    QFrame* Bevel1;
    QPushButton* Button1;
    QPushButton* Button2;
    QPlainTextEdit* Memo1;
    QTimer* Timer1;
};

}  // namespace prm::gui
