#pragma once

#include <QSqlError>
#include <QString>
#include <QVariant>

namespace sonmetra::db {

// What Qt SQL hands over, in the form this layer gives out.

// The engine's own words ("CHECK constraint failed: ..."), without Qt's "Unable to fetch row"
// appended. Where Qt refused by itself (several statements at once, no driver), the engine has
// nothing to say, or its "not an error", and Qt's words are the message.
inline QString engineMessage(const QSqlError& error)
{
    const QString engine = error.databaseText();
    if (engine.isEmpty() || engine == QLatin1String("not an error"))
        return error.driverText();
    return engine;
}

// Qt SQL gives NULL as a null value of the column's type; this layer gives it as no value at all.
inline QVariant storedValue(const QVariant& value)
{
    return value.isNull() ? QVariant() : value;
}

} // namespace sonmetra::db
