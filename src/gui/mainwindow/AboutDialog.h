#pragma once
// The modal About window of the Help menu. It also names the formula file and the help file in
// use, which is what a teacher asks first when two machines calculate differently.

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace prm::gui {

class AboutDialog final : public QDialog {
    Q_OBJECT
public:
    // The paths of the files in use; "" for one that was not found.
    explicit AboutDialog(const QString& formulaFile = QString(), const QString& helpFile = QString(),
                         QWidget* parent = nullptr);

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
    QLabel* formulaFileCaption;
    QLabel* formulaFileLabel;
    QLabel* helpFileCaption;
    QLabel* helpFileLabel;
    QPushButton* okButton;
};

}  // namespace prm::gui
