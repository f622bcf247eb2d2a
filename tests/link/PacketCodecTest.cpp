/*
 * Checks the packet codec: hex digit conversion, encoding with and without a data limit, decoding
 * of good and malformed bodies, encode-then-decode round trips, copying of packets, and turning
 * data into readings. Expected wire text comes from hexByte and bodyFor rather than from the codec
 * itself. A body is the text between ':' and CR LF. The encoder writes the whole packet, while the
 * decoder takes only the body, so a round trip drops one character at the front and two at the
 * end. Each data-driven slot reads its rows from the matching _data function.
 */
#include "link/codec/PacketCodec.h"

#include <QTest>

#include <algorithm>
#include <memory>

using namespace sonmetra::link;

namespace {

// Two lower-case hex digits of the low byte of value: 11 gives "0b", and 300 (0x12c) gives "2c".
QByteArray hexByte(int value)
{
    return QByteArray::number(value & 0xff, 16).rightJustified(2, '0');
}

// A body written out independently of the codec: length, address, letter, data, checksum.
QByteArray bodyFor(int address, char command, const QByteArray& data)
{
    // The body has 2 characters for the length, 2 for the address, 1 for the letter, 2 per data
    // byte and 2 for the checksum, which is 2n + 7 in all. The checksum is the low byte of length
    // + address + letter + data bytes. For data d2 04 with address 0 and 'D': the length is 11,
    // the sum is 11 + 0 + 68 + 210 + 4 = 293, its low byte is 0x25, and the body is "0b00Dd20425".
    const int length = 2 * int(data.size()) + 7;
    int sum = length + address + static_cast<unsigned char>(command);
    for (const char byte : data)
        sum += static_cast<unsigned char>(byte);
    return hexByte(length) + hexByte(address) + command + data.toHex() + hexByte(sum);
}

// Bytes 0, 1, 2 … count - 1, so every position holds a distinct value for counts up to 256.
QByteArray countingBytes(int count)
{
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes.append(static_cast<char>(i));
    return bytes;
}

// Points into data's buffer, so the array must stay alive and unchanged for as long as a packet
// keeps the pointer.
const quint8* bytesOf(const QByteArray& data)
{
    return reinterpret_cast<const quint8*>(data.constData());
}

// Copies DataCount bytes starting at Data, so the packet must point at least that many bytes.
QByteArray dataOf(const TCommPacket& packet)
{
    return QByteArray(reinterpret_cast<const char*>(packet.Data), packet.DataCount);
}

} // namespace

class PacketCodecTest : public QObject
{
    Q_OBJECT

private slots:
    void hexDigits();
    void encodeCommands_data();
    void encodeCommands();
    void encodeData_data();
    void encodeData();
    void encodeRefusesMissingData();
    void decode_data();
    void decode();
    void roundTrip_data();
    void roundTrip();
    void copyOwnsItsData();
    void readings_data();
    void readings();
};

void PacketCodecTest::hexDigits()
{
    // Every byte value must encode to the digits hexByte gives and decode back to itself.
    for (int value = 0; value < 256; ++value) {
        char two[2] = {};
        ByteToHex(static_cast<quint8>(value), two);
        QCOMPARE(QByteArray(two, 2), hexByte(value));
        quint8 back = 0;
        QVERIFY(HexToByte(two[0], two[1], back));
        QCOMPARE(int(back), value);
    }
    quint8 out = 0;
    // Upper-case digits, letters past 'f', a space, a colon, NUL and 0xff are each refused in
    // either digit position. The failure message is the byte's decimal code.
    for (const char bad : {'A', 'F', 'g', 'G', ' ', ':', '\0', '\xff'}) {
        const QByteArray code = QByteArray::number(static_cast<unsigned char>(bad));
        QVERIFY2(!HexToByte(bad, '0', out), code);
        QVERIFY2(!HexToByte('0', bad, out), code);
    }
}

