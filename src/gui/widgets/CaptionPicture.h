#pragma once
// A result column's caption typeset as a small vector picture: the main text black at 18 points,
// the subscript lowered and the superscript raised, both blue, bold italic at 13 points, every
// part on an opaque background. The picture keeps positioned text runs rather than pixels and
// draws them anew on whatever device shows it, so that it stays sharp at any screen scale.
//
//   measuring pass (top 10, height 50) -> top 5, height, width -> drawing pass -> the runs

#include <QColor>
#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>

#include <vector>

#include "core/results/resulttables.h"

class QPainter;

namespace prm::gui {

class CaptionPicture {
public:
    struct Run {
        QRect box;  // the text cell, painted in the background colour first
        QString text;
        QFont font;
        QColor colour;
    };

    // What the typesetting of one pass gives: where each part goes, and the measures out.
    struct Pass {
        std::vector<Run> runs;
        int mainEnd = 0;           // x where the main text ends
        int subscriptEnd = 0;      // x where the subscript ends
        int superscriptStart = 0;  // x where the superscript starts
        int width = 0;
        int top = 0;
        int height = 0;
    };

    // Typesets `caption` for a superscript shift factor (0.5 for Tables 1 to 4, 0.1 for the others).
    // An empty caption gives an empty picture.
    static CaptionPicture render(const ColumnCaption& caption, double superscriptShift, const QColor& background);
    // One pass of the typesetting, from the top and height given.
    static Pass layOut(const ColumnCaption& caption, double superscriptShift, int top, int height);

    bool isEmpty() const { return runs_.empty(); }
    QSize size() const { return size_; }
    const std::vector<Run>& runs() const { return runs_; }
    // The colour behind every run; a header painted flat in it hides the runs' boxes.
    QColor background() const { return background_; }
    // Paints the picture with its top left corner at `topLeft`.
    void paint(QPainter& painter, QPoint topLeft) const;

private:
    QSize size_;
    std::vector<Run> runs_;
    QColor background_;
};

// The caption pictures of the nine result tables, made once when a calculation starts.
class CaptionPictures {
public:
    CaptionPictures() = default;
    CaptionPictures(const ResultTables& tables, const QColor& background);

    // The picture of column `column` of table `table` (1 ... 9); an empty one for no such column.
    const CaptionPicture& at(int table, int column) const;

private:
    std::vector<std::vector<CaptionPicture>> tables_;
};

// The caption as rich text (the subscript and the superscript blue, bold and italic), for
// places that take HTML: chart axes. `indexPixelSize` > 0 asks for that size of the subscript
// and the superscript (before rich text makes them smaller).
QString CaptionHtml(const ColumnCaption& caption, int indexPixelSize = 0);

// The fonts of the captions.
QFont CaptionMainFont();
QFont CaptionIndexFont();

}  // namespace prm::gui
