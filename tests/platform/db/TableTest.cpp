/*
 * Tests Table, which opens one database table as rows in key order with a current row and checks
 * its columns against a list of FieldDef. Edits are made with edit, setValue and post, or dropped
 * with cancel. Each test builds Sm.mdb through the fixture, then openGroups connects and opens
 * [group] with groupFields under the object name GroupTable, which starts every message. fileRows
 * ends both the table and the connection so the fixture can read what the file holds, so a test
 * calls it last.
 */
#include "platform/db/Table.h"
#include "DbFixture.h"
#include "platform/db/Connection.h"
#include "platform/db/Values.h"
#include "platform/error/PlatformError.h"

#include <QTest>

#include <memory>

using namespace sonmetra::db;
using namespace sonmetra::db::test;
using sonmetra::PlatformError;

namespace {

const QString tableObject = QStringLiteral("GroupTable");

// The third member is a label: the expected messages name Time, Rem and Mat by their labels and
// the other fields by their column names.
std::vector<FieldDef> groupFields()
{
    return {
        {QStringLiteral("GID"), FieldKind::Integer, {}},
        {QStringLiteral("Time"), FieldKind::DateTime, QStringLiteral("Test time")},
        {QStringLiteral("Sen"), FieldKind::Integer, {}},
        {QStringLiteral("Rem"), FieldKind::Text, QStringLiteral("Remark")},
        {QStringLiteral("Vel"), FieldKind::Integer, {}},
        {QStringLiteral("Mat"), FieldKind::Text, QStringLiteral("Material")},
    };
}

// Three groups, written out of key order; group 5 has a reading.
const QStringList threeGroups = {
    QStringLiteral("INSERT INTO [group] VALUES (5, '2010-03-05 14:05:09', 1, 'five', 5920, "
                   "'Steel'), (9, NULL, NULL, 'nine', NULL, NULL), (2, '2009-12-31 23:59:59', 0, "
                   "'two', 6300, 'Aluminium')"),
    QStringLiteral("INSERT INTO data VALUES (5, 1, 4.25)"),
};

// The GIDs of all rows in table order, joined by commas; each is read by row index, so the current
// row does not move.
QString keysOf(const Table& table)
{
    QStringList keys;
    for (int row = 0; row < table.rowCount(); ++row)
        keys.append(fieldAsText(table.value(row, QStringLiteral("GID"))));
    return keys.join(QLatin1Char(','));
}

} // namespace

class TableTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void checksFields_data();
    void checksFields();
    void refusesMissingTable();
    void readsRowsInKeyOrder();
    void postWritesTheFile();
    void postPlacesRowByKey_data();
    void postPlacesRowByKey();
    void refusedPostKeepsEditing_data();
    void refusedPostKeepsEditing();
    void cancelDropsTheEdit();
    void deleteMovesCurrentRow_data();
    void deleteMovesCurrentRow();
    void emptyTableGetsNewRow();
    void opensManyRows();

private:
    std::unique_ptr<WorkFolder> work;
    std::unique_ptr<Connection> connection;
    std::unique_ptr<Table> table;

    // Connects to the Sm.mdb in the working folder and opens [group]: empty, or the failure.
    QString openGroups();
    // Empty once [group] of a new Sm.mdb with the statements' rows is open; otherwise why not.
    QString openGroups(const QStringList& statements);
    // What the file holds once this connection has let it go.
    QString fileRows(const QString& statement);
};

void TableTest::init()
{
    work = std::make_unique<WorkFolder>();
    QVERIFY(work->isValid());
}

void TableTest::cleanup()
{
    // Reset in order of dependence: the table before the connection it uses, and the connection
    // before the folder that holds the file.
    table.reset();
    connection.reset();
    work.reset();
}

QString TableTest::openGroups()
{
    connection = std::make_unique<Connection>();
    // The Table is made before connecting, so table is never null afterwards, even when connect or
    // open throws and a test then asks table->isOpen().
    table = std::make_unique<Table>(*connection, QStringLiteral("group"), groupFields());
    try {
        connection->connect();
        table->open(tableObject);
    } catch (const PlatformError& error) {
        return error.message();
    }
    return {};
}

