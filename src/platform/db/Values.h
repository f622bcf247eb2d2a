#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace sonmetra::db {

// The two ways a stored value is read, which differ for NULL (no value; an empty table's missing
// current row reads like NULL too).
//
// Through a declared field or a result column: as integer NULL gives 0, as text NULL gives the
// empty text and an integer its decimal digits.
qint64 fieldAsInteger(const QVariant& value);
QString fieldAsText(const QVariant& value);

// By conversion: a value converts; NULL does not, and the read fails with PlatformError
// "Could not convert variant of type (Null) into type (Integer)" (or Double, or String). A stored
// date-time text converts to a double as days since 1899-12-30 with the time of day as fraction.
// A value that is no number where one is wanted fails the same way, naming its own type.
qint64 toInteger(const QVariant& value);
double toDouble(const QVariant& value);
QString toText(const QVariant& value);

// A stored date-time text: "YYYY-MM-DD HH:MM:SS", "YYYY-M-D H:mm:ss" or either date alone.
// Invalid QDateTime when the text is none of these.
QDateTime dateTimeFromText(const QString& text);
// The form the file keeps: "YYYY-MM-DD HH:MM:SS".
QString dateTimeToText(const QDateTime& dateTime);

// Days since 1899-12-30, the time of day as fraction, and back; local time, whole seconds.
double oleDateFromDateTime(const QDateTime& dateTime);
QDateTime dateTimeFromOleDate(double days);

} // namespace sonmetra::db
