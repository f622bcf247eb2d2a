#include "storage/groups/Schema.h"

#include "platform/error/PlatformError.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QUuid>

// The schema is a resource of this static library: nothing links it in unless it is named. The
// macro cannot stand inside a namespace.
static void registerSchemaResource()
{
    Q_INIT_RESOURCE(storage);
}

namespace sonmetra::storage {

QStringList schemaStatements()
{
    registerSchemaResource();
    QFile file(QStringLiteral(":/storage/schema.sql"));
    if (!file.open(QIODevice::ReadOnly))
        throw PlatformError(QStringLiteral("The database schema is missing from the program."));
    // Statements end with ";" at the end of a line; a trigger's body ends with "END;" alone,
    // and the statements inside it are kept with it.
    QStringList statements;
    QString statement;
    bool inTrigger = false;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (statement.isEmpty() && (trimmed.isEmpty() || trimmed.startsWith(QLatin1String("--"))))
            continue;
        statement += line + QLatin1Char('\n');
        if (trimmed.startsWith(QLatin1String("CREATE TRIGGER"), Qt::CaseInsensitive))
            inTrigger = true;
        const bool ends = inTrigger
                              ? trimmed.compare(QLatin1String("END;"), Qt::CaseInsensitive) == 0
                              : trimmed.endsWith(QLatin1Char(';'));
        if (ends) {
            statements << statement.trimmed();
            statement.clear();
            inTrigger = false;
        }
    }
    return statements;
}

void createDatabase(const QString& path)
{
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
        throw PlatformError(QStringLiteral("%1 exists already; it is left as it is.").arg(path));
    const QStringList statements = schemaStatements();
    const QString name = QUuid::createUuid().toString();
    QString failure;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open()) {
            failure = db.lastError().text();
        } else {
            QSqlQuery query(db);
            db.transaction();
            for (const QString& statement : statements) {
                if (!query.exec(statement)) {
                    failure = query.lastError().text();
                    break;
                }
            }
            if (failure.isEmpty())
                db.commit();
            query.finish();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    if (!failure.isEmpty()) {
        QFile::remove(path);
        throw PlatformError(QStringLiteral("%1 could not be created: %2").arg(path, failure));
    }
}

} // namespace sonmetra::storage
