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

// The group rows of an import, which may hold NULLs, through one statement prepared once:
// "Insert into [group] ([GID],[Vel],[Sen],[Mat],[Time],[Rem]) values (?,?,?,?,?,?)".
QString groupInsertTemplate();

// "Insert into [data] ([GID],[DID],[Data]) values (7,1,12.30)": the reading with two decimals.
QString readingInsertStatement(qint64 gid, int did, float reading);

// The reading rows as a save writes them, through one statement prepared once:
// "Insert into [data] ([GID],[DID],[Data]) values (?,?,?)".
QString readingInsertTemplate();

// The number that the reading's text in readingInsertStatement stands for ("12.30" for 12.3f is
// 12.3), bound in its place: the row stored is the same either way. Two decimals, a tie rounded
// away from zero, as the text is written.
double writtenReading(float reading);

// "Select [Data] from Data where [GID]=7 order by [DID]"
QString loadStatement(qint64 gid);

} // namespace sonmetra::storage
