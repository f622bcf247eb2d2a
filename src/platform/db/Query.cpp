/*
 * Runs SQL over a Connection in two ways. Query gathers its text line by line and runs it through
 * Qt SQL. It either executes the text with a throwaway QSqlQuery, or opens it as a forward-only
 * result whose first row is fetched at once, which eof, next and value then walk.
 * PreparedStatement bypasses Qt SQL and drives the connection's own sqlite3 handle, binding values
 * and executing any number of times. Both turn every failure into PlatformError carrying the
 * engine's message.
 */
#include "platform/db/Query.h"

#include "platform/db/Connection.h"
#include "platform/db/Engine.h"
#include "platform/error/PlatformError.h"

#include <QCoreApplication>
#include <QSqlDriver>
#include <QSqlError>

#include <sqlite3.h>

namespace sonmetra::db {

Query::Query(Connection& connection) : connection(connection) {}

void Query::clear()
{
    close();
    lines.clear();
}

void Query::addLine(const QString& line)
{
    lines.append(line);
}

QString Query::text() const
{
    return lines.join(QLatin1Char('\n'));
}

void Query::execute()
{
    // Any open result is dropped first; the QSqlQuery below is local and gone on return, so
    // execute always leaves the query closed.
    close();
    QSqlQuery statement(connection.database());
    if (!statement.exec(text()))
        throw PlatformError(engineMessage(statement.lastError()));
}

void Query::open()
{
    close();
    query = QSqlQuery(connection.database());
    // Rows are read once, front to back; Qt then keeps no copy of the rows already passed.
    query.setForwardOnly(true);
    if (!query.exec(text())) {
        // The message is taken before close, because close replaces the QSqlQuery and with it its
        // lastError.
        const QString message = engineMessage(query.lastError());
        close();
        throw PlatformError(message);
    }
    columns = query.record();
    opened = true;
    // Positions on the first row; when the result has no rows at all, eof is true right after
    // open.
    next();
}

void Query::close()
{
    // Drops the statement, so that it holds nothing of the file once closed.
    query = QSqlQuery();
    columns = QSqlRecord();
    opened = false;
    atEnd = true;
}

void Query::next()
{
    if (!opened)
        return;
    // A false next means either the end of the rows or a failure; only a valid lastError tells the
    // two apart.
    atEnd = !query.next();
    if (atEnd && query.lastError().isValid()) {
        const QString message = engineMessage(query.lastError());
        close();
        throw PlatformError(message);
    }
}

QVariant Query::value(const QString& column) const
{
    // With no current row (closed, empty or past the end) any column name, even an unknown one,
    // gives a null QVariant.
    if (atEnd)
        return {};
    const int index = columns.indexOf(column);
    if (index < 0)
        throw PlatformError(
            QCoreApplication::translate("sonmetra::db", "Field '%1' not found").arg(column));
    return storedValue(query.value(index));
}

PreparedStatement::PreparedStatement(Connection& connection, const QString& text)
{
    // The connection's own SQLite handle: the statement takes part in its transaction.
    const QVariant handle = connection.database().driver()->handle();
    // Qt's SQLite driver hands out its handle as a QVariant holding a sqlite3*; any other driver
    // gives another type name.
    if (qstrcmp(handle.typeName(), "sqlite3*") != 0)
        throw PlatformError(QCoreApplication::translate(
            "sonmetra::db", "The database connection is not an SQLite one."));
    database = *static_cast<sqlite3* const*>(handle.data());
    const QByteArray utf8 = text.toUtf8();
    // With a null tail pointer only the first statement of the text is compiled; the explicit byte
    // length spares SQLite a search for the terminator.
    if (sqlite3_prepare_v2(database, utf8.constData(), int(utf8.size()), &statement, nullptr) !=
        SQLITE_OK)
        failed();
}

PreparedStatement::~PreparedStatement()
{
    sqlite3_finalize(statement);
}

void PreparedStatement::bind(int position, qint64 value)
{
    // SQLite numbers its parameters from 1, this class from 0.
    if (sqlite3_bind_int64(statement, position + 1, value) != SQLITE_OK)
        failed();
}

void PreparedStatement::bind(int position, double value)
{
    if (sqlite3_bind_double(statement, position + 1, value) != SQLITE_OK)
        failed();
}

void PreparedStatement::bind(int position, const QString& value)
{
    const QByteArray utf8 = value.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, since utf8 is destroyed when this method
    // returns.
    if (sqlite3_bind_text(statement, position + 1, utf8.constData(), int(utf8.size()),
                          SQLITE_TRANSIENT) != SQLITE_OK)
        failed();
}

void PreparedStatement::bindNull(int position)
{
    if (sqlite3_bind_null(statement, position + 1) != SQLITE_OK)
        failed();
}

void PreparedStatement::execute()
{
    const int stepped = sqlite3_step(statement);
    // Reset at once, so that the statement holds nothing of the file between executions; a
    // failed step's message stays with the connection until the next call.
    const QString message =
        stepped == SQLITE_DONE ? QString() : QString::fromUtf8(sqlite3_errmsg(database));
    // sqlite3_reset keeps the bound values, so an execution reuses every value not bound anew. Any
    // result but SQLITE_DONE, a returned row included, throws.
    sqlite3_reset(statement);
    if (stepped != SQLITE_DONE)
        throw PlatformError(message);
}

void PreparedStatement::failed() const
{
    throw PlatformError(QString::fromUtf8(sqlite3_errmsg(database)));
}

} // namespace sonmetra::db
