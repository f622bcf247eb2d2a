#pragma once

#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

namespace sonmetra::db {

class Connection;

// A statement over a connection, as the program issues them: its text is built line by line, and
// it is either executed (no rows) or opened (rows, positioned on the first). Every failure throws
// PlatformError with the engine's own message.
class Query
{
public:
    explicit Query(Connection& connection);

    void clear();
    void addLine(const QString& line);
    QString text() const;

    void execute();
    void open();
    void close();
    bool isOpen() const { return opened; }

    // On the rows of an open query.
    bool eof() const { return atEnd; }
    void next();
    // The named result column of the current row; NULL (or no row) is a null QVariant.
    QVariant value(const QString& column) const;

private:
    Connection& connection;
    QStringList lines;
    QSqlQuery query;
    QSqlRecord columns; // of the open result, read once: QSqlQuery::record() copies the row too
    bool opened = false;
    bool atEnd = true;
};

// One statement with "?" for its values, prepared once and executed again and again with new
// values: the engine parses it once instead of once per execution, and each execution goes to
// SQLite directly, without Qt SQL's work per call (which costs more than the insert itself).
// Every failure throws PlatformError with the engine's own message.
class PreparedStatement
{
public:
    PreparedStatement(Connection& connection, const QString& text);
    ~PreparedStatement();

    PreparedStatement(const PreparedStatement&) = delete;
    PreparedStatement& operator=(const PreparedStatement&) = delete;

    // The value of the "?" at `position`, counted from 0, for the next execution.
    void bind(int position, qint64 value);
    void bind(int position, double value);
    void bind(int position, const QString& value);
    void bindNull(int position);
    // A statement that returns no rows.
    void execute();

private:
    sqlite3* database = nullptr;
    sqlite3_stmt* statement = nullptr;

    [[noreturn]] void failed() const;
};

} // namespace sonmetra::db
