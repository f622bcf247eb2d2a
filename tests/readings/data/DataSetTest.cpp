// The data set: emptying it, the sensor names and the statistics over it.

#include "readings/data/DataSet.h"
#include "support/Records.h"

#include <QTest>

#include <cmath>
#include <limits>

using namespace sonmetra;

namespace {

// The figures as the view shows them: two decimals.
QString twoDecimals(float v)
{
    return QString::number(v, 'f', 2);
}

} // namespace

// Checks ClearDataSet, sensorName and CalcStatistics directly on a TDataRec, with no view
// involved.
class TestDataSet : public QObject
{
    Q_OBJECT

private slots:
    // Each test starts from a value-initialised record.
    void init() { DataRec = TDataRec{}; }

    // ClearDataSet resets the source, count, page end, velocity (to 5000), sensor (to 1) and
    // material. It leaves the comments, the test time and the stored readings untouched.
    void clearDataSetKeepsCommentsTestTimeAndReadings()
    {
        DataRec.Source = dsDatabase;
        DataRec.Velocity = 5920;
        DataRec.Sensor = 3;
        DataRec.Material = QStringLiteral("Steel");
        DataRec.Comments = QStringLiteral("Boiler tube 4");
        DataRec.TestTime = 45123.5;
        test::setReadings(DataRec, test::groupOf({7.5f, 8.25f}));
        DataRec.PageEnd = 2;

        ClearDataSet(DataRec);

        QCOMPARE(DataRec.Source, dsNothing);
        QCOMPARE(DataRec.Count, 0);
        QCOMPARE(DataRec.PageEnd, 0);
        QCOMPARE(DataRec.Velocity, 5000);
        QCOMPARE(DataRec.Sensor, 1);
        QVERIFY(DataRec.Material.isEmpty());
        QCOMPARE(DataRec.Comments, QStringLiteral("Boiler tube 4"));
        QCOMPARE(DataRec.TestTime, 45123.5);
        // Readings are indexed from 1, so index 2 is the second reading. It survives because
        // clearing only zeroes Count.
        QCOMPARE(DataRec.Readings[2], 8.25f);
    }

    // Only codes 1 to 3 have names; 0, codes above 3 and negative codes all give an empty string.
    void sensorNames_data()
    {
        QTest::addColumn<int>("sensor");
        QTest::addColumn<QString>("name");
        QTest::newRow("0 none") << 0 << QString();
        QTest::newRow("1") << 1 << QStringLiteral("5MHz");
        QTest::newRow("2") << 2 << QStringLiteral("2MHz");
        QTest::newRow("3") << 3 << QStringLiteral("10MHz");
        QTest::newRow("4 foreign") << 4 << QString();
        QTest::newRow("255 foreign") << 255 << QString();
        QTest::newRow("-1") << -1 << QString();
    }

    void sensorNames()
    {
        QFETCH(int, sensor);
        QFETCH(QString, name);
        QCOMPARE(sensorName(sensor), name);
    }

