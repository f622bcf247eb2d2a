/*
 * Converts the values the database layer hands out into integers, doubles, text and date-times. It
 * also converts date-times to and from OLE dates (days counted from 1899-12-30) and from the text
 * form yyyy-MM-dd HH:mm:ss in local time. kindOf sorts each QVariant into a few kinds, and each
 * conversion switches on them; a kind a conversion cannot take throws PlatformError naming the
 * value's kind and the target. fieldAsInteger and fieldAsText read NULL as 0 and as the empty
 * text; the to functions throw on it.
 */
#include "platform/db/Values.h"

#include "platform/error/PlatformError.h"

#include <QCoreApplication>
#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace sonmetra::db {

namespace {

// 1899-12-30 is day 0 of the OLE date the readings' times are exchanged in.
const QDate oleEpoch(1899, 12, 30);
constexpr qint64 secondsPerDay = 24 * 60 * 60;
// Far beyond any date a reading carries, yet safely inside what qint64 and QDate hold.
constexpr double oleDaysLimit = 1e9;

enum class Kind
{
    Null,
    Integer,
    Double,
    String,
    Date,
    Other,
};

// Bool, QDate and every other type fall to Other, which every conversion here refuses.
Kind kindOf(const QVariant& value)
{
    if (value.isNull())
        return Kind::Null;
    switch (value.metaType().id()) {
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return Kind::Integer;
    case QMetaType::Float:
    case QMetaType::Double:
        return Kind::Double;
    case QMetaType::QString:
        return Kind::String;
    case QMetaType::QDateTime:
        return Kind::Date;
    default:
        return Kind::Other;
    }
}

QString typeName(const QVariant& value)
{
    switch (kindOf(value)) {
    case Kind::Null:
        return QStringLiteral("Null");
    case Kind::Integer:
        return QStringLiteral("Integer");
    case Kind::Double:
        return QStringLiteral("Double");
    case Kind::String:
        return QStringLiteral("String");
    case Kind::Date:
        return QStringLiteral("Date");
    case Kind::Other:
        break;
    }
    // Other kinds are named by Qt's own type name, such as QDate.
    return QString::fromLatin1(value.typeName());
}

[[noreturn]] void conversionFailed(const QVariant& value, const char* target)
{
    throw PlatformError(QCoreApplication::translate(
                            "sonmetra::db", "Could not convert variant of type (%1) into type (%2)")
                            .arg(typeName(value), QLatin1String(target)));
}

// Numbers in the file are written the same everywhere, whatever the operator's locale.
bool parseNumber(const QString& text, double& number)
{
    bool ok = false;
    // Spaces around the number are accepted; the C locale reads 2.5 and 1e3 but refuses 2,5.
    number = QLocale::c().toDouble(text.trimmed(), &ok);
    return ok;
}

} // namespace

qint64 fieldAsInteger(const QVariant& value)
{
    return value.isNull() ? 0 : toInteger(value);
}

QString fieldAsText(const QVariant& value)
{
    return value.isNull() ? QString() : toText(value);
}

qint64 toInteger(const QVariant& value)
{
    double number = 0;
    switch (kindOf(value)) {
    case Kind::Integer:
        return value.toLongLong();
    case Kind::Double:
        number = value.toDouble();
        break;
    case Kind::String: {
        bool ok = false;
        // A whole-number text converts exactly, even beyond what a double holds; only otherwise is
        // it read as a double, and 2.5 then gives 3, since llround rounds halves away from zero.
        const qint64 integer = value.toString().trimmed().toLongLong(&ok);
        if (ok)
            return integer;
        if (!parseNumber(value.toString(), number))
            conversionFailed(value, "Integer");
        break;
    }
    default:
        conversionFailed(value, "Integer");
    }
    // Both bounds are exact doubles; the comparison also turns NaN away.
    constexpr double limit = 9223372036854775808.0;
    // The limit is 2^63: -2^63 fits in qint64, 2^63 does not.
    if (!(number >= -limit && number < limit))
        conversionFailed(value, "Integer");
    return std::llround(number);
}

