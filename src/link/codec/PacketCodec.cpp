/*
 * Converts packets to and from the line format. A packet is ':', a length byte, an address byte,
 * the command character, the data bytes and a checksum, then CR LF. Each byte except the command
 * is written as two lower-case hex digits. The length counts body characters, 2n + 7 for n data
 * bytes, and the checksum is the 8-bit sum of length, address, command and data. Decoding checks
 * both, and readingsOf turns decoded data into millimetres through a gauge model.
 */
#include "link/codec/PacketCodec.h"

#include <algorithm>

namespace sonmetra::link {

namespace {

constexpr quint8 NotADigit = 0xff;

// Character -> nibble, NotADigit for everything outside HexDigits; one look-up per character.
constexpr std::array<quint8, 256> makeNibbleTable()
{
    std::array<quint8, 256> table{};
    // Filling first leaves every character except the sixteen digits at NotADigit; 0xff can never
    // be a real nibble, which runs from 0 to 15.
    table.fill(NotADigit);
    for (quint8 value = 0; value < 16; ++value)
        table[static_cast<unsigned char>(HexDigits[value])] = value;
    return table;
}

constexpr std::array<quint8, 256> NibbleOf = makeNibbleTable();

} // namespace

void ByteToHex(quint8 value, char* two)
{
    two[0] = HexDigits[value >> 4];
    two[1] = HexDigits[value & 0x0f];
}

bool HexToByte(char hi, char lo, quint8& out)
{
    const quint8 high = NibbleOf[static_cast<unsigned char>(hi)];
    const quint8 low = NibbleOf[static_cast<unsigned char>(lo)];
    if (high == NotADigit || low == NotADigit)
        return false;
    out = static_cast<quint8>(high << 4 | low);
    return true;
}

int EncodePacket(const TCommPacket& packet, char* out)
{
    return EncodePacket(packet, out, MaxSendData);
}

int EncodePacket(const TCommPacket& packet, char* out, int dataLimit)
{
    if (packet.DataCount > 0 && packet.Data == nullptr)
        return 0;
    // The limit is clamped to 0 to 124 because 124 data bytes give a length of 2 * 124 + 7 = 255,
    // the most one byte holds.
    const int n = std::min<int>(packet.DataCount, std::clamp(dataLimit, 0, MaxReceiveData));
    const auto length = static_cast<quint8>(2 * n + 7);
    // The sum wraps modulo 256. 'H' with no data has length 7, address 0, and 7 + 0 + 72 = 79 =
    // 0x4f, so the packet is ":0700H4f" CR LF, 10 bytes.
    auto sum = static_cast<quint8>(length + packet.Address + static_cast<quint8>(packet.Command));

    char* at = out;
    *at++ = ':';
    ByteToHex(length, at);
    at += 2;
    ByteToHex(packet.Address, at);
    at += 2;
    *at++ = packet.Command;
    for (int i = 0; i < n; ++i) {
        sum = static_cast<quint8>(sum + packet.Data[i]);
        ByteToHex(packet.Data[i], at);
        at += 2;
    }
    ByteToHex(sum, at);
    at += 2;
    *at++ = '\r';
    *at++ = '\n';
    return static_cast<int>(at - out);
}

bool DecodePacket(const char* body, int m, TCommPacket& packet)
{
    // A body longer than the length byte can say is never valid; rejecting it first also keeps
    // the data within Received.
    if (m < 7 || m > MaxBodyLength)
        return false;
    quint8 length = 0;
    // The length must equal the body size exactly, so a body cut short or run together with
    // another is rejected.
    if (!HexToByte(body[0], body[1], length) || length != m)
        return false;
    quint8 address = 0;
    if (!HexToByte(body[2], body[3], address))
        return false;

    const int count = (m - 7) / 2;
    packet.Length = length;
    packet.Address = address;
    packet.Command = body[4];
    packet.DataCount = static_cast<quint8>(count);
    packet.Data = packet.Received.data();

    auto sum = static_cast<quint8>(length + address + static_cast<quint8>(packet.Command));
    const char* at = body + 5;
    for (int i = 0; i < count; ++i, at += 2) {
        if (!HexToByte(at[0], at[1], packet.Received[i]))
            return false;
        sum = static_cast<quint8>(sum + packet.Received[i]);
    }
    quint8 checksum = 0;
    return HexToByte(at[0], at[1], checksum) && checksum == sum;
}

bool DecodePacket(const QByteArray& body, TCommPacket& packet)
{
    // The size is checked before narrowing to int, so an oversized array cannot wrap into a small
    // count.
    return body.size() <= MaxBodyLength &&
           DecodePacket(body.constData(), static_cast<int>(body.size()), packet);
}

QList<float> readingsOf(const TCommPacket& packet, const GaugeModel& model)
{
    const int width = model.bytesPerReading;
    QList<float> readings;
    // For example, 124 data bytes at two bytes a reading reserve 62 readings.
    readings.reserve(packet.DataCount / width);
    // A leftover byte is skipped: 5 bytes at width 2 give 2 readings.
    for (int at = 0; at + width <= packet.DataCount; at += width) {
        quint32 count = 0;
        // The low byte comes first: bytes 0x34, 0x12 build 0x1234 = 4660 counts, which is 46.6 mm
        // at 100 counts a millimetre.
        for (int byte = width - 1; byte >= 0; --byte)
            count = count << 8 | packet.Data[at + byte];
        readings.append(model.millimetres(count));
    }
    return readings;
}

} // namespace sonmetra::link
