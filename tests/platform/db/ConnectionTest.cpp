/*
 * Tests how a Connection opens Sm.mdb in the working folder. It checks what the connection refuses
 * and with which message, how it holds the file against other connections and processes, and how
 * transactions end. Each test runs in a fresh WorkFolder made in init and dropped in cleanup. It
 * builds the file through the fixture's own connection, and once the connection under test has let
 * the file go, it checks the file the same way. The same executable also serves as the other
 * process: main hands over to holdDatabase when given holdArgument, and the process tests start it
 * with QProcess in the work folder so both sides name the same file.
 */
#include "platform/db/Connection.h"
#include "DbFixture.h"
#include "platform/db/Query.h"
#include "platform/error/PlatformError.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <cstdio>
#include <memory>

using namespace sonmetra::db;
using namespace sonmetra::db::test;
using sonmetra::PlatformError;

// Needed so that Access can be the type of a QTest data column, as in
// waitsForAHeldFileBoundedly_data.
Q_DECLARE_METATYPE(sonmetra::db::Access)

namespace {

// Run with this argument, the test program is the other program: it connects to Sm.mdb in its
// working folder, prints "held" and keeps the connection until its input closes, or prints why it
// could not connect.
const char holdArgument[] = "--hold-database";
// How long a connect waits for a file another connection holds before it fails as "in use":
// long enough to ride out another program's short write, short enough not to hang the window.
constexpr int busyTimeoutMs = 500;
// Only the opening of the in-use message, up to its parenthesis; the tests compare with startsWith
// because the text after it is not fixed here.
const QString inUse = QStringLiteral("The database file Sm.mdb is in use by another program (");

// Returns 1 after printing the connect failure without a trailing newline, and 0 once standard
// input reaches end of file. holdsAgainstAnotherProcess reads the first outcome, and
// heldByAnotherProcess brings about the second by closing the child's input.
int holdDatabase(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    Connection connection;
    try {
        connection.connect();
    } catch (const PlatformError& error) {
        std::fputs(error.message().toUtf8().constData(), stdout);
        return 1;
    }
    std::fputs("held\n", stdout);
    // Flushed at once because stdout to a pipe is buffered; without this, the parent's
    // waitForReadyRead would wait in vain while the child sits in the loop below.
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    return 0;
}

// Builds a 2048-byte file image: four fixed bytes, then the given signature text, then filler up
// to 2048 bytes, so the Jet and ACE rows differ only in the signature.
QByteArray accessHeader(const char* signature)
{
    QByteArray bytes("\x00\x01\x00\x00", 4);
    bytes += signature;
    bytes += QByteArray(2048 - bytes.size(), '\x5a');
    return bytes;
}

// Empty both for an empty file and for one that cannot be opened, so refusesWhatIsNoDatabase pairs
// it with a QFile::exists check to tell the two apart.
QByteArray contentsOf(const QString& file)
{
    QFile reader(file);
    return reader.open(QIODevice::ReadOnly) ? reader.readAll() : QByteArray();
}

// Reads through the fixture's own connection, so it works only while no Connection under test
// holds the file; the keys come back joined by '|', as rowsOf formats them.
QString groupKeys()
{
    return rowsOf(QStringLiteral("Sm.mdb"), QStringLiteral("SELECT GID FROM [group] ORDER BY GID"));
}

// The message of the connect's failure, or empty when it connected.
QString connectFailure(Connection& connection)
{
    QString failure;
    try {
        connection.connect();
    } catch (const PlatformError& error) {
        failure = error.message();
    }
    return failure;
}

} // namespace

class ConnectionTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void refusesWhatIsNoDatabase_data();
    void refusesWhatIsNoDatabase();
    void opensInAnyFolder_data();
    void opensInAnyFolder();
    void waitsForAHeldFileBoundedly_data();
    void waitsForAHeldFileBoundedly();
    void heldBySecondConnection();
    void heldByAnotherProcess();
    void holdsAgainstAnotherProcess();
    void lockEndsWithTheConnection();
    void readerLeavesTheFileAsItWas();
    void readerAndHolderExcludeEachOther();
    void deletingGroupDeletesItsReadings();
    void transactions_data();
    void transactions();