double toDouble(const QVariant& value)
{
    switch (kindOf(value)) {
    case Kind::Integer:
    case Kind::Double:
        return value.toDouble();
    case Kind::Date:
        return oleDateFromDateTime(value.toDateTime());
    case Kind::String: {
        double number = 0;
        if (parseNumber(value.toString(), number))
            return number;
        // A text that is no number but a date becomes its OLE date: 2010-03-05 12:00:00 gives
        // 40242.5.
        const QDateTime dateTime = dateTimeFromText(value.toString());
        if (dateTime.isValid())
            return oleDateFromDateTime(dateTime);
        break;
    }
    default:
        break;
    }
    conversionFailed(value, "Double");
}

QString toText(const QVariant& value)
{
    switch (kindOf(value)) {
    case Kind::Integer:
    case Kind::String:
        // An integer gives its plain decimal digits.
        return value.toString();
    case Kind::Double:
        // 15 digits: what a double holds for certain, so 0.1 + 0.2 reads "0.3".
        return QString::number(value.toDouble(), 'g', 15);
    case Kind::Date:
        return dateTimeToText(value.toDateTime());
    default:
        conversionFailed(value, "String");
    }
}

QDateTime dateTimeFromText(const QString& text)
{
    // One or two digits suffice for every part but the year, so 2010-3-5 matches as well as
    // 2010-03-05 14:05:09; a T between date and time does not match.
    static const QRegularExpression form(QStringLiteral(
        "^([0-9]{4})-([0-9]{1,2})-([0-9]{1,2})(?: ([0-9]{1,2}):([0-9]{1,2}):([0-9]{1,2}))?$"));
    const QRegularExpressionMatch match = form.match(text.trimmed());
    if (!match.hasMatch())
        return {};
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(),
                     match.captured(3).toInt());
    // A date alone is midnight; the unmatched time groups read as 0.
    const QTime time(match.captured(4).toInt(), match.captured(5).toInt(),
                     match.captured(6).toInt());
    // Out-of-range parts such as month 13 or hour 24 pass the pattern but fail here, giving an
    // invalid QDateTime.
    if (!date.isValid() || !time.isValid())
        return {};
    // The result is in local time, the time spec QDateTime takes by default.
    return QDateTime(date, time);
}

QString dateTimeToText(const QDateTime& dateTime)
{
    return dateTime.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

double oleDateFromDateTime(const QDateTime& dateTime)
{
    // Milliseconds are cut to whole seconds before the fraction is taken: 1899-12-31 12:00:00.750
    // gives 1.5.
    const QDateTime local = dateTime.toLocalTime();
    const qint64 days = oleEpoch.daysTo(local.date());
    const double fraction =
        double(local.time().msecsSinceStartOfDay() / 1000) / double(secondsPerDay);
    // Before the epoch the days count back but the time of day still counts forward:
    // -1.25 is 1899-12-29 06:00.
    return days >= 0 ? double(days) + fraction : double(days) - fraction;
}

QDateTime dateTimeFromOleDate(double days)
{
    // NaN fails this comparison too and, like a day count beyond the limit, gives an invalid
    // QDateTime.
    if (!(std::abs(days) < oleDaysLimit))
        return {};
    const double whole = std::trunc(days);
    // The time of day is the size of the fraction on either side of the epoch: -1.25 gives whole
    // -1 and 21600 seconds, that is 1899-12-29 06:00.
    const qint64 seconds = std::llround(std::abs(days - whole) * double(secondsPerDay));
    // Rounding may reach the next midnight, which is the next day either side of the epoch.
    const QDate date = oleEpoch.addDays(qint64(whole) + seconds / secondsPerDay);
    // 0.9999999 rounds to 86400 seconds, which lands on day 1, 1899-12-31, at 00:00.
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(int(seconds % secondsPerDay) * 1000));
}

} // namespace sonmetra::db
