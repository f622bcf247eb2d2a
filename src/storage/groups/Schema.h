#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace sonmetra::storage {

// The statements of schema.sql, which builds an empty measurement database, one by one.
QStringList schemaStatements();

// Creates an empty measurement database at `path` from schema.sql. Refuses, with PlatformError
// naming the path, when anything is at `path` (a file, a folder, a symbolic link, even a
// dangling one), also when it appears while the database is being built: whatever is there is
// never changed, replaced or removed. `fill`, when given, is called with the path of the finished
// empty database while it still has its temporary name, and what it writes there is in the file
// that takes the name `path`; when it throws, nothing is at `path` and the exception goes on.
void createDatabase(const QString& path,
                    const std::function<void(const QString& building)>& fill = {});

} // namespace sonmetra::storage
