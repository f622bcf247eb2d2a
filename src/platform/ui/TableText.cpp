#include "platform/ui/TableText.h"

namespace sonmetra::ui {

QString tabSeparatedCell(const QString& text)
{
    const bool needsQuotes = text.contains(QLatin1Char('\t')) || text.contains(QLatin1Char('\n')) ||
                             text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('"'));
    if (!needsQuotes)
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString tabSeparatedRow(const QStringList& cells)
{
    QString row;
    for (qsizetype i = 0; i < cells.size(); ++i) {
        if (i > 0)
            row += QLatin1Char('\t');
        row += tabSeparatedCell(cells[i]);
    }
    row += QLatin1Char('\n');
    return row;
}

} // namespace sonmetra::ui
