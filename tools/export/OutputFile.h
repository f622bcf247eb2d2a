#pragma once

#include <QSaveFile>
#include <QString>

#include <functional>

namespace sonmetra::exporter {

// Writes an output file whole or not at all: everything goes to a temporary file in the same
// folder, which replaces `path` only once it is complete. `write` fills the file; whatever it
// throws leaves no file behind. Refuses, with PlatformError, the database file itself as output
// and a path that cannot be written.
void writeOutputFile(const QString& path, const QString& databasePath,
                     const std::function<void(QIODevice&)>& write);

// Writes `bytes` to standard output; PlatformError when they cannot all be written.
void writeStandardOutput(const QByteArray& bytes);

} // namespace sonmetra::exporter
