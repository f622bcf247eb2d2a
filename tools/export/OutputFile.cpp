/*
 * Performs the export's writes: a file through QSaveFile, so a failed or throwing write leaves any
 * existing file at the path as it was, and standard output through a QFile opened on stdout.
 * Failures become PlatformError, with the path shown in native separators.
 */
#include "OutputFile.h"

#include "platform/error/PlatformError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace sonmetra::exporter {

namespace {

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

void writeOutputFile(const QString& path, const QString& databasePath,
                     const std::function<void(QIODevice&)>& write)
{
    // The rename would put the export where the database was.
    const QString target = QFileInfo(path).canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist; the empty check keeps a new
    // output file from matching a missing database, whose canonical path is empty too.
    if (!target.isEmpty() && target == QFileInfo(databasePath).canonicalFilePath()) {
        throw PlatformError(
            QCoreApplication::translate("sonmetra-export",
                                        "The output file %1 is the database itself; it was "
                                        "left unchanged.")
                .arg(shown(path)));
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        throw PlatformError(QCoreApplication::translate("sonmetra-export", "Cannot write %1: %2.")
                                .arg(shown(path), file.errorString()));
    }
    write(file);
    // commit also fails when an earlier write failed, so a short write is reported here.
    if (!file.commit()) {
        throw PlatformError(QCoreApplication::translate("sonmetra-export", "Cannot write %1: %2.")
                                .arg(shown(path), file.errorString()));
    }
}

void writeStandardOutput(const QByteArray& bytes)
{
    QFile out;
    // A partial write or a failed flush counts as failure, so success means every byte reached
    // stdout.
    if (!out.open(stdout, QIODevice::WriteOnly) || out.write(bytes) != bytes.size() ||
        !out.flush()) {
        throw PlatformError(
            QCoreApplication::translate("sonmetra-export", "Cannot write to standard output: %1.")
                .arg(out.errorString()));
    }
}

} // namespace sonmetra::exporter
