#pragma once
// The new formula file window: writes the complete default formula file beside the program,
// asks before it replaces a non-empty file, verifies what it wrote and tells the user to run
// the check, since the formulas in memory no longer belong to the file on disk.

#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

namespace prm::gui {

class ShellHost;

class TFormCreateIniFile final : public QWidget {
    Q_OBJECT
public:
    explicit TFormCreateIniFile(ShellHost& host, QWidget* parent = nullptr);

    QString TargetPath() const { return path_; }

    void ButtonCreateClick();
    void ButtonExitClick();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormShow();
    void CloseWindow();

    ShellHost& host_;
    QString directory_;
    QString path_;
    bool shown_ = false;

    QLabel* Image1;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QPushButton* ButtonCreate;
    QPushButton* ButtonExit;
};

}  // namespace prm::gui