private:
    // Recreated for each test, so every test starts in an empty working folder, and resetting it
    // restores the folder that was current before.
    std::unique_ptr<WorkFolder> work;
};

void ConnectionTest::init()
{
    work = std::make_unique<WorkFolder>();
    QVERIFY(work->isValid());
}

void ConnectionTest::cleanup()
{
    work.reset();
}

void ConnectionTest::refusesWhatIsNoDatabase_data()
{
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("message"); // %1 is the folder

    // This row also shows that a connect does not create the file: the end of the test expects no
    // entry in the folder at all.
    QTest::newRow("missing") << false << QByteArray()
                             << "The database file Sm.mdb was not found in %1.";
    QTest::newRow("empty") << true << QByteArray() << "The database file Sm.mdb in %1 is empty.";
    const QString access = QStringLiteral("The database file Sm.mdb in %1 is a Microsoft Access "
                                          "(Jet) database, which this program cannot read. The "
                                          "file was left unchanged.");
    QTest::newRow("Jet") << true << accessHeader("Standard Jet DB") << access;
    QTest::newRow("ACE") << true << accessHeader("Standard ACE DB") << access;
    const QString noDatabase =
        QStringLiteral("The file Sm.mdb in %1 is not a database. It was left unchanged.");
    QTest::newRow("text") << true << QByteArray("GID;Time;Rem\r\n1;2010-03-05;pipe\r\n")
                          << noDatabase;
    // Has the words but not the full 16-byte header with its closing NUL, so it must be refused as
    // no database rather than handed to the engine.
    QTest::newRow("SQLite's words without its header")
        << true << QByteArray("SQLite format 3 notes\n") << noDatabase;
    // The header passes; the engine itself refuses the rest.
    QTest::newRow("SQLite header, no database")
        << true << QByteArray("SQLite format 3\0", 16) + QByteArray(4080, '\xff')
        << "The database file Sm.mdb in %1 could not be opened (file is not a database).";
}

