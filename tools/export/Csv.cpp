#include "Csv.h"

#include "platform/db/Values.h"
#include "platform/error/PlatformError.h"
#include "platform/ui/TableText.h"
#include "readings/data/DataSet.h"

#include <QCoreApplication>
#include <charconv>
#include <cmath>

namespace sonmetra::exporter {

namespace {

QString unreadable(qint64 gid, int place, const QString& why)
{
    return QCoreApplication::translate("sonmetra-export", "Reading %1 of group %2 %3.")
        .arg(place)
        .arg(gid)
        .arg(why);
}

// The shortest decimal text that reads back as exactly `value`, never in exponent form, then
// padded to two decimals.
QString decimalText(double value)
{
    // A stored -0 is a reading of 0.
    if (value == 0)
        value = 0;
    // Room for the longest plain form of a double: 309 integer digits, or 1074 decimals.
    char text[1100];
    const auto [end, failed] =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    Q_ASSERT(failed == std::errc());
    QString written = QString::fromLatin1(text, end - text);
    const qsizetype point = written.indexOf(u'.');
    if (point < 0)
        written += QStringLiteral(".00");
    else if (written.size() - point - 1 < 2)
        written += QString(2 - (written.size() - point - 1), u'0');
    return written;
}

// The time as ISO 8601 "YYYY-MM-DD HH:MM:SS": a stored date-time text in either of its forms, or
// a day number as another program may store it. Anything else is written as it stands.
QString isoTime(const QVariant& stored)
{
    if (stored.isNull())
        return {};
    const int type = stored.metaType().id();
    if (type == QMetaType::Double || type == QMetaType::LongLong || type == QMetaType::Int)
        return db::dateTimeToText(db::dateTimeFromOleDate(stored.toDouble()));
    const QDateTime time = db::dateTimeFromText(stored.toString());
    return time.isValid() ? db::dateTimeToText(time) : stored.toString();
}

QString sensorText(const QVariant& stored)
{
    bool isCode = false;
    const int code = stored.toInt(&isCode);
    return isCode ? sensorName(code) : QString();
}

} // namespace

void appendCsvRecord(QByteArray& csv, const QStringList& fields)
{
    csv += ui::separatedRow(fields, QLatin1Char(','), u"\r\n").toUtf8();
}

QString readingText(const QVariant& stored, qint64 gid, int place)
{
    if (stored.isNull())
        throw PlatformError(unreadable(
            gid, place, QCoreApplication::translate("sonmetra-export", "has no value (NULL)")));
    const int type = stored.metaType().id();
    if (type == QMetaType::LongLong || type == QMetaType::Int)
        return QString::number(stored.toLongLong()) + QStringLiteral(".00");
    bool isNumber = type == QMetaType::Double;
    const double value = isNumber ? stored.toDouble() : stored.toString().toDouble(&isNumber);
    if (!isNumber) {
        throw PlatformError(unreadable(
            gid, place,
            QCoreApplication::translate("sonmetra-export", "is \"%1\", which is not a number")
                .arg(stored.toString())));
    }
    if (!std::isfinite(value))
        throw PlatformError(unreadable(
            gid, place, QCoreApplication::translate("sonmetra-export", "is not a finite number")));
    return decimalText(value);
}

QByteArray groupListCsv(const std::vector<GroupSummary>& groups)
{
    QByteArray csv;
    appendCsvRecord(csv,
                    {QStringLiteral("ID"), QStringLiteral("Time"), QStringLiteral("Velocity (m/s)"),
                     QStringLiteral("Sensor"), QStringLiteral("Material"),
                     QStringLiteral("Comments"), QStringLiteral("Readings")});
    for (const GroupSummary& group : groups) {
        appendCsvRecord(csv, {QString::number(group.gid), isoTime(group.time),
                              db::fieldAsText(group.velocity), sensorText(group.sensor),
                              db::fieldAsText(group.material), db::fieldAsText(group.comments),
                              QString::number(group.readings)});
    }
    return csv;
}

QByteArray readingsCsv(const std::vector<QVariant>& readings, qint64 gid)
{
    QByteArray csv;
    // A reading's record is at most a few dozen bytes in any file the viewer wrote.
    csv.reserve(qsizetype(readings.size()) * 16 + 32);
    appendCsvRecord(csv, {QStringLiteral("No."), QStringLiteral("Thickness (mm)")});
    for (std::size_t k = 0; k < readings.size(); ++k) {
        const int place = int(k) + 1;
        csv += QByteArray::number(place);
        csv += ',';
        csv += readingText(readings[k], gid, place).toLatin1();
        csv += "\r\n";
    }
    return csv;
}

} // namespace sonmetra::exporter
