// Storing a live reading in the data set, up to the cap.

#include "readings/data/LiveReadings.h"
#include "readings/data/DataSet.h"
#include "support/Records.h"

#include <QTest>

using namespace sonmetra;

class TestLiveReadings : public QObject
{
    Q_OBJECT

private slots:
    void init() { DataRec = TDataRec{}; }

    // The set holds readings 1, 2, 3 ... mm up to `count`, its page ending at `pageEnd`.
    void store_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("pageEnd");
        QTest::addColumn<int>("stored"); // the reading the new one went to; also Count and PageEnd
        QTest::addColumn<float>("mm");
        QTest::addColumn<bool>("grows");
        QTest::newRow("first") << 0 << 0 << 1 << 12.34f << true;
        QTest::newRow("after what the set holds") << 3 << 3 << 4 << 4.44f << true;
        QTest::newRow("after paging back") << 30 << 12 << 31 << 31.0f << true;
        QTest::newRow("last free place")
            << MaxReadings - 1 << MaxReadings - 1 << MaxReadings << 11.11f << true;
        QTest::newRow("at the cap") << MaxReadings << MaxReadings << MaxReadings << 33.33f << false;
        QTest::newRow("at the cap, paged back")
            << MaxReadings << MaxReadings - 3 << MaxReadings << 22.22f << false;
        QTest::newRow("at the cap, oldest page")
            << MaxReadings << 10 << MaxReadings << 655.35f << false;
    }

    void store()
    {
        QFETCH(int, count);
        QFETCH(int, pageEnd);
        QFETCH(int, stored);
        test::setReadings(DataRec, test::ascendingGroup(count));
        DataRec.PageEnd = static_cast<quint16>(pageEnd);

        QFETCH(float, mm);
        QTEST(storeLiveReading(DataRec, mm), "grows");

        QCOMPARE(DataRec.Count, stored);
        // Paging must start from the page showing the newest reading, at the cap too.
        QCOMPARE(DataRec.PageEnd, stored);
        QCOMPARE(DataRec.Readings[stored], mm);
        if (stored > 1)
            QCOMPARE(DataRec.Readings[stored - 1], float(stored - 1));
        QCOMPARE(DataRec.Source, dsNothing); // the command that measures sets the source
    }

private:
    TDataRec DataRec;
};

QTEST_APPLESS_MAIN(TestLiveReadings)
#include "LiveReadingsTest.moc"
