// A live reading as the instrument sends it, and storing it in the data set up to the cap.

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

    void rawReadings_data()
    {
        QTest::addColumn<quint16>("raw");
        QTest::addColumn<float>("mm");
        QTest::newRow("12.34") << quint16(0x04D2) << 12.34f;
        QTest::newRow("zero") << quint16(0) << 0.0f;
        QTest::newRow("largest") << quint16(65535) << 655.35f;
        QTest::newRow("100.00") << quint16(10000) << 100.0f;
    }

    void rawReadings()
    {
        QFETCH(quint16, raw);
        QTEST(readingFromRaw(raw), "mm");
    }

    // The set holds readings 1, 2, 3 ... mm up to `count`, its page ending at `pageEnd`.
    void store_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("pageEnd");
        QTest::addColumn<quint16>("raw");
        QTest::addColumn<int>("stored"); // the reading the new one went to; also Count and PageEnd
        QTest::addColumn<float>("mm");
        QTest::addColumn<bool>("grows");
        QTest::newRow("first") << 0 << 0 << quint16(1234) << 1 << 12.34f << true;
        QTest::newRow("after what the set holds") << 3 << 3 << quint16(444) << 4 << 4.44f << true;
        QTest::newRow("after paging back") << 30 << 12 << quint16(3100) << 31 << 31.0f << true;
        QTest::newRow("last free place")
            << MaxReadings - 1 << MaxReadings - 1 << quint16(1111) << MaxReadings << 11.11f << true;
        QTest::newRow("at the cap")
            << MaxReadings << MaxReadings << quint16(3333) << MaxReadings << 33.33f << false;
        QTest::newRow("at the cap, paged back")
            << MaxReadings << MaxReadings - 3 << quint16(2222) << MaxReadings << 22.22f << false;
        QTest::newRow("at the cap, oldest page")
            << MaxReadings << 10 << quint16(65535) << MaxReadings << 655.35f << false;
    }

    void store()
    {
        QFETCH(int, count);
        QFETCH(int, pageEnd);
        QFETCH(quint16, raw);
        QFETCH(int, stored);
        test::setReadings(DataRec, test::ascendingGroup(count));
        DataRec.PageEnd = static_cast<quint16>(pageEnd);

        QTEST(storeLiveReading(DataRec, raw), "grows");

        QCOMPARE(DataRec.Count, stored);
        // Paging must start from the page showing the newest reading, at the cap too.
        QCOMPARE(DataRec.PageEnd, stored);
        QTEST(DataRec.Readings[stored], "mm");
        if (stored > 1)
            QCOMPARE(DataRec.Readings[stored - 1], float(stored - 1));
        QCOMPARE(DataRec.Source, dsNothing); // the command that measures sets the source
    }

private:
    TDataRec DataRec;
};

QTEST_APPLESS_MAIN(TestLiveReadings)
#include "LiveReadingsTest.moc"
