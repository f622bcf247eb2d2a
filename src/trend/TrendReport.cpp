#include "trend/TrendReport.h"

#include "trend/data/Trend.h"
#include "trend/data/TrendTable.h"

// The template is a resource of this static library; naming it keeps the linker from dropping it.
// Outside any namespace, as the resource's own initialiser is.
static QString trendTemplatePath()
{
    Q_INIT_RESOURCE(trend);
    return QStringLiteral(":/trend/trend.json");
}

namespace sonmetra::trend {

namespace {

// The summary takes this many lines of the header; what is beyond them is the CSV's to tell.
constexpr int SummaryLines = 9;

QString number(double value, int decimals)
{
    return std::isnan(value) ? QString() : QString::number(value, 'f', decimals);
}

QString groupsText(const Trend& trend)
{
    QStringList groups;
    for (const Survey& survey : trend.surveys())
        groups << QString::number(survey.group);
    return groups.join(QStringLiteral(", "));
}

} // namespace

TrendReport::TrendReport(const Trend& trend, const QDateTime& printed)
    : trend(trend), pages(reportengine::loadTemplate(trendTemplatePath()))
{
    const Survey& latest = trend.surveys().back();
    pages.setTitle(QString::fromLatin1(TrendReportTitle));
    pages.setField(QStringLiteral("Title"), QString::fromLatin1(TrendReportTitle));
    pages.setField(QStringLiteral("Printed"),
                   QStringLiteral("Printed: ") +
                       printed.toString(QStringLiteral("yyyy-MM-dd HH:mm")));
    pages.setField(QStringLiteral("Component"),
                   QStringLiteral("Component: %1    Material: %2    Groups: %3")
                       .arg(latest.comments, latest.material, groupsText(trend)));
    const Inputs& inputs = trend.inputs();
    pages.setField(
        QStringLiteral("Inputs"),
        QStringLiteral("Minimum thickness: %1    Maximum interval: %2 years")
            .arg(inputs.minimumThickness
                     ? QString::number(*inputs.minimumThickness, 'f', 2) + QStringLiteral(" mm")
                     : QStringLiteral("none given"),
                 QString::number(inputs.maximumInterval, 'g', 6)));
    const QStringList summary = trend.summaryLines();
    for (int k = 0; k < SummaryLines; ++k) {
        QString line = k < summary.size() ? summary[k] : QString();
        if (k == SummaryLines - 1 && summary.size() > SummaryLines)
            line = QStringLiteral("(%1 more lines of summary in the window and the CSV)")
                       .arg(summary.size() - SummaryLines + 1);
        pages.setField(QStringLiteral("Summary%1").arg(k + 1), line);
    }
    pages.setDataSource(
        {trend.pointCount(), [this] { row = 0; }, [this] { ++row; }, [this] { --row; }});
    pages.setValueCallback(
        [this](const QString& name, QString& value) { return rowField(name, value); });
}

bool TrendReport::rowField(const QString& name, QString& value) const
{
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
        value = flagText(f.flags, f.thicker);
    else
        return false;
    return true;
}

} // namespace sonmetra::trend