void PacketCodecTest::encodeCommands_data()
{
    QTest::addColumn<char>("command");
    QTest::addColumn<QByteArray>("expected");
    // Each packet is ':', length 07, address 00, the letter, the checksum and CR LF. For 'B' the
    // checksum is 7 + 66 = 73 = 0x49.
    QTest::newRow("B") << 'B' << QByteArray(":0700B49\r\n");
    QTest::newRow("F") << 'F' << QByteArray(":0700F4d\r\n");
    QTest::newRow("H") << 'H' << QByteArray(":0700H4f\r\n");
    QTest::newRow("N") << 'N' << QByteArray(":0700N55\r\n");
    QTest::newRow("W") << 'W' << QByteArray(":0700W5e\r\n");
    QTest::newRow("Y") << 'Y' << QByteArray(":0700Y60\r\n");
    QTest::newRow("Z") << 'Z' << QByteArray(":0700Z61\r\n");
}

void PacketCodecTest::encodeCommands()
{
    QFETCH(char, command);
    QFETCH(QByteArray, expected);
    TCommPacket packet;
    packet.Command = command;
    packet.Length = 99; // encoding computes its own length
    char out[PacketBufferSize];
    const int written = EncodePacket(packet, out);
    // Ten characters: ':', the seven-character body, then CR LF.
    QCOMPARE(written, 10);
    QCOMPARE(QByteArray(out, written), expected);
}

void PacketCodecTest::encodeData_data()
{
    QTest::addColumn<int>("address");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("dataLimit"); // -1: the PC's own encoder
    QTest::addColumn<QByteArray>("expected");

    // The data d2 04 is 1234, low byte first; its body is the one traced in bodyFor.
    QTest::newRow("reading 12.34")
        << 0 << QByteArray("\xd2\x04", 2) << -1 << QByteArray(":0b00Dd20425\r\n");
    QTest::newRow("address carried") << 0xfe << QByteArray("\x00", 1) << -1
                                     << ":" + bodyFor(0xfe, 'D', QByteArray("\x00", 1)) + "\r\n";
    const QByteArray many = countingBytes(200);
    // Without a limit, the encoder sends at most 120 data bytes and drops the rest.
    QTest::newRow("200 bytes, 120 sent")
        << 0 << many << -1 << ":" + bodyFor(0, 'D', many.left(120)) + "\r\n";
    QTest::newRow("exactly 120") << 3 << many.left(120) << -1
                                 << ":" + bodyFor(3, 'D', many.left(120)) + "\r\n";
    // The MaxReceiveData limit lets 124 bytes through, and a larger limit is held to 124.
    QTest::newRow("instrument block of 124")
        << 5 << many.left(124) << MaxReceiveData << ":" + bodyFor(5, 'D', many.left(124)) + "\r\n";
    QTest::newRow("limit above 124 is 124")
        << 5 << many << 200 << ":" + bodyFor(5, 'D', many.left(124)) + "\r\n";
    // A limit of 0 sends no data whatever DataCount says; the checksum is 7 + 68 = 75 = 0x4b.
    QTest::newRow("limit 0") << 0 << many << 0 << QByteArray(":0700D4b\r\n");
}

void PacketCodecTest::encodeData()
{
    QFETCH(int, address);
    QFETCH(QByteArray, data);
    QFETCH(int, dataLimit);
    QFETCH(QByteArray, expected);
    TCommPacket packet;
    packet.Address = static_cast<quint8>(address);
    packet.Command = 'D';
    packet.Data = bytesOf(data);
    packet.DataCount = static_cast<quint8>(data.size());
    // Eight spare bytes, all set to '#', reveal any write past the end of the packet.
    char out[MaxPacketSize + 8];
    std::fill(std::begin(out), std::end(out), '#');
    // A dataLimit of -1 selects the call without a limit argument.
    const int written =
        dataLimit < 0 ? EncodePacket(packet, out) : EncodePacket(packet, out, dataLimit);
    QCOMPARE(QByteArray(out, written), expected);
    QCOMPARE(out[written], '#'); // nothing written past the packet
}

