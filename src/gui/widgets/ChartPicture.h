#pragma once
// A chart as a picture file: what the chart window and the design space window save.

#include <QString>

class QChartView;

namespace prm::gui {

// The chart lays its axes out when the event loop next runs; a picture taken before that would
// show the previous chart's axes.
void SettleChart();
bool SaveChartPng(QChartView* view, const QString& path);
// The title and description are the picture's own, read by a viewer that lists them.
bool SaveChartSvg(QChartView* view, const QString& path, const QString& title, const QString& description = QString());

}  // namespace prm::gui
