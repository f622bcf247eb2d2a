#include "platform/db/Table.h"

#include "platform/db/Connection.h"
#include "platform/db/Engine.h"
#include "platform/db/Values.h"
#include "platform/error/PlatformError.h"

#include <QCoreApplication>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <algorithm>

namespace sonmetra::db {

namespace {

// Doubling each inner quote keeps a name such as my"col a single identifier: "my""col".
QString quoted(const QString& identifier)
{
    QString escaped = identifier;
    escaped.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

// These names appear as the expected kind in open's type-mismatch message.
QString kindName(FieldKind kind)
{
    switch (kind) {
    case FieldKind::Integer:
        return QStringLiteral("Integer");
    case FieldKind::DateTime:
        return QStringLiteral("DateTime");
    case FieldKind::Text:
        break;
    }
    return QStringLiteral("WideString");
}

// SQLite's own reading of a declared type, plus DATE and TIME, which it would take as numbers.
bool typeFits(const QString& declaredType, FieldKind kind)
{
    // For example VARCHAR(40) fits Text, BIGINT fits Integer and DATETIME fits DateTime, while
    // NUMERIC and an empty declared type fit no kind.
    const QString type = declaredType.toUpper();
    const auto has = [&type](const char* part) { return type.contains(QLatin1String(part)); };
    switch (kind) {
    case FieldKind::Integer:
        return has("INT");
    case FieldKind::DateTime:
        return has("DATE") || has("TIME");
    case FieldKind::Text:
        break;
    }
    return has("CHAR") || has("TEXT") || has("CLOB");
}

// SQLite's order: NULL, then numbers, then texts, then blobs.
int storageRank(const QVariant& value)
{
    if (value.isNull())
        return 0;
    switch (value.metaType().id()) {
    case QMetaType::QString:
        return 2;
    case QMetaType::QByteArray:
        return 3;
    default:
        return 1;
    }
}

// Orders first-field values the way ORDER BY returned them, so post can find a row's place with
// upper_bound; within one rank QVariant::compare decides, and a pair it cannot order counts as not
// before.
bool sortsBefore(const QVariant& a, const QVariant& b)
{
    const int rankA = storageRank(a);
    const int rankB = storageRank(b);
    if (rankA != rankB)
        return rankA < rankB;
    return QVariant::compare(a, b) == QPartialOrdering::Less;
}

// A QDateTime would otherwise reach the file in ISO form ("2010-03-05T14:05:09").
QVariant bindable(const QVariant& value)
{
    // dateTimeToText gives local time as yyyy-MM-dd HH:mm:ss, the form dateTimeFromText reads
    // back.
    if (value.metaType().id() == QMetaType::QDateTime)
        return dateTimeToText(value.toDateTime());
    return value;
}

std::vector<QVariant> fieldValues(const QSqlQuery& query, std::size_t count)
{
    std::vector<QVariant> values;
    values.reserve(count);
    // Column 0 is the rowid.
    for (std::size_t i = 0; i < count; ++i)
        values.push_back(storedValue(query.value(int(i) + 1)));
    return values;
}

[[noreturn]] void engineFailed(const QSqlQuery& query)
{
    throw PlatformError(engineMessage(query.lastError()));
}

} // namespace

Table::Table(Connection& connection, QString tableName, std::vector<FieldDef> fields)
    : connection(connection), table(std::move(tableName)), declared(std::move(fields))
{
}

void Table::open(const QString& objectName)
{
    close();
    const QSqlDatabase database = connection.database();

    QSqlQuery info(database);
    if (!info.exec(QStringLiteral("PRAGMA table_info(%1)").arg(quoted(table))))
        engineFailed(info);
    QHash<QString, QString> columnTypes; // by lower-case name, as SQLite matches names
    while (info.next())
        columnTypes.insert(info.value(1).toString().toLower(), info.value(2).toString());
    if (columnTypes.isEmpty())
        throw PlatformError(QCoreApplication::translate("sonmetra::db", "%1: Table '%2' not found")
                                .arg(objectName, table));

    QStringList columns;
    for (const FieldDef& field : declared) {
        const QString label = field.displayLabel.isEmpty() ? field.name : field.displayLabel;
        const auto column = columnTypes.constFind(field.name.toLower());
        if (column == columnTypes.cend()) {
            throw PlatformError(
                QCoreApplication::translate("sonmetra::db", "%1: Field '%2' not found")
                    .arg(objectName, label));
        }
        if (!typeFits(*column, field.kind)) {
            // A column declared without a type shows as "none" in the message.
            const QString actual = column->isEmpty() ? QStringLiteral("none") : *column;
            throw PlatformError(
                QCoreApplication::translate(
                    "sonmetra::db", "%1: Type mismatch for field '%2', expecting: %3 actual: %4")
                    .arg(objectName, label, kindName(field.kind), actual));
        }
        columns.append(quoted(field.name));
    }

    QSqlQuery select(database);
    select.setForwardOnly(true);
    // The first declared field is the primary key.
    if (!select.exec(QStringLiteral("SELECT rowid, %1 FROM %2 ORDER BY %3")
                         .arg(columns.join(QStringLiteral(", ")), quoted(table),
                              columns.value(0, QStringLiteral("rowid")))))
        engineFailed(select);
    std::vector<Row> read;
    while (select.next())
        read.push_back(Row{select.value(0).toLongLong(), fieldValues(select, declared.size())});
    // A failing next ends the loop just as the end does, and lastError tells which. Because close
    // already emptied the cache and rows is replaced only after a full read, a failure leaves the
    // table closed and empty.
    if (select.lastError().isValid())
        engineFailed(select);

    rows = std::move(read);
    current = rows.empty() ? -1 : 0;
    opened = true;
}

void Table::close()
{
    // Closing drops any unposted edit.
    cancel();
    rows.clear();
    current = -1;
    opened = false;
}

int Table::rowCount() const
{
    return int(rows.size());
}

void Table::setCurrentRow(int row)
{
    // An out-of-range row is ignored and the current row stays where it was.
    if (row >= 0 && row < rowCount())
        current = row;
}

QVariant Table::value(const QString& field) const
{
    return value(current, field);
}

QVariant Table::value(int row, const QString& field) const
{
    // The field is resolved before the row is checked, so an undeclared name throws even when
    // there is no current row.
    const int index = fieldIndex(field);
    if (row < 0 || row >= rowCount())
        return {};
    return rows[std::size_t(row)].values[std::size_t(index)];
}

void Table::deleteCurrent()
{
    if (current < 0)
        return;
    QSqlQuery remove(connection.database());
    if (!remove.prepare(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(quoted(table))))
        engineFailed(remove);
    // The row is found by rowid, not by its key, so it is matched whichever column holds the key.
    remove.addBindValue(rows[std::size_t(current)].rowId);
    if (!remove.exec())
        engineFailed(remove);
    // An edit of the row would have nothing left to write to.
    cancel();
    rows.erase(rows.begin() + current);
    // Of three rows, deleting index 2 leaves current at 1, deleting index 0 leaves it at 0 on the
    // former second row, and deleting the only row leaves -1.
    current = std::min(current, rowCount() - 1);
}

void Table::edit()
{
    if (editing)
        return;
    if (current >= 0) {
        // A copy: the cached row stays as read until post succeeds.
        pending = rows[std::size_t(current)];
        pendingIsNew = false;
    } else {
        // A new row starts with every field null and rowid 0, which the INSERT never binds.
        pending = Row{0, std::vector<QVariant>(declared.size())};
        pendingIsNew = true;
    }
    editing = true;
}

void Table::setValue(const QString& field, const QVariant& value)
{
    // fieldIndex runs first, so an unknown field is reported as not found even outside an edit.
    const int index = fieldIndex(field);
    if (!editing)
        throw PlatformError(
            QCoreApplication::translate("sonmetra::db", "Table %1 is not in edit mode").arg(table));
    pending.values[std::size_t(index)] = value;
}

void Table::post()
{
    if (!editing)
        return;
    const QSqlDatabase database = connection.database();
    QStringList columns;
    QStringList assignments;
    for (const FieldDef& field : declared) {
        columns.append(quoted(field.name));
        assignments.append(quoted(field.name) + QStringLiteral(" = ?"));
    }

    // RETURNING gives the row's rowid even where the key is the rowid and was just changed.
    const QStringList marks(columns.size(), QStringLiteral("?"));
    const QString statement =
        pendingIsNew ? QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING rowid")
                           .arg(quoted(table), columns.join(QStringLiteral(", ")),
                                marks.join(QStringLiteral(", ")))
                     : QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ? RETURNING rowid")
                           .arg(quoted(table), assignments.join(QStringLiteral(", ")));
    QSqlQuery write(database);
    if (!write.prepare(statement))
        engineFailed(write);
    // Values bind in declared order, matching both the column list and the assignments; an UPDATE
    // binds the rowid last, for its WHERE.
    for (const QVariant& value : pending.values)
        write.addBindValue(bindable(value));
    if (!pendingIsNew)
        write.addBindValue(pending.rowId);
    if (!write.exec())
        engineFailed(write);
    const auto rowGone = [this] {
        throw PlatformError(
            QCoreApplication::translate("sonmetra::db", "Table %1: the edited row is gone")
                .arg(table));
    };
    // An UPDATE whose rowid matches no row returns nothing, which is reported as the row being
    // gone.
    if (!write.next())
        rowGone();
    const qint64 rowId = write.value(0).toLongLong();
    // Runs the statement to its end, where SQLite commits it.
    if (write.next() || write.lastError().isValid())
        engineFailed(write);

    // Triggers may have rewritten what was posted, so the cache takes the row as the file has it.
    QSqlQuery reread(database);
    if (!reread.prepare(QStringLiteral("SELECT rowid, %1 FROM %2 WHERE rowid = ?")
                            .arg(columns.join(QStringLiteral(", ")), quoted(table))))
        engineFailed(reread);
    reread.addBindValue(rowId);
    if (!reread.exec())
        engineFailed(reread);
    if (!reread.next())
        rowGone();
    Row written{rowId, fieldValues(reread, declared.size())};

    // The old copy is found by the rowid the edit began with, which differs from rowId when the
    // key is the rowid and was changed.
    if (!pendingIsNew) {
        const auto old = std::find_if(rows.begin(), rows.end(), [this](const Row& row) {
            return row.rowId == pending.rowId;
        });
        if (old != rows.end())
            rows.erase(old);
    }
    // upper_bound places the row after any with an equal key: posting key 4 among keys 1, 3 and 5
    // puts it at index 2, which becomes current.
    const auto place =
        std::upper_bound(rows.begin(), rows.end(), written, [](const Row& posted, const Row& row) {
            return sortsBefore(posted.values.front(), row.values.front());
        });
    const auto posted = rows.insert(place, std::move(written));
    current = int(posted - rows.begin());
    // cancel runs last because the search for the old copy above still reads pending.rowId.
    cancel();
}

void Table::cancel()
{
    editing = false;
    pendingIsNew = false;
    pending = Row{};
}

int Table::fieldIndex(const QString& field) const
{
    // Names match without regard to case, as SQLite matches column names.
    for (std::size_t i = 0; i < declared.size(); ++i) {
        if (declared[i].name.compare(field, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    throw PlatformError(
        QCoreApplication::translate("sonmetra::db", "Table %1: Field '%2' not found")
            .arg(table, field));
}

} // namespace sonmetra::db
