#pragma once
// A report's HTML laid out on A4 pages by Qt's text engine and written by its PDF writer: what
// the program's Save and prm-cli's PDF plugin share. Needs only Qt Gui.

#include <QByteArray>
#include <string>

namespace prm::report {

// A report HTML as a PDF document: A4 landscape, a page break before each table block, page
// numbers at the foot, everything drawn smaller when a table is wider than the page; its title
// is the HTML's. Empty when Qt could not make it (no QGuiApplication).
QByteArray PdfFromHtml(const std::string& html, const std::string& creator);

}  // namespace prm::report