void PacketCodecTest::encodeRefusesMissingData()
{
    TCommPacket packet;
    packet.Command = 'D';
    packet.DataCount = 2;
    char out[PacketBufferSize];
    // A DataCount of 2 with no Data set encodes nothing and returns 0.
    QCOMPARE(EncodePacket(packet, out), 0);

    const QByteArray many = countingBytes(200);
    packet.Data = bytesOf(many);
    packet.DataCount = 200;
    const int written = EncodePacket(packet, out);
    // 200 bytes are cut to 120, giving a body of 2 × 120 + 7 = 247 characters (length field "f7").
    // With ':' and CR LF that makes 250, which must fill PacketBufferSize exactly.
    QCOMPARE(written, PacketBufferSize);
    QCOMPARE(QByteArray(out + 1, 2), QByteArray("f7"));
}

void PacketCodecTest::decode_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("address");
    QTest::addColumn<char>("command");
    QTest::addColumn<QByteArray>("data");

    QTest::newRow("handshake") << QByteArray("0700H4f") << true << 0 << 'H' << QByteArray();
    // Checksum digits must be lower case, just as HexToByte requires.
    QTest::newRow("upper-case checksum")
        << QByteArray("0700H4F") << false << 0 << 'H' << QByteArray();
    QTest::newRow("reading") << QByteArray("0b00Dd20425") << true << 0 << 'D'
                             << QByteArray("\xd2\x04", 2);
    // In "0800H50z" the length 8 matches the 8 characters and the checksum 8 + 72 = 80 = 0x50
    // holds. The trailing 'z' is counted in the length but never read.
    QTest::newRow("8 chars, length 08, last ignored")
        << QByteArray("0800H50z") << true << 0 << 'H' << QByteArray();
    // 7 + 255 + 72 = 334, whose low byte is 0x4e.
    QTest::newRow("any address") << QByteArray("07ffH4e") << true << 0xff << 'H' << QByteArray();
    // Letter 0xff: 7 + 255 = 262, whose low byte is 0x06.
    QTest::newRow("any letter") << QByteArray("0700\xff"
                                              "06")
                                << true << 0 << '\xff' << QByteArray();
    const QByteArray full = countingBytes(124);
    // 124 data bytes make a body of 2 × 124 + 7 = 255 characters, the longest that is accepted.
    QTest::newRow("124 data bytes") << bodyFor(2, 'D', full) << true << 2 << 'D' << full;

    // No body shorter than seven characters decodes, down to the empty one.
    for (int m = 0; m <= 6; ++m)
        QTest::addRow("%d chars", m)
            << QByteArray("0700H4f").left(m) << false << 0 << 'H' << QByteArray();
    // The length field and the size agree at 6, but six characters are still too few.
    QTest::newRow("6 chars, length 06")
        << QByteArray("0600N4") << false << 0 << 'N' << QByteArray();
    // These bodies carry checksums that are right for their length fields (6 + 72 = 0x4e, 8 + 72 =
    // 0x50), so only the mismatch with the real size of 7 refuses them.
    QTest::newRow("length one short") << QByteArray("0600H4e") << false << 0 << 'H' << QByteArray();
    QTest::newRow("length one long") << QByteArray("0800H50") << false << 0 << 'H' << QByteArray();
    // The same data with length 10 or 12 and matching checksums 0x124 and 0x126.
    QTest::newRow("data length one short")
        << QByteArray("0a00Dd20424") << false << 0 << 'D' << QByteArray();
    QTest::newRow("data length one long")
        << QByteArray("0c00Dd20426") << false << 0 << 'D' << QByteArray();
    // Wrong in one hex digit each: a decoder that compares only half of the checksum byte takes
    // one of them.
    QTest::newRow("wrong checksum, last digit")
        << QByteArray("0b00Dd20426") << false << 0 << 'D' << QByteArray();
    QTest::newRow("wrong checksum, first digit")
        << QByteArray("0700H5f") << false << 0 << 'H' << QByteArray();
    // Upper case is refused in every hex field even where the sum holds; "070AH59" sums 7 + 10 +
    // 72 = 89 = 0x59.
    QTest::newRow("upper-case length")
        << QByteArray("0B00Dd20425") << false << 0 << 'D' << QByteArray();
    QTest::newRow("upper-case address")
        << QByteArray("070AH59") << false << 0 << 'H' << QByteArray();
    QTest::newRow("upper-case data")
        << QByteArray("0b00DD20425") << false << 0 << 'D' << QByteArray();
    QTest::newRow("not a digit in data")
        << QByteArray("0b00Dd2 425") << false << 0 << 'D' << QByteArray();
    // One character past the longest accepted body.
    QTest::newRow("256 chars") << bodyFor(2, 'D', full) + "0" << false << 0 << 'D' << QByteArray();
    // 263 characters whose length field reads 263 - 256: only a decoder that compares the length
    // in 8 bits would take it, and it would then read 128 data bytes.
    QTest::newRow("length wraps") << QByteArray("0700H") + QByteArray(256, '0') + "4f" << false << 0
                                  << 'H' << QByteArray();
}

