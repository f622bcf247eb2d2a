// The thickness report's field values and row text.

#include "report/ReportFields.h"
#include "platform/db/Values.h"
#include "readings/data/DataSet.h"
#include "report/ThicknessReport.h"

#include <QTest>

#include <limits>

using namespace sonmetra;

using Fields = std::vector<std::pair<QString, QString>>;
// Registers the list of name and value pairs with Qt's meta-type system, so QTest can carry it in
// a data column and QTEST can compare a whole field list at once.
Q_DECLARE_METATYPE(Fields)

namespace {

// A fixed print time keeps the print text the same on every run; fields() hands it to fieldValues,
// and the expected strings in fields_data spell out the same moment.
const QDateTime PrintTime(QDate(2026, 12, 12), QTime(15, 4, 5));

} // namespace

class TestReportFields : public QObject
{
    Q_OBJECT

private slots:
    void fields_data()
    {
        QTest::addColumn<int>("source");
        QTest::addColumn<QDateTime>("testTime");
        QTest::addColumn<Fields>("expected");
        // The C locale's long time format (LC_ALL=C): HH:mm:ss.
        const QString printed = QStringLiteral("2026-12-12 15:04:05");
        const QDateTime tested(QDate(2010, 3, 5), QTime(14, 5, 9));
        // For a set not loaded from the database, each describing field keeps only its label and
        // the time line carries no test time, although fields() fills sensor, velocity, material,
        // comments and time into the record.
        const Fields plain{
            {"Title", "Data Report"},
            {"Describ1", "Sonmetra for THICKNESS GUAGE"},
            {"Describ2", "Sensor: "},
            {"Describ6", "Velocity: "},
            {"Describ7", "Material:"},
            {"Describ4", "Comments: "},
            {"Describ5", "Time:    Print: " + printed},
        };
        QTest::newRow("nothing loaded") << int(dsNothing) << tested << plain;
        QTest::newRow("from the instrument") << int(dsInstrument) << tested << plain;
        // The two loaded rows differ only in the time line, so the lambda builds the other six
        // fields once; loaded sets also print "Print Time:" where the others print "Print:".
        const auto loaded = [](const QString& describ5) {
            return Fields{
                {"Title", "Data Report"},        {"Describ1", "Sonmetra for THICKNESS GUAGE"},
                {"Describ2", "Sensor: 5MHz"},    {"Describ6", "Velocity: 5900 m/s"},
                {"Describ7", "Material: Steel"}, {"Describ4", "Comments: Pipe A"},
                {"Describ5", describ5},
            };
        };
        QTest::newRow("loaded group")
            << int(dsDatabase) << tested
            << loaded("Time: 2010-3-5 14:05:09    Print Time: " + printed);
        // A test time of exactly midnight prints the date alone, with no 00:00:00 after it.
        QTest::newRow("loaded group tested at midnight")
            << int(dsDatabase) << QDateTime(QDate(2010, 3, 5), QTime(0, 0))
            << loaded("Time: 2010-3-5    Print Time: " + printed);
    }

    void fields()
    {
        QFETCH(int, source);
        QFETCH(QDateTime, testTime);
        TDataRec rec;
        rec.Source = static_cast<quint8>(source);
        rec.Sensor = 1;
        rec.Velocity = 5900;
        rec.Material = QStringLiteral("Steel");
        rec.Comments = QStringLiteral("Pipe A");
        // The record holds its test time as an OLE date number, so the QDateTime column goes
        // through the same db conversion helper before it reaches fieldValues.
        rec.TestTime = db::oleDateFromDateTime(testTime);
        QTEST(report::fieldValues(rec, PrintTime), "expected");
    }

    void sensorOutsideTheTableNamesNone()
    {
        TDataRec rec;
        rec.Source = dsDatabase;
        rec.Sensor = 9;
        // Sensor 9 has no name, so the third field (index 2, Describ2) keeps its bare label even
        // though the set was loaded.
        QCOMPARE(report::fieldValues(rec, PrintTime)[2].second, QStringLiteral("Sensor: "));
    }

    // The single-precision reading rounded to one decimal, right-aligned in eight places.
    void dataText_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<float>("reading");
        QTest::addColumn<QString>("text");
        // The reading is rounded to one decimal and padded to eight places: "12.3" takes four, so
        // four spaces come first, giving "[7]    12.3 mm".
        QTest::newRow("7") << 7 << 12.34f << "[7]    12.3 mm";
        QTest::newRow("120, rounds up") << 120 << 12.35f << "[120]    12.4 mm";
        QTest::newRow("5.00") << 2 << 5.0f << "[2]     5.0 mm";
        // 655.35f is held as slightly less than 655.35, so one-decimal rounding gives 655.3, not
        // 655.4.
        QTest::newRow("655.35 is held as 655.34997") << 3 << 655.35f << "[3]   655.3 mm";
        QTest::newRow("reading 1000") << 1000 << 0.0f << "[1000]     0.0 mm";
        // Readings no instrument sends, from another tool's file: the same format, every digit.
        QTest::newRow("negative") << 2 << -3.0f << "[2]    -3.0 mm";
        // Past eight places nothing is cut: 123456789 as a float is 123456792, printed in full
        // with no padding before it.
        QTest::newRow("wider than eight places") << 4 << 123456789.0f << "[4]123456792.0 mm";
        QTest::newRow("largest single") << 65535 << std::numeric_limits<float>::max()
                                        << "[65535]340282346638528859811704183484516925440.0 mm";
        QTest::newRow("lowest single") << 9 << -std::numeric_limits<float>::max()
                                       << "[9]-340282346638528859811704183484516925440.0 mm";
    }

    void dataText()
    {
        QFETCH(int, index);
        QFETCH(float, reading);
        QTEST(report::dataText(index, reading), "text");
    }

    // The engine moves the row cursor; "Data", exactly, is answered for the row it stands on.
    void rowSourceAndRowText()
    {
        TDataRec rec;
        rec.Count = 3;
        rec.Readings[1] = 12.34f;
        rec.Readings[2] = 5.0f;
        rec.Readings[3] = 655.35f;
        report::ReadingRows rows(rec);
        rows.spDsFirst();
        QString value = QStringLiteral("unchanged");
        // ReportGetValue answers only for "Data", writing the text of the reading the cursor
        // stands on; spDsFirst puts the cursor on reading 1, and each spDsNext or spDsPrior moves
        // it by one, so two nexts reach reading 3 and a prior returns to 2.
        QVERIFY(rows.ReportGetValue(QStringLiteral("Data"), value));
        QCOMPARE(value, QStringLiteral("[1]    12.3 mm"));
        rows.spDsNext();
        rows.spDsNext();
        QVERIFY(rows.ReportGetValue(QStringLiteral("Data"), value));
        QCOMPARE(value, QStringLiteral("[3]   655.3 mm"));
        rows.spDsPrior();
        QVERIFY(rows.ReportGetValue(QStringLiteral("Data"), value));
        QCOMPARE(value, QStringLiteral("[2]     5.0 mm"));
        value = QStringLiteral("unchanged");
        // The name must match exactly, case included; "data" and other field names get false, and
        // value is left as it was.
        QVERIFY(!rows.ReportGetValue(QStringLiteral("data"), value));
        QVERIFY(!rows.ReportGetValue(QStringLiteral("Title"), value));
        QCOMPARE(value, QStringLiteral("unchanged"));
    }
};

QTEST_GUILESS_MAIN(TestReportFields)
#include "ReportFieldsTest.moc"
