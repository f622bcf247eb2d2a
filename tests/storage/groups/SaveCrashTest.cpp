// A save killed at random moments: the file stays sound and holds every group whole or not at all.

#include "platform/db/Connection.h"
#include "platform/error/PlatformError.h"
#include "readings/data/DataSet.h"
#include "storage/groups/Schema.h"

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>

using namespace sonmetra;

namespace {

// Each round starts one child, kills it after a random delay, then checks the whole file.
constexpr int Rounds = 20;
// About two saves of a full data set: kills fall into commits and between saves as well, not only
// among the first save's readings.
constexpr int LongestDelayMs = 1500;
// A fixed seed gives the same delays on every run, so a failure quoted with its seed, round and
// delay can be run again.
constexpr quint32 Seed = 20100305;

// What is wrong with the file, or the empty text: read through the program's own connection, which
// also rolls back what a killed save left in the journal.
QString faultsOfTheFile(int& wholeGroups)
{
    db::Connection connection;
    try {
        // connect throws PlatformError when the file cannot be opened, and its message becomes the
        // fault.
        connection.connect();
    } catch (const PlatformError& e) {
        return e.message();
    }
    QString fault;
    {
        QSqlQuery query(connection.database());
        // Returns empty text on success, else the statement with the driver's error. On success
        // the query is left before its first row, ready for the next() calls that follow.
        const auto run = [&query](const char* statement) {
            if (!query.exec(QString::fromLatin1(statement)))
                return QStringLiteral("%1: %2").arg(statement, query.lastError().text());
            return QString();
        };
        fault = run("PRAGMA integrity_check");
        // integrity_check yields a single row "ok" for a sound file; otherwise its first row names
        // the first problem found.
        if (fault.isEmpty() && query.next() && query.value(0).toString() != QStringLiteral("ok"))
            fault = QStringLiteral("integrity check: ") + query.value(0).toString();
        if (fault.isEmpty())
            fault = run("select g.GID, count(d.DID), min(d.DID), max(d.DID) from [group] g "
                        "left join data d on d.GID = g.GID group by g.GID");
        wholeGroups = 0;
        while (fault.isEmpty() && query.next()) {
            // A whole group has MaxReadings rows with DID running from 1 to MaxReadings. Because
            // of the left join, a group with no readings counts 0 and has null bounds, so it fails
            // here too.
            if (query.value(1).toInt() != MaxReadings || query.value(2).toInt() != 1 ||
                query.value(3).toInt() != MaxReadings) {
                fault = QStringLiteral("group %1 holds %2 readings, DID %3 to %4")
                            .arg(query.value(0).toString(), query.value(1).toString(),
                                 query.value(2).toString(), query.value(3).toString());
            }
            // This is reset on every call, so after each round it holds every group in the file.
            // The count includes the group that raised the fault.
            ++wholeGroups;
        }
        if (fault.isEmpty())
            fault = run("select count(*) from data where GID not in (select GID from [group])");
        if (fault.isEmpty() && query.next() && query.value(0).toInt() != 0)
            fault = query.value(0).toString() + QStringLiteral(" readings without their group");
    }
    // Closes this connection before the next child opens the same file.
    connection.disconnect();
    return fault;
}

} // namespace

class TestSaveCrash : public QObject
{
    Q_OBJECT

private slots:
    void killedSavesLeaveWholeGroupsOnly()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString previousDir = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));
        const auto restore = qScopeGuard([&] { QDir::setCurrent(previousDir); });
        // The file is created once, so groups pile up across all rounds in the same Sm.mdb.
        storage::createDatabase(QStringLiteral("Sm.mdb"));

        QRandomGenerator random(Seed);
        int wholeGroups = 0;
        for (int round = 1; round <= Rounds; ++round) {
            // bounded(LongestDelayMs + 1) gives a delay from 0 to 1500 ms, both ends included.
            const int delay = static_cast<int>(random.bounded(LongestDelayMs + 1));
            const QString where = QStringLiteral("seed %1, round %2, killed %3 ms in: ")
                                      .arg(Seed)
                                      .arg(round)
                                      .arg(delay);
            QProcess child;
            child.start(QStringLiteral(SAVE_CHILD), {dir.path()});
            // Returns once the child prints "ready". On timeout, the child's standard error (such
            // as its usage line) goes into the message.
            QVERIFY2(child.waitForReadyRead(10000),
                     qPrintable(where + QString::fromLocal8Bit(child.readAllStandardError())));
            QThread::msleep(static_cast<unsigned long>(delay));
            // The child must still be saving when killed; a child that ended by itself printed its
            // PlatformError on standard error.
            QVERIFY2(child.state() == QProcess::Running,
                     qPrintable(where + QString::fromLocal8Bit(child.readAllStandardError())));
            ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
            QVERIFY(child.waitForFinished(10000));
            // CrashExit shows the SIGKILL ended the child, not a return from main.
            QCOMPARE(child.exitStatus(), QProcess::CrashExit);

            // Checked after every kill, so a broken file is blamed on the round that made it.
            const QString fault = faultsOfTheFile(wholeGroups);
            QVERIFY2(fault.isEmpty(), qPrintable(where + fault));
        }
        qInfo("%d whole groups stored over %d kills", wholeGroups, Rounds);
    }
};

QTEST_GUILESS_MAIN(TestSaveCrash)
#include "SaveCrashTest.moc"
