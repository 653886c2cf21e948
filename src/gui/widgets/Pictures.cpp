#include "gui/widgets/Pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include "gui/platform/Looks.h"

namespace prm::gui {

namespace {

QPixmap Transparent(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

struct Palette {
    QColor fill;
    QColor edge;
    QColor detail;
};

// The disabled look: the same shape in greys, like a second image list of pale pictures.
Palette ToolPalette(ToolIcon which, bool enabled)
{
    if (!enabled)
        return {QColor(0xC8, 0xC8, 0xC8), QColor(0x96, 0x96, 0x96), QColor(0xF0, 0xF0, 0xF0)};
    switch (which) {
    case ToolIcon::Start: return {QColor(0x2E, 0xA0, 0x3C), QColor(0x14, 0x64, 0x1E), Qt::white};
    case ToolIcon::Stop: return {QColor(0xD2, 0x32, 0x28), QColor(0x82, 0x14, 0x10), Qt::white};
    case ToolIcon::Save: return {QColor(0x2D, 0x5A, 0xA8), QColor(0x14, 0x2D, 0x64), Qt::white};
    case ToolIcon::Back:
    case ToolIcon::Next: return {QColor(0x28, 0x78, 0xC8), QColor(0x10, 0x3C, 0x78), Qt::white};
    }
    return {};
}

QPixmap DrawTool(ToolIcon which, bool enabled, int size)
{
    QPixmap pixmap = Transparent(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 24.0, size / 24.0);
    const Palette c = ToolPalette(which, enabled);
    p.setPen(QPen(c.edge, 1.2));
    p.setBrush(c.fill);
    switch (which) {
    case ToolIcon::Start:
        p.drawPolygon(QPolygonF({{6, 3.5}, {20.5, 12}, {6, 20.5}}));
        break;
    case ToolIcon::Stop:
        p.drawRoundedRect(QRectF(4, 4, 16, 16), 3, 3);
        p.setPen(QPen(c.detail, 2.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(8.5, 8.5), QPointF(15.5, 15.5));
        p.drawLine(QPointF(15.5, 8.5), QPointF(8.5, 15.5));
        break;
    case ToolIcon::Save:
        p.drawRoundedRect(QRectF(3.5, 3.5, 17, 17), 2, 2);
        p.setPen(Qt::NoPen);
        p.setBrush(c.detail);
        p.drawRect(QRectF(7, 4.5, 10, 6));       // label
        p.drawRect(QRectF(7, 14, 10, 5.5));      // shutter
        p.setBrush(c.fill);
        p.drawRect(QRectF(13.5, 5.5, 2, 4));
        break;
    case ToolIcon::Back:
    case ToolIcon::Next: {
        QPolygonF arrow({{3, 12}, {11, 4.5}, {11, 9}, {21, 9}, {21, 15}, {11, 15}, {11, 19.5}});
        if (which == ToolIcon::Next) {
            for (QPointF& point : arrow)
                point.setX(24 - point.x());
        }
        p.drawPolygon(arrow);
        break;
    }
    }
    return pixmap;
}

}  // namespace

QIcon ToolbarIcon(ToolIcon which)
{
    QIcon icon;
    for (int size : {16, 24, 32}) {
        icon.addPixmap(DrawTool(which, true, size), QIcon::Normal);
        icon.addPixmap(DrawTool(which, false, size), QIcon::Disabled);
    }
    return icon;
}

QPixmap EmblemPixmap(int size)
{
    QPixmap pixmap = Transparent(size);
    QPainter p(&pixmap);
    PaintEmblem(p, size);
    return pixmap;
}

void PaintEmblem(QPainter& p, qreal size)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 58.0, size / 58.0);
    // The board.
    p.setPen(QPen(QColor(0x0B, 0x4A, 0x22), 1.5));
    p.setBrush(QColor(0x1F, 0x7A, 0x3E));
    p.drawRoundedRect(QRectF(1.5, 1.5, 55, 55), 6, 6);
    // Traces from the chip's pins to the board's edge.
    p.setPen(QPen(QColor(0xE6, 0xC2, 0x5A), 1.6));
    for (int k = 0; k < 5; ++k) {
        const double t = 19 + k * 5;
        p.drawLine(QPointF(t, 15), QPointF(t, 4));
        p.drawLine(QPointF(t, 43), QPointF(t, 54));
        p.drawLine(QPointF(15, t), QPointF(4, t));
        p.drawLine(QPointF(43, t), QPointF(54, t));
    }
    // The chip with its die.
    p.setPen(QPen(QColor(0x10, 0x10, 0x10), 1));
    p.setBrush(QColor(0x2A, 0x2A, 0x30));
    p.drawRoundedRect(QRectF(14, 14, 30, 30), 2.5, 2.5);
    p.setBrush(QColor(0x9C, 0xA8, 0xC0));
    p.drawRect(QRectF(21, 21, 16, 16));
    p.setPen(QPen(ColorNavy, 1));
    p.drawLine(QPointF(24, 26), QPointF(34, 26));
    p.drawLine(QPointF(24, 29), QPointF(31, 29));
    p.drawLine(QPointF(24, 32), QPointF(34, 32));
    p.restore();
}

QIcon EmblemIcon()
{
    QIcon icon;
    for (int size : {16, 32, 48, 64})
        icon.addPixmap(EmblemPixmap(size));
    return icon;
}

QPixmap FormulaFilePixmap(int size)
{
    QPixmap pixmap = Transparent(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 42.0, size / 42.0);
    QPainterPath sheet;
    sheet.moveTo(7, 2);
    sheet.lineTo(28, 2);
    sheet.lineTo(36, 10);
    sheet.lineTo(36, 40);
    sheet.lineTo(7, 40);
    sheet.closeSubpath();
    p.setPen(QPen(QColor(0x50, 0x50, 0x50), 1.2));
    p.setBrush(Qt::white);
    p.drawPath(sheet);
    p.setBrush(QColor(0xD8, 0xD8, 0xD8));
    p.drawPolygon(QPolygonF({{28, 2}, {28, 10}, {36, 10}}));
    p.setFont(PixelFont(SansFamily, 7, true));
    p.setPen(ColorNavy);
    p.drawText(QRectF(10, 8, 20, 8), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("[const]"));
    p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1.4));
    for (int k = 0; k < 4; ++k)
        p.drawLine(QPointF(10, 21 + k * 5), QPointF(k % 2 ? 26 : 32, 21 + k * 5));
    return pixmap;
}

namespace {

QPixmap DrawListPicture(ListPicture which, bool enabled)
{
    constexpr int size = 16;
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const bool add = which == ListPicture::Add;
    const QColor fill = !enabled ? QColor(0xC8, 0xC8, 0xC8) : add ? QColor(0x2E, 0xA0, 0x3C) : QColor(0xD2, 0x32, 0x28);
    const QColor edge = !enabled ? QColor(0x96, 0x96, 0x96) : add ? QColor(0x14, 0x64, 0x1E) : QColor(0x82, 0x14, 0x10);
    p.setPen(QPen(edge, 1));
    p.setBrush(fill);
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    p.setPen(QPen(enabled ? Qt::white : QColor(0xF0, 0xF0, 0xF0), 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(4.8, 8), QPointF(11.2, 8));
    if (add)
        p.drawLine(QPointF(8, 4.8), QPointF(8, 11.2));
    return pixmap;
}

}  // namespace

QIcon ListButtonIcon(ListPicture which)
{
    QIcon icon;
    icon.addPixmap(DrawListPicture(which, true), QIcon::Normal);
    icon.addPixmap(DrawListPicture(which, false), QIcon::Disabled);
    return icon;
}

}  // namespace prm::gui
