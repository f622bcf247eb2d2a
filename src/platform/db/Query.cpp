#include "platform/db/Query.h"

#include "platform/db/Connection.h"
#include "platform/db/Engine.h"
#include "platform/error/PlatformError.h"

#include <QSqlError>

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
        const QString message = engineMessage(query.lastError());
        close();
        throw PlatformError(message);
    }
    columns = query.record();
    opened = true;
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
    atEnd = !query.next();
    if (atEnd && query.lastError().isValid()) {
        const QString message = engineMessage(query.lastError());
        close();
        throw PlatformError(message);
    }
}

QVariant Query::value(const QString& column) const
{
    if (atEnd)
        return {};
    const int index = columns.indexOf(column);
    if (index < 0)
        throw PlatformError(QStringLiteral("Field '%1' not found").arg(column));
    return storedValue(query.value(index));
}

PreparedStatement::PreparedStatement(Connection& connection, const QString& text)
    : query(connection.database())
{
    if (!query.prepare(text))
        throw PlatformError(engineMessage(query.lastError()));
}

void PreparedStatement::bind(int position, const QVariant& value)
{
    query.bindValue(position, value);
}

void PreparedStatement::execute()
{
    if (!query.exec())
        throw PlatformError(engineMessage(query.lastError()));
}

} // namespace sonmetra::db
