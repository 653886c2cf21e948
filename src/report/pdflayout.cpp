#include "report/pdflayout.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>

namespace prm::report {

QByteArray PdfFromHtml(const std::string& html, const std::string& creator)
{
    if (QGuiApplication::instance() == nullptr)
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageOrientation(QPageLayout::Landscape);
        writer.setPageMargins(QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter);
        writer.setCreator(QString::fromStdString(creator));

        QTextDocument document;
        document.documentLayout()->setPaintDevice(&writer);
        document.setHtml(QString::fromStdString(html));
        writer.setTitle(document.metaInformation(QTextDocument::DocumentTitle));

        // The page less a line for its number at the foot.
        const QRectF paper = writer.pageLayout().paintRectPixels(writer.resolution());
        const double footer = QFontMetricsF(document.defaultFont(), &writer).height() * 2;
        const QSizeF page(paper.width(), paper.height() - footer);
        // A table wider than the page (Table 1 has 18 columns of up to 12 digits) would be cut
        // off at its edge: the whole report is laid out wider and drawn smaller instead.
        double scale = 1;
        for (int attempt = 0; attempt < 3; ++attempt) {
            document.setPageSize(page * scale);
            const double needed = document.size().width() / page.width();
            if (needed <= scale * 1.001)
                break;
            scale = needed;
        }

        QPainter painter(&writer);
        const int pages = document.pageCount();
        for (int p = 0; p < pages; ++p) {
            if (p > 0)
                writer.newPage();
            painter.save();
            painter.scale(1 / scale, 1 / scale);
            painter.translate(0, -p * page.height() * scale);
            document.drawContents(&painter, QRectF(QPointF(0, p * page.height() * scale), page * scale));
            painter.restore();
            painter.setFont(document.defaultFont());
            painter.drawText(QRectF(0, page.height(), page.width(), footer), Qt::AlignRight | Qt::AlignBottom,
                             QString::number(p + 1));
        }
    }
    buffer.close();
    return bytes.startsWith("%PDF") ? bytes : QByteArray();
}

}  // namespace prm::report
