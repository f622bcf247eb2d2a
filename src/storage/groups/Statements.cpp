#include "storage/groups/Statements.h"

#include "readings/data/DateText.h"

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

QString readingInsertStatement(qint64 gid, int did, float reading)
{
    return QStringLiteral("Insert into [data] ([GID],[DID],[Data]) values (%1,%2,%3)")
        .arg(QString::number(gid), QString::number(did), QString::number(double(reading), 'f', 2));
}

QString loadStatement(qint64 gid)
{
    return QStringLiteral("Select [Data] from Data where [GID]=%1 order by [DID]").arg(gid);
}

} // namespace sonmetra::storage
