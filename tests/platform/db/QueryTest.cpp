/*
 * Tests Query against a Connection to a fresh Sm.mdb: reading rows in turn, a result with no rows,
 * failures that carry the engine's message, and a long result. connectTo builds the file through
 * the fixture and then connects, keeping the connection in a member so cleanup can drop it before
 * the work folder. Queries are built with addLine, then run with open for results or with execute
 * for statements that return none.
 */
#include "platform/db/Query.h"
#include "DbFixture.h"
#include "platform/db/Connection.h"
#include "platform/db/Values.h"
#include "platform/error/PlatformError.h"

#include <QTest>

#include <memory>

using namespace sonmetra::db;
using namespace sonmetra::db::test;
using sonmetra::PlatformError;

class QueryTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void readsRowsInTurn();
    void opensWithoutRows();
    void failsWithEngineMessage_data();
    void failsWithEngineMessage();
    void readsLongResultInOrder();

private:
    std::unique_ptr<WorkFolder> work;
    std::unique_ptr<Connection> connection;

    // Empty once connected to a new Sm.mdb holding the statements' rows; otherwise why not.
    QString connectTo(const QStringList& statements);
};

void QueryTest::init()
{
    work = std::make_unique<WorkFolder>();
    QVERIFY(work->isValid());
}

void QueryTest::cleanup()
{
    // The connection is dropped before the work folder, so the file is let go before the folder is
    // removed and the old working folder restored.
    connection.reset();
    work.reset();
}

QString QueryTest::connectTo(const QStringList& statements)
{
    const QString failure = createDatabase(statements);
    if (!failure.isEmpty())
        return failure;
    connection = std::make_unique<Connection>();
    // A connect failure is not turned into text here; it throws out of the test.
    connection->connect();
    return {};
}

void QueryTest::readsRowsInTurn()
{
    QCOMPARE(
        connectTo({QStringLiteral("INSERT INTO [group] VALUES (1, '2010-03-05 14:05:09', 3, "
                                  "'pipe', 5920, 'Steel'), (2, NULL, NULL, NULL, NULL, NULL)")}),
        QString());
    Query query(*connection);
    query.addLine(QStringLiteral("SELECT GID, Time, Rem, Vel"));
    query.addLine(QStringLiteral("FROM [group]"));
    // Descending order puts group 2, whose columns besides GID are all NULL, first.
    query.addLine(QStringLiteral("ORDER BY GID DESC"));
    // addLine joins its lines with '\n' and adds no trailing newline.
    QCOMPARE(query.text(),
             QStringLiteral("SELECT GID, Time, Rem, Vel\nFROM [group]\nORDER BY GID DESC"));
    query.open();

    QVERIFY(query.isOpen());
    QVERIFY(!query.eof());
    QCOMPARE(query.value(QStringLiteral("GID")), QVariant(2));
    // NULL columns read as an invalid QVariant, and fieldAsInteger turns such a value into 0.
    for (const char* column : {"Time", "Rem", "Vel"})
        QCOMPARE(query.value(QLatin1String(column)), QVariant());
    QCOMPARE(fieldAsInteger(query.value(QStringLiteral("Vel"))), 0);

    query.next();
    QVERIFY(!query.eof());
    // Column names match without regard to case, while an unknown column (Mat is not selected)
    // throws.
    QCOMPARE(query.value(QStringLiteral("gid")), QVariant(1));
    QCOMPARE(query.value(QStringLiteral("Rem")), QVariant(QStringLiteral("pipe")));
    // The stored text 2010-03-05 14:05:09 as a day number with a fraction: 14 h 5 min 9 s is 50709
    // s, so the fraction is 50709 / 86400, and 40242 is the day.
    QCOMPARE(toDouble(query.value(QStringLiteral("Time"))), 40242 + 50709 / 86400.0);
    QVERIFY_THROWS_EXCEPTION(PlatformError, query.value(QStringLiteral("Mat")));

    query.next();
    // Past the last row eof holds, and values read as null instead of throwing.
    QVERIFY(query.eof());
    QCOMPARE(query.value(QStringLiteral("GID")), QVariant());

    query.close();
    QVERIFY(!query.isOpen());
    QVERIFY(query.eof());
    QCOMPARE(query.value(QStringLiteral("GID")), QVariant());

    // The same text opens again from the start.
    query.open();
    QCOMPARE(query.value(QStringLiteral("GID")), QVariant(2));
    query.clear();
    QVERIFY(!query.isOpen());
    QCOMPARE(query.text(), QString());
}

