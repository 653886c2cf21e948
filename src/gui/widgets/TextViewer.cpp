#include "gui/widgets/TextViewer.h"

#include <QMimeData>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QVBoxLayout>

#include "gui/platform/Looks.h"

namespace prm::gui {

namespace {

constexpr QChar BreakHere(0x200B);  // zero-width space

bool IsOperator(QChar c)
{
    return c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('*') || c == QLatin1Char('/') ||
           c == QLatin1Char('^');
}

bool EndsOperand(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char(')') || c == QLatin1Char(']');
}

// A read-only text view whose copies leave out the break opportunities put in for wrapping.
class LinesView final : public QTextEdit {
public:
    using QTextEdit::QTextEdit;

protected:
    QMimeData* createMimeDataFromSelection() const override
    {
        auto* data = new QMimeData;
        data->setText(textCursor().selection().toPlainText().remove(BreakHere));
        return data;
    }
};

}  // namespace

QString TextViewer::WithBreaksAfterOperators(const QString& line)
{
    QString out;
    out.reserve(line.size() + line.size() / 4);
    int indexDepth = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        out += c;
        if (c == QLatin1Char('['))
            ++indexDepth;
        else if (c == QLatin1Char(']') && indexDepth > 0)
            --indexDepth;
        if (indexDepth > 0 || !IsOperator(c) || i == 0 || i + 1 >= line.size() || !EndsOperand(line[i - 1]))
            continue;
        // "5E-7": the sign belongs to the exponent of a number.
        const bool exponent = (line[i - 1] == QLatin1Char('E') || line[i - 1] == QLatin1Char('e')) && i >= 2 &&
                              line[i - 2].isDigit();
        if (!exponent)
            out += BreakHere;
    }
    return out;
}

TextViewer::TextViewer(QWidget* owner, const QString& caption, const QStringList& lines, Font font)
    : QDialog(owner, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      view_(new LinesView(this)),
      lines_(lines)
{
    setObjectName(QStringLiteral("TextViewer"));
    setWindowTitle(caption);
    setModal(true);
    setMinimumSize(400, 300);
    resize(500, 300);

    view_->setObjectName(QStringLiteral("textView"));
    view_->setReadOnly(true);
    view_->setAcceptRichText(false);
    view_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view_->setLineWrapMode(QTextEdit::WidgetWidth);
    view_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    view_->setFont(font == Font::FixedPitch ? PixelFont(MonoFamily, 13) : SansFont(11));

    // The number hangs: the block's left margin is the width of "n)  ", its first line starts
    // that much further left.
    static const QRegularExpression numbered(QStringLiteral("^\\d+\\)  "));
    const QFontMetricsF metrics(view_->font());
    view_->document()->setUndoRedoEnabled(false);
    QTextCursor cursor(view_->document());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            cursor.insertBlock();
        const QString& line = lines[i];
        QTextBlockFormat format;
        if (const QRegularExpressionMatch number = numbered.match(line); number.hasMatch()) {
            const qreal indent = metrics.horizontalAdvance(number.captured());
            format.setLeftMargin(indent);
            format.setTextIndent(-indent);
        }
        cursor.setBlockFormat(format);
        cursor.insertText(WithBreaksAfterOperators(line));
    }
    view_->moveCursor(QTextCursor::Start);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
}

}  // namespace prm::gui
