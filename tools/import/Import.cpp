/*
 * Turns the rows read from a source into a plan, writes that plan into a measurement database and
 * reports on it. planImport drops every row the database cannot hold, counting each kind with a
 * few examples. It sorts the groups by their source numbers and the readings by reading number,
 * and throws on an out-of-range value in a kept group. writeImport checks the destination and
 * numbers the groups through numbered. Unless it is a dry run, it writes all rows in one
 * transaction through writeInto. summaryText turns the plan and the numbers given into the text
 * report.
 */
#include "Import.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Values.h"
#include "platform/error/PlatformError.h"
#include "storage/groups/Schema.h"
#include "storage/groups/Statements.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <limits>
#include <map>

namespace sonmetra::importer {

namespace {

// Only reading numbers from FirstReading to LastReading are written; the names of the
// ReadingsOutsideRange kind repeat these bounds in their text.
constexpr int FirstReading = 1;
constexpr int LastReading = 65535;
// Counted in Unicode code points, not UTF-16 units (see checkText).
constexpr int LongestText = 50;
constexpr int ExamplesShown = 3;
// Readings written between two progress reports.
constexpr qint64 ProgressStep = 8192;

// The kinds of rows left out, in the order the summary lists them.
enum LeftOutKind
{
    GroupsWithoutNumber,
    GroupsWithTakenNumber,
    ReadingsWithoutGroupNumber,
    ReadingsWithoutNumber,
    ReadingsOutsideRange,
    ReadingsOfNoGroup,
    ReadingsWithTakenNumber,
    // This is the number of kinds, not a kind. It sizes leftOutNames and the leftOut vector, so it
    // must stay last, and every new kind needs a singular and plural pair in the table.
    LeftOutKinds,
};

// Each kind's name for one row and for several.
const char* const leftOutNames[LeftOutKinds][2] = {
    {QT_TRANSLATE_NOOP("sonmetra-import", "group without a group number"),
     QT_TRANSLATE_NOOP("sonmetra-import", "groups without a group number")},
    {QT_TRANSLATE_NOOP("sonmetra-import", "group with the number of a group before it"),
     QT_TRANSLATE_NOOP("sonmetra-import", "groups with the number of a group before them")},
    {QT_TRANSLATE_NOOP("sonmetra-import", "reading without a group number"),
     QT_TRANSLATE_NOOP("sonmetra-import", "readings without a group number")},
    {QT_TRANSLATE_NOOP("sonmetra-import", "reading without a reading number"),
     QT_TRANSLATE_NOOP("sonmetra-import", "readings without a reading number")},
    {QT_TRANSLATE_NOOP("sonmetra-import", "reading numbered outside 1 to 65535"),
     QT_TRANSLATE_NOOP("sonmetra-import", "readings numbered outside 1 to 65535")},
    {QT_TRANSLATE_NOOP("sonmetra-import", "reading of no group"),
     QT_TRANSLATE_NOOP("sonmetra-import", "readings of no group")},
    {QT_TRANSLATE_NOOP("sonmetra-import", "reading with the number of a reading before it"),
     QT_TRANSLATE_NOOP("sonmetra-import", "readings with the number of a reading before them")},
};

// A missing number prints as the translated "(none)", so an example can still show a row whose GID
// or DID is NULL.
QString numberText(const std::optional<qint64>& number)
{
    return number ? QString::number(*number)
                  : QCoreApplication::translate("sonmetra-import", "(none)");
}

QString readingExample(const SourceReading& reading)
{
    return QCoreApplication::translate("sonmetra-import", "group %1 reading %2")
        .arg(numberText(reading.gid), numberText(reading.did));
}

// A NULL value always passes. Otherwise the integer must lie from least to most inclusive, or the
// whole import is refused: Sen 300 in group 12 throws "group 12 has Sen 300, outside 0 to 255".
void checkRange(const QVariant& value, qint64 least, qint64 most, qint64 gid, const char* column,
                const QString& sourceName)
{
    if (value.isNull())
        return;
    const qint64 number = value.toLongLong();
    if (number < least || number > most) {
        throw PlatformError(
            QCoreApplication::translate("sonmetra-import",
                                        "%1: group %2 has %3 %4, outside %5 to %6; nothing "
                                        "was imported.")
                .arg(sourceName, QString::number(gid), QLatin1String(column),
                     QString::number(number), QString::number(least), QString::number(most)));
    }
}

void checkText(const QVariant& value, qint64 gid, const char* column, const QString& sourceName)
{
    if (value.isNull())
        return;
    // Length is in code points, so a character outside the Basic Multilingual Plane is two UTF-16
    // units but counts once here.
    const auto length = value.toString().toUcs4().size();
    if (length > LongestText) {
        throw PlatformError(
            QCoreApplication::translate("sonmetra-import",
                                        "%1: group %2 has a %3 of %4 characters, more than "
                                        "%5; nothing was imported.")
                .arg(sourceName, QString::number(gid), QLatin1String(column))
                .arg(length)
                .arg(LongestText));
    }
}

// The database at `path` holds the measurement tables with their columns.
void checkIsMeasurementDatabase(db::Connection& connection)
{
    db::Query query(connection);
    // Because of "where 0" no rows come back, so each open only proves that the table and the
    // named columns exist. A failing open is reported as not a measurement database, with the
    // underlying message.
    for (const char* statement : {"select GID, Time, Sen, Rem, Vel, Mat from [group] where 0",
                                  "select GID, DID, Data from [data] where 0"}) {
        query.clear();
        query.addLine(QLatin1String(statement));
        try {
            query.open();
            query.close();
        } catch (const PlatformError& failure) {
            throw PlatformError(
                QCoreApplication::translate(
                    "sonmetra-import",
                    "%1 is not a Sonmetra measurement database (%2); it was left "
                    "unchanged.")
                    .arg(QFileInfo(connection.fileName()).fileName(), failure.message()));
        }
    }
}

// A NULL max_gid yields nullopt, which numbered takes to mean that the source numbers are kept.
std::optional<qint64> largestGroupNumber(db::Connection& connection)
{
    db::Query query(connection);
    query.addLine(storage::groupNumberStatement());
    query.open();
    const QVariant largest = query.value(QStringLiteral("max_gid"));
    query.close();
    if (largest.isNull())
        return std::nullopt;
    return largest.toLongLong();
}

// With no largest number, every group keeps its source number and kept is true. Otherwise group k
// gets largest + 1 + k in plan order, so largest 4 and three groups give 5, 6, 7. The new numbers
// must stay within qint32: largest 2147483640 with ten groups exceeds 2147483647 - 10 and throws.
// kept is false whenever a largest number exists, even for an empty plan.
Outcome numbered(const Plan& plan, const std::optional<qint64>& largest)
{
    Outcome outcome;
    outcome.kept = !largest;
    for (std::size_t k = 0; k < plan.groups.size(); ++k) {
        if (!largest) {
            // The dereference relies on planImport having left out every group without a number.
            outcome.numbers.push_back(*plan.groups[k].row.gid);
            continue;
        }
        if (*largest > std::numeric_limits<qint32>::max() - qint64(plan.groups.size())) {
            throw PlatformError(
                QCoreApplication::translate("sonmetra-import",
                                            "The group numbers of the destination end at %1: "
                                            "%2 more groups would go beyond %3; nothing was "
                                            "imported.")
                    .arg(*largest)
                    .arg(plan.groups.size())
                    .arg(std::numeric_limits<qint32>::max()));
        }
        outcome.numbers.push_back(*largest + 1 + qint64(k));
    }
    return outcome;
}

// NULL binds as NULL and a QString binds as text. Any other value binds as a 64-bit integer
// through toLongLong, so a date given as text, as the Access reader gives it, is written as text.
void bindOptional(db::PreparedStatement& statement, int position, const QVariant& value)
{
    if (value.isNull())
        statement.bindNull(position);
    else if (value.typeId() == QMetaType::QString)
        statement.bind(position, value.toString());
    else
        statement.bind(position, value.toLongLong());
}

// Every group and reading of the plan, into the connected database, in one transaction that is
// rolled back on any failure.
Outcome writeInto(db::Connection& connection, const Plan& plan, const Progress& progress)
{
    // The largest group number is read after begin, inside the same transaction that inserts the
    // rows.
    connection.begin();
    try {
        const Outcome outcome = numbered(plan, largestGroupNumber(connection));
        db::PreparedStatement group(connection, storage::groupInsertTemplate());
        db::PreparedStatement reading(connection, storage::readingInsertTemplate());
        qint64 written = 0;
        for (std::size_t k = 0; k < plan.groups.size(); ++k) {
            const SourceGroup& row = plan.groups[k].row;
            const qint64 gid = outcome.numbers[k];
            group.bind(0, gid);
            bindOptional(group, 1, row.velocity);
            bindOptional(group, 2, row.sensor);
            bindOptional(group, 3, row.material);
            bindOptional(group, 4, row.time);
            bindOptional(group, 5, row.comments);
            group.execute();
            for (const auto& [did, value] : plan.groups[k].readings) {
                reading.bind(0, gid);
                reading.bind(1, qint64(did));
                if (value)
                    reading.bind(2, *value);
                else
                    reading.bindNull(2);
                reading.execute();
                // Progress comes after every 8192nd reading, as a fraction of plan.readingCount.
                // By then readingCount is at least 8192, so the division is defined; a plan with
                // fewer readings reports nothing.
                if (progress && ++written % ProgressStep == 0)
                    progress(double(written) / double(plan.readingCount));
            }
        }
        connection.commit();
        return outcome;
    } catch (...) {
        // Any failure, including one thrown while numbering, rolls the transaction back and is
        // rethrown unchanged.
        connection.abandonTransaction();
        throw;
    }
}

// A group joins a run only when both its source number and its new number continue the run. The
// loop goes one past the end so that the last run is flushed. Example: source 1, 2, 3, 7 numbered
// 5, 6, 7, 8 gives "1-3 -> 5-7, 7 -> 8". With kept numbers only the source side shows: "1-3, 7".
QString numbersText(const Plan& plan, const Outcome& outcome)
{
    if (plan.groups.empty())
        return QCoreApplication::translate("sonmetra-import", "none");
    // Runs in which both the source's numbers and the new ones go up by one: "1-3 -> 5-7".
    QStringList runs;
    std::size_t first = 0;
    for (std::size_t k = 1; k <= plan.groups.size(); ++k) {
        const bool continues = k < plan.groups.size() &&
                               *plan.groups[k].row.gid == *plan.groups[k - 1].row.gid + 1 &&
                               outcome.numbers[k] == outcome.numbers[k - 1] + 1;
        if (continues)
            continue;
        const auto range = [&](qint64 from, qint64 to) {
            return from == to ? QString::number(from) : QStringLiteral("%1-%2").arg(from).arg(to);
        };
        const QString source = range(*plan.groups[first].row.gid, *plan.groups[k - 1].row.gid);
        const QString given = range(outcome.numbers[first], outcome.numbers[k - 1]);
        runs << (outcome.kept ? source : QStringLiteral("%1 -> %2").arg(source, given));
        first = k;
    }
    return runs.join(QStringLiteral(", "));
}

} // namespace

Plan planImport(const SourceData& source, const QString& sourceName)
{
    std::vector<LeftOut> leftOut(LeftOutKinds);
    // Every left-out row is counted, but only the first ExamplesShown of each kind become
    // examples.
    const auto leave = [&](LeftOutKind kind, const QString& example) {
        LeftOut& row = leftOut[std::size_t(kind)];
        if (row.examples.size() < ExamplesShown)
            row.examples << example;
        ++row.count;
    };

    // The groups, by their source numbers; the first of two with one number is the one kept.
    std::map<qint64, std::size_t> byNumber;
    std::vector<const SourceGroup*> kept;
    for (const SourceGroup& group : source.groups) {
        if (!group.gid) {
            leave(GroupsWithoutNumber,
                  QCoreApplication::translate("sonmetra-import", "group (none)"));
            continue;
        }
        // A later group with a number already seen is left out, but its readings are not: they are
        // matched by that number and join the group kept first.
        if (byNumber.count(*group.gid)) {
            leave(GroupsWithTakenNumber,
                  QCoreApplication::translate("sonmetra-import", "group %1").arg(*group.gid));
            continue;
        }
        // The index is a placeholder here; the real position in plan.groups is set after sorting.
        byNumber.emplace(*group.gid, 0);
        kept.push_back(&group);
    }
    std::sort(kept.begin(), kept.end(),
              [](const SourceGroup* a, const SourceGroup* b) { return *a->gid < *b->gid; });
    Plan plan;
    plan.groups.reserve(kept.size());
    for (const SourceGroup* group : kept) {
        const qint64 gid = *group->gid;
        // Checks run in source-number order, so the lowest-numbered bad group is the one named. A
        // throw happens before any reading is looked at.
        checkRange(group->sensor, 0, 255, gid, "Sen", sourceName);
        checkRange(group->velocity, -32768, 32767, gid, "Vel", sourceName);
        checkText(group->material, gid, "Mat", sourceName);
        checkText(group->comments, gid, "Rem", sourceName);
        byNumber[gid] = plan.groups.size();
        plan.groups.push_back({*group, {}});
    }

    for (const SourceReading& reading : source.readings) {
        if (!reading.gid) {
            leave(ReadingsWithoutGroupNumber, readingExample(reading));
            continue;
        }
        if (!reading.did) {
            leave(ReadingsWithoutNumber, readingExample(reading));
            continue;
        }
        if (*reading.did < FirstReading || *reading.did > LastReading) {
            leave(ReadingsOutsideRange, readingExample(reading));
            continue;
        }
        const auto group = byNumber.find(*reading.gid);
        if (group == byNumber.end()) {
            leave(ReadingsOfNoGroup, readingExample(reading));
            continue;
        }
        plan.groups[group->second].readings.emplace_back(int(*reading.did), reading.value);
    }
    // A reading number is taken once per group: of readings with one number, the first stored
    // is kept (the sort keeps their stored order).
    for (Plan::Group& group : plan.groups) {
        auto& readings = group.readings;
        std::stable_sort(readings.begin(), readings.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        // std::unique applies the predicate once to each element after the first, with a the
        // element kept last and b the candidate. So each duplicate is counted once and the first
        // one stored stays. Example: DIDs 2, 1, 2 sort stably to 1, 2, 2, and the second 2 is left
        // out.
        const auto kept =
            std::unique(readings.begin(), readings.end(), [&](const auto& a, const auto& b) {
                if (a.first != b.first)
                    return false;
                leave(ReadingsWithTakenNumber,
                      QCoreApplication::translate("sonmetra-import", "group %1 reading %2")
                          .arg(*group.row.gid)
                          .arg(b.first));
                return true;
            });
        readings.erase(kept, readings.end());
        // The count is summed after duplicates are removed, so it matches what writeInto inserts
        // and what the summary reports.
        plan.readingCount += qint64(readings.size());
    }
    // Kinds with a count of zero are dropped, so plan.leftOut keeps the enum order but holds only
    // the kinds that occur. A count of exactly one picks the singular name.
    for (int kind = 0; kind < LeftOutKinds; ++kind) {
        LeftOut& row = leftOut[std::size_t(kind)];
        if (row.count == 0)
            continue;
        row.what = QCoreApplication::translate("sonmetra-import",
                                               leftOutNames[kind][row.count == 1 ? 0 : 1]);
        plan.leftOut.push_back(std::move(row));
    }
    return plan;
}

Outcome writeImport(const Plan& plan, const QString& destination, bool dryRun,
                    const Progress& progress)
{
    // QFileInfo::exists is false for a link whose target is missing, but isSymLink is true. Such a
    // path counts as existing and is opened, not created.
    const QFileInfo info(destination);
    const bool exists = info.exists() || info.isSymLink();
    if (dryRun) {
        // A dry run against a missing destination numbers as an empty database would, so the
        // source numbers are kept.
        if (!exists)
            return numbered(plan, std::nullopt);
        // Opened read-only, so a dry run can check the destination and read its largest number
        // without changing it.
        db::Connection connection(destination, db::Access::ReadOnly);
        connection.connect();
        checkIsMeasurementDatabase(connection);
        return numbered(plan, largestGroupNumber(connection));
    }
    if (!exists) {
        Outcome outcome;
        // createDatabase hands the callback the path it is building. The outcome is captured
        // inside the callback and returned after the call.
        storage::createDatabase(destination, [&](const QString& building) {
            db::Connection connection(building);
            connection.connect();
            outcome = writeInto(connection, plan, progress);
        });
        return outcome;
    }
    db::Connection connection(destination);
    connection.connect();
    checkIsMeasurementDatabase(connection);
    return writeInto(connection, plan, progress);
}

QString summaryText(const Plan& plan, const Outcome& outcome, const QString& sourceName,
                    const QString& destinationName, bool dryRun)
{
    QString text;
    if (dryRun)
        text += QCoreApplication::translate("sonmetra-import", "Dry run: nothing was written.\n");
    text +=
        (dryRun
             ? QCoreApplication::translate(
                   "sonmetra-import", "Would import %1 groups with %2 readings from %3 into %4.\n")
             : QCoreApplication::translate(
                   "sonmetra-import", "Imported %1 groups with %2 readings from %3 into %4.\n"))
            .arg(plan.groups.size())
            .arg(plan.readingCount)
            .arg(sourceName, destinationName);
    // The " (kept)" mark tells whether the listed numbers are the source's own or numbers
    // continuing after the destination's largest.
    text += QCoreApplication::translate("sonmetra-import", "Group numbers%1: %2\n")
                .arg(outcome.kept ? QCoreApplication::translate("sonmetra-import", " (kept)")
                                  : QString(),
                     numbersText(plan, outcome));
    if (plan.leftOut.empty()) {
        text += QCoreApplication::translate("sonmetra-import", "Left out: nothing.\n");
        return text;
    }
    text += QCoreApplication::translate("sonmetra-import",
                                        "Left out, because the database cannot hold them:\n");
    for (const LeftOut& row : plan.leftOut) {
        // Five readings of no group with three examples print "  5 readings of no group: group 9
        // reading 1, group 9 reading 2, group 9 reading 3, ...". The ellipsis appears only when
        // the count is greater than the number of examples.
        text += QStringLiteral("  %1 %2: %3%4\n")
                    .arg(row.count)
                    .arg(row.what, row.examples.join(QStringLiteral(", ")),
                         row.count > row.examples.size() ? QStringLiteral(", ...") : QString());
    }
    return text;
}

} // namespace sonmetra::importer
