// The Access reader: day numbers as date-times, and the shared Access files read as their
// manifest says: tables, column kinds, NULL told from the empty text, values from the stored
// bytes, and every failure naming the file.

#include "platform/jet/AccessFile.h"
#include "platform/error/PlatformError.h"

#include "support/AccessFixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace sonmetra;
using sonmetra::jet::ColumnKind;
using sonmetra::jet::Value;

Q_DECLARE_METATYPE(sonmetra::jet::ColumnKind)

namespace {

// Read once when the program starts; every fixture path is joined onto it.
const QString Fixtures = sonmetra::test::accessFixtures();

QString fixture(const char* name)
{
    return QDir(Fixtures).filePath(QLatin1String(name));
}

// A value as the manifest writes it: NULL as "null", texts quoted, numbers in full.
QString shown(const Value& value)
{
    // Single uses 9 significant digits and Double 17, enough to show each stored value exactly, so
    // 12.3 stored as a float shows as 12.3000002f. Date-times go through dateTimeOfDays, rounded
    // to whole seconds.
    switch (value.type) {
    case Value::Type::Null:
        return QStringLiteral("null");
    case Value::Type::Integer:
        return QString::number(value.integer);
    case Value::Type::Single:
        return QString::number(double(value.single), 'g', 9) + QLatin1Char('f');
    case Value::Type::Double:
        return QString::number(value.number, 'g', 17);
    case Value::Type::DateTime:
        return jet::dateTimeOfDays(value.number).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case Value::Type::Text:
        return QLatin1Char('"') + value.text + QLatin1Char('"');
    }
    // Reached only for a type outside the listed cases.
    return {};
}

// Opens the file afresh on each call and collects one line per row, in the order readRows delivers
// them, with the cells in the order of columns joined by |.
QStringList rowsOf(const char* file, const QString& table, const QStringList& columns)
{
    QStringList rows;
    const jet::AccessFile access(fixture(file));
    access.readRows(table, columns, [&rows](std::span<const Value> row) {
        QStringList cells;
        for (const Value& value : row)
            cells << shown(value);
        rows << cells.join(QLatin1Char('|'));
    });
    return rows;
}

} // namespace

class TestAccessFile : public QObject
{
    Q_OBJECT

private slots:
    void dayNumbers_data()
    {
        QTest::addColumn<double>("days");
        QTest::addColumn<QString>("expected");
        // Before day 0 the fraction still counts forward: -1.75 is day -1, 1899-12-29, plus 0.75
        // of a day, which is 18:00.
        QTest::newRow("the day itself") << 0.0 << QStringLiteral("1899-12-30 00:00:00");
        QTest::newRow("a day before, 18:00: the fraction is added")
            << -1.75 << QStringLiteral("1899-12-29 18:00:00");
        QTest::newRow("1850") << -18095.354166666668 << QStringLiteral("1850-06-15 08:30:00");
        // The fraction here is a little over 14:05:09, and rounding drops the excess.
        QTest::newRow("rounded to the second")
            << 40242.586909722224 << QStringLiteral("2010-03-05 14:05:09");
        QTest::newRow("last second") << 2958465.999988426 << QStringLiteral("9999-12-31 23:59:59");
        // 0.999999999 of a day is under a tenth of a millisecond short of midnight, so it rounds
        // up to the next day.
        QTest::newRow("a second short of midnight rounds up")
            << 42216.999999999 << QStringLiteral("2015-08-01 00:00:00");
    }

    void dayNumbers()
    {
        QFETCH(double, days);
        QFETCH(QString, expected);
        QCOMPARE(jet::dateTimeOfDays(days).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                 expected);
    }

    // Runs before each test function. dayNumbers reads no fixture file, so it alone bypasses
    // SKIP_WITHOUT_ACCESS_FIXTURES.
    void init()
    {
        if (QByteArray(QTest::currentTestFunction()) != "dayNumbers")
            SKIP_WITHOUT_ACCESS_FIXTURES();
    }

