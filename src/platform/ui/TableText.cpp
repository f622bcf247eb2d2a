/*
 * Turns rows of cells into text that spreadsheets read. separatedRow joins the cells with the
 * separator, quoting each through separatedCell, and appends the line end. tabSeparatedRow fixes
 * the tab and line feed that the clipboard takes.
 */
#include "platform/ui/TableText.h"

namespace sonmetra::ui {

QString separatedCell(const QString& text, QChar separator)
{
    const bool needsQuotes = text.contains(separator) || text.contains(QLatin1Char('\n')) ||
                             text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('"'));
    if (!needsQuotes)
        return text;
    QString quoted = text;
    // Doubling each quote keeps it literal inside the enclosing quotes, so a"b becomes "a""b".
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString separatedRow(const QStringList& cells, QChar separator, QStringView lineEnd)
{
    QString row;
    for (qsizetype i = 0; i < cells.size(); ++i) {
        if (i > 0)
            row += separator;
        row += separatedCell(cells[i], separator);
    }
    row += lineEnd;
    return row;
}

QString tabSeparatedRow(const QStringList& cells)
{
    return separatedRow(cells, QLatin1Char('\t'), u"\n");
}

} // namespace sonmetra::ui
