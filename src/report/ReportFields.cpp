/*
 * Supplies the thickness report's texts: the header field values, one reading's row text and the
 * template's path, whose resource it registers first. Texts are translated under the context
 * sonmetra::report.
 */
#include "report/ReportFields.h"

#include "platform/db/Values.h"
#include "readings/data/DataSet.h"
#include "readings/data/DateText.h"

#include <QCoreApplication>

// The template is a resource of this static library; naming it keeps the linker from dropping it.
// Outside any namespace, as the resource's own initialiser is.
static void initReportResources()
{
    Q_INIT_RESOURCE(report);
}

namespace sonmetra::report {

namespace {

QString text(const char* source)
{
    // The lookup happens here at run time; the QT_TRANSLATE_NOOP marks at the call sites only list
    // the strings for extraction.
    return QCoreApplication::translate("sonmetra::report", source);
}

} // namespace

std::vector<std::pair<QString, QString>> fieldValues(const TDataRec& rec, const QDateTime& now)
{
    std::vector<std::pair<QString, QString>> fields{
        {QStringLiteral("Title"), text(QT_TRANSLATE_NOOP("sonmetra::report", "Data Report"))},
        {QStringLiteral("Describ1"),
         text(QT_TRANSLATE_NOOP("sonmetra::report", "Sonmetra for THICKNESS GUAGE"))},
    };
    // Formatted once, so every branch shows the same print time.
    const QString printed = dateTimeText(now);
    // Only a database group carries sensor, velocity, material, comments and test time; any other
    // source shows the bare captions.
    if (rec.Source == dsDatabase) {
        fields.insert(
            fields.end(),
            {{QStringLiteral("Describ2"),
              text(QT_TRANSLATE_NOOP("sonmetra::report", "Sensor: ")) + sensorName(rec.Sensor)},
             {QStringLiteral("Describ6"),
              text(QT_TRANSLATE_NOOP("sonmetra::report", "Velocity: %1 m/s")).arg(rec.Velocity)},
             {QStringLiteral("Describ7"),
              text(QT_TRANSLATE_NOOP("sonmetra::report", "Material: ")) + rec.Material},
             {QStringLiteral("Describ4"),
              text(QT_TRANSLATE_NOOP("sonmetra::report", "Comments: ")) + rec.Comments},
             {QStringLiteral("Describ5"),
              text(QT_TRANSLATE_NOOP("sonmetra::report", "Time: %1    Print Time: %2"))
                  .arg(dateTimeText(db::dateTimeFromOleDate(rec.TestTime)), printed)}});
    } else {
        fields.insert(
            fields.end(),
            {{QStringLiteral("Describ2"), text(QT_TRANSLATE_NOOP("sonmetra::report", "Sensor: "))},
             {QStringLiteral("Describ6"),
              text(QT_TRANSLATE_NOOP("sonmetra::report", "Velocity: "))},
             {QStringLiteral("Describ7"), text(QT_TRANSLATE_NOOP("sonmetra::report", "Material:"))},
             {QStringLiteral("Describ4"),
              text(QT_TRANSLATE_NOOP("sonmetra::report", "Comments: "))},
             {QStringLiteral("Describ5"),
              text(QT_TRANSLATE_NOOP("sonmetra::report", "Time:    Print: ")) + printed}});
    }
    return fields;
}

QString dataText(int index, float reading)
{
    // The float is widened for arg, and the width pads but never cuts: 12345.67 becomes "12345.7"
    // after one blank.
    return QStringLiteral("[%1]%2 mm").arg(index).arg(double(reading), 8, 'f', 1);
}

QString templatePath()
{
    // The resource is registered before its path is handed out, so a load through this path finds
    // the template.
    initReportResources();
    return QStringLiteral(":/report/thickness.json");
}

} // namespace sonmetra::report
