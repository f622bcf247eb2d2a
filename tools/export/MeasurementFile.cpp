/*
 * Opens a measurement database for reading only and hands the export its contents in three shapes:
 * group rows with their reading counts, one group's stored readings, and the viewer's data set or
 * trend surveys for chosen groups. The constructor refuses an Access file before it connects, then
 * checks that [group] and [data] carry the columns these queries name, so later reads fail on
 * content rather than on a missing table or column. groups and storedReadings query the connection
 * directly. loadedDataSet and surveys go through groupTable, which is opened on first use and
 * pointed at a group by selectGroupRow before each load.
 */
#include "MeasurementFile.h"

#include "platform/db/Query.h"
#include "platform/db/Values.h"
#include "platform/error/PlatformError.h"
#include "readings/data/DataSet.h"
#include "storage/groups/GroupStore.h"
#include "storage/groups/Statements.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace sonmetra::exporter {

namespace {

// The columns an export reads, by table. Their kinds are the viewer's concern when it opens the
// group table; here the tables only have to be there.
struct NeededTable
{
    const char* name;
    std::initializer_list<const char*> columns;
};
// checkTables walks these in order, so a file without [group] is reported for [group] even when
// [data] is missing too.
const NeededTable neededTables[] = {
    {"group", {"GID", "Time", "Sen", "Rem", "Vel", "Mat"}},
    {"data", {"GID", "DID", "Data"}},
};

// The file name and its folder are given separately, with native separators; `why` completes the
// sentence, e.g. "it has no table [data]".
QString noMeasurementDatabase(const QString& path, const QString& why)
{
    const QFileInfo info(path);
    return QCoreApplication::translate(
               "sonmetra-export",
               "The file %1 in %2 is an SQLite database but not a measurement database: "
               "%3. It was left unchanged.")
        .arg(info.fileName(), QDir::toNativeSeparators(info.absolutePath()), why);
}

void checkTables(db::Connection& connection, const QString& path)
{
    for (const NeededTable& table : neededTables) {
        db::Query query(connection);
        // The table name is put into the SQL text directly; it comes only from neededTables.
        query.addLine(QStringLiteral("select name from pragma_table_info('%1')")
                          .arg(QLatin1String(table.name)));
        query.open();
        QStringList present;
        // Both sides are lowered, so "gid" in a file counts as the column GID.
        for (; !query.eof(); query.next())
            present << db::fieldAsText(query.value(QStringLiteral("name"))).toLower();
        query.close();
        if (present.isEmpty()) {
            throw PlatformError(noMeasurementDatabase(
                path, QCoreApplication::translate("sonmetra-export", "it has no table [%1]")
                          .arg(QLatin1String(table.name))));
        }
        for (const char* column : table.columns) {
            if (!present.contains(QLatin1String(column).toString().toLower())) {
                throw PlatformError(noMeasurementDatabase(
                    path, QCoreApplication::translate("sonmetra-export",
                                                      "its table [%1] has no column %2")
                              .arg(QLatin1String(table.name), QLatin1String(column))));
            }
        }
    }
}

QString noSuchGroup(qint64 gid, const QString& path)
{
    return QCoreApplication::translate("sonmetra-export", "There is no group %1 in %2.")
        .arg(gid)
        .arg(QDir::toNativeSeparators(path));
}

} // namespace

// connection is declared before groupTable, so groupTable is built on a constructed connection;
// the table is not opened here but on first use.
MeasurementFile::MeasurementFile(const QString& path)
    : connection(path, db::Access::ReadOnly),
      groupTable(connection, QStringLiteral("group"), storage::groupTableFields())
{
    if (db::isAccessDatabase(path)) {
        // Said before the connection says that it cannot read the file: what to do about it.
        throw PlatformError(
            QCoreApplication::translate(
                "sonmetra-export",
                "%1 is a Microsoft Access (Jet) database, which sonmetra-export does "
                "not read. Convert it first: sonmetra-import %1 --db NEW.mdb (or open "
                "it in the viewer, which offers to convert it). The file was left "
                "unchanged.")
                .arg(QDir::toNativeSeparators(path)));
    }
    // checkTables queries through the connection, so it must come after connect.
    connection.connect();
    checkTables(connection, path);
}