QString TableTest::openGroups(const QStringList& statements)
{
    const QString failure = createDatabase(statements);
    return failure.isEmpty() ? openGroups() : failure;
}

QString TableTest::fileRows(const QString& statement)
{
    // The connection under test holds the file, so it must let go before rowsOf can open it; after
    // this call the test's table and connection are closed.
    table->close();
    connection->disconnect();
    return rowsOf(QStringLiteral("Sm.mdb"), statement);
}

void TableTest::checksFields_data()
{
    QTest::addColumn<QString>("columns"); // of a [group] made by hand; empty: the real schema
    QTest::addColumn<QString>("message");

    QTest::newRow("the program's schema") << ""
                                          << "";
    // Case does not matter, and other spellings of integer, date and text types are accepted,
    // including DATE for the time and CHAR or VARCHAR for text.
    QTest::newRow("lower-case names and types")
        << "gid integer primary key, time datetime, sen tinyint, rem nvarchar(50), vel smallint, "
           "mat nvarchar(50)"
        << "";
    QTest::newRow("other spellings of the kinds")
        << "GID BIGINT, Time TIMESTAMP, Sen INT, Rem TEXT, Vel MEDIUMINT, Mat CLOB"
        << "";
    QTest::newRow("a date alone")
        << "GID INTEGER, Time DATE, Sen INTEGER, Rem VARCHAR(50), Vel INTEGER, Mat CHAR(9)"
        << "";

    const QString all = QStringLiteral("GID INTEGER, Time DATETIME, Sen TINYINT, Rem NVARCHAR(50), "
                                       "Vel SMALLINT, Mat NVARCHAR(50)");
    // Each failing row starts from the full column list with one part removed or replaced. A
    // missing field is reported by its label where it has one, as 'Remark' is here.
    QTest::newRow("no remark") << QString(all).remove(QStringLiteral(" Rem NVARCHAR(50),"))
                               << "GroupTable: Field 'Remark' not found";
    QTest::newRow("no key") << QString(all).remove(QStringLiteral("GID INTEGER, "))
                            << "GroupTable: Field 'GID' not found";
    QTest::newRow("time as text")
        << QString(all).replace(QStringLiteral("DATETIME"), QStringLiteral("TEXT"))
        << "GroupTable: Type mismatch for field 'Test time', expecting: DateTime actual: TEXT";
    // The actual type is quoted as written, here in lower case; a column declared with no type is
    // reported as none.
    QTest::newRow("sensor as real, as written")
        << QString(all).replace(QStringLiteral("TINYINT"), QStringLiteral("double precision"))
        << "GroupTable: Type mismatch for field 'Sen', expecting: Integer actual: double precision";
    QTest::newRow("material as integer")
        << QString(all).replace(QStringLiteral("Mat NVARCHAR(50)"), QStringLiteral("Mat INTEGER"))
        << "GroupTable: Type mismatch for field 'Material', expecting: WideString actual: INTEGER";
    QTest::newRow("velocity without type")
        << QString(all).replace(QStringLiteral("Vel SMALLINT"), QStringLiteral("Vel"))
        << "GroupTable: Type mismatch for field 'Vel', expecting: Integer actual: none";
}

void TableTest::checksFields()
{
    QFETCH(QString, columns);
    QFETCH(QString, message);
    // Rows that give columns make [group] by hand with one default row, while the empty row uses
    // the real schema with no rows, hence the row count expected below.
    const QString created =
        columns.isEmpty() ? createDatabase()
                          : executeOn(QStringLiteral("Sm.mdb"),
                                      {QStringLiteral("CREATE TABLE [group] (%1)").arg(columns),
                                       QStringLiteral("INSERT INTO [group] DEFAULT VALUES")});
    QCOMPARE(created, QString());

    QCOMPARE(openGroups(), message);
    QCOMPARE(table->isOpen(), message.isEmpty());
    QCOMPARE(table->rowCount(), message.isEmpty() && !columns.isEmpty() ? 1 : 0);
}

void TableTest::refusesMissingTable()
{
    QCOMPARE(
        executeOn(QStringLiteral("Sm.mdb"), {QStringLiteral("CREATE TABLE groups (GID INTEGER)")}),
        QString());
    // Only a table named groups exists, so group is reported as not found.
    QCOMPARE(openGroups(), QStringLiteral("GroupTable: Table 'group' not found"));
    QVERIFY(!table->isOpen());
}

