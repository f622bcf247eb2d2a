/*
 * Fills a report-engine Report for a Trend from a stored template. The template's English captions
 * are swapped for their translations. The header fields (title, print time, component, inputs and
 * summary lines) are set once in the constructor. The point rows are produced on demand: the
 * engine moves the `row` cursor through the data-source callbacks, then asks rowField for each
 * named field of the current point. The callbacks capture `this`, so the Report must not be used
 * after its TrendReport is gone.
 */
#include "trend/TrendReport.h"

#include "trend/data/Trend.h"
#include "trend/data/TrendTable.h"

#include <QCoreApplication>

// The template is a resource of this static library; naming it keeps the linker from dropping it.
// Outside any namespace, as the resource's own initialiser is.
static QString trendTemplatePath()
{
    // The resource is registered before its path is handed out, so loadTemplate finds the file
    // when it opens it.
    Q_INIT_RESOURCE(trend);
    return QStringLiteral(":/trend/trend.json");
}

namespace sonmetra::trend {

namespace {

// The summary takes this many lines of the header; what is beyond them is the CSV's to tell.
constexpr int SummaryLines = 9;

QString number(double value, int decimals)
{
    // A missing figure (NaN) prints as an empty cell rather than "nan". Any other value has fixed
    // decimals: 1.23456 with 3 decimals gives "1.235".
    return std::isnan(value) ? QString() : QString::number(value, 'f', decimals);
}

QString groupsText(const Trend& trend)
{
    QStringList groups;
    // The surveys' group numbers in survey order. Groups 4, 7 and 9 give "4, 7, 9".
    for (const Survey& survey : trend.surveys())
        groups << QString::number(survey.group);
    return groups.join(QStringLiteral(", "));
}

QString text(const char* source)
{
    // Looks up a source text marked with QT_TRANSLATE_NOOP in this same context. With no
    // translation loaded, Qt returns the source text.
    return QCoreApplication::translate("sonmetra::trend", source);
}

// The template's own captions, which it holds in English and the report shows in the program's
// language; its fields are filled in by name.
constexpr const char* TemplateCaptions[] = {
    QT_TRANSLATE_NOOP("sonmetra::trend", "Page: [PAGE#]     Total Page: [TOTALPAGES] "),
    QT_TRANSLATE_NOOP("sonmetra::trend", "Point"),
    QT_TRANSLATE_NOOP("sonmetra::trend", "First"),
    QT_TRANSLATE_NOOP("sonmetra::trend", "Last"),
    QT_TRANSLATE_NOOP("sonmetra::trend", "Loss"),
    QT_TRANSLATE_NOOP("sonmetra::trend", "Long"),
    QT_TRANSLATE_NOOP("sonmetra::trend", "Short"),
    QT_TRANSLATE_NOOP("sonmetra::trend", "Rate"),
    QT_TRANSLATE_NOOP("sonmetra::trend", "Life"),
    QT_TRANSLATE_NOOP("sonmetra::trend", "mm/y"),
    QT_TRANSLATE_NOOP("sonmetra::trend", "years"),
    QT_TRANSLATE_NOOP("sonmetra::trend", "Next insp."),
    QT_TRANSLATE_NOOP("sonmetra::trend", "Flag"),
};

reportengine::Template trendTemplate()
{
    reportengine::Template layout = reportengine::loadTemplate(trendTemplatePath());
    for (reportengine::TextObject& object : layout.texts) {
        // A text object is replaced only when its text equals a caption exactly; all other text
        // objects stay as loaded.
        for (const char* caption : TemplateCaptions) {
            if (object.text == QLatin1String(caption))
                object.text = text(caption);
        }
    }
    return layout;
}

} // namespace

TrendReport::TrendReport(const Trend& trend, const QDateTime& printed)
    : trend(trend), pages(trendTemplate())
{
    // back() needs at least one survey. The component, material and comments shown all come from
    // the last survey.
    const Survey& latest = trend.surveys().back();
    pages.setTitle(text(TrendReportTitle));
    pages.setField(QStringLiteral("Title"), text(TrendReportTitle));
    pages.setField(QStringLiteral("Printed"),
                   text(QT_TRANSLATE_NOOP("sonmetra::trend", "Printed: ")) +
                       printed.toString(QStringLiteral("yyyy-MM-dd HH:mm")));
    pages.setField(
        QStringLiteral("Component"),
        text(QT_TRANSLATE_NOOP("sonmetra::trend", "Component: %1    Material: %2    Groups: %3"))
            .arg(latest.comments, latest.material, groupsText(trend)));
    const Inputs& inputs = trend.inputs();
    // The minimum shows with two decimals and " mm", or the translated "none given" when unset.
    // The interval shows up to six significant digits, so 2.5 shows as "2.5".
    pages.setField(
        QStringLiteral("Inputs"),
        text(QT_TRANSLATE_NOOP("sonmetra::trend",
                               "Minimum thickness: %1    Maximum interval: %2 years"))
            .arg(inputs.minimumThickness
                     ? QString::number(*inputs.minimumThickness, 'f', 2) + QStringLiteral(" mm")
                     : text(QT_TRANSLATE_NOOP("sonmetra::trend", "none given")),
                 QString::number(inputs.maximumInterval, 'g', 6)));
    const QStringList summary = trend.summaryLines();
    for (int k = 0; k < SummaryLines; ++k) {
        QString line = k < summary.size() ? summary[k] : QString();
        if (k == SummaryLines - 1 && summary.size() > SummaryLines)
            line = text(QT_TRANSLATE_NOOP("sonmetra::trend",
                                          "(%1 more lines of summary in the window and the CSV)"))
                       .arg(summary.size() - SummaryLines + 1);
        pages.setField(QStringLiteral("Summary%1").arg(k + 1), line);
    }
    // The engine is told there are pointCount rows, and it moves `row` only through these three
    // callbacks.
    pages.setDataSource(
        {trend.pointCount(), [this] { row = 0; }, [this] { ++row; }, [this] { --row; }});
    // Answers whether the name is one of the row fields below, and fills `value` when it is.
    pages.setValueCallback(
        [this](const QString& name, QString& value) { return rowField(name, value); });
}

bool TrendReport::rowField(const QString& name, QString& value) const
{
    // Reads the point under the cursor. The point number is shown from 1, thicknesses and loss get
    // 2 decimals, rates 3 and life 1. The next inspection is an ISO date; an invalid date gives an
    // empty text.
    const PointFigures& f = trend.point(row);
    if (name == QLatin1String("Point"))
        value = QString::number(row + 1);
    else if (name == QLatin1String("First"))
        value = number(f.first, 2);
    else if (name == QLatin1String("Last"))
        value = number(f.last, 2);
    else if (name == QLatin1String("Loss"))
        value = number(f.loss, 2);
    else if (name == QLatin1String("LongTerm"))
        value = number(f.longTerm, 3);
    else if (name == QLatin1String("ShortTerm"))
        value = number(f.shortTerm, 3);
    else if (name == QLatin1String("Rate"))
        value = number(f.rate, 3);
    else if (name == QLatin1String("Life"))
        value = number(f.remainingLife, 1);
    else if (name == QLatin1String("Next"))
        value = f.nextInspection.toString(Qt::ISODate);
    else if (name == QLatin1String("Flag"))
        value = flagText(f.flags, f.thicker, Words::Shown);
    else
        return false;
    return true;
}

} // namespace sonmetra::trend