void PacketCodecTest::decode()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, valid);
    QFETCH(int, address);
    QFETCH(char, command);
    QFETCH(QByteArray, data);

    TCommPacket fromPointer;
    // Both decode entry points, pointer with size and QByteArray, must give the same verdict on
    // every row.
    QCOMPARE(DecodePacket(body.constData(), int(body.size()), fromPointer), valid);
    TCommPacket fromArray;
    QCOMPARE(DecodePacket(body, fromArray), valid);
    // On a refused body the packet's fields are not checked.
    if (!valid)
        return;
    for (const TCommPacket* packet : {&fromPointer, &fromArray}) {
        // Length holds the body's own size, which is 8 for the row with the trailing 'z'.
        QCOMPARE(int(packet->Length), int(body.size()));
        QCOMPARE(int(packet->Address), address);
        QCOMPARE(packet->Command, command);
        // The decoded packet owns its data rather than pointing into body.
        QVERIFY(packet->ownsData());
        QCOMPARE(dataOf(*packet), data);
    }
}

void PacketCodecTest::roundTrip_data()
{
    QTest::addColumn<int>("address");
    QTest::addColumn<char>("command");
    QTest::addColumn<QByteArray>("data");
    // The rows cover an empty body, the highest address and letter, the encoder's default cap of
    // 120 and the instrument limit of 124.
    QTest::newRow("no data") << 0 << 'Z' << QByteArray();
    QTest::newRow("one byte") << 1 << 'D' << QByteArray("\x7f", 1);
    QTest::newRow("high address and letter") << 0xff << '\x80' << QByteArray("\xff\x00", 2);
    QTest::newRow("120 bytes") << 4 << 'D' << countingBytes(120);
    QTest::newRow("124 bytes") << 5 << 'D' << QByteArray(124, '\xff');
}

void PacketCodecTest::roundTrip()
{
    QFETCH(int, address);
    QFETCH(char, command);
    QFETCH(QByteArray, data);
    TCommPacket sent;
    sent.Address = static_cast<quint8>(address);
    sent.Command = command;
    sent.Data = bytesOf(data);
    sent.DataCount = static_cast<quint8>(data.size());
    char wire[MaxPacketSize];
    // The MaxReceiveData limit lets the whole 124-byte row through. The packet is ':' + (2n + 7) +
    // CR LF = 2n + 10 characters.
    const int written = EncodePacket(sent, wire, MaxReceiveData);
    QCOMPARE(written, 2 * int(data.size()) + 10);

    TCommPacket received;
    // Skips the ':' and leaves out CR LF, passing only the body.
    QVERIFY(DecodePacket(wire + 1, written - 3, received));
    QCOMPARE(int(received.Address), address);
    QCOMPARE(received.Command, command);
    QCOMPARE(dataOf(received), data);
}

