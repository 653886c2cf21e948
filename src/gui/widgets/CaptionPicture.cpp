#include "gui/widgets/CaptionPicture.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "gui/platform/Looks.h"

namespace prm::gui {

namespace {

constexpr int MainPoints = 18;
const QColor IndexColour{0, 0, 255};

// Pixel positions round to the nearest integer, halves to the even neighbour.
int Round(double value)
{
    return static_cast<int>(std::nearbyint(value));
}

// Draws a list of parts from x on, at y; returns the greatest part height.
int Place(const std::vector<CaptionPart>& parts, const QFont& font, const QColor& colour, int& x, int y,
          std::vector<CaptionPicture::Run>& runs)
{
    int tallest = 0;
    for (const CaptionPart& part : parts) {
        // A toolkit without the Symbol font draws its Greek letters directly, in the same face.
        const QFontMetrics metrics(font);
        const QString text = QString::fromStdString(part.DisplayText());
        const int width = metrics.horizontalAdvance(text);
        const int height = metrics.height();
        runs.push_back({QRect(x, y, width, height), text, font, colour});
        x += width;
        tallest = std::max(tallest, height);
    }
    return tallest;
}

}  // namespace

QFont CaptionMainFont()
{
    QFont font(SerifFamily);
    font.setPointSize(MainPoints);
    return font;
}

QFont CaptionIndexFont()
{
    QFont font(SerifFamily);
    font.setPointSize(Round(MainPoints * 0.7));
    font.setBold(true);
    font.setItalic(true);
    return font;
}

CaptionPicture::Pass CaptionPicture::layOut(const ColumnCaption& caption, double superscriptShift, int top,
                                            int height)
{
    Pass pass;
    int x = 0;
    const int mainHeight = Place(caption.main, CaptionMainFont(), Qt::black, x, top, pass.runs);
    pass.mainEnd = x;
    const QFont index = CaptionIndexFont();
    const int subscriptHeight = Place(caption.subscript, index, IndexColour, x, top + Round(height * 0.3),
                                      pass.runs);
    pass.subscriptEnd = x;
    pass.superscriptStart = pass.mainEnd + Round((x - pass.mainEnd) * superscriptShift);
    int superscriptX = pass.superscriptStart;
    Place(caption.superscript, index, IndexColour, superscriptX, top - Round(height * 0.1), pass.runs);

    pass.width = std::max(x, superscriptX);
    const int body = std::max(Round(height * 0.3 + subscriptHeight), mainHeight);
    pass.top = Round(height * 0.1);
    pass.height = Round(height * 0.1 + body);
    return pass;
}

CaptionPicture CaptionPicture::render(const ColumnCaption& caption, double superscriptShift, const QColor& background)
{
    CaptionPicture picture;
    if (caption.Empty())
        return picture;
    const Pass measured = layOut(caption, superscriptShift, 10, 50);
    Pass drawn = layOut(caption, superscriptShift, measured.top, measured.height);
    picture.size_ = QSize(measured.width, measured.height);
    picture.runs_ = std::move(drawn.runs);
    picture.background_ = background;
    return picture;
}

void CaptionPicture::paint(QPainter& painter, QPoint topLeft) const
{
    painter.save();
    for (const Run& run : runs_) {
        const QRect box = run.box.translated(topLeft);
        painter.fillRect(box, background_);
        painter.setFont(run.font);
        painter.setPen(run.colour);
        painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, run.text);
    }
    painter.restore();
}

QString CaptionHtml(const ColumnCaption& caption, int indexPixelSize)
{
    auto text = [](const std::vector<CaptionPart>& parts) {
        return QString::fromStdString(DisplayText(parts)).toHtmlEscaped();
    };
    QString html = text(caption.main);
    const QString size = indexPixelSize > 0 ? QStringLiteral(";font-size:%1px").arg(indexPixelSize) : QString();
    const QString index = QStringLiteral("<%1><span style=\"color:#0000ff%2\"><b><i>%3</i></b></span></%1>");
    if (!caption.subscript.empty())
        html += index.arg(QStringLiteral("sub"), size, text(caption.subscript));
    if (!caption.superscript.empty())
        html += index.arg(QStringLiteral("sup"), size, text(caption.superscript));
    return html;
}

CaptionPictures::CaptionPictures(const ResultTables& tables, const QColor& background)
{
    for (const ResultTable& table : tables.tables) {
        std::vector<CaptionPicture> pictures;
        pictures.reserve(table.columns.size());
        for (const ResultColumn& column : table.columns)
            pictures.push_back(CaptionPicture::render(column.caption, table.superscriptShift, background));
        tables_.push_back(std::move(pictures));
    }
}

const CaptionPicture& CaptionPictures::at(int table, int column) const
{
    static const CaptionPicture none;
    if (table < 1 || table > static_cast<int>(tables_.size()))
        return none;
    const auto& pictures = tables_[static_cast<std::size_t>(table - 1)];
    return column >= 0 && column < static_cast<int>(pictures.size()) ? pictures[static_cast<std::size_t>(column)]
                                                                       : none;
}

}  // namespace prm::gui