void ConnectionTest::refusesWhatIsNoDatabase()
{
    QFETCH(bool, exists);
    QFETCH(QByteArray, contents);
    QFETCH(QString, message);
    // Written through QFile rather than the fixture, so that the file holds exactly these bytes.
    if (exists) {
        QFile file(QStringLiteral("Sm.mdb"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(contents), contents.size());
    }

    // Both accesses must refuse the same file with the same message and leave the Connection
    // unconnected.
    for (const Access access : {Access::Exclusive, Access::ReadOnly}) {
        Connection connection(QStringLiteral("Sm.mdb"), access);
        QCOMPARE(connectFailure(connection),
                 message.arg(QDir::toNativeSeparators(QDir::currentPath())));
        QVERIFY(!connection.isConnected());
    }

    // Afterwards the file must be unchanged byte for byte, a missing file must still be missing,
    // and no side file may remain beside it.
    QCOMPARE(QFile::exists(QStringLiteral("Sm.mdb")), exists);
    QCOMPARE(contentsOf(QStringLiteral("Sm.mdb")), contents);
    const QStringList left = QDir().entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    QCOMPARE(left, exists ? QStringList{QStringLiteral("Sm.mdb")} : QStringList());
}

void ConnectionTest::opensInAnyFolder_data()
{
    QTest::addColumn<QString>("folder");

    QTest::newRow("plain") << "data";
    QTest::newRow("blank") << "my data";
    // Characters with a meaning in the URI the file is opened by.
    QTest::newRow("question mark and hash") << "a?b#c";
    QTest::newRow("percent") << "100%20";
    QTest::newRow("non-ASCII") << "Prüfung Ø";
}

// Makes Sm.mdb inside a subfolder with the row's name, makes that subfolder current and connects
// with the plain relative name.
void ConnectionTest::opensInAnyFolder()
{
    QFETCH(QString, folder);
    QVERIFY(QDir().mkdir(folder));
    QVERIFY(QDir::setCurrent(folder));
    QCOMPARE(createDatabase({QStringLiteral("INSERT INTO [group] (GID) VALUES (3)")}), QString());

    {
        Connection connection;
        QCOMPARE(connectFailure(connection), QString());
        Query query(connection);
        query.addLine(QStringLiteral("SELECT GID FROM [group]"));
        query.open();
        QCOMPARE(query.value(QStringLiteral("GID")), QVariant(3));
    }
    // The connection's scope has ended, so only Sm.mdb may remain. If the name were read as a URI,
    // a '?' or '#' would cut it short and '%20' would become a blank, so a file would land under
    // another name; the check on the work folder itself catches one made beside the subfolder.
    QCOMPARE(QDir().entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("Sm.mdb")});
    QCOMPARE(QDir(work->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{folder});
}

// A held file is waited for, but not for ever: the time-out the engine was given, read back from
// the engine itself, is what bounds the connect of either access.
void ConnectionTest::waitsForAHeldFileBoundedly_data()
{
    QTest::addColumn<Access>("access");

    QTest::newRow("exclusive") << Access::Exclusive;
    QTest::newRow("read-only") << Access::ReadOnly;
}

void ConnectionTest::waitsForAHeldFileBoundedly()
{
    QFETCH(Access, access);
    QCOMPARE(createDatabase(), QString());
    Connection connection(QStringLiteral("Sm.mdb"), access);
    QCOMPARE(connectFailure(connection), QString());
    Query query(connection);
    // SQLite reports its busy timeout in a single column named timeout, and that value must equal
    // busyTimeoutMs for both accesses.
    query.addLine(QStringLiteral("PRAGMA busy_timeout"));
    query.open();
    QCOMPARE(query.value(QStringLiteral("timeout")), QVariant(busyTimeoutMs));
}

// Two Connection objects in one process still exclude each other. The second fails as in use while
// the first is connected, and the same object then succeeds once the first disconnects.
void ConnectionTest::heldBySecondConnection()
{
    QCOMPARE(createDatabase(), QString());
    Connection first;
    first.connect();

    Connection second;
    QVERIFY(connectFailure(second).startsWith(inUse));
    QVERIFY(!second.isConnected());

    first.disconnect();
    QCOMPARE(connectFailure(second), QString());
    QVERIFY(second.isConnected());
}

void ConnectionTest::heldByAnotherProcess()
{
    QCOMPARE(createDatabase(), QString());
    QProcess holder;
    // Same working folder as this test, so the child's plain Sm.mdb is this test's file.
    holder.setWorkingDirectory(work->path());
    holder.start(QCoreApplication::applicationFilePath(), {QLatin1String(holdArgument)});
    // Waits for the child's first output, which is either 'held' or its connect failure; the
    // comparison then requires 'held'.
    QVERIFY(holder.waitForReadyRead(10000));
    QCOMPARE(holder.readAllStandardOutput(), QByteArray("held\n"));

    // No bound on the time: a loaded machine may take longer than the time-out to get there.
    Connection connection;
    QVERIFY(connectFailure(connection).startsWith(inUse));

    // Closing the child's input ends its getchar loop. Exit code 0 confirms it had connected and
    // left normally, after which the file must be free again.
    holder.closeWriteChannel();
    QVERIFY(holder.waitForFinished(10000));
    QCOMPARE(holder.exitCode(), 0);
    QCOMPARE(connectFailure(connection), QString());
}

// The reverse case: while this process holds the file, the child's connect fails, so the child
// exits with 1 and prints an in-use message.
void ConnectionTest::holdsAgainstAnotherProcess()
{
    QCOMPARE(createDatabase(), QString());
    Connection connection;
    connection.connect();

    QProcess other;
    other.setWorkingDirectory(work->path());
    other.start(QCoreApplication::applicationFilePath(), {QLatin1String(holdArgument)});
    QVERIFY(other.waitForFinished(10000));
    QCOMPARE(other.exitCode(), 1);
    QVERIFY(QString::fromUtf8(other.readAllStandardOutput()).startsWith(inUse));
}

// The destructor of the Connection named destroyed must release the file. The outer Connection is
// then connected, disconnected and connected again as the same object.
void ConnectionTest::lockEndsWithTheConnection()
{
    QCOMPARE(createDatabase(), QString());
    Connection connection;
    {
        Connection destroyed;
        destroyed.connect();
        QVERIFY(connectFailure(connection).startsWith(inUse));
    }
    QCOMPARE(connectFailure(connection), QString());

    connection.disconnect();
    QVERIFY(!connection.isConnected());
    // After disconnect, asking for the underlying database throws.
    QVERIFY_THROWS_EXCEPTION(PlatformError, connection.database());
    QCOMPARE(groupKeys(), QString()); // another connection reads the file again

    QCOMPARE(connectFailure(connection), QString());
    Query query(connection);
    query.addLine(QStringLiteral("INSERT INTO [group] (GID) VALUES (8)"));
    // Outside a transaction the insert is written at once, so after the disconnect the fixture
    // reads key 8.
    query.execute();
    connection.disconnect();
    QCOMPARE(groupKeys(), QStringLiteral("8"));
}

// A ReadOnly connection must read rows and refuse writes, leaving the file byte-identical and
// making no side file.
void ConnectionTest::readerLeavesTheFileAsItWas()
{
    QCOMPARE(createDatabase({QStringLiteral("INSERT INTO [group] (GID) VALUES (3)")}), QString());
    const QByteArray before = contentsOf(QStringLiteral("Sm.mdb"));
    {
        Connection reader(QStringLiteral("Sm.mdb"), Access::ReadOnly);
        QCOMPARE(connectFailure(reader), QString());
        Query query(reader);
        query.addLine(QStringLiteral("SELECT GID FROM [group]"));
        query.open();
        QCOMPARE(query.value(QStringLiteral("GID")), QVariant(3));
        // Closed and cleared before reuse, because addLine appends to the query's current text.
        query.close();
        // A reader cannot write, whatever it is asked.
        query.clear();
        query.addLine(QStringLiteral("INSERT INTO [group] (GID) VALUES (4)"));
        QVERIFY_THROWS_EXCEPTION(PlatformError, query.execute());
    }
    QCOMPARE(contentsOf(QStringLiteral("Sm.mdb")), before);
    QCOMPARE(QDir().entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("Sm.mdb")});
}