void PacketCodecTest::copyOwnsItsData()
{
    // The decoded packet is copied and assigned, then destroyed; both copies must still own and
    // hold its two bytes.
    QByteArray body = bodyFor(1, 'D', QByteArray("\x10\x27", 2));
    auto original = std::make_unique<TCommPacket>();
    QVERIFY(DecodePacket(body, *original));
    const TCommPacket copy(*original);
    TCommPacket assigned;
    assigned = *original;
    // Destroying the original before the checks means the copies cannot rely on its buffer.
    original.reset();
    const TCommPacket* const copies[] = {&copy, &assigned};
    for (const TCommPacket* packet : copies) {
        QVERIFY(packet->ownsData());
        QCOMPARE(dataOf(*packet), QByteArray("\x10\x27", 2));
    }

    // A packet pointing at data it does not own copies that pointer as it is, not the bytes.
    const QByteArray external("\x01\x02", 2);
    TCommPacket outgoing;
    outgoing.Data = bytesOf(external);
    outgoing.DataCount = 2;
    const TCommPacket outgoingCopy(outgoing);
    QCOMPARE(outgoingCopy.Data, bytesOf(external));
}

// The thickness gauge's two bytes a reading, and a model of three bytes in thousandths of a
// millimetre: low byte first, leftover bytes no reading.
void PacketCodecTest::readings_data()
{
    QTest::addColumn<int>("bytesPerReading");
    QTest::addColumn<int>("countsPerMillimetre");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QList<float>>("millimetres");
    QTest::addColumn<double>("largest");

    // Two bytes per reading, in hundredths of a millimetre: d2 04 is 1234 = 12.34, 10 27 is 10000
    // = 100.00, and ff ff is 65535 = 655.35.
    const auto two = ThicknessGauge.bytesPerReading;
    const auto hundredths = ThicknessGauge.countsPerMillimetre;
    QTest::newRow("12.34, 0, 100.00")
        << two << hundredths << QByteArray("\xD2\x04\x00\x00\x10\x27", 6)
        << QList<float>{12.34f, 0.0f, 100.0f} << 655.35;
    QTest::newRow("largest") << two << hundredths << QByteArray("\xff\xff", 2)
                             << QList<float>{655.35f} << 655.35;
    // One leftover byte after a full reading yields no reading; a lone byte or no data yields none
    // at all.
    QTest::newRow("odd last byte")
        << two << hundredths << QByteArray("\xD2\x04\x55", 3) << QList<float>{12.34f} << 655.35;
    QTest::newRow("one byte") << two << hundredths << QByteArray("\x01", 1) << QList<float>{}
                              << 655.35;
    QTest::newRow("none") << two << hundredths << QByteArray() << QList<float>{} << 655.35;
    // Three bytes per reading, in thousandths: 39 30 00 is 12345 = 12.345, ff ff ff is 16777215 =
    // 16777.215, and the trailing 01 is dropped.
    QTest::newRow("three bytes: 12.345, 16777.215")
        << 3 << 1000 << QByteArray("\x39\x30\x00\xff\xff\xff\x01", 7)
        << QList<float>{12.345f, 16777.215f} << 16777.215;
}

void PacketCodecTest::readings()
{
    QFETCH(int, bytesPerReading);
    QFETCH(int, countsPerMillimetre);
    QFETCH(QByteArray, data);
    QFETCH(QList<float>, millimetres);
    GaugeModel model;
    model.bytesPerReading = bytesPerReading;
    model.countsPerMillimetre = countsPerMillimetre;
    TCommPacket packet;
    packet.Data = bytesOf(data);
    packet.DataCount = static_cast<quint8>(data.size());
    QCOMPARE(readingsOf(packet, model), millimetres);
    // largestReading is the largest raw value the byte width holds, scaled: 0xffff / 100 = 655.35
    // and 0xffffff / 1000 = 16777.215.
    QTEST(model.largestReading(), "largest");
}

// No application object is created; the codec runs without an event loop.
QTEST_APPLESS_MAIN(PacketCodecTest)
#include "PacketCodecTest.moc"