void TableTest::readsRowsInKeyOrder()
{
    QCOMPARE(openGroups(threeGroups), QString());

    // Written as 5, 9, 2 but read as 2, 5, 9, with the first row current after open.
    QCOMPARE(keysOf(*table), QStringLiteral("2,5,9"));
    QCOMPARE(table->currentRow(), 0);
    QCOMPARE(table->value(QStringLiteral("Rem")), QVariant(QStringLiteral("two")));
    // The time comes back as the stored text, not as a date value.
    QCOMPARE(table->value(QStringLiteral("Time")), QVariant(QStringLiteral("2009-12-31 23:59:59")));

    table->setCurrentRow(2);
    QCOMPARE(table->value(QStringLiteral("gid")), QVariant(9));
    QCOMPARE(table->value(QStringLiteral("Sen")), QVariant());
    QCOMPARE(fieldAsInteger(table->value(QStringLiteral("Vel"))), 0);
    // Asking for row 3 of three rows leaves the current row at 2, the last one.
    table->setCurrentRow(3);
    QCOMPARE(table->currentRow(), 2);
    // value with a row index reads any row without moving the current one; an unknown field
    // throws.
    QCOMPARE(table->value(1, QStringLiteral("Mat")), QVariant(QStringLiteral("Steel")));
    QVERIFY_THROWS_EXCEPTION(PlatformError, table->value(QStringLiteral("Thickness")));

    // Once the table is closed, the current row is -1 and values read as null.
    table->close();
    QVERIFY(!table->isOpen());
    QCOMPARE(table->currentRow(), -1);
    QCOMPARE(table->value(QStringLiteral("GID")), QVariant());
}

void TableTest::postWritesTheFile()
{
    QCOMPARE(openGroups(threeGroups), QString());
    table->setCurrentRow(1);
    table->edit();
    QVERIFY(table->isEditing());
    // A QDateTime is stored as the text 'yyyy-MM-dd hh:mm:ss' and an invalid QVariant as NULL, as
    // the file rows below show.
    table->setValue(QStringLiteral("Time"), QDateTime(QDate(2011, 1, 2), QTime(3, 4, 5)));
    table->setValue(QStringLiteral("Rem"), QStringLiteral("re-measured"));
    table->setValue(QStringLiteral("Vel"), 6000);
    table->setValue(QStringLiteral("Mat"), QVariant());
    table->post();

    QVERIFY(!table->isEditing());
    QCOMPARE(table->currentRow(), 1);
    QCOMPARE(table->value(QStringLiteral("Time")), QVariant(QStringLiteral("2011-01-02 03:04:05")));
    QCOMPARE(table->value(QStringLiteral("Rem")), QVariant(QStringLiteral("re-measured")));
    QCOMPARE(table->value(QStringLiteral("Mat")), QVariant());
    QCOMPARE(fileRows(QStringLiteral("SELECT * FROM [group] ORDER BY GID")),
             QStringLiteral("2,2009-12-31 23:59:59,0,two,6300,Aluminium|"
                            "5,2011-01-02 03:04:05,1,re-measured,6000,NULL|"
                            "9,NULL,NULL,nine,NULL,NULL"));
}

void TableTest::postPlacesRowByKey_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("current");

    // A changed key re-sorts the rows, and the current row follows the edited record: changing key
    // 9 at row 2 to 1 puts that record first, so current is 0.
    QTest::newRow("key unchanged") << 1 << 5 << "2,5,9" << 1;
    QTest::newRow("first to middle") << 0 << 7 << "5,7,9" << 1;
    QTest::newRow("last to first") << 2 << 1 << "1,2,5" << 0;
    QTest::newRow("first to last") << 0 << 12 << "5,9,12" << 2;
}

