#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace sonmetra::ui {

// Rows of cells as text that spreadsheets read: the cells joined by `separator`, each as
// separatedCell gives it, the row ended by `lineEnd`. CSV files use a comma and CR LF (RFC 4180);
// the clipboard takes a tab and a line feed.
QString separatedRow(const QStringList& cells, QChar separator, QStringView lineEnd);

// A cell as it goes into such a row. A text holding the separator, a line break or a double
// quote is enclosed in double quotes with its own quotes doubled, so that it stays one cell; any
// other text goes as it is.
QString separatedCell(const QString& text, QChar separator);

// One row as the clipboard carries it: tab-separated, ending in a line feed.
QString tabSeparatedRow(const QStringList& cells);

} // namespace sonmetra::ui