void QueryTest::opensWithoutRows()
{
    QCOMPARE(connectTo({}), QString());
    Query query(*connection);
    query.addLine(QStringLiteral("SELECT GID FROM [group]"));
    query.open();

    QVERIFY(query.isOpen());
    // An empty result opens and is at eof at once; calling next there does not throw.
    QVERIFY(query.eof());
    QCOMPARE(query.value(QStringLiteral("GID")), QVariant());
    query.next();
    QVERIFY(query.eof());
}

void QueryTest::failsWithEngineMessage_data()
{
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("message"); // empty: the statement succeeds

    const QString remark = QStringLiteral("INSERT INTO [group] (GID, Rem) VALUES (7, '%1')");
    // Fifty characters is the most the schema's CHECK allows; 51 is refused.
    QTest::newRow("50-character remark")
        << false << remark.arg(QString(50, QLatin1Char('r'))) << "";
    QTest::newRow("51-character remark")
        << false << remark.arg(QString(51, QLatin1Char('r')))
        << "CHECK constraint failed: Rem IS NULL OR (typeof(Rem) = 'text' AND length(Rem) <= 50)";
    QTest::newRow("sensor beyond a byte")
        << false << "INSERT INTO [group] (GID, Sen) VALUES (7, 256)"
        << "CHECK constraint failed: Sen IS NULL OR (typeof(Sen) = 'integer' AND Sen BETWEEN 0 "
           "AND 255)";
    QTest::newRow("key taken") << false << "INSERT INTO [group] (GID) VALUES (1)"
                               << "UNIQUE constraint failed: group.GID";
    QTest::newRow("reading without its group") << false << "INSERT INTO data VALUES (9, 1, 5.0)"
                                               << "FOREIGN KEY constraint failed";
    QTest::newRow("syntax") << false << "INSERT INTO [group] VALUE (7)"
                            << "near \"VALUE\": syntax error";
    // Rows with opens set run through open, so a SELECT that fails is reported the same way as a
    // failing execute.
    QTest::newRow("no such table") << true << "SELECT * FROM readings"
                                   << "no such table: readings";
    QTest::newRow("no such column") << true << "SELECT Thickness FROM data"
                                    << "no such column: Thickness";
    // The pair is refused as a whole, so neither key 7 nor key 8 is written.
    QTest::newRow("two statements")
        << false << "INSERT INTO [group] (GID) VALUES (7); INSERT INTO [group] (GID) VALUES (8)"
        << "Unable to execute multiple statements at a time";
}

void QueryTest::failsWithEngineMessage()
{
    QFETCH(bool, opens);
    QFETCH(QString, statement);
    QFETCH(QString, message);
    QCOMPARE(connectTo({QStringLiteral("INSERT INTO [group] (GID) VALUES (1)")}), QString());

    Query query(*connection);
    query.addLine(statement);
    QString failure;
    try {
        if (opens)
            query.open();
        else
            query.execute();
    } catch (const PlatformError& error) {
        failure = error.message();
    }
    QCOMPARE(failure, message);
    QVERIFY(!query.isOpen());

    // The query stays usable, and a refused statement changed nothing.
    query.clear();
    query.addLine(QStringLiteral("SELECT count(*) AS n FROM [group]"));
    query.open();
    // Group 1 from the setup, plus key 7 when the statement succeeded; otherwise group 1 alone.
    QCOMPARE(query.value(QStringLiteral("n")), QVariant(message.isEmpty() ? 2 : 1));
}

void QueryTest::readsLongResultInOrder()
{
    // The recursive CTE writes 65535 readings for group 1, with DID i and Data i / 100.
    QCOMPARE(connectTo({
                 QStringLiteral("INSERT INTO [group] (GID) VALUES (1)"),
                 QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                "WHERE i < 65535) INSERT INTO data SELECT 1, i, i / 100.0 FROM n"),
             }),
             QString());
    Query query(*connection);
    query.addLine(QStringLiteral("SELECT DID, Data FROM data WHERE GID = 1 ORDER BY DID"));
    query.open();
    qint64 count = 0;
    bool inOrder = true;
    double sum = 0;
    for (; !query.eof(); query.next()) {
        ++count;
        // DID must equal the running count, which shows the rows arrive in DID order with none
        // skipped.
        inOrder = inOrder && fieldAsInteger(query.value(QStringLiteral("DID"))) == count;
        sum += toDouble(query.value(QStringLiteral("Data")));
    }

    QCOMPARE(count, 65535);
    QVERIFY(inOrder);
    // The sum of i / 100 for i from 1 to 65535 is 65535 * 65536 / 2 / 100 = 21474508.8.
    QCOMPARE(sum, 65535.0 * 65536 / 2 / 100);
}

QTEST_GUILESS_MAIN(QueryTest)
#include "QueryTest.moc"
