#pragma once

#include <QString>
#include <QStringList>

namespace sonmetra::storage {

// The statements of schema.sql, which builds an empty measurement database, one by one.
QStringList schemaStatements();

// Creates an empty measurement database at `path` from schema.sql. Refuses, with PlatformError,
// when anything exists at `path` already: a database is never overwritten.
void createDatabase(const QString& path);

} // namespace sonmetra::storage