    void statistics_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<float>("value"); // all readings equal to it, unless count is 0
        QTest::addColumn<QString>("average");
        QTest::addColumn<QString>("sdev");
        QTest::addColumn<QString>("maximum");
        QTest::addColumn<QString>("minimum");
        // With equal readings the deviation is 0 and every other figure equals the value.
        QTest::newRow("one reading") << 1 << 12.34f << "12.34"
                                     << "0.00"
                                     << "12.34"
                                     << "12.34";
        QTest::newRow("ten equal") << 10 << 5.0f << "5.00"
                                   << "0.00"
                                   << "5.00"
                                   << "5.00";
        // Single-precision sums drift to 12.33 / 0.01 and 655.69 / 0.34 here.
        QTest::newRow("full set 12.34") << MaxReadings << 12.34f << "12.34"
                                        << "0.00"
                                        << "12.34"
                                        << "12.34";
        QTest::newRow("full set 655.35") << MaxReadings << 655.35f << "655.35"
                                         << "0.00"
                                         << "655.35"
                                         << "655.35";
    }

    // groupOf(count, value) gives count equal readings; the figures are compared as two-decimal
    // text, as the view shows them.
    void statistics()
    {
        QFETCH(int, count);
        QFETCH(float, value);
        test::setReadings(DataRec, test::groupOf(count, value));
        const Statistics s = CalcStatistics(DataRec);
        QTEST(twoDecimals(s.average), "average");
        QTEST(twoDecimals(s.standardDeviation), "sdev");
        QTEST(twoDecimals(s.maximum), "maximum");
        QTEST(twoDecimals(s.minimum), "minimum");
    }

    // The deviation divides by n − 1: mean 2, squared deviations 1 + 1 = 2, 2 / 1 = 2, root √2 ≈
    // 1.414. Dividing by n would give 1.
    void statisticsOfTwoReadings()
    {
        test::setReadings(DataRec, test::groupOf({1.0f, 3.0f}));
        const Statistics s = CalcStatistics(DataRec);
        QCOMPARE(s.average, 2.0f);
        QCOMPARE(s.standardDeviation, static_cast<float>(std::sqrt(2.0)));
        QCOMPARE(s.maximum, 3.0f);
        QCOMPARE(s.minimum, 1.0f);
    }

    // Extremes and sums must come out the same wherever the readings stand, the last few
    // of an odd-sized set included.
    void extremesAnywhereInTheSet_data()
    {
        QTest::addColumn<QList<float>>("readings");
        QTest::addColumn<float>("maximum");
        QTest::addColumn<float>("minimum");
        QTest::addColumn<float>("average");
        // For example, (4 + 0 + 655.35 + 4) / 4 = 165.8375.
        QTest::newRow("four") << QList<float>{4.0f, 0.0f, 655.35f, 4.0f} << 655.35f << 0.0f
                              << 165.8375f;
        QTest::newRow("extremes in the last three")
            << QList<float>{5.0f, 5.0f, 5.0f, 5.0f, 5.0f, 1.0f, 9.0f} << 9.0f << 1.0f << 5.0f;
        QTest::newRow("extremes first")
            << QList<float>{9.0f, 1.0f, 5.0f, 5.0f, 5.0f} << 9.0f << 1.0f << 5.0f;
        QTest::newRow("two") << QList<float>{3.0f, 1.0f} << 3.0f << 1.0f << 2.0f;
    }

    void extremesAnywhereInTheSet()
    {
        QFETCH(QList<float>, readings);
        for (int k = 1; k <= readings.size(); ++k)
            DataRec.Readings[k] = readings[k - 1];
        DataRec.Count = static_cast<quint16>(readings.size());
        const Statistics s = CalcStatistics(DataRec);
        QTEST(s.maximum, "maximum");
        QTEST(s.minimum, "minimum");
        QTEST(s.average, "average");
    }

    // Readings from another tool's file may lie anywhere in the single range. The sums run in
    // double, so the average, the extremes and every sum stay finite; only the standard
    // deviation can lie beyond the single range (up to about 1.41 times its largest value), and
    // then rounding it to single gives infinity, which the view marks as an overflow.
    void statisticsAtTheEndsOfTheSingleRange_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<float>>("readings"); // repeated to count
        QTest::addColumn<float>("average");
        QTest::addColumn<float>("sdev");
        const float largest = std::numeric_limits<float>::max();
        const float infinite = std::numeric_limits<float>::infinity();
        QTest::newRow("two largest") << 2 << QList<float>{largest} << largest << 0.0f;
        QTest::newRow("a full set of the largest")
            << MaxReadings << QList<float>{largest} << largest << 0.0f;
        QTest::newRow("a full set of the lowest")
            << MaxReadings << QList<float>{-largest} << -largest << 0.0f;
        // With mean L/2 the squared deviations sum to L²/2, divided by n − 1 = 1, so the root is
        // L/√2. This works only because the sums run in double.
        QTest::newRow("largest and 0") << 2 << QList<float>{largest, 0.0f} << largest / 2
                                       << static_cast<float>(double(largest) / std::sqrt(2.0));
        // With mean 0, 2L² / 1 gives √2·L, beyond the float range, so narrowing yields infinity.
        QTest::newRow("largest and lowest: deviation beyond single")
            << 2 << QList<float>{largest, -largest} << 0.0f << infinite;
        QTest::newRow("a full set, largest and lowest")
            << MaxReadings << QList<float>{largest, -largest} << 0.0f << infinite;
    }

    // A row's readings repeat in turn until count places are filled, starting at index 1.
    void statisticsAtTheEndsOfTheSingleRange()
    {
        QFETCH(int, count);
        QFETCH(QList<float>, readings);
        for (int k = 1; k <= count; ++k)
            DataRec.Readings[k] = readings[(k - 1) % readings.size()];
        DataRec.Count = static_cast<quint16>(count);
        const Statistics s = CalcStatistics(DataRec);
        QTEST(s.average, "average");
        QTEST(s.standardDeviation, "sdev");
        QVERIFY(std::isfinite(s.maximum));
        QVERIFY(std::isfinite(s.minimum));
    }

    // A value stored past Count (1000 at index 3) must not reach the average or the maximum.
    void statisticsReadOnlyReadingsUpToCount()
    {
        test::setReadings(DataRec, test::groupOf({2.0f, 4.0f, 1000.0f}));
        DataRec.Count = 2;
        const Statistics s = CalcStatistics(DataRec);
        QCOMPARE(s.average, 3.0f);
        QCOMPARE(s.maximum, 4.0f);
    }

private:
    TDataRec DataRec;
};

// No application object is needed, since nothing here draws.
QTEST_APPLESS_MAIN(TestDataSet)
#include "DataSetTest.moc"
