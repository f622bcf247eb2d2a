#include "platform/db/Connection.h"

#include "platform/db/Engine.h"
#include "platform/error/PlatformError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>

#include <atomic>
#include <optional>
#include <span>

namespace sonmetra::db {

namespace {

// Another program holding the file fails the connect after this long instead of hanging it.
constexpr int busyTimeoutMs = 500;
// SQLite's SQLITE_BUSY, as Qt SQL reports it.
const QString engineBusy = QStringLiteral("5");

QString uniqueConnectionName()
{
    static std::atomic<quint64> counter = 0;
    return QStringLiteral("sonmetra.db.%1").arg(++counter);
}

QString shownFolder(const QFileInfo& file)
{
    return QDir::toNativeSeparators(file.absolutePath());
}

bool isJetSignature(const QByteArray& head)
{
    const QByteArray signature = head.mid(4, 15);
    return signature == "Standard Jet DB" || signature == "Standard ACE DB";
}

// SQLite would open an empty file as a new database and anything else without a word until the
// first statement, so the file's first bytes are checked before the engine sees it.
void checkIsSqliteFile(const QFileInfo& file)
{
    const QString name = file.fileName();
    if (!file.exists()) {
        throw PlatformError(
            QCoreApplication::translate("sonmetra::db", "The database file %1 was not found in %2.")
                .arg(name, shownFolder(file)));
    }
    QFile reader(file.absoluteFilePath());
    if (!reader.open(QIODevice::ReadOnly)) {
        throw PlatformError(
            QCoreApplication::translate("sonmetra::db",
                                        "The database file %1 in %2 could not be read (%3).")
                .arg(name, shownFolder(file), reader.errorString()));
    }
    const QByteArray head = reader.read(100);
    if (head.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        return;
    if (head.isEmpty()) {
        throw PlatformError(
            QCoreApplication::translate("sonmetra::db", "The database file %1 in %2 is empty.")
                .arg(name, shownFolder(file)));
    }
    if (isJetSignature(head)) {
        throw PlatformError(
            QCoreApplication::translate("sonmetra::db",
                                        "The database file %1 in %2 is a Microsoft Access (Jet) "
                                        "database, which this program cannot read. The file "
                                        "was left unchanged.")
                .arg(name, shownFolder(file)));
    }
    throw PlatformError(
        QCoreApplication::translate("sonmetra::db",
                                    "The file %1 in %2 is not a database. It was left unchanged.")
            .arg(name, shownFolder(file)));
}

// The URI form with mode=rw (or ro) is what keeps SQLite from creating the file should it vanish
// after the check.
QString fileUri(const QFileInfo& file, Access access)
{
    return QStringLiteral("file:%1?mode=%2")
        .arg(QString::fromLatin1(QUrl::toPercentEncoding(file.absoluteFilePath(), "/")),
             access == Access::ReadOnly ? QStringLiteral("ro") : QStringLiteral("rw"));
}

QString connectOptions(Access access)
{
    QString options = QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs);
    if (access == Access::ReadOnly)
        options += QStringLiteral(";QSQLITE_OPEN_READONLY");
    return options;
}

// Opens the database and takes the lock of its access. The exclusive lock stays until the
// connection closes, through locking_mode=EXCLUSIVE; the shared lock of a reader stays with the
// read transaction it is taken in, which the close ends. The engine's error when any step fails.
std::optional<QSqlError> openAndLock(QSqlDatabase& database, Access access)
{
    if (!database.open())
        return database.lastError();
    static const char* const exclusive[] = {
        "PRAGMA foreign_keys = ON",
        "PRAGMA synchronous = FULL",
        "PRAGMA locking_mode = EXCLUSIVE",
        "BEGIN EXCLUSIVE",
        "COMMIT",
    };
    static const char* const readOnly[] = {
        "BEGIN",
        "SELECT count(*) FROM sqlite_master",
    };
    const auto statements = access == Access::ReadOnly ? std::span<const char* const>(readOnly)
                                                       : std::span<const char* const>(exclusive);
    for (const char* statement : statements) {
        QSqlQuery query(database);
        if (!query.exec(QLatin1String(statement)))
            return query.lastError();
    }
    return std::nullopt;
}

} // namespace

bool isAccessDatabase(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && isJetSignature(file.read(19));
}

Connection::Connection(QString fileName, Access access)
    : file(std::move(fileName)), access(access), name(uniqueConnectionName())
{
}

Connection::~Connection()
{
    disconnect();
}

void Connection::connect()
{
    if (isConnected())
        return;
    const QFileInfo info(QDir::current(), file);
    checkIsSqliteFile(info);

    std::optional<QSqlError> failure;
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        database.setConnectOptions(connectOptions(access));
        database.setDatabaseName(fileUri(info, access));
        failure = openAndLock(database, access);
        if (failure)
            database.close();
    }
    if (!failure)
        return;
    // Qt removes a connection only once no handle to it is left.
    QSqlDatabase::removeDatabase(name);
    if (failure->nativeErrorCode() == engineBusy) {
        throw PlatformError(
            QCoreApplication::translate("sonmetra::db",
                                        "The database file %1 is in use by another program (%2).")
                .arg(info.fileName(), engineMessage(*failure)));
    }
    throw PlatformError(QCoreApplication::translate(
                            "sonmetra::db", "The database file %1 in %2 could not be opened (%3).")
                            .arg(info.fileName(), shownFolder(info), engineMessage(*failure)));
}

void Connection::disconnect()
{
    if (!isConnected())
        return;
    // Closing releases the lock and rolls back an unfinished transaction.
    QSqlDatabase::database(name, false).close();
    QSqlDatabase::removeDatabase(name);
    inTransaction = false;
}

bool Connection::isConnected() const
{
    return QSqlDatabase::contains(name);
}

QSqlDatabase Connection::database() const
{
    if (!isConnected())
        throw PlatformError(
            QCoreApplication::translate("sonmetra::db", "The database file %1 is not connected.")
                .arg(file));
    return QSqlDatabase::database(name, false);
}

void Connection::begin()
{
    QSqlDatabase db = database();
    if (!db.transaction())
        throw PlatformError(engineMessage(db.lastError()));
    inTransaction = true;
}

void Connection::commit()
{
    QSqlDatabase db = database();
    if (!db.commit())
        throw PlatformError(engineMessage(db.lastError()));
    inTransaction = false;
}

void Connection::rollback()
{
    if (!inTransaction)
        return;
    QSqlDatabase db = database();
    inTransaction = false;
    if (!db.rollback())
        throw PlatformError(engineMessage(db.lastError()));
}

QString Connection::abandonTransaction()
{
    try {
        rollback();
        return {};
    } catch (const PlatformError& failure) {
        disconnect();
        return failure.message();
    }
}

} // namespace sonmetra::db
