#pragma once
// A small modal window that shows lines of text, read-only, with a vertical scroll bar: the
// error and formula viewers of the table stages. It opens at 500 by 300 and can be resized down
// to 400 by 300.
//
// Long lines wrap at the window's width, never behind a side scroll bar: at blanks, and in a
// formula (which has none) after an operator. A numbered line ("12)  ...") hangs: its
// continuation lines start under its text, not under its number.

#include <QDialog>
#include <QStringList>

class QTextEdit;

namespace prm::gui {

class TextViewer final : public QDialog {
    Q_OBJECT
public:
    enum class Font { Proportional, FixedPitch };

    TextViewer(QWidget* owner, const QString& caption, const QStringList& lines, Font font);

    // The lines as given.
    QStringList lines() const { return lines_; }
    QTextEdit* view() const { return view_; }

    // `line` with a break opportunity (a zero-width space) after every operator that joins two
    // operands outside an index ("N[i-1]" stays whole, as does the exponent of "1,5E-7").
    static QString WithBreaksAfterOperators(const QString& line);

private:
    QTextEdit* view_;
    QStringList lines_;
};

}  // namespace prm::gui
