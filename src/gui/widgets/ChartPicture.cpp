#include "gui/widgets/ChartPicture.h"

#include <QChartView>
#include <QCoreApplication>
#include <QPainter>
#include <QSvgGenerator>

namespace prm::gui {

void SettleChart()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool SaveChartPng(QChartView* view, const QString& path)
{
    SettleChart();
    return view->grab().save(path, "PNG");
}

bool SaveChartSvg(QChartView* view, const QString& path, const QString& title, const QString& description)
{
    SettleChart();
    QSvgGenerator generator;
    generator.setFileName(path);
    generator.setSize(view->size());
    generator.setViewBox(view->rect());
    generator.setTitle(title);
    generator.setDescription(description);
    QPainter painter;
    if (!painter.begin(&generator))
        return false;
    view->render(&painter);
    return painter.end();
}

}  // namespace prm::gui
