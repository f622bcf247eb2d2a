#pragma once

#include <QString>
#include <QStringList>

namespace sonmetra::ui {

// Rows of cells as tab-separated text, the form spreadsheets take from the clipboard: cells
// joined by tabs, each row ending in a line feed.
QString tabSeparatedRow(const QStringList& cells);

// A cell as it goes into a tab-separated row. A text holding a tab, a line break or a double
// quote is enclosed in double quotes with its own quotes doubled, so that a paste keeps it in one
// cell; any other text goes as it is.
QString tabSeparatedCell(const QString& text);

} // namespace sonmetra::ui
