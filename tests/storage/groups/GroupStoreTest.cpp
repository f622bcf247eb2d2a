// Saving a data set as a group and reading a group back, against a real Sm.mdb in a fresh working
// directory per case.

#include "storage/groups/GroupStore.h"
#include "platform/db/Connection.h"
#include "platform/db/Table.h"
#include "platform/error/PlatformError.h"
#include "readings/data/DataSet.h"
#include "storage/groups/Schema.h"
#include "support/Records.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <array>
#include <limits>
#include <memory>

using namespace sonmetra;
using storage::GroupRow;

Q_DECLARE_METATYPE(sonmetra::storage::GroupRow)

namespace {

// The data set these cases save and load; each case starts from an empty one.
TDataRec DataRec;

const QString DatabaseFile = QStringLiteral("Sm.mdb");

// The group table as the data module declares it.
db::Table groupTable(db::Connection& connection)
{
    return db::Table(connection, QStringLiteral("group"), storage::groupTableFields());
}

// Statements run the way any other SQLite tool runs them: a plain connection, foreign keys off.
void executeElsewhere(const QStringList& statements)
{
    const QString name = QUuid::createUuid().toString();
    QString failure;
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        database.setDatabaseName(DatabaseFile);
        if (!database.open())
            failure = database.lastError().text();
        QSqlQuery query(database);
        for (const QString& statement : statements) {
            if (failure.isEmpty() && !query.exec(statement))
                failure = statement + QStringLiteral(": ") + query.lastError().text();
        }
    }
    QSqlDatabase::removeDatabase(name);
    if (!failure.isEmpty())
        throw PlatformError(failure);
}

// What the file holds, read through the program's own connection.
QList<QVariantList> rowsOf(const QString& select)
{
    QList<QVariantList> rows;
    db::Connection connection(DatabaseFile);
    connection.connect();
    {
        QSqlQuery query(connection.database());
        if (!query.exec(select))
            throw PlatformError(select + QStringLiteral(": ") + query.lastError().text());
        while (query.next()) {
            QVariantList row;
            for (int c = 0; c < query.record().count(); ++c)
                row << query.value(c);
            rows << row;
        }
    }
    connection.disconnect();
    return rows;
}

qint64 countOf(const QString& table)
{
    return rowsOf(QStringLiteral("select count(*) from %1").arg(table))
        .front()
        .front()
        .toLongLong();
}

GroupRow steel(const QDateTime& time = QDateTime(QDate(2010, 3, 5), QTime(14, 5, 9)))
{
    return GroupRow{0, 5920, 1, QStringLiteral("steel"), time, QString()};
}

// One save as the Save dialog makes it: its own connection, released afterwards.
qint64 save(const GroupRow& row)
{
    db::Connection connection(DatabaseFile);
    return storage::saveGroup(connection, row, DataRec);
}

// The message of a save that is expected to fail, or the empty text when it stored the group.
QString failureOfSave(db::Connection& connection, const GroupRow& row)
{
    try {
        storage::saveGroup(connection, row, DataRec);
    } catch (const PlatformError& e) {
        return e.message();
    }
    return {};
}

// The file's first group made the data set as LOAD makes it: read whole, then taken. Returns the
// failure's text, empty when the group was taken.
QString failureOfLoad()
{
    db::Connection connection(DatabaseFile);
    connection.connect();
    db::Table groups = groupTable(connection);
    groups.open(QStringLiteral("tblGroup"));
    try {
        takeLoadedGroup(storage::loadGroup(connection, groups), DataRec);
    } catch (const PlatformError& e) {
        return e.message();
    }
    return {};
}

// The data set is what it was before a failed load, field for field.
void expectUnchanged(const TDataRec& before)
{
    QCOMPARE(DataRec.Count, before.Count);
    QCOMPARE(DataRec.Velocity, before.Velocity);
    QCOMPARE(DataRec.Sensor, before.Sensor);
    QCOMPARE(DataRec.Material, before.Material);
    QCOMPARE(DataRec.Comments, before.Comments);
    QCOMPARE(DataRec.TestTime, before.TestTime);
    QVERIFY(DataRec.Readings.items == before.Readings.items);
}

// The days since 1899-12-30, in whole seconds, counted here by hand.
qint64 oleSeconds(const QDateTime& time)
{
    return QDate(1899, 12, 30).daysTo(time.date()) * 86400 +
           time.time().msecsSinceStartOfDay() / 1000;
}

} // namespace

