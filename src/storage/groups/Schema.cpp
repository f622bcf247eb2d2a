#include "storage/groups/Schema.h"

#include "platform/error/PlatformError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QUuid>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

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
        throw PlatformError(QCoreApplication::translate(
            "sonmetra::storage", "The database schema is missing from the program."));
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

namespace {

// Builds the schema into the empty file at `path`. Empty on success, otherwise the engine's
// message.
QString buildSchema(const QString& path)
{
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
            if (failure.isEmpty() && !db.commit())
                failure = db.lastError().text();
            query.finish();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return failure;
}

// Gives the finished file at `from` the name `to` as well, failing with EEXIST when anything at
// all is at `to`, even a dangling symbolic link: neither call follows or replaces what is there.
// link(2) first; a file system without hard links still renames without replacing.
int linkWithoutReplacing(const QByteArray& from, const QByteArray& to)
{
    if (::link(from.constData(), to.constData()) == 0)
        return 0;
    const int linkError = errno;
    if (linkError == EEXIST)
        return EEXIST;
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    return errno == EINVAL || errno == ENOSYS ? linkError : errno;
}

QString exists(const QString& path)
{
    return QCoreApplication::translate("sonmetra::storage",
                                       "%1 exists already; it is left as it is.")
        .arg(path);
}

// A new, empty file under a name of its own beside `target`, made exclusively with the mode of any
// file the operator makes (0666 less the umask). The name is removed again when done: a finished
// database keeps only the name it was linked to.
class BuildingFile
{
public:
    explicit BuildingFile(const QFileInfo& target)
    {
        for (int attempt = 0; attempt < 100; ++attempt) {
            const QString candidate = target.absoluteDir().filePath(
                QStringLiteral(".%1.%2.new")
                    .arg(target.fileName(), QUuid::createUuid().toString(QUuid::Id128)));
            const int fd = ::open(QFile::encodeName(candidate).constData(),
                                  O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd >= 0) {
                ::close(fd);
                path = candidate;
                return;
            }
            if (errno != EEXIST)
                break;
        }
        error = QString::fromLocal8Bit(std::strerror(errno));
    }
    ~BuildingFile()
    {
        if (!path.isEmpty())
            QFile::remove(path);
    }
    BuildingFile(const BuildingFile&) = delete;
    BuildingFile& operator=(const BuildingFile&) = delete;

    QString path;
    QString error;
};

} // namespace

void createDatabase(const QString& path, const std::function<void(const QString&)>& fill)
{
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
        throw PlatformError(exists(path));
    // The database is built under a name of its own in the same folder, made exclusively, and
    // only the finished file is given the name `path`, in one step that never replaces what may
    // have appeared there meanwhile. Nothing but the temporary file is ever removed.
    const BuildingFile building{QFileInfo(path)};
    if (building.path.isEmpty())
        throw PlatformError(
            QCoreApplication::translate("sonmetra::storage", "%1 could not be created: %2")
                .arg(path, building.error));
    const QString failure = buildSchema(building.path);
    if (!failure.isEmpty())
        throw PlatformError(
            QCoreApplication::translate("sonmetra::storage", "%1 could not be created: %2")
                .arg(path, failure));
    if (fill)
        fill(building.path);
    const int error =
        linkWithoutReplacing(QFile::encodeName(building.path), QFile::encodeName(path));
    if (error == EEXIST)
        throw PlatformError(exists(path));
    if (error != 0) {
        throw PlatformError(
            QCoreApplication::translate("sonmetra::storage", "%1 could not be created: %2")
                .arg(path, QString::fromLocal8Bit(std::strerror(error))));
    }
}

} // namespace sonmetra::storage
