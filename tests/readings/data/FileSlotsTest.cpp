// The downloaded files: storing a block's readings in the slot of its file, a slot copied into
// the data set.

#include "readings/data/FileSlots.h"
#include "readings/data/DataSet.h"
#include "support/Records.h"

#include <QTest>

using namespace sonmetra;

namespace {

float reading(int hundredths)
{
    return static_cast<float>(hundredths / 100.0);
}

// A block of `count` readings: first, first + 1, ... hundredths of a millimetre.
QList<float> block(int count, int first)
{
    QList<float> readings;
    for (int i = 0; i < count; ++i)
        readings.append(reading(first + i));
    return readings;
}

} // namespace

class TestFileSlots : public QObject
{
    Q_OBJECT

private slots:
    void init() { DataRec = TDataRec{}; }

    // A block goes to the slot after its file's number; a file the gauge does not store is
    // stored nowhere, never folded into another slot.
    void blocks_data()
    {
        QTest::addColumn<int>("fileCount");
        QTest::addColumn<int>("file");
        QTest::addColumn<QList<float>>("readings");
        QTest::addColumn<int>("slot");
        QTest::newRow("first file") << 6 << 0 << QList<float>{12.34f, 0.0f, 100.0f} << 1;
        QTest::newRow("third file") << 6 << 2 << QList<float>{12.34f, 655.35f} << 3;
        QTest::newRow("last file") << 6 << 5 << QList<float>{1.0f} << 6;
        QTest::newRow("empty block") << 6 << 2 << QList<float>{} << 3;
        QTest::newRow("file 6 of six: nowhere") << 6 << 6 << QList<float>{12.34f} << 0;
        QTest::newRow("file 7 of six: nowhere") << 6 << 7 << QList<float>{12.34f} << 0;
        QTest::newRow("negative: nowhere") << 6 << -1 << QList<float>{12.34f} << 0;
        QTest::newRow("file 7 of eight") << 8 << 7 << QList<float>{3.5f} << 8;
    }

    void blocks()
    {
        QFETCH(int, fileCount);
        QFETCH(int, file);
        QFETCH(QList<float>, readings);
        QFETCH(int, slot);
        TFileSlots files(fileCount);
        storeFileBlock(files, file, readings);
        QCOMPARE(files.count(), fileCount);
        for (int other = 1; other <= fileCount; ++other) {
            const int expected = other == slot ? int(readings.size()) : 0;
            QCOMPARE(int(files[other].Count), expected);
        }
        for (int k = 1; slot > 0 && k <= readings.size(); ++k)
            QCOMPARE(files[slot].Readings[k], readings[k - 1]);
    }

    // The instrument sends a file in blocks of up to 62 readings; a file longer than a slot
    // keeps its first 99 readings and its last.
    void blocksOfOneFile_data()
    {
        QTest::addColumn<QList<int>>("blocks"); // readings per block
        QTest::addColumn<int>("count");
        QTest::newRow("one block") << QList<int>{37} << 37;
        QTest::newRow("two blocks filling the slot") << QList<int>{62, 38} << 100;
        QTest::newRow("one reading too many") << QList<int>{62, 39} << 100;
        QTest::newRow("130 readings") << QList<int>{62, 62, 6} << 100;
    }

    void blocksOfOneFile()
    {
        QFETCH(QList<int>, blocks);
        QFETCH(int, count);
        constexpr int first = 6000;
        TFileSlots files(6);
        int sent = 0;
        for (int size : blocks) {
            storeFileBlock(files, 5, block(size, first + sent));
            sent += size;
        }
        QCOMPARE(int(files[6].Count), count);
        for (int k = 1; k <= count; ++k) {
            const int raw = k == FileSlotCapacity ? first + sent - 1 : first + k - 1;
            QCOMPARE(files[6].Readings[k], reading(raw));
        }
    }

    void copySlotToDataSet_data()
    {
        QTest::addColumn<int>("slotCount");
        QTest::addColumn<int>("setCount");
        QTest::newRow("into an empty set") << 37 << 0;
        QTest::newRow("fewer than the set holds") << 2 << 5;
        QTest::newRow("a full slot") << FileSlotCapacity << 30;
    }

    void copySlotToDataSet()
    {
        QFETCH(int, slotCount);
        QFETCH(int, setCount);
        TFileSlot slot;
        slot.Count = static_cast<quint8>(slotCount);
        for (int k = 1; k <= slotCount; ++k)
            slot.Readings[k] = 100.0f + static_cast<float>(k) / 4;
        test::setReadings(DataRec, test::ascendingGroup(setCount));
        DataRec.Source = dsDatabase;
        DataRec.PageEnd = 7;
        DataRec.Velocity = 5920;
        DataRec.Sensor = 3;
        DataRec.Material = QStringLiteral("Steel");
        DataRec.Comments = QStringLiteral("Boiler tube 4");
        DataRec.TestTime = 45123.5;

        sonmetra::copySlotToDataSet(slot, DataRec);

        QCOMPARE(DataRec.Count, slotCount);
        for (int k = 1; k <= slotCount; ++k)
            QCOMPARE(DataRec.Readings[k], slot.Readings[k]);
        // Source and page are the command's to set; what describes the set stays.
        QCOMPARE(DataRec.Source, dsDatabase);
        QCOMPARE(DataRec.PageEnd, 7);
        QCOMPARE(DataRec.Velocity, 5920);
        QCOMPARE(DataRec.Sensor, 3);
        QCOMPARE(DataRec.Material, QStringLiteral("Steel"));
        QCOMPARE(DataRec.Comments, QStringLiteral("Boiler tube 4"));
        QCOMPARE(DataRec.TestTime, 45123.5);
    }

private:
    TDataRec DataRec;
};

QTEST_APPLESS_MAIN(TestFileSlots)
#include "FileSlotsTest.moc"
