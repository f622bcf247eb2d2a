#include "StorageFixture.h"

#include "storage/groups/Schema.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace sonmetra::test {

namespace {

const QString FileName = QStringLiteral("Sm.mdb");

// Runs `work` on a connection of the test's own, removed again before returning, so that it
// never holds the file while the program wants it.
template <typename Work> QString withDatabase(Work work)
{
    const QString name = QStringLiteral("storage-test");
    QString result;
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        database.setDatabaseName(FileName);
        result = database.open() ? work(database) : database.lastError().text();
        database.close();
    }
    QSqlDatabase::removeDatabase(name);
    return result;
}

} // namespace

DatabaseFolder::DatabaseFolder() : previous(QDir::currentPath())
{
    valid = folder.isValid() && QDir::setCurrent(folder.path());
    if (valid)
        storage::createDatabase(FileName);
}

DatabaseFolder::~DatabaseFolder()
{
    QDir::setCurrent(previous);
}

QString execute(const QStringList& statements)
{
    return withDatabase([&statements](QSqlDatabase& database) {
        for (const QString& statement : statements) {
            QSqlQuery query(database);
            if (!query.exec(statement))
                return query.lastError().text();
        }
        return QString();
    });
}

QString rows(const QString& statement)
{
    return withDatabase([&statement](QSqlDatabase& database) {
        QSqlQuery query(database);
        if (!query.exec(statement))
            return query.lastError().text();
        QStringList lines;
        while (query.next()) {
            QStringList fields;
            for (int i = 0; i < query.record().count(); ++i) {
                const QVariant value = query.value(i);
                fields.append(value.isNull() ? QStringLiteral("NULL") : value.toString());
            }
            lines.append(fields.join(QLatin1Char(',')));
        }
        return lines.join(QLatin1Char('|'));
    });
}

} // namespace sonmetra::test
