#include "gui/widgets/TextViewer.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "gui/platform/Looks.h"

namespace prm::gui {

TextViewer::TextViewer(QWidget* owner, const QString& caption, const QStringList& lines, Font font)
    : QDialog(owner, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), view_(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("TextViewer"));
    setWindowTitle(caption);
    setModal(true);
    setMinimumSize(400, 300);
    resize(500, 300);

    view_->setObjectName(QStringLiteral("textView"));
    view_->setReadOnly(true);
    view_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    view_->setLineWrapMode(QPlainTextEdit::NoWrap);
    view_->setFont(font == Font::FixedPitch ? PixelFont(MonoFamily, 13) : SansFont(11));
    view_->setPlainText(lines.join(QLatin1Char('\n')));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
}

QStringList TextViewer::lines() const
{
    const QString text = view_->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

}  // namespace prm::gui