    void tablesAndColumns()
    {
        QCOMPARE(jet::AccessFile(fixture("not-ours.mdb")).tables(),
                 QStringList({QStringLiteral("customers"), QStringLiteral("orders")}));
        QCOMPARE(jet::AccessFile(fixture("missing-data.mdb")).tables(),
                 QStringList{QStringLiteral("group")});
        // Describes each column as its name followed by the type name read from the file.
        const auto kinds = [](const char* file, const char* table) {
            QStringList described;
            for (const jet::Column& column :
                 jet::AccessFile(fixture(file)).columns(QLatin1String(table)))
                described << column.name + QLatin1Char(' ') + column.typeName;
            return described;
        };
        QCOMPARE(kinds("legacy-small.mdb", "group"),
                 QStringList({"GID Long Integer", "Time Date/Time", "Sen Byte", "Rem Text",
                              "Vel Integer", "Mat Text"}));
        QCOMPARE(kinds("legacy-edge.mdb", "data"),
                 QStringList({"GID Long Integer", "DID Long Integer", "Data Double"}));
        // Only the second column is compared, because in this file Time is stored as Text.
        QCOMPARE(kinds("wrong-types.mdb", "group").mid(1, 1), QStringList{"Time Text"});
        // The third column of the .accdb data table must read as Single, so the other file format
        // is covered too.
        QCOMPARE(jet::AccessFile(fixture("legacy-accdb.accdb")).columns("data")[2].kind,
                 ColumnKind::Single);
    }

    // NULL and the empty text apart, dates before 1899-12-30, the largest and a negative group
    // number, Byte 255, Integer 32767, Chinese texts with and without Unicode compression.
    void valuesFromTheStoredBytes()
    {
        const QStringList columns = {"GID", "Time", "Sen", "Rem", "Vel", "Mat"};
        QCOMPARE(
            rowsOf("legacy-edge.mdb", "group", columns),
            QStringList({
                R"(1|null|1|"Time unknown"|5920|"碳钢")",
                R"(2|1899-12-30 00:00:00|null|"zero date"|null|null)",
                R"(3|1850-06-15 08:30:00|2|null|3230|"")",
                R"(-5|2009-02-28 12:00:00|3|""|6320|"negative GID")",
                R"(2147483647|2038-01-19 03:14:08|255|"largest GID, Sen outside 0..3"|32767|"Q345R")",
            }));
        QCOMPARE(rowsOf("legacy-small.mdb", "group", columns).mid(0, 2),
                 QStringList({R"(1|2010-03-05 14:05:09|1|"管道 A-3 北侧"|5900|"碳钢")",
                              R"(2|2011-11-20 08:30:00|2|""|3230|"")"}));
        // Floats keep their stored single precision, so 8.05 shows as 8.05000019f.
        QCOMPARE(rowsOf("legacy-small.mdb", "data", {"DID", "Data"}).mid(0, 5),
                 QStringList({"1|12.3000002f", "2|8.05000019f", "3|0f", "4|655.349976f",
                              "5|0.800000012f"}));
        // Rows 3 to 8 come in stored order, with no sorting or merging: GID 1 with DID 5 appears
        // twice, and GID 99 stays in.
        QCOMPARE(rowsOf("legacy-edge.mdb", "data", {"GID", "DID", "Data"}).mid(2, 6),
                 QStringList({"2|1|8.0500000000000007", "1|4|9.9999999999999995e-08",
                              "99|1|4.4000000000000004", "1|5|2.5", "1|5|2.75", "1|9|null"}));
    }

    void failuresNameTheFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        // Each row's bytes are written to a file named old.mdb, and the message must give just
        // that name, without the temporary folder.
        QTest::newRow("no Access file")
            << QByteArray("GID;Time\n") << "old.mdb is not an Access database.";
        // The length 21 is needed because the header holds zero bytes that would otherwise end the
        // text; 21 + 5000 gives the 5021 bytes named in the message.
        QTest::newRow("cut short")
            << QByteArray("\x00\x01\x00\x00Standard Jet DB\x00\x01", 21) + QByteArray(5000, 'x')
            << "old.mdb is damaged: it ends part-way through (5021 bytes).";
    }

    void failuresNameTheFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        // The folder and the file in it are removed when folder goes out of scope at the end of
        // the slot.
        QTemporaryDir folder;
        QFile file(folder.filePath(QStringLiteral("old.mdb")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        try {
            // Opening alone must throw, so reaching QFAIL means the file was accepted.
            const jet::AccessFile access(file.fileName());
            QFAIL("the file was opened");
        } catch (const PlatformError& failure) {
            QCOMPARE(failure.message(), message);
        }
    }

    void missingTableNamed()
    {
        // The file opens, and only asking for the columns of the absent table throws, naming the
        // file and the table in brackets.
        const jet::AccessFile access(fixture("missing-data.mdb"));
        try {
            access.columns(QStringLiteral("data"));
            QFAIL("a missing table was read");
        } catch (const PlatformError& failure) {
            QCOMPARE(failure.message(), QStringLiteral("missing-data.mdb has no table [data]."));
        }
    }
};

QTEST_GUILESS_MAIN(TestAccessFile)
#include "AccessFileTest.moc"
