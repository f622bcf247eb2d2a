/*
 * Turns a trend's points into text tables from tableHeader and tableRow. The clipboard text uses
 * tabs and follows the view's row order. The CSV always follows point order, uses commas and CR
 * LF, and comes back as UTF-8 bytes.
 */
#include "trend/TableExport.h"

#include "platform/ui/TableText.h"
#include "trend/data/Trend.h"
#include "trend/data/TrendTable.h"

namespace sonmetra::trend {

QString clipboardTable(const Trend& trend, const std::vector<int>& order)
{
    QString text = ui::tabSeparatedRow(tableHeader(trend));
    for (const int index : order)
        text += ui::tabSeparatedRow(tableRow(trend, index));
    return text;
}

QByteArray csvTable(const Trend& trend)
{
    const QChar comma(QLatin1Char(','));
    const QStringView lineEnd(u"\r\n");
    QString text = ui::separatedRow(tableHeader(trend), comma, lineEnd);
    for (int index = 0; index < trend.pointCount(); ++index)
        text += ui::separatedRow(tableRow(trend, index), comma, lineEnd);
    return text.toUtf8();
}

} // namespace sonmetra::trend
