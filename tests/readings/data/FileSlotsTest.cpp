// The downloaded files: the slot a block goes to, storing its readings, a slot copied into the
// data set.

#include "readings/data/FileSlots.h"
#include "link/codec/PacketCodec.h"
#include "readings/data/DataSet.h"
#include "readings/data/LiveReadings.h"
#include "support/Records.h"

#include <QTest>

using namespace sonmetra;

namespace {

// A block of `count` readings of first, first + 1, ... hundredths, low byte first.
QByteArray block(int count, int first)
{
    QByteArray bytes;
    for (int i = 0; i < count; ++i) {
        const int raw = first + i;
        bytes.append(static_cast<char>(raw & 0xFF));
        bytes.append(static_cast<char>(raw >> 8));
    }
    return bytes;
}

// Stores the block as the link hands it on: decoded into readings.
void store(TFileSlots& files, quint8 address, const QByteArray& bytes)
{
    link::TCommPacket packet;
    packet.Data = reinterpret_cast<const quint8*>(bytes.constData());
    packet.DataCount = static_cast<quint8>(bytes.size());
    storeFileBlock(files, address, link::readingsOf(packet));
}

} // namespace

class TestFileSlots : public QObject
{
    Q_OBJECT

private slots:
    void init() { DataRec = TDataRec{}; }

    void slotForAddress_data()
    {
        QTest::addColumn<int>("address");
        QTest::addColumn<int>("slot");
        QTest::newRow("0") << 0 << 1;
        QTest::newRow("2") << 2 << 3;
        QTest::newRow("5") << 5 << 6;
        QTest::newRow("6") << 6 << 1;
        QTest::newRow("200") << 200 << 1;
        QTest::newRow("0xFF wraps to 0") << 0xFF << 1;
    }

    void slotForAddress()
    {
        QFETCH(int, address);
        QTEST(sonmetra::slotForAddress(static_cast<quint8>(address)), "slot");
    }

    void blocks_data()
    {
        QTest::addColumn<int>("address");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<int>("slot");
        QTest::addColumn<QList<float>>("stored");
        QTest::newRow("three readings") << 2 << QByteArray("\xD2\x04\x00\x00\x10\x27", 6) << 3
                                        << QList<float>{12.34f, 0.0f, 100.0f};
        QTest::newRow("odd last byte ignored")
            << 2 << QByteArray("\xD2\x04\x10\x27\x55", 5) << 3 << QList<float>{12.34f, 100.0f};
        QTest::newRow("one byte") << 2 << QByteArray("\x01", 1) << 3 << QList<float>{};
        QTest::newRow("empty") << 2 << QByteArray() << 3 << QList<float>{};
        QTest::newRow("address of no file")
            << 6 << QByteArray("\xD2\x04", 2) << 1 << QList<float>{12.34f};
    }

    void blocks()
    {
        QFETCH(int, address);
        QFETCH(QByteArray, data);
        QFETCH(int, slot);
        QFETCH(QList<float>, stored);
        TFileSlots files;
        store(files, static_cast<quint8>(address), data);
        QCOMPARE(int(files[slot].Count), stored.size());
        for (int k = 1; k <= stored.size(); ++k)
            QCOMPARE(files[slot].Readings[k], stored[k - 1]);
        for (int other = 1; other <= FileSlotCount; ++other) {
            if (other != slot)
                QCOMPARE(files[other].Count, 0);
        }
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
        TFileSlots files;
        int sent = 0;
        for (int size : blocks) {
            store(files, 5, block(size, first + sent));
            sent += size;
        }
        QCOMPARE(int(files[6].Count), count);
        for (int k = 1; k <= count; ++k) {
            const int raw = k == FileSlotCapacity ? first + sent - 1 : first + k - 1;
            QCOMPARE(files[6].Readings[k], readingFromRaw(static_cast<quint16>(raw)));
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
