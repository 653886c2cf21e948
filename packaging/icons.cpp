// Writes the program's icon for installation: the emblem as PNG pictures of the usual sizes and
// as a scalable SVG drawing, both from the code that draws it in the program, so the menu and
// the window show the same picture. Runs at build time, with no display.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>

#include <cstdio>

#include "gui/widgets/Pictures.h"

namespace {

constexpr int DrawingSize = 58;  // the size the emblem is designed at

bool WritePng(const QString& root, const QString& name, int size)
{
    const QString folder = QStringLiteral("%1/%2x%2/apps").arg(root).arg(size);
    if (!QDir().mkpath(folder))
        return false;
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    prm::gui::PaintEmblem(painter, size);
    painter.end();
    return image.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

bool WriteSvg(const QString& root, const QString& name)
{
    const QString folder = root + QStringLiteral("/scalable/apps");
    if (!QDir().mkpath(folder))
        return false;
    QSvgGenerator svg;
    svg.setFileName(folder + QLatin1Char('/') + name + QStringLiteral(".svg"));
    svg.setSize(QSize(DrawingSize, DrawingSize));
    svg.setViewBox(QRect(0, 0, DrawingSize, DrawingSize));
    svg.setTitle(QStringLiteral("Расчет параметров"));
    QPainter painter;
    if (!painter.begin(&svg))
        return false;
    prm::gui::PaintEmblem(painter, DrawingSize);
    return painter.end();
}

}  // namespace

int main(int argc, char** argv)
{
    // Nothing is shown: the build machine need not have a display, and must not use one.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    if (args.size() < 3) {
        std::fputs("usage: prm_icons HICOLOR_FOLDER ICON_NAME [SIZE]...\n", stderr);
        return 2;
    }
    const QString& root = args[1];
    const QString& name = args[2];
    for (qsizetype i = 3; i < args.size(); ++i) {
        bool number = false;
        const int size = args[i].toInt(&number);
        if (!number || size < 1 || size > 1024) {
            std::fputs("prm_icons: a size is a whole number from 1 to 1024\n", stderr);
            return 2;
        }
        if (!WritePng(root, name, size)) {
            std::fprintf(stderr, "prm_icons: cannot write the %dx%d picture\n", size, size);
            return 1;
        }
    }
    if (!WriteSvg(root, name)) {
        std::fputs("prm_icons: cannot write the scalable drawing\n", stderr);
        return 1;
    }
    return 0;
}