class TestGroupStore : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        DataRec = TDataRec{};
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        previousDir = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir->path()));
        storage::createDatabase(DatabaseFile);
    }

    void cleanup()
    {
        QDir::setCurrent(previousDir);
        dir.reset();
    }

    void groupNumberIsOneAboveTheHighest()
    {
        test::setReadings(DataRec, test::groupOf({1.0f}));
        QCOMPARE(save(steel()), 1);
        QCOMPARE(save(steel()), 2);
        executeElsewhere({QStringLiteral("insert into [group] (GID) values (41)")});
        QCOMPARE(save(steel()), 42);
        QCOMPARE(rowsOf(QStringLiteral("select GID from data order by GID")),
                 (QList<QVariantList>{{1}, {2}, {42}}));
    }

    void emptyDataSetWritesNothing()
    {
        QFile file(DatabaseFile);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();

        QCOMPARE(save(steel()), 0);

        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
        QVERIFY(!QFile::exists(DatabaseFile + QStringLiteral("-journal")));
        QCOMPARE(countOf(QStringLiteral("[group]")), 0);
    }

    void storedRows_data()
    {
        QTest::addColumn<GroupRow>("row");
        QTest::addColumn<QString>("storedTime");
        QTest::newRow("steel at 14:05:09") << steel() << "2010-03-05 14:05:09";
        QTest::newRow("midnight") << steel(QDateTime(QDate(2010, 3, 5), QTime(0, 0)))
                                  << "2010-03-05 00:00:00";
        QTest::newRow("last second of a year")
            << steel(QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59))) << "2024-12-31 23:59:59";
        QTest::newRow("quotes, no sensor, slowest velocity")
            << GroupRow{0,
                        1000,
                        0,
                        QStringLiteral("O'Brien"),
                        QDateTime(QDate(2026, 1, 9), QTime(7, 8, 9)),
                        QStringLiteral("'weld' 3")}
            << "2026-01-09 07:08:09";
        QTest::newRow("Chinese texts, fastest velocity")
            << GroupRow{0,
                        9999,
                        3,
                        QStringLiteral("铸铁"),
                        QDateTime(QDate(2025, 6, 30), QTime(12, 0)),
                        QStringLiteral("锅炉管 第四段")}
            << "2025-06-30 12:00:00";
    }

    void storedRows()
    {
        QFETCH(GroupRow, row);
        QFETCH(QString, storedTime);
        test::setReadings(DataRec, test::groupOf({12.3f, 8.05f, 655.35f, 0.0f}));

        QCOMPARE(save(row), 1);

        const QList<QVariantList> groups =
            rowsOf(QStringLiteral("select GID, Vel, Sen, Mat, Rem, Time from [group]"));
        QCOMPARE(groups.size(), 1);
        const QVariantList& g = groups.front();
        QCOMPARE(g[0].toLongLong(), 1);
        QCOMPARE(g[1].toInt(), row.velocity);
        QCOMPARE(g[2].toInt(), row.sensor);
        QCOMPARE(g[3].toString(), row.material);
        QCOMPARE(g[4].toString(), row.comments);
        QCOMPARE(g[5].toString(), storedTime);

        // Written with two decimals: the stored number is the decimal one, not the float's.
        QCOMPARE(rowsOf(QStringLiteral("select GID, DID, Data from data order by DID")),
                 (QList<QVariantList>{{1, 1, 12.3}, {1, 2, 8.05}, {1, 3, 655.35}, {1, 4, 0.0}}));
    }

    void textLength_data()
    {
        QTest::addColumn<bool>("inMaterial"); // else in the comments
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("stored");
        QTest::newRow("comments of 50") << false << QString(50, u'x') << true;
        QTest::newRow("comments of 51") << false << QString(51, u'x') << false;
        QTest::newRow("material of 50") << true << QString(50, u'x') << true;
        QTest::newRow("material of 51") << true << QString(51, u'x') << false;
        QTest::newRow("comments of 50 Chinese characters") << false << QString(50, u'钢') << true;
        QTest::newRow("comments of 51 Chinese characters") << false << QString(51, u'钢') << false;
    }

    void textLength()
    {
        QFETCH(bool, inMaterial);
        QFETCH(QString, text);
        QFETCH(bool, stored);
        GroupRow row = steel();
        (inMaterial ? row.material : row.comments) = text;
        test::setReadings(DataRec, test::groupOf({12.3f, 8.05f}));

        QString failure;
        {
            db::Connection connection(DatabaseFile);
            failure = failureOfSave(connection, row);
        }

        if (stored) {
            QCOMPARE(failure, QString());
            QCOMPARE(rowsOf(QStringLiteral("select %1 from [group]")
                                .arg(inMaterial ? QStringLiteral("Mat") : QStringLiteral("Rem"))),
                     (QList<QVariantList>{{text}}));
            QCOMPARE(countOf(QStringLiteral("data")), 2);
            return;
        }
        // The engine's own words reach the operator; and not even the group row is left.
        QVERIFY2(failure.contains(QStringLiteral("CHECK constraint failed")), qPrintable(failure));
        QCOMPARE(countOf(QStringLiteral("[group]")), 0);
        QCOMPARE(countOf(QStringLiteral("data")), 0);
    }

    // The reading rows go through one prepared statement with bound values; the rows stored are
    // those the written statements store, value for value and type for type. 0.125 lies exactly
    // half way between two hundredths.
    void boundReadingsAreTheWrittenOnes()
    {
        const std::initializer_list<float> readings{0.0f,    0.005f, 12.3f,   8.05f,   655.35f,
                                                    0.125f,  2.675f, 99.995f, 0.0049f, 1000.5f,
                                                    65535.f, 1e10f,  -0.125f};
        test::setReadings(DataRec, test::groupOf(readings));
        QCOMPARE(save(steel()), 1);
        QStringList written{QStringLiteral("insert into [group] (GID) values (2)")};
        for (int did = 1; did <= int(readings.size()); ++did)
            written << storage::readingInsertStatement(2, did, DataRec.Readings[did]);
        executeElsewhere(written);
        QVERIFY(written.contains(
            QStringLiteral("Insert into [data] ([GID],[DID],[Data]) values (2,6,0.13)")));
        const QString rowsOfGroup = QStringLiteral(
            "select DID, typeof(Data), printf('%!.20e', Data) from data where GID = %1 "
            "order by DID");
        const QList<QVariantList> bound = rowsOf(rowsOfGroup.arg(1));
        QCOMPARE(bound.size(), qsizetype(readings.size()));
        QCOMPARE(bound, rowsOf(rowsOfGroup.arg(2)));
    }

    // GID is a 32-bit whole number: the group after 2147483647 is refused by the database with
    // its own message, and nothing of it is stored.
    void groupNumberBeyond32BitsIsRefused()
    {
        executeElsewhere({QStringLiteral("insert into [group] (GID) values (2147483647)")});
        test::setReadings(DataRec, test::groupOf({12.3f, 8.05f}));
        QString failure;
        {
            db::Connection connection(DatabaseFile);
            failure = failureOfSave(connection, steel());
        }
        QVERIFY2(failure.startsWith(QLatin1String("CHECK constraint failed")), qPrintable(failure));
        QCOMPARE(rowsOf(QStringLiteral("select GID from [group]")),
                 (QList<QVariantList>{{2147483647}}));
        QCOMPARE(countOf(QStringLiteral("data")), 0);
    }

    // The engine ends the transaction itself (here a trigger's RAISE(ROLLBACK), as a full disk
    // or an I/O error does), so rolling back fails too: the operator still reads why the save
    // failed, nothing is stored, and the next save works.
    void failedRollbackKeepsTheStatementsMessage()
    {
        executeElsewhere(
            {QStringLiteral("create trigger refuse_second before insert on data when NEW.DID = 2 "
                            "begin select raise(rollback, 'the disk is full'); end")});
        test::setReadings(DataRec, test::groupOf({12.3f, 8.05f, 1.0f}));
        db::Connection connection(DatabaseFile);
        const QString failure = failureOfSave(connection, steel());
        QVERIFY2(failure.startsWith(QLatin1String("the disk is full")), qPrintable(failure));
        QVERIFY2(failure.contains(QLatin1String("no transaction is active")), qPrintable(failure));
        QCOMPARE(countOf(QStringLiteral("[group]")), 0);
        QCOMPARE(countOf(QStringLiteral("data")), 0);

        executeElsewhere({QStringLiteral("drop trigger refuse_second")});
        QCOMPARE(failureOfSave(connection, steel()), QString());
        connection.disconnect();
        QCOMPARE(countOf(QStringLiteral("data")), 3);
    }

    // Whoever writes a test time, inserting or updating, it is kept as "YYYY-MM-DD HH:MM:SS"; a
    // text that is no date and time is kept as written.
    void timeIsKeptWhole_data()
    {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("kept");
        const QList<std::array<const char*, 2>> cases{
            {"2010-3-5 14:05:09", "2010-03-05 14:05:09"},
            {"2010-3-5", "2010-03-05 00:00:00"},
            {"2010-3-5 14:05", "2010-03-05 14:05:00"},
            {"2010-3-5 9:5", "2010-03-05 09:05:00"},
            {"2010-03-05 14:05:09", "2010-03-05 14:05:09"},
            {"2012-2-29 23:59:59", "2012-02-29 23:59:59"},
            {"2010-2-30", "2010-2-30"},
            {"2010-3-5 24:00", "2010-3-5 24:00"},
            {"2010-3-5 14", "2010-3-5 14"},
            {"2010-3-5 1:2:3:4", "2010-3-5 1:2:3:4"},
            {"yesterday", "yesterday"},
        };
        for (const auto& [written, kept] : cases) {
            QTest::newRow(qPrintable(QStringLiteral("insert %1").arg(written)))
                << QStringLiteral("insert into [group] (GID, Time) values (1, '%1')").arg(written)
                << kept;
            QTest::newRow(qPrintable(QStringLiteral("update %1").arg(written)))
                << QStringLiteral("update [group] set Time = '%1' where GID = 1").arg(written)
                << kept;
        }
    }

    void timeIsKeptWhole()
    {
        QFETCH(QString, written);
        QFETCH(QString, kept);
        if (written.startsWith(QLatin1String("update"))) {
            executeElsewhere({QStringLiteral(
                "insert into [group] (GID, Time) values (1, '2001-01-01 00:00:00')")});
        }
        executeElsewhere({written});
        QCOMPARE(rowsOf(QStringLiteral("select Time from [group]")).front().front().toString(),
                 kept);
    }

    // Save again after a refusal, as the still open dialog allows: the connection is not left
    // inside the failed transaction, and the refused save used up no group number.
    void saveAgainAfterARefusal()
    {
        test::setReadings(DataRec, test::groupOf({12.3f, 8.05f}));
        GroupRow row = steel();
        row.comments = QString(51, u'x');
        db::Connection connection(DatabaseFile);
        QVERIFY(!failureOfSave(connection, row).isEmpty());

        row.comments = QString(50, u'x');
        QCOMPARE(failureOfSave(connection, row), QString());
        connection.disconnect();

        QCOMPARE(rowsOf(QStringLiteral("select GID from [group]")), (QList<QVariantList>{{1}}));
        QCOMPARE(countOf(QStringLiteral("data")), 2);
    }

    // A reading row left behind in the file by another tool (foreign keys off, as in the sqlite3
    // shell) for the number the next group gets: the third reading's insert collides with it.
    void failureAmongTheReadingsStoresNothing()
    {
        executeElsewhere({QStringLiteral("insert into data (GID, DID, Data) values (1, 3, 99)")});
        test::setReadings(DataRec, test::groupOf({1.5f, 2.5f, 3.5f, 4.5f}));

        QString failure;
        {
            db::Connection connection(DatabaseFile);
            failure = failureOfSave(connection, steel());
        }

        QVERIFY2(failure.contains(QStringLiteral("UNIQUE constraint failed")), qPrintable(failure));
        QCOMPARE(countOf(QStringLiteral("[group]")), 0);
        QCOMPARE(rowsOf(QStringLiteral("select GID, DID, Data from data")),
                 (QList<QVariantList>{{1, 3, 99.0}}));
    }

    void loadBack()
    {
        test::setReadings(DataRec, test::groupOf({12.3f, 8.05f, 655.35f, 0.0f}));
        const QDateTime time(QDate(2010, 3, 5), QTime(14, 5, 9));
        save(GroupRow{0, 5920, 3, QStringLiteral("O'Brien"), time, QStringLiteral("weld 3")});
        DataRec = TDataRec{};
        DataRec.Source = dsInstrument;
        DataRec.PageEnd = 17;
        test::setReadings(DataRec, test::groupOf(100, 9.0f));

        db::Connection connection(DatabaseFile);
        connection.connect();
        db::Table groups = groupTable(connection);
        groups.open(QStringLiteral("tblGroup"));
        QCOMPARE(groups.currentRow(), 0);
        const LoadedGroup group = storage::loadGroup(connection, groups);
        takeLoadedGroup(group, DataRec);

        QCOMPARE(DataRec.Count, 4);
        QCOMPARE(DataRec.Readings[1], 12.3f);
        QCOMPARE(DataRec.Readings[2], 8.05f);
        QCOMPARE(DataRec.Readings[3], 655.35f);
        QCOMPARE(DataRec.Readings[4], 0.0f);
        QCOMPARE(DataRec.Velocity, 5920);
        QCOMPARE(DataRec.Sensor, 3);
        QCOMPARE(DataRec.Material, QStringLiteral("O'Brien"));
        QCOMPARE(DataRec.Comments, QStringLiteral("weld 3"));
        QCOMPARE(qRound64(DataRec.TestTime * 86400), oleSeconds(time));
        // Where the set came from, and the page shown, are the caller's to set.
        QCOMPARE(DataRec.Source, dsInstrument);
        QCOMPARE(DataRec.PageEnd, 17);
    }

    // Rows written out of order, as another tool may leave them, and another group's rows between.
    void readingsComeInDidOrderOfTheirGroupOnly()
    {
        executeElsewhere({
            QStringLiteral("insert into [group] (GID, Time, Sen, Rem, Vel, Mat) "
                           "values (1, '2010-03-05 14:05:09', 1, '', 5920, 'steel')"),
            QStringLiteral("insert into [group] (GID, Time, Sen, Rem, Vel, Mat) "
                           "values (2, '2010-03-05 14:05:09', 1, '', 5920, 'steel')"),
            QStringLiteral("insert into data (GID, DID, Data) "
                           "values (1, 3, 30.5), (2, 1, 99), (1, 1, 10.25), (1, 2, 20.75)"),
        });
        db::Connection connection(DatabaseFile);
        connection.connect();
        db::Table groups = groupTable(connection);
        groups.open(QStringLiteral("tblGroup"));
        groups.setCurrentRow(0);

        QCOMPARE(storage::loadGroup(connection, groups).readings,
                 (std::vector<float>{10.25f, 20.75f, 30.5f}));
    }

    // A foreign file whose [group] has no key on GID, so a row may lack its number. A missing
    // number is no number at all: not 0, whose readings the same file holds.
    void groupWithoutNumberLoadsNoReadings()
    {
        useForeignDatabase();
        executeElsewhere({
            QStringLiteral("insert into [group] (GID, Time, Sen, Rem, Vel, Mat) "
                           "values (NULL, '2010-03-05 14:05:09', 2, 'no number', 4000, 'steel')"),
            QStringLiteral("insert into data (GID, DID, Data) values (NULL, 1, 5.5), (0, 1, 6.5)"),
        });
        test::setReadings(DataRec, test::groupOf({7.5f, 8.5f, 9.5f}));

        db::Connection connection(DatabaseFile);
        connection.connect();
        db::Table groups = groupTable(connection);
        groups.open(QStringLiteral("tblGroup"));
        takeLoadedGroup(storage::loadGroup(connection, groups), DataRec);

        QCOMPARE(DataRec.Count, 0);
        QCOMPARE(DataRec.Sensor, 2);
        QCOMPARE(DataRec.Velocity, 4000);
        QCOMPARE(DataRec.Comments, QStringLiteral("no number"));
    }

    // Text where a foreign file should hold the group number never becomes part of the statement,
    // so it cannot widen the load to other groups' readings.
    void textInTheGroupNumberStaysOutOfTheStatement()
    {
        useForeignDatabase();
        executeElsewhere({
            QStringLiteral("insert into [group] (GID, Time, Sen, Rem, Vel, Mat) "
                           "values ('2 or 1=1', '2010-03-05 14:05:09', 1, '', 5920, 'steel')"),
            QStringLiteral("insert into data (GID, DID, Data) values (1, 1, 5.5), (2, 1, 6.5)"),
        });

        QCOMPARE(failureOfLoad(),
                 QStringLiteral("Could not convert variant of type (String) into type (Integer)"));
    }

    void nullStopsTheLoadAndKeepsTheDataSet_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("failure");
        const QString failure =
            QStringLiteral("Could not convert variant of type (Null) into type (%1)");
        const QString integer = failure.arg(QStringLiteral("Integer"));
        const QString string = failure.arg(QStringLiteral("String"));
        const QString dbl = failure.arg(QStringLiteral("Double"));
        QTest::newRow("Sen") << "update [group] set Sen = NULL" << integer;
        QTest::newRow("Vel") << "update [group] set Vel = NULL" << integer;
        QTest::newRow("Mat") << "update [group] set Mat = NULL" << string;
        QTest::newRow("Rem") << "update [group] set Rem = NULL" << string;
        QTest::newRow("Time") << "update [group] set Time = NULL" << dbl;
        QTest::newRow("the last reading") << "update data set Data = NULL where DID = 3" << dbl;
        QTest::newRow("no group at all") << "delete from [group]" << integer;
    }

    // The program's order: the group is read whole first, and only then made the data set.
    void nullStopsTheLoadAndKeepsTheDataSet()
    {
        QFETCH(QString, change);
        QFETCH(QString, failure);
        test::setReadings(DataRec, test::groupOf({1.25f, 2.25f, 3.25f}));
        save(steel());
        executeElsewhere({change});

        test::setReadings(DataRec, test::groupOf({7.5f, 8.5f}));
        DataRec.Velocity = 4000;
        DataRec.Sensor = 2;
        DataRec.Material = QStringLiteral("copper");
        DataRec.Comments = QStringLiteral("before");
        DataRec.TestTime = 40000.25;
        const auto before = std::make_unique<TDataRec>(DataRec);

        QCOMPARE(failureOfLoad(), failure);
        expectUnchanged(*before);
    }

    // A file made by another tool: the tables with their columns and none of the program's
    // constraints, so a reading may hold any number, or text. A reading that is not finite once it
    // is kept in single precision stops the load as a value that does not convert would, naming
    // its group and place, and the data set stays as it was; every finite one loads.
    void readingsFromAForeignFile_data()
    {
        QTest::addColumn<QString>("data");    // [data].Data of readings 1, 2, ... of group 7
        QTest::addColumn<QString>("failure"); // empty: loads
        QTest::addColumn<QList<float>>("readings");
        const QString beyond = QStringLiteral("Could not load group 7: reading %1 (%2) is outside "
                                              "the range of a reading, -3.40282e+38 to "
                                              "3.40282e+38");
        const float largest = std::numeric_limits<float>::max();
        QTest::newRow("infinite in single, before readings that fit")
            << "1e308, -3.0, 1e-300, 3.4e38, 12.5" << beyond.arg("1", "1e+308") << QList<float>{};
        QTest::newRow("large, negative and tiny readings")
            << "-3.0, 1e-300, 3.4e38, 12.5"
            << "" << QList<float>{-3.0f, 0.0f, 3.4e38f, 12.5f};
        QTest::newRow("the largest single either side")
            << "3.4028234663852886e38, -3.4028234663852886e38"
            << "" << QList<float>{largest, -largest};
        QTest::newRow("rounds down to the largest single") << "3.4028235e38"
                                                           << "" << QList<float>{largest};
        QTest::newRow("just beyond the largest single")
            << "12.5, 3.4028236e38" << beyond.arg("2", "3.4028236e+38") << QList<float>{};
        QTest::newRow("beyond below")
            << "12.5, 5.5, -1e39" << beyond.arg("3", "-1e+39") << QList<float>{};
        QTest::newRow("infinity") << "12.5, 9e999" << beyond.arg("2", "inf") << QList<float>{};
        QTest::newRow("not a number, as text")
            << "'nan'" << beyond.arg("1", "nan") << QList<float>{};
        // The column's affinity makes the text the number it spells, here infinity.
        QTest::newRow("beyond even double, written as text")
            << "'1e999'" << beyond.arg("1", "inf") << QList<float>{};
        QTest::newRow("a number as text") << "' 12.5 '"
                                          << "" << QList<float>{12.5f};
        QTest::newRow("subnormal in single") << "1e-40"
                                             << "" << QList<float>{1e-40f};
        QTest::newRow("NULL") << "12.5, NULL"
                              << "Could not convert variant of type (Null) into type (Double)"
                              << QList<float>{};
    }

    void readingsFromAForeignFile()
    {
        QFETCH(QString, data);
        QFETCH(QString, failure);
        QFETCH(QList<float>, readings);
        useForeignDatabase();
        QStringList rows;
        const QStringList values = data.split(QStringLiteral(", "));
        for (qsizetype did = 1; did <= values.size(); ++did)
            rows << QStringLiteral("(7, %1, %2)").arg(did).arg(values[did - 1]);
        executeElsewhere({
            QStringLiteral("insert into [group] (GID, Time, Sen, Rem, Vel, Mat) "
                           "values (7, '2010-03-05 14:05:09', 1, 'pipe', 5920, 'steel')"),
            QStringLiteral("insert into data (GID, DID, Data) values ") + rows.join(u','),
        });
        test::setReadings(DataRec, test::groupOf({7.5f, 8.5f}));
        DataRec.Velocity = 4000;
        DataRec.Comments = QStringLiteral("before");
        const auto before = std::make_unique<TDataRec>(DataRec);

        QCOMPARE(failureOfLoad(), failure);
        if (failure.isEmpty()) {
            QCOMPARE(DataRec.Count, readings.size());
            for (int k = 1; k <= DataRec.Count; ++k)
                QCOMPARE(DataRec.Readings[k], readings[k - 1]);
            QCOMPARE(DataRec.Comments, QStringLiteral("pipe"));
            return;
        }
        expectUnchanged(*before);
    }

    // The highest number deleted and given out again: the new group comes without the readings
    // of the deleted one.
    void deletedNumberIsReusedWithoutItsReadings()
    {
        test::setReadings(DataRec, test::groupOf({1.0f, 2.0f, 3.0f}));
        QCOMPARE(save(steel()), 1);
        test::setReadings(DataRec, test::groupOf({4.0f, 5.0f, 6.0f, 7.0f}));
        QCOMPARE(save(steel()), 2);
        {
            db::Connection connection(DatabaseFile);
            connection.connect();
            db::Table groups = groupTable(connection);
            groups.open(QStringLiteral("tblGroup"));
            groups.setCurrentRow(1);
            groups.deleteCurrent();
        }

        test::setReadings(DataRec, test::groupOf({8.0f, 9.0f}));
        QCOMPARE(save(steel()), 2);

        db::Connection connection(DatabaseFile);
        connection.connect();
        db::Table groups = groupTable(connection);
        groups.open(QStringLiteral("tblGroup"));
        groups.setCurrentRow(1);
        QCOMPARE(storage::loadGroup(connection, groups).readings, (std::vector<float>{8.0f, 9.0f}));
        groups.setCurrentRow(0);
        QCOMPARE(storage::loadGroup(connection, groups).readings,
                 (std::vector<float>{1.0f, 2.0f, 3.0f}));
    }

    // A foreign file may hold more rows for a group than a data set can count.
    void atMostAFullDataSetIsLoaded()
    {
        useForeignDatabase();
        executeElsewhere({
            QStringLiteral("insert into [group] (GID, Time, Sen, Rem, Vel, Mat) "
                           "values (1, '2010-03-05 14:05:09', 1, '', 5920, 'steel')"),
            // Newest first, so that the row beyond the limit comes first in the file.
            QStringLiteral("with recursive n(k) as (select 65536 union all select k - 1 from n "
                           "where k > 1) insert into data (GID, DID, Data) "
                           "select 1, k, k / 100.0 from n"),
        });

        db::Connection connection(DatabaseFile);
        connection.connect();
        db::Table groups = groupTable(connection);
        groups.open(QStringLiteral("tblGroup"));
        const std::vector<float> readings = storage::loadGroup(connection, groups).readings;

        QCOMPARE(static_cast<int>(readings.size()), storage::MaxLoadedReadings);
        for (int did = 1; did <= storage::MaxLoadedReadings; ++did) {
            if (readings[static_cast<std::size_t>(did - 1)] != static_cast<float>(did / 100.0))
                QFAIL(qPrintable(QStringLiteral("reading %1 is %2")
                                     .arg(did)
                                     .arg(readings[static_cast<std::size_t>(did - 1)])));
        }
    }

private:
    std::unique_ptr<QTemporaryDir> dir;
    QString previousDir;

    // Replaces the case's database by one with the same columns but without keys or checks.
    void useForeignDatabase()
    {
        QVERIFY(QFile::remove(DatabaseFile));
        executeElsewhere({
            QStringLiteral("create table [group] (GID INTEGER, Time DATETIME, Sen TINYINT, "
                           "Rem NVARCHAR(50), Vel SMALLINT, Mat NVARCHAR(50))"),
            QStringLiteral("create table [data] (GID INTEGER, DID INTEGER, Data REAL)"),
        });
    }
};

QTEST_GUILESS_MAIN(TestGroupStore)
#include "GroupStoreTest.moc"
