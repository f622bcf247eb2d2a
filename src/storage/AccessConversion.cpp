#include "storage/AccessConversion.h"

#include "platform/error/PlatformError.h"
#include "platform/ui/MessageService.h"
#include "storage/ImportRun.h"
#include "storage/groups/Schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace sonmetra::storage {

namespace {

QString conversionTitle()
{
    return QCoreApplication::translate("sonmetra::storage", "Convert Database");
}

bool taken(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// Gives the original the name `kept` as well as its own, failing when anything is at `kept`.
// Without hard links the original is renamed without replacing instead (it then has only `kept`
// until the new file takes its name). 0 or the errno.
int keepOriginal(const QByteArray& original, const QByteArray& kept, bool& renamed)
{
    renamed = false;
    if (::link(original.constData(), kept.constData()) == 0)
        return 0;
    if (errno == EEXIST)
        return EEXIST;
    if (::renameat2(AT_FDCWD, original.constData(), AT_FDCWD, kept.constData(), RENAME_NOREPLACE) !=
        0)
        return errno;
    renamed = true;
    return 0;
}

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The converted database at `built` takes the name `path`; the original keeps its bytes under a
// new name. Throws PlatformError with everything as it was.
QString swapIn(const QString& path, const QString& built)
{
    const QByteArray original = QFile::encodeName(path);
    for (int attempt = 1; attempt < 1000; ++attempt) {
        const QString kept = accessOriginalName(path);
        bool renamed = false;
        const int error = keepOriginal(original, QFile::encodeName(kept), renamed);
        if (error == EEXIST)
            continue; // taken meanwhile: the next free name
        if (error != 0)
            throw PlatformError(
                QCoreApplication::translate("sonmetra::storage", "%1 could not be kept as %2 (%3).")
                    .arg(QFileInfo(path).fileName(), QFileInfo(kept).fileName(),
                         systemError(error)));
        // One step: the name `path` is the original or the converted file at every moment.
        const int flags = renamed ? RENAME_NOREPLACE : 0;
        if (::renameat2(AT_FDCWD, QFile::encodeName(built).constData(), AT_FDCWD,
                        original.constData(), unsigned(flags)) == 0)
            return kept;
        const int moveError = errno;
        if (renamed)
            ::renameat2(AT_FDCWD, QFile::encodeName(kept).constData(), AT_FDCWD,
                        original.constData(), RENAME_NOREPLACE);
        else
            ::unlink(QFile::encodeName(kept).constData());
        throw PlatformError(
            QCoreApplication::translate("sonmetra::storage",
                                        "The converted database could not be named %1 (%2).")
                .arg(QFileInfo(path).fileName(), systemError(moveError)));
    }
    throw PlatformError(
        QCoreApplication::translate("sonmetra::storage", "No free name was found to keep %1 under.")
            .arg(QFileInfo(path).fileName()));
}

} // namespace

QString accessOriginalName(const QString& path)
{
    const QFileInfo info(path);
    const QString base = info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    QString candidate = info.dir().filePath(base + QStringLiteral("-access") + suffix);
    for (int number = 2; taken(candidate); ++number)
        candidate =
            info.dir().filePath(QStringLiteral("%1-access-%2%3").arg(base).arg(number).arg(suffix));
    return candidate;
}

bool offerConversion(QWidget* parent, const QString& path, const QString& program)
{
    const QFileInfo info(path);
    const QString name = info.fileName();
    const QString kept = QFileInfo(accessOriginalName(path)).fileName();
    const ui::MessageAnswer answer = ui::showMessage(
        QCoreApplication::translate(
            "sonmetra::storage",
            "%1 is an old Microsoft Access database, which Sonmetra cannot use as it "
            "is.\r\nConvert it to a Sonmetra database now? Its groups are copied into "
            "a new %1; the Access file itself is kept unchanged beside it as %2.")
            .arg(name, kept),
        conversionTitle(), ui::MessageIcon::Question, ui::MessageButtons::YesNo);
    if (answer != ui::MessageAnswer::Yes)
        return false;

    QString keptAs;
    QString summary;
    {
        // Built in a folder of its own beside the original, under the original's name (which the
        // import's summary names): the same file system, so the finished file is renamed into
        // place, and whatever a failed or cancelled import leaves goes with the folder.
        const QTemporaryDir building(
            info.dir().filePath(QStringLiteral(".%1.converting-XXXXXX").arg(name)));
        const QString built = building.filePath(name);
        try {
            if (!building.isValid())
                throw PlatformError(building.errorString());
            createDatabase(built);
        } catch (const PlatformError& failure) {
            ui::showMessage(
                QCoreApplication::translate("sonmetra::storage", "%1 could not be converted: %2")
                    .arg(name, failure.message()),
                conversionTitle(), ui::MessageIcon::Error);
            return false;
        }
        const ImportOutcome outcome = runImport(parent, program, path, built);
        if (!outcome.imported)
            return false;
        try {
            keptAs = QFileInfo(swapIn(path, built)).fileName();
            summary = outcome.summary;
        } catch (const PlatformError& failure) {
            ui::showMessage(
                QCoreApplication::translate("sonmetra::storage",
                                            "%1 could not be converted: %2 %1 was left unchanged.")
                    .arg(name, failure.message()),
                conversionTitle(), ui::MessageIcon::Error);
            return false;
        }
    }
    ui::showMessage(
        QCoreApplication::translate("sonmetra::storage",
                                    "%1 is now a Sonmetra database. The Access original is kept "
                                    "unchanged as %2.\r\n\r\n%3")
            .arg(name, keptAs, summary),
        conversionTitle(), ui::MessageIcon::Information);
    return true;
}

} // namespace sonmetra::storage