void TableTest::postPlacesRowByKey()
{
    QFETCH(int, row);
    QFETCH(int, key);
    QFETCH(QString, keys);
    QFETCH(int, current);
    QCOMPARE(openGroups(threeGroups), QString());
    // The remark is taken before the edit, so the check below can show that the current row is
    // still the same record.
    const QVariant remark = table->value(row, QStringLiteral("Rem"));

    table->setCurrentRow(row);
    table->edit();
    table->setValue(QStringLiteral("GID"), key);
    table->post();

    QCOMPARE(keysOf(*table), keys);
    QCOMPARE(table->currentRow(), current);
    QCOMPARE(table->value(QStringLiteral("Rem")), remark);
    QCOMPARE(fileRows(QStringLiteral("SELECT GID FROM [group] ORDER BY GID")),
             QString(keys).replace(QLatin1Char(','), QLatin1Char('|')));
}

void TableTest::refusedPostKeepsEditing_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("message");

    QTest::newRow("51-character remark")
        << "Rem" << QVariant(QString(51, QLatin1Char('r')))
        << "CHECK constraint failed: Rem IS NULL OR (typeof(Rem) = 'text' AND length(Rem) <= 50)";
    QTest::newRow("time as a number")
        << "Time" << QVariant(40242.5)
        << "CHECK constraint failed: Time IS NULL OR typeof(Time) = 'text'";
    QTest::newRow("velocity beyond 16 bits")
        << "Vel" << QVariant(40000)
        << "CHECK constraint failed: Vel IS NULL OR (typeof(Vel) = 'integer' AND Vel BETWEEN "
           "-32768 AND 32767)";
    QTest::newRow("key taken") << "GID" << QVariant(9) << "UNIQUE constraint failed: group.GID";
    // Group 5 has a reading, so changing its key is refused by the foreign key and is not carried
    // over to the reading.
    QTest::newRow("key of a group with readings")
        << "GID" << QVariant(6) << "FOREIGN KEY constraint failed";
}

void TableTest::refusedPostKeepsEditing()
{
    QFETCH(QString, field);
    QFETCH(QVariant, value);
    QFETCH(QString, message);
    QCOMPARE(openGroups(threeGroups), QString());
    table->setCurrentRow(1); // group 5, which has a reading
    const QVariant before = table->value(field);

    table->edit();
    // Sen changes in the same edit, to show that a refused post keeps the edit's other changes:
    // the later post writes Sen 2.
    table->setValue(QStringLiteral("Sen"), 2);
    table->setValue(field, value);
    try {
        table->post();
        QFAIL("posted");
    } catch (const PlatformError& error) {
        QCOMPARE(error.message(), message);
    }
    // The edit stays open after the refusal, and value reads the field as it was before the edit.
    QVERIFY(table->isEditing());
    QCOMPARE(table->value(field), before);

    // The edit goes on from where it was refused.
    table->setValue(field, before);
    table->post();
    QVERIFY(!table->isEditing());
    QCOMPARE(fileRows(QStringLiteral("SELECT GID, Sen FROM [group] WHERE Rem = 'five'")),
             QStringLiteral("5,2"));
}

void TableTest::cancelDropsTheEdit()
{
    QCOMPARE(openGroups(threeGroups), QString());
    table->edit();
    table->setValue(QStringLiteral("Rem"), QStringLiteral("dropped"));
    // cancel puts the row's value back, and the post that follows with no edit open must not throw
    // and writes nothing.
    table->cancel();
    QVERIFY(!table->isEditing());
    QCOMPARE(table->value(QStringLiteral("Rem")), QVariant(QStringLiteral("two")));
    table->post();

    // A new edit starts from the row, not from the dropped one.
    table->edit();
    table->setValue(QStringLiteral("Sen"), 7);
    table->post();
    QCOMPARE(fileRows(QStringLiteral("SELECT Rem, Sen FROM [group] WHERE GID = 2")),
             QStringLiteral("two,7"));
}

void TableTest::deleteMovesCurrentRow_data()
{
    QTest::addColumn<QString>("before"); // a statement that leaves fewer groups; empty: none
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("current");
    QTest::addColumn<QString>("readings"); // the groups of the readings left

    // Deleting row 0 leaves the current index on the next group, 5. Deleting the last row moves to
    // the new last row, 1. Deleting group 5 also deletes its reading.
    QTest::newRow("first") << "" << 0 << "5|9" << 0 << "5";
    QTest::newRow("middle, with a reading") << "" << 1 << "2|9" << 1 << "";
    QTest::newRow("last") << "" << 2 << "2|5" << 1 << "5";
    // The extra statement leaves only group 5, so deleting it leaves no row and current becomes
    // -1.
    QTest::newRow("the only one") << "DELETE FROM [group] WHERE GID <> 5" << 0 << "" << -1 << "";
}