// The first block shows that a holder keeps out a reader. The rest shows that readers share the
// file with each other but keep out an Exclusive connection until every reader has disconnected.
void ConnectionTest::readerAndHolderExcludeEachOther()
{
    QCOMPARE(createDatabase(), QString());
    {
        Connection holder;
        holder.connect();
        Connection reader(QStringLiteral("Sm.mdb"), Access::ReadOnly);
        QVERIFY(connectFailure(reader).startsWith(inUse));
    }
    // While a reader reads, the file is the one it opened: a writer waits for it, then fails.
    Connection reader(QStringLiteral("Sm.mdb"), Access::ReadOnly);
    QCOMPARE(connectFailure(reader), QString());
    Connection secondReader(QStringLiteral("Sm.mdb"), Access::ReadOnly);
    QCOMPARE(connectFailure(secondReader), QString());
    Connection holder;
    QVERIFY(connectFailure(holder).startsWith(inUse));
    reader.disconnect();
    secondReader.disconnect();
    QCOMPARE(connectFailure(holder), QString());
}

// Through the connection under test, deleting group 1 removes its readings (1,1) and (1,2) and
// leaves (2,1).
void ConnectionTest::deletingGroupDeletesItsReadings()
{
    QCOMPARE(createDatabase({
                 QStringLiteral("INSERT INTO [group] (GID) VALUES (1), (2)"),
                 QStringLiteral("INSERT INTO data VALUES (1, 1, 5.2), (1, 2, 5.3), (2, 1, 7.0)"),
             }),
             QString());
    Connection connection;
    connection.connect();
    Query query(connection);
    query.addLine(QStringLiteral("DELETE FROM [group] WHERE GID = 1"));
    query.execute();
    connection.disconnect();

    QCOMPARE(rowsOf(QStringLiteral("Sm.mdb"), QStringLiteral("SELECT GID, DID FROM data")),
             QStringLiteral("2,1"));
}

