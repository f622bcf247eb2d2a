#include "storage/groups/GroupStore.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/Values.h"
#include "platform/error/PlatformError.h"
#include "readings/data/DataSet.h"

#include <QCoreApplication>

#include <cmath>
#include <limits>

namespace sonmetra::storage {

namespace {

// A reading is kept in single precision. Another tool's file may hold a number beyond that range,
// which would become infinite and leave every figure of the view meaningless: such a reading fails
// the load as a value that does not convert, and says which one it is.
float toReading(const QVariant& stored, qint64 gid, int place)
{
    const auto reading = static_cast<float>(db::toDouble(stored));
    if (std::isfinite(reading))
        return reading;
    const QString largest = QString::number(std::numeric_limits<float>::max(), 'g', 6);
    throw PlatformError(
        QCoreApplication::translate(
            "sonmetra::storage",
            "Could not load group %1: reading %2 (%3) is outside the range of a "
            "reading, -%4 to %4")
            .arg(QString::number(gid), QString::number(place), db::toText(stored), largest));
}

} // namespace

std::vector<db::FieldDef> groupTableFields()
{
    using db::FieldKind;
    return {
        {QStringLiteral("GID"), FieldKind::Integer, QStringLiteral("序号")},
        {QStringLiteral("Time"), FieldKind::DateTime, QStringLiteral("时间")},
        {QStringLiteral("Sen"), FieldKind::Integer, QStringLiteral("探头")},
        {QStringLiteral("Rem"), FieldKind::Text, QStringLiteral("备注")},
        {QStringLiteral("Vel"), FieldKind::Integer, QString()},
        {QStringLiteral("Mat"), FieldKind::Text, QString()},
    };
}

qint64 saveGroup(db::Connection& connection, GroupRow row, const TDataRec& rec)
{
    if (rec.Count == 0)
        return 0;
    connection.connect();
    db::Query query(connection);
    // One transaction: a refused statement anywhere leaves no half-saved group behind, and the
    // readings go to the file in one write instead of one each.
    connection.begin();
    try {
        query.addLine(groupNumberStatement());
        query.open();
        row.gid = db::fieldAsInteger(query.value(QStringLiteral("max_gid"))) + 1;
        query.close();
        query.clear();
        query.addLine(groupInsertStatement(row));
        query.execute();
        // The reading rows through one statement parsed once, each reading bound as the number
        // its written text stands for: the rows are those of the written statements, in a
        // fraction of the time. A reading that is no number keeps its written statement, which the
        // engine refuses as it would.
        db::PreparedStatement reading(connection, readingInsertTemplate());
        for (int did = 1; did <= rec.Count; ++did) {
            const float value = rec.Readings[did];
            if (!std::isfinite(value)) {
                query.clear();
                query.addLine(readingInsertStatement(row.gid, did, value));
                query.execute();
                continue;
            }
            reading.bind(0, row.gid);
            reading.bind(1, qint64(did));
            reading.bind(2, writtenReading(value));
            reading.execute();
        }
        connection.commit();
    } catch (const PlatformError& failure) {
        // The operator reads why the save failed, not only that undoing it failed too.
        const QString undoFailure = connection.abandonTransaction();
        if (undoFailure.isEmpty())
            throw;
        throw PlatformError(QCoreApplication::translate(
                                "sonmetra::storage",
                                "%1\nUndoing the save failed too (%2); the file was closed, which "
                                "undoes it.")
                                .arg(failure.message(), undoFailure));
    } catch (...) {
        connection.abandonTransaction();
        throw;
    }
    return row.gid;
}

LoadedGroup loadGroup(db::Connection& connection, const db::Table& groups)
{
    LoadedGroup group;
    const QVariant gid = groups.value(QStringLiteral("GID"));
    group.sensor = static_cast<quint8>(db::toInteger(groups.value(QStringLiteral("Sen"))));
    group.velocity = static_cast<quint16>(db::toInteger(groups.value(QStringLiteral("Vel"))));
    group.material = db::toText(groups.value(QStringLiteral("Mat")));
    group.comments = db::toText(groups.value(QStringLiteral("Rem")));
    group.testTime = db::toDouble(groups.value(QStringLiteral("Time")));
    if (gid.isNull())
        return group;
    const qint64 number = db::fieldAsInteger(gid);
    db::Query query(connection);
    query.addLine(loadStatement(number));
    query.open();
    while (!query.eof() && static_cast<int>(group.readings.size()) < MaxLoadedReadings) {
        const int place = static_cast<int>(group.readings.size()) + 1;
        group.readings.push_back(toReading(query.value(QStringLiteral("Data")), number, place));
        query.next();
    }
    query.close();
    return group;
}

trend::Survey loadSurvey(db::Connection& connection, const db::Table& groups, int row)
{
    trend::Survey survey;
    const auto field = [&](const char* name) { return groups.value(row, QLatin1String(name)); };
    survey.group = db::fieldAsInteger(field("GID"));
    survey.time = db::dateTimeFromText(db::fieldAsText(field("Time")));
    survey.velocity = int(db::fieldAsInteger(field("Vel")));
    survey.sensor = sensorName(int(db::fieldAsInteger(field("Sen"))));
    survey.material = db::fieldAsText(field("Mat"));
    survey.comments = db::fieldAsText(field("Rem"));
    db::Query query(connection);
    query.addLine(QStringLiteral("select DID, Data from [data] where GID = %1 order by DID")
                      .arg(survey.group));
    query.open();
    for (; !query.eof(); query.next()) {
        const qint64 number = db::toInteger(query.value(QStringLiteral("DID")));
        if (number < 1 || number > MaxLoadedReadings)
            continue;
        const QVariant stored = query.value(QStringLiteral("Data"));
        survey.readings.resize(std::size_t(number), std::numeric_limits<float>::quiet_NaN());
        survey.readings[std::size_t(number - 1)] =
            stored.isNull() ? std::numeric_limits<float>::quiet_NaN()
                            : toReading(stored, survey.group, int(number));
    }
    query.close();
    return survey;
}

} // namespace sonmetra::storage
