#include "gui/platform/Looks.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <string>

namespace prm::gui {

QFont PixelFont(const QString& family, int pixelSize, bool bold)
{
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

QFont SansFont(int pixelSize, bool bold)
{
    return PixelFont(SansFamily, pixelSize, bold);
}

void SetUpApplication(QApplication& app)
{
    QApplication::setApplicationName(QStringLiteral("Расчет параметров"));
    // The installed menu entry is prm.desktop: the desktop ties the window to it and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("prm"));
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), SansFamily);
    QFont::insertSubstitution(QStringLiteral("Arial"), SansFamily);
    QFont::insertSubstitution(QStringLiteral("Arial Cyr"), SansFamily);
    QFont::insertSubstitution(QStringLiteral("Times New Roman"), SerifFamily);
    QFont::insertSubstitution(QStringLiteral("Times New Roman Cyr"), SerifFamily);
    QFont::insertSubstitution(QStringLiteral("Courier New"), MonoFamily);
    QFont::insertSubstitution(QStringLiteral("Courier New Cyr"), MonoFamily);
    QFont::insertSubstitution(QStringLiteral("Arial Narrow"), NarrowFamily);
    QFont::insertSubstitution(QStringLiteral("Symbol"), SymbolFamily);
    QFont font = QApplication::font();
    font.setFamily(SansFamily);
    QApplication::setFont(font);
    InstallRussianTranslation(app);
}

bool InstallRussianTranslation(QApplication& app)
{
    auto* translator = new QTranslator(&app);
    if (translator->load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"),
                         QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(translator);
        return true;
    }
    delete translator;
    return false;
}

std::string UserDecimalPoint()
{
    const QLocale locale = QLocale::system();
    const QString point = locale.decimalPoint();
    if (locale.language() == QLocale::C || point.isEmpty())
        return ",";
    return point.toStdString();
}

}  // namespace prm::gui