void TableTest::deleteMovesCurrentRow()
{
    QFETCH(QString, before);
    QFETCH(int, row);
    QFETCH(QString, keys);
    QFETCH(int, current);
    QFETCH(QString, readings);
    QCOMPARE(openGroups(before.isEmpty() ? threeGroups : threeGroups + QStringList{before}),
             QString());

    table->setCurrentRow(row);
    table->deleteCurrent();

    QCOMPARE(table->currentRow(), current);
    // For current -1 the list's value() returns an empty string, which must equal the text of the
    // null GID.
    QCOMPARE(fieldAsText(table->value(QStringLiteral("GID"))),
             keys.split(QLatin1Char('|')).value(current));
    QCOMPARE(keysOf(*table).replace(QLatin1Char(','), QLatin1Char('|')), keys);
    // fileRows closes the table, so the table checks come first; rowsOf can then read again
    // because nothing holds the file any more.
    QCOMPARE(fileRows(QStringLiteral("SELECT GID FROM data")), readings);
    QCOMPARE(
        rowsOf(QStringLiteral("Sm.mdb"), QStringLiteral("SELECT GID FROM [group] ORDER BY GID")),
        keys);
}

void TableTest::emptyTableGetsNewRow()
{
    QCOMPARE(openGroups({}), QString());
    QCOMPARE(table->rowCount(), 0);
    QCOMPARE(table->currentRow(), -1);
    QCOMPARE(table->value(QStringLiteral("GID")), QVariant());
    // On an empty table value reads null, and deleteCurrent must not throw.
    table->deleteCurrent();

    // edit with no rows starts a new row whose fields are all null.
    table->edit();
    QVERIFY(table->isEditing());
    QCOMPARE(table->value(QStringLiteral("GID")), QVariant());
    table->setValue(QStringLiteral("GID"), 1);
    // Given as text without leading zeros in the month and day.
    table->setValue(QStringLiteral("Time"), QStringLiteral("2010-3-5 14:05:09"));
    table->setValue(QStringLiteral("Rem"), QStringLiteral("first"));
    table->post();

    QVERIFY(!table->isEditing());
    QCOMPARE(table->rowCount(), 1);
    QCOMPARE(table->currentRow(), 0);
    // As the file holds it: the schema's trigger pads the time.
    QCOMPARE(table->value(QStringLiteral("Time")), QVariant(QStringLiteral("2010-03-05 14:05:09")));
    QCOMPARE(table->value(QStringLiteral("Sen")), QVariant());
    QCOMPARE(fileRows(QStringLiteral("SELECT * FROM [group]")),
             QStringLiteral("1,2010-03-05 14:05:09,NULL,first,NULL,NULL"));
}

void TableTest::opensManyRows()
{
    // Writes 10000 groups with GID 10001 - i, so from 10000 down to 1, with Sen set to i % 256 to
    // stay within the byte range and Rem set to 'remark i'.
    QCOMPARE(createDatabase({QStringLiteral(
                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000) "
                 "INSERT INTO [group] SELECT 10001 - i, '2010-03-05 14:05:09', i % 256, "
                 "'remark ' || i, 5920, 'Steel' FROM n")}),
             QString());
    connection = std::make_unique<Connection>();
    connection->connect();
    // A local Table rather than the member; it is destroyed at return, before cleanup resets the
    // connection it uses.
    Table groups(*connection, QStringLiteral("group"), groupFields());
    groups.open(tableObject);

    QCOMPARE(groups.rowCount(), 10000);
    // Read in key order: row 0 is GID 1, written with i = 10000, and row 9999 is GID 10000,
    // written with i = 1, hence 'remark 1'.
    QCOMPARE(groups.value(QStringLiteral("GID")), QVariant(1));
    QCOMPARE(groups.value(9999, QStringLiteral("Rem")), QVariant(QStringLiteral("remark 1")));
}

QTEST_GUILESS_MAIN(TableTest)
#include "TableTest.moc"
