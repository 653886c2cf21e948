#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Расчет параметров"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Расчет параметров (ПРМ производства ЭВМ)"));
    window.showMaximized();
    return QApplication::exec();
}