std::vector<GroupSummary> MeasurementFile::groups()
{
    // The values as stored, whatever their column's declared type: the list shows what is there.
    std::vector<GroupSummary> groups;
    db::Query rows(connection);
    // The readings are counted in one sweep of [data], which another tool's file may not index.
    rows.addLine(QStringLiteral("select g.GID, g.Time, g.Vel, g.Sen, g.Mat, g.Rem,"));
    // The left join leaves counted.readings NULL for a group with no [data] rows, and coalesce
    // turns that into 0: a group 5 with no readings is listed with 0 rather than left out.
    rows.addLine(QStringLiteral("coalesce(counted.readings, 0) as readings from [group] g"));
    rows.addLine(QStringLiteral("left join (select GID, count(*) as readings from [data] group by "
                                "GID) counted on counted.GID = g.GID"));
    rows.addLine(QStringLiteral("order by g.GID"));
    rows.open();
    for (; !rows.eof(); rows.next()) {
        const QVariant gid = rows.value(QStringLiteral("GID"));
        // A group without a number could be neither listed nor asked for.
        if (gid.isNull()) {
            throw PlatformError(QCoreApplication::translate(
                                    "sonmetra-export", "A group in %1 has no ID (its GID is NULL).")
                                    .arg(QDir::toNativeSeparators(connection.fileName())));
        }
        GroupSummary group;
        group.gid = db::toInteger(gid);
        group.time = rows.value(QStringLiteral("Time"));
        group.velocity = rows.value(QStringLiteral("Vel"));
        group.sensor = rows.value(QStringLiteral("Sen"));
        group.material = rows.value(QStringLiteral("Mat"));
        group.comments = rows.value(QStringLiteral("Rem"));
        group.readings = db::fieldAsInteger(rows.value(QStringLiteral("readings")));
        groups.push_back(std::move(group));
    }
    rows.close();
    return groups;
}

// Existence is checked first because an empty result from the load cannot tell a missing group
// from one with no readings: gid 7 absent throws, gid 7 present without readings gives an empty
// vector.
std::vector<QVariant> MeasurementFile::storedReadings(qint64 gid)
{
    db::Query group(connection);
    // gid is a qint64 put in as a number, so the text is only digits and an optional minus sign.
    group.addLine(QStringLiteral("select count(*) as found from [group] where GID = %1").arg(gid));
    group.open();
    const bool found = db::fieldAsInteger(group.value(QStringLiteral("found"))) > 0;
    group.close();
    if (!found)
        throw PlatformError(noSuchGroup(gid, connection.fileName()));
    std::vector<QVariant> readings;
    db::Query query(connection);
    query.addLine(storage::loadStatement(gid));
    query.open();
    for (; !query.eof(); query.next())
        readings.push_back(query.value(QStringLiteral("Data")));
    query.close();
    return readings;
}

// groupTable stays open once opened, so later calls on the same object reuse it.
std::unique_ptr<TDataRec> MeasurementFile::loadedDataSet(qint64 gid)
{
    // The group table as the viewer opens it, with its check of the declared types.
    if (!groupTable.isOpen())
        groupTable.open(QStringLiteral("tblGroup"));
    selectGroupRow(gid);
    // The viewer's load refuses these in its own words; the export names the column.
    const std::pair<const char*, const char*> reportColumns[] = {
        {"Time", "test time"}, {"Sen", "sensor"},   {"Vel", "velocity"},
        {"Mat", "material"},   {"Rem", "comments"},
    };
    // The columns are checked in this order and the first NULL throws: a NULL Time in group 4
    // reports "Group 4 has no test time (its Time is NULL)" even if Sen is NULL as well.
    for (const auto& [column, meaning] : reportColumns) {
        // Reads the row that selectGroupRow made current.
        if (groupTable.value(QLatin1String(column)).isNull()) {
            throw PlatformError(
                QCoreApplication::translate("sonmetra-export",
                                            "Group %1 has no %2 (its %3 is NULL), which its "
                                            "report needs.")
                    .arg(QString::number(gid), QLatin1String(meaning), QLatin1String(column)));
        }
    }
    auto rec = std::make_unique<TDataRec>();
    takeLoadedGroup(storage::loadGroup(connection, groupTable), *rec);
    rec->Source = dsDatabase;
    return rec;
}

// One survey per gid, in the order given; a gid named twice gives two surveys, and a gid that does
// not exist throws and discards those already read.
std::vector<trend::Survey> MeasurementFile::surveys(const std::vector<qint64>& gids)
{
    if (!groupTable.isOpen())
        groupTable.open(QStringLiteral("tblGroup"));
    std::vector<trend::Survey> surveys;
    for (const qint64 gid : gids) {
        selectGroupRow(gid);
        surveys.push_back(storage::loadSurvey(connection, groupTable, groupTable.currentRow()));
    }
    return surveys;
}

// A linear scan of the table's rows: rows with a NULL GID are skipped, and when several rows share
// the GID the first one is taken.
void MeasurementFile::selectGroupRow(qint64 gid)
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
