/*
 * Assembles packets that start with ':' and end with CR LF from bytes fed in chunks of any size.
 * feed stops right after a complete packet, so the caller takes it with takePacket and then feeds
 * the remaining bytes.
 */
#include "platform/serial/PacketCollector.h"

#include <utility>

namespace sonmetra::serial {

namespace {
constexpr char StartMark = ':';
constexpr char CarriageReturn = '\r';
constexpr char LineFeed = '\n';
} // namespace

qsizetype PacketCollector::feed(QByteArrayView bytes)
{
    qsizetype used = 0;
    while (used < bytes.size() && !complete) {
        const char c = bytes[used++];
        // A ':' restarts the packet even in the middle of one and drops the body so far; starts
        // counts every restart.
        if (c == StartMark) {
            body.clear();
            crPending = false;
            collecting = true;
            ++starts;
        } else if (!collecting) {
            continue;
        } else if (c == LineFeed && crPending) {
            crPending = false;
            collecting = false;
            complete = true;
        } else if (c == CarriageReturn) {
            // A CR is held back because it may begin CR LF. A later CR or other byte shows it was
            // body, so it is kept then. For example, ":AB\r\rC\r\n" gives the body "AB\r\rC".
            if (crPending && !hold(CarriageReturn))
                continue;
            crPending = true;
        } else {
            if (crPending && !hold(CarriageReturn))
                continue;
            crPending = false;
            hold(c);
        }
    }
    return used;
}

// Appends one character of the body, or discards the packet when the body is full.
bool PacketCollector::hold(char c)
{
    // An overlong body drops the whole packet. Its remaining bytes are skipped, since collecting
    // is off until the next ':'.
    if (body.size() >= MaxHeld) {
        discard();
        return false;
    }
    body.append(c);
    return true;
}

QByteArray PacketCollector::takePacket()
{
    complete = false;
    // The body is left empty for the next packet.
    return std::exchange(body, QByteArray());
}

void PacketCollector::discard()
{
    body.clear();
    collecting = false;
    crPending = false;
    complete = false;
}

} // namespace sonmetra::serial