// Each row gives its steps separated by spaces, the expected GIDs joined by '|', and the expected
// failure message, which is empty for none.
void ConnectionTest::transactions_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("failure");

    QTest::newRow("committed") << "begin insert insert commit"
                               << "1|2"
                               << "";
    QTest::newRow("rolled back") << "begin insert insert rollback"
                                 << ""
                                 << "";
    // The counter is not rewound by the rollback, so the second insert uses key 2.
    QTest::newRow("rolled back, then alone") << "begin insert rollback insert"
                                             << "2"
                                             << "";
    // A rollback with no transaction open must not throw. The insert between the two rollbacks is
    // written at once, so key 1 stays.
    QTest::newRow("rollback without a transaction") << "rollback insert rollback"
                                                    << "1"
                                                    << "";
    QTest::newRow("rollback after commit") << "begin insert commit rollback"
                                           << "1"
                                           << "";
    // Disconnecting while the transaction is open drops the uncommitted insert.
    QTest::newRow("disconnected before commit") << "begin insert disconnect"
                                                << ""
                                                << "";
    // The second begin throws with the engine's text. The transaction it left open ends with the
    // disconnect below, with nothing written.
    QTest::newRow("begin twice") << "begin begin"
                                 << ""
                                 << "cannot start a transaction within a transaction";
    QTest::newRow("commit without a transaction") << "commit"
                                                  << ""
                                                  << "cannot commit - no transaction is active";
}

// Any step word other than begin, commit, rollback and disconnect inserts the next key (1, 2 and
// so on), counted by inserted. The first exception stops the remaining steps, and its message is
// compared with failure.
void ConnectionTest::transactions()
{
    QFETCH(QString, steps);
    QFETCH(QString, keys);
    QFETCH(QString, failure);
    QCOMPARE(createDatabase(), QString());
    Connection connection;
    connection.connect();

    int inserted = 0;
    QString failed;
    try {
        for (const QString& step : steps.split(QLatin1Char(' '))) {
            if (step == QLatin1String("begin")) {
                connection.begin();
            } else if (step == QLatin1String("commit")) {
                connection.commit();
            } else if (step == QLatin1String("rollback")) {
                connection.rollback();
            } else if (step == QLatin1String("disconnect")) {
                connection.disconnect();
            } else {
                Query insert(connection);
                insert.addLine(
                    QStringLiteral("INSERT INTO [group] (GID) VALUES (%1)").arg(++inserted));
                insert.execute();
            }
        }
    } catch (const PlatformError& error) {
        failed = error.message();
    }
    QCOMPARE(failed, failure);

    // Disconnects before reading so the fixture's connection can open the file; a disconnect the
    // steps already made must not throw here.
    connection.disconnect();
    QCOMPARE(groupKeys(), keys);
}

// Checked before QTest sees the arguments, so a child started with holdArgument holds the file
// instead of running the tests.
int main(int argc, char* argv[])
{
    if (argc == 2 && qstrcmp(argv[1], holdArgument) == 0)
        return holdDatabase(argc, argv);
    QCoreApplication app(argc, argv);
    ConnectionTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "ConnectionTest.moc"
