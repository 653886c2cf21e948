#pragma once
// A small modal window that shows lines of text, read-only, with a vertical scroll bar: the
// error and formula viewers of the table stages. It opens at 500 by 300 and can be resized down
// to 400 by 300.

#include <QDialog>
#include <QStringList>

class QPlainTextEdit;

namespace prm::gui {

class TextViewer final : public QDialog {
    Q_OBJECT
public:
    enum class Font { Proportional, FixedPitch };

    TextViewer(QWidget* owner, const QString& caption, const QStringList& lines, Font font);

    QStringList lines() const;
    QPlainTextEdit* view() const { return view_; }

private:
    QPlainTextEdit* view_;
};

}  // namespace prm::gui
