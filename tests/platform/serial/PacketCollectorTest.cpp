/*
 * Tests the splitting of a serial byte stream into packets. A packet starts at ':' and ends at CR
 * LF, and the collector returns the body without either mark. collectAll feeds each chunk in a
 * loop: it advances by the count feed reports consumed and takes a packet whenever one is ready.
 * Feeding stops at each finished packet until that packet is taken. Rows cover split and merged
 * reads, noise between packets, a lone CR or LF inside a body, a ':' that restarts a packet, and
 * bodies at and past MaxHeld. Other tests check the stop after each packet and that discard drops
 * a partial packet until the next start mark.
 */
#include "platform/serial/PacketCollector.h"

#include <QTest>

using sonmetra::serial::PacketCollector;

namespace {

// Feeds the chunks in order, taking each packet as it completes, as the port does.
QList<QByteArray> collectAll(PacketCollector& collector, const QList<QByteArray>& chunks)
{
    QList<QByteArray> packets;
    for (const QByteArray& chunk : chunks) {
        QByteArrayView rest(chunk);
        while (!rest.isEmpty()) {
            // feed can consume fewer bytes than offered, stopping after a finished packet, so the
            // rest is fed again once that packet has been taken.
            rest = rest.sliced(collector.feed(rest));
            if (collector.hasPacket())
                packets.append(collector.takePacket());
        }
    }
    return packets;
}

// A body exactly MaxHeld bytes long, used for the limit rows: this length passes, and one byte
// more drops the packet.
const QByteArray Full(PacketCollector::MaxHeld, 'a');

} // namespace

class PacketCollectorTest : public QObject
{
    Q_OBJECT

private slots:
    void cutsPackets_data();
    void cutsPackets();
    void stopsAfterEachPacket();
    void discardWaitsForNextStart();
};

void PacketCollectorTest::cutsPackets_data()
{
    QTest::addColumn<QList<QByteArray>>("chunks");
    QTest::addColumn<QList<QByteArray>>("packets");
    QTest::addColumn<bool>("unfinished");

    using Chunks = QList<QByteArray>;
    QTest::newRow("one packet") << Chunks{":0700H4f\r\n"} << Chunks{"0700H4f"} << false;
    QTest::newRow("split across reads")
        << Chunks{":07", "00H4", "f\r", "\n"} << Chunks{"0700H4f"} << false;
    QTest::newRow("several in one read") << Chunks{":0700H4f\r\n:0700B49\r\n:0b00Dd20425\r\n"}
                                         << Chunks{"0700H4f", "0700B49", "0b00Dd20425"} << false;
    QTest::newRow("garbage before and between")
        << Chunks{"xx\r\n", "zz:0700H4f\r\nnoise\n\r\n:0700B49\r\n"} << Chunks{"0700H4f", "0700B49"}
        << false;
    QTest::newRow("no start mark") << Chunks{"0700H4f\r\n"} << Chunks{} << false;
    QTest::newRow("unfinished") << Chunks{":0700H4"} << Chunks{} << true;
    // A second ':' abandons the unfinished ":07" and starts afresh, so only the complete packet
    // comes out.
    QTest::newRow("colon starts again")
        << Chunks{":07", ":0700H4f\r\n"} << Chunks{"0700H4f"} << false;
    QTest::newRow("lone CR is data") << Chunks{":07\r00\r\n"} << Chunks{"07\r00"} << false;
    // Only the last CR that is directly followed by LF ends the packet, so the first CR stays in
    // the body.
    QTest::newRow("CR CR LF") << Chunks{":07\r", "\r\n"} << Chunks{"07\r"} << false;
    QTest::newRow("lone LF is data") << Chunks{":07\n00\r\n"} << Chunks{"07\n00"} << false;
    // LF then CR is no end mark, so both bytes stay in the body until the CR LF after "x".
    QTest::newRow("LF CR is no end") << Chunks{":07\n\r", "x\r\n"} << Chunks{"07\n\rx"} << false;
    QTest::newRow("empty body") << Chunks{":\r\n"} << Chunks{""} << false;
    QTest::newRow("body at the limit") << Chunks{":" + Full, "\r\n"} << Chunks{Full} << false;
    QTest::newRow("body beyond the limit") << Chunks{":" + Full + "a\r\n"} << Chunks{} << false;
    QTest::newRow("CR beyond the limit") << Chunks{":" + Full + "\rx\r\n"} << Chunks{} << false;
    // Once a body is past the limit, even an end mark only closes the dropped packet.
    QTest::newRow("CR CR beyond the limit") << Chunks{":" + Full + "\r\r\n"} << Chunks{} << false;
    QTest::newRow("next packet after an overlong one")
        << Chunks{":" + Full + Full + "\r\n", ":0700H4f\r\n"} << Chunks{"0700H4f"} << false;
}

void PacketCollectorTest::cutsPackets()
{
    QFETCH(QList<QByteArray>, chunks);
    QFETCH(QList<QByteArray>, packets);
    QFETCH(bool, unfinished);

    PacketCollector collector;
    QCOMPARE(collectAll(collector, chunks), packets);
    QCOMPARE(collector.inPacket(), unfinished);
}

void PacketCollectorTest::stopsAfterEachPacket()
{
    PacketCollector collector;
    const QByteArray two = ":0700H4f\r\n:0700B49\r\n";

    // ":0700H4f\r\n" is 10 bytes, so the first call consumes exactly one packet and leaves the
    // second one unread.
    QCOMPARE(collector.feed(two), 10);
    QVERIFY(collector.hasPacket());
    // Feeding while a packet is waiting to be taken consumes nothing.
    QCOMPARE(collector.feed(QByteArrayView(two).sliced(10)), 0);
    QCOMPARE(collector.takePacket(), QByteArray("0700H4f"));
    QVERIFY(!collector.hasPacket());
    QCOMPARE(collector.feed(QByteArrayView(two).sliced(10)), 10);
    QCOMPARE(collector.takePacket(), QByteArray("0700B49"));
}

void PacketCollectorTest::discardWaitsForNextStart()
{
    PacketCollector collector;
    QCOMPARE(collector.feed(":0700"), 5);
    QVERIFY(collector.inPacket());
    const quint64 starts = collector.packetStarts();

    // The half-read ":0700" is thrown away, so the "H4f\r\n" that follows counts as noise and not
    // as its end.
    collector.discard();
    QVERIFY(!collector.inPacket());
    QCOMPARE(collectAll(collector, {"H4f\r\n:0700B49\r\n"}), QList<QByteArray>{"0700B49"});
    // Only the second ':' starts a new packet, so the start count grows by exactly one.
    QCOMPARE(collector.packetStarts(), starts + 1);
}

QTEST_GUILESS_MAIN(PacketCollectorTest)
#include "PacketCollectorTest.moc"
