#pragma once
// A chart as a picture file: what the chart window and the design space window save.

#include <QString>

class QChartView;

namespace prm::gui {

// The chart lays its axes out when the event loop next runs; a picture taken before that would
// show the previous chart's axes.
void SettleChart();
bool SaveChartPng(QChartView* view, const QString& path);
bool SaveChartSvg(QChartView* view, const QString& path, const QString& title);

}  // namespace prm::gui
