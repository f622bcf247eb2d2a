#include "MeasurementFile.h"

#include "platform/db/Query.h"
#include "platform/db/Values.h"
#include "platform/error/PlatformError.h"
#include "readings/data/DataSet.h"
#include "storage/groups/GroupStore.h"
#include "storage/groups/Statements.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace sonmetra::exporter {

namespace {

// The columns an export reads, by table. Their kinds are the viewer's concern when it opens the
// group table; here the tables only have to be there.
struct NeededTable
{
    const char* name;
    std::initializer_list<const char*> columns;
};
const NeededTable neededTables[] = {
    {"group", {"GID", "Time", "Sen", "Rem", "Vel", "Mat"}},
    {"data", {"GID", "DID", "Data"}},
};

QString noMeasurementDatabase(const QString& path, const QString& why)
{
    const QFileInfo info(path);
    return QStringLiteral("The file %1 in %2 is an SQLite database but not a measurement database: "
                          "%3. It was left unchanged.")
        .arg(info.fileName(), QDir::toNativeSeparators(info.absolutePath()), why);
}

void checkTables(db::Connection& connection, const QString& path)
{
    for (const NeededTable& table : neededTables) {
        db::Query query(connection);
        query.addLine(QStringLiteral("select name from pragma_table_info('%1')")
                          .arg(QLatin1String(table.name)));
        query.open();
        QStringList present;
        for (; !query.eof(); query.next())
            present << db::fieldAsText(query.value(QStringLiteral("name"))).toLower();
        query.close();
        if (present.isEmpty()) {
            throw PlatformError(noMeasurementDatabase(
                path, QStringLiteral("it has no table [%1]").arg(QLatin1String(table.name))));
        }
        for (const char* column : table.columns) {
            if (!present.contains(QLatin1String(column).toString().toLower())) {
                throw PlatformError(noMeasurementDatabase(
                    path, QStringLiteral("its table [%1] has no column %2")
                              .arg(QLatin1String(table.name), QLatin1String(column))));
            }
        }
    }
}

QString noSuchGroup(qint64 gid, const QString& path)
{
    return QStringLiteral("There is no group %1 in %2.")
        .arg(gid)
        .arg(QDir::toNativeSeparators(path));
}

} // namespace

MeasurementFile::MeasurementFile(const QString& path)
    : connection(path, db::Access::ReadOnly),
      groupTable(connection, QStringLiteral("group"), storage::groupTableFields())
{
    connection.connect();
    checkTables(connection, path);
    groupTable.open(QStringLiteral("tblGroup"));
}

std::vector<GroupSummary> MeasurementFile::groups()
{
    QHash<qint64, qint64> readingCounts;
    db::Query counts(connection);
    counts.addLine(QStringLiteral("select GID, count(*) as readings from [data] group by GID"));
    counts.open();
    for (; !counts.eof(); counts.next()) {
        readingCounts.insert(db::fieldAsInteger(counts.value(QStringLiteral("GID"))),
                             db::fieldAsInteger(counts.value(QStringLiteral("readings"))));
    }
    counts.close();

    std::vector<GroupSummary> groups;
    groups.reserve(std::size_t(groupTable.rowCount()));
    for (int row = 0; row < groupTable.rowCount(); ++row) {
        const QVariant gid = groupTable.value(row, QStringLiteral("GID"));
        // A group without a number could be neither listed nor asked for.
        if (gid.isNull()) {
            throw PlatformError(QStringLiteral("A group in %1 has no ID (its GID is NULL).")
                                    .arg(QDir::toNativeSeparators(connection.fileName())));
        }
        GroupSummary group;
        group.gid = db::toInteger(gid);
        group.time = groupTable.value(row, QStringLiteral("Time"));
        group.velocity = groupTable.value(row, QStringLiteral("Vel"));
        group.sensor = groupTable.value(row, QStringLiteral("Sen"));
        group.material = groupTable.value(row, QStringLiteral("Mat"));
        group.comments = groupTable.value(row, QStringLiteral("Rem"));
        group.readings = readingCounts.value(group.gid);
        groups.push_back(std::move(group));
    }
    return groups;
}

std::vector<QVariant> MeasurementFile::storedReadings(qint64 gid)
{
    requireGroup(gid);
    std::vector<QVariant> readings;
    db::Query query(connection);
    query.addLine(storage::loadStatement(gid));
    query.open();
    for (; !query.eof(); query.next())
        readings.push_back(query.value(QStringLiteral("Data")));
    query.close();
    return readings;
}

std::unique_ptr<TDataRec> MeasurementFile::loadedDataSet(qint64 gid)
{
    requireGroup(gid);
    // The viewer's load refuses these in its own words; the export names the column.
    const std::pair<const char*, const char*> reportColumns[] = {
        {"Time", "test time"}, {"Sen", "sensor"},   {"Vel", "velocity"},
        {"Mat", "material"},   {"Rem", "comments"},
    };
    for (const auto& [column, meaning] : reportColumns) {
        if (groupTable.value(QLatin1String(column)).isNull()) {
            throw PlatformError(
                QStringLiteral("Group %1 has no %2 (its %3 is NULL), which its "
                               "report needs.")
                    .arg(QString::number(gid), QLatin1String(meaning), QLatin1String(column)));
        }
    }
    auto rec = std::make_unique<TDataRec>();
    takeLoadedGroup(storage::loadGroup(connection, groupTable), *rec);
    rec->Source = dsDatabase;
    return rec;
}

void MeasurementFile::requireGroup(qint64 gid)
{
    for (int row = 0; row < groupTable.rowCount(); ++row) {
        const QVariant stored = groupTable.value(row, QStringLiteral("GID"));
        if (!stored.isNull() && db::toInteger(stored) == gid) {
            groupTable.setCurrentRow(row);
            return;
        }
    }
    throw PlatformError(noSuchGroup(gid, connection.fileName()));
}

} // namespace sonmetra::exporter
