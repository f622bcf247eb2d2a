#include "DbFixture.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace sonmetra::db::test {

namespace {

const QString fixtureConnection = QStringLiteral("fixture");

// Runs `work` on an open connection of the fixture's own, closed and removed again afterwards,
// so that it never holds the file while the connection under test wants it.
template <typename Work> QString withDatabase(const QString& file, Work work)
{
    QString result;
    {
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

WorkFolder::WorkFolder() : previous(QDir::currentPath())
{
    valid = folder.isValid() && QDir::setCurrent(folder.path());
}

WorkFolder::~WorkFolder()
{
    QDir::setCurrent(previous);
}

QStringList schemaStatements()
{
    QFile file(QStringLiteral(SONMETRA_SCHEMA));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    // A statement ends with ';' at the end of a line, a trigger with its "END;" line: the
    // trigger's body holds statements of its own.
    QStringList statements;
    QString statement;
    bool inTrigger = false;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (statement.isEmpty() && (trimmed.isEmpty() || trimmed.startsWith(QLatin1String("--"))))
            continue;
        if (statement.isEmpty())
            inTrigger = trimmed.startsWith(QLatin1String("CREATE TRIGGER"), Qt::CaseInsensitive);
        statement += line + QLatin1Char('\n');
        if (inTrigger ? trimmed == QLatin1String("END;") : trimmed.endsWith(QLatin1Char(';'))) {
            statements.append(statement);
            statement.clear();
        }
    }
    return statements;
}

QString executeOn(const QString& file, const QStringList& statements)
{
    return withDatabase(file, [&statements](QSqlDatabase& database) {
        for (const QString& statement : statements) {
            QSqlQuery query(database);
            if (!query.exec(statement))
                return query.lastError().databaseText();
        }
        return QString();
    });
}

QString createDatabase(const QStringList& statements)
{
    const QStringList schema = schemaStatements();
    if (schema.isEmpty())
        return QStringLiteral("The schema file could not be read");
    return executeOn(QStringLiteral("Sm.mdb"), schema + statements);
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
        return rows.join(QLatin1Char('|'));
    });
}

} // namespace sonmetra::db::test
