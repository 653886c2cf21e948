#pragma once
// A field for a number of the form d.ddd whose decimal point stands in place before anything is
// typed (" .   "): the digits fill the places around it, so 1, 2, 5 give 1.25. A point or a comma
// typed by the student is taken as that point; a key the field cannot take is explained.

#include <QLineEdit>

namespace prm::gui {

class FixedPointField final : public QLineEdit {
    Q_OBJECT
public:
    explicit FixedPointField(QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void explainRefusal();

    QString lastKey_;
};

}  // namespace prm::gui
