#pragma once

#include <QDateTime>
#include <QString>

namespace sonmetra::storage {

// The statements the program issues to the database, exactly as it writes them.

// "select max(GID) as max_gid from [group]"
QString groupNumberStatement();

// The test time as the group row's statement writes it: the short date "yyyy-M-d", then, unless
// the time of day is midnight, a blank and H:mm:ss. Never milliseconds.
QString statementTimeText(const QDateTime& time);

// A text inside single quotes in a statement: every quote written twice.
QString quotedText(const QString& text);

struct GroupRow
{
    qint64 gid = 0;
    int velocity = 0;
    int sensor = 0;
    QString material;
    QDateTime time;
    QString comments;
};

// "Insert into [group] ([GID],[Vel],[Sen],[Mat],[Time],[Rem]) values (7,5920,1,'steel',
// '2010-3-5 14:05:09','')" (on one line).
QString groupInsertStatement(const GroupRow& row);

// "Insert into [data] ([GID],[DID],[Data]) values (7,1,12.30)": the reading with two decimals.
QString readingInsertStatement(qint64 gid, int did, float reading);

// "Select [Data] from Data where [GID]=7 order by [DID]"
QString loadStatement(qint64 gid);

} // namespace sonmetra::storage
