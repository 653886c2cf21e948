#pragma once
// The modal About window of the Help menu.

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace prm::gui {

class AboutDialog final : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* emblemLabel;
    QLabel* sourcesCaption;
    QLabel* addressLabel;
    QLabel* titleLabel;
    QLabel* courseLabel;
    QLabel* authorLabel;
    QLabel* yearsLabel;
    QPlainTextEdit* sourcesView;
    QPushButton* okButton;
};

}  // namespace prm::gui
