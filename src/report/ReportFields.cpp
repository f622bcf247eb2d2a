#include "report/ReportFields.h"

#include "platform/db/Values.h"
#include "readings/data/DataSet.h"
#include "readings/data/DateText.h"

// The template is a resource of this static library; naming it keeps the linker from dropping it.
// Outside any namespace, as the resource's own initialiser is.
static void initReportResources()
{
    Q_INIT_RESOURCE(report);
}

namespace sonmetra::report {

std::vector<std::pair<QString, QString>> fieldValues(const TDataRec& rec, const QDateTime& now)
{
    std::vector<std::pair<QString, QString>> fields{
        {QStringLiteral("Title"), QStringLiteral("Data Report")},
        {QStringLiteral("Describ1"), QStringLiteral("Sonmetra for THICKNESS GUAGE")},
    };
    const QString printed = dateTimeText(now);
    if (rec.Source == dsDatabase) {
        fields.insert(
            fields.end(),
            {{QStringLiteral("Describ2"), QStringLiteral("Sensor: ") + sensorName(rec.Sensor)},
             {QStringLiteral("Describ6"), QStringLiteral("Velocity: %1 m/s").arg(rec.Velocity)},
             {QStringLiteral("Describ7"), QStringLiteral("Material: ") + rec.Material},
             {QStringLiteral("Describ4"), QStringLiteral("Comments: ") + rec.Comments},
             {QStringLiteral("Describ5"),
              QStringLiteral("Time: %1    Print Time: %2")
                  .arg(dateTimeText(db::dateTimeFromOleDate(rec.TestTime)), printed)}});
    } else {
        fields.insert(fields.end(),
                      {{QStringLiteral("Describ2"), QStringLiteral("Sensor: ")},
                       {QStringLiteral("Describ6"), QStringLiteral("Velocity: ")},
                       {QStringLiteral("Describ7"), QStringLiteral("Material:")},
                       {QStringLiteral("Describ4"), QStringLiteral("Comments: ")},
                       {QStringLiteral("Describ5"), QStringLiteral("Time:    Print: ") + printed}});
    }
    return fields;
}

QString dataText(int index, float reading)
{
    return QStringLiteral("[%1]%2 mm").arg(index).arg(double(reading), 8, 'f', 1);
}

QString templatePath()
{
    initReportResources();
    return QStringLiteral(":/report/thickness.json");
}

} // namespace sonmetra::report
