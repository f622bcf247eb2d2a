#include "storage/groups/Statements.h"

#include "readings/data/DateText.h"

#include <cmath>
#include <limits>

namespace sonmetra::storage {

QString groupNumberStatement()
{
    return QStringLiteral("select max(GID) as max_gid from [group]");
}

QString statementTimeText(const QDateTime& time)
{
    QString text = time.date().toString(QString::fromLatin1(ShortDateFormat));
    const QTime t = time.time();
    if (t.hour() != 0 || t.minute() != 0 || t.second() != 0)
        text += QLatin1Char(' ') + t.toString(QStringLiteral("H:mm:ss"));
    return text;
}

QString quotedText(const QString& text)
{
    QString doubled = text;
    doubled.replace(QLatin1Char('\''), QLatin1String("''"));
    return doubled;
}

QString groupInsertStatement(const GroupRow& row)
{
    return QStringLiteral(
               "Insert into [group] ([GID],[Vel],[Sen],[Mat],[Time],[Rem]) values (%1,%2,%3,'%4',"
               "'%5','%6')")
        .arg(QString::number(row.gid), QString::number(row.velocity), QString::number(row.sensor),
             quotedText(row.material), statementTimeText(row.time), quotedText(row.comments));
}

QString groupInsertTemplate()
{
    return QStringLiteral(
        "Insert into [group] ([GID],[Vel],[Sen],[Mat],[Time],[Rem]) values (?,?,?,?,?,?)");
}

QString readingInsertStatement(qint64 gid, int did, float reading)
{
    return QStringLiteral("Insert into [data] ([GID],[DID],[Data]) values (%1,%2,%3)")
        .arg(QString::number(gid), QString::number(did), QString::number(double(reading), 'f', 2));
}

QString readingInsertTemplate()
{
    return QStringLiteral("Insert into [data] ([GID],[DID],[Data]) values (?,?,?)");
}

double writtenReading(float reading)
{
    // A float times 100 needs at most 31 significant bits, so in long double it is exact, and so is
    // its rounding: the same hundredths the written text shows.
    static_assert(std::numeric_limits<long double>::digits >= 64);
    const double value = reading;
    const long double hundredths = std::round(static_cast<long double>(value) * 100.0L);
    // Beyond 2^53 hundredths a whole number of them is no longer exact in a double; and a value
    // that is no number has no hundredths. Both are read from the text itself.
    constexpr long double exactLimit = 9007199254740992.0L;
    if (!std::isfinite(value) || std::fabs(hundredths) >= exactLimit)
        return QString::number(value, 'f', 2).toDouble();
    // One division of two exact doubles is correctly rounded: the double nearest to the decimal
    // text, as the engine reads it.
    return std::copysign(static_cast<double>(hundredths) / 100.0, value);
}

QString loadStatement(qint64 gid)
{
    return QStringLiteral("Select [Data] from Data where [GID]=%1 order by [DID]").arg(gid);
}

} // namespace sonmetra::storage
