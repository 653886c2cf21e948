#pragma once
// The modal About window of the Help menu.

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace prm::gui {

class TFormAbout final : public QDialog {
    Q_OBJECT
public:
    explicit TFormAbout(QWidget* parent = nullptr);

    void Button1Click() { accept(); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* Image1;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label6;
    QPlainTextEdit* Memo1;
    QPushButton* Button1;
};

}  // namespace prm::gui
