/*
 * Builds and inspects Sm.mdb for the tests through Qt's SQLite driver, apart from the Connection
 * under test. executeOn and rowsOf both go through withDatabase, which adds a named connection,
 * runs the given work on it and removes it again, so the file is never held between calls.
 * createDatabase is executeOn with the schema's statements put first.
 */
#include "DbFixture.h"

#include "storage/groups/Schema.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace sonmetra::db::test {

namespace {

// One fixed name, so withDatabase calls cannot nest; each call removes the name before the next
// one adds it.
const QString fixtureConnection = QStringLiteral("fixture");

// Runs `work` on an open connection of the fixture's own, closed and removed again afterwards,
// so that it never holds the file while the connection under test wants it.
template <typename Work> QString withDatabase(const QString& file, Work work)
{
    QString result;
    {
        // The handle lives only inside this block, so no copy of it remains when removeDatabase
        // runs.
        QSqlDatabase database =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), fixtureConnection);
        database.setDatabaseName(file);
        if (!database.open())
            result = database.lastError().text();
        else
            result = work(database);
        database.close();
    }
    QSqlDatabase::removeDatabase(fixtureConnection);
    return result;
}

} // namespace

// previous is taken before the temporary folder becomes current, so the destructor can go back to
// it; valid is false if either step failed.
WorkFolder::WorkFolder() : previous(QDir::currentPath())
{
    valid = folder.isValid() && QDir::setCurrent(folder.path());
}

// Members are destroyed after this body runs, so the temporary folder is removed only once it is
// no longer the working folder.
WorkFolder::~WorkFolder()
{
    QDir::setCurrent(previous);
}

QString executeOn(const QString& file, const QStringList& statements)
{
    return withDatabase(file, [&statements](QSqlDatabase& database) {
        for (const QString& statement : statements) {
            QSqlQuery query(database);
            // Stops at the first refused statement and returns the engine's own text rather than
            // the driver's.
            if (!query.exec(statement))
                return query.lastError().databaseText();
        }
        return QString();
    });
}

QString createDatabase(const QStringList& statements)
{
    return executeOn(QStringLiteral("Sm.mdb"), storage::schemaStatements() + statements);
}

QString rowsOf(const QString& file, const QString& statement)
{
    return withDatabase(file, [&statement](QSqlDatabase& database) {
        QSqlQuery query(database);
        if (!query.exec(statement))
            return query.lastError().databaseText();
        QStringList rows;
        while (query.next()) {
            QStringList fields;
            for (int i = 0; i < query.record().count(); ++i) {
                const QVariant value = query.value(i);
                fields.append(value.isNull() ? QStringLiteral("NULL") : value.toString());
            }
            rows.append(fields.join(QLatin1Char(',')));
        }
        // Rows are joined by '|' and fields by ','; an empty result gives an empty string, the
        // same as success in executeOn.
        return rows.join(QLatin1Char('|'));
    });
}

} // namespace sonmetra::db::test
