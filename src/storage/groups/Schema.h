#pragma once

#include <QString>
#include <QStringList>

namespace sonmetra::storage {

// The statements of schema.sql, which builds an empty measurement database, one by one.
QStringList schemaStatements();

// Creates an empty measurement database at `path` from schema.sql. Refuses, with PlatformError
// naming the path, when anything is at `path` (a file, a folder, a symbolic link, even a
// dangling one), also when it appears while the database is being built: whatever is there is
// never changed, replaced or removed.
void createDatabase(const QString& path);

} // namespace sonmetra::storage
