/*
 * Keeps a bounded, formatted record of a port's traffic. record() groups raw bytes into a growing
 * burst, and closeBurst() formats a finished burst into a line. keep() copies that line into a
 * fixed ring of text, after dropOldest() has freed whole lines from the front until it fits. The
 * deque of Line entries mirrors the ring's contents, so each drop knows how much text and traffic
 * it frees. text() builds the heading, the drop note, the ring, the unfinished burst and the
 * closing totals without changing any state, and start() resets all of it for a new opening.
 */
#include "platform/serial/TrafficLog.h"

#include "platform/serial/Ticks.h"

#include <QCoreApplication>
#include <QSaveFile>

#include <algorithm>
#include <cstring>

namespace sonmetra::serial {

namespace {

// Room for the kept lines: the heading (a port's path at most a few hundred bytes), the note of
// dropped traffic and the closing line take less than the rest.
constexpr qsizetype RingSize = TrafficLog::MaxLogBytes - 8 * 1024;

// Milliseconds as seconds with three decimals, so 1234 becomes "1.234".
QByteArray secondsText(qint64 sinceOpenMs)
{
    return QByteArray::number(static_cast<double>(sinceOpenMs) / 1000.0, 'f', 3);
}

// For RX bytes "OK\n" at 1234 ms the line is "     1.234 RX 4f 4b 0a  OK.": the time is padded to
// ten characters and the line feed shows as '.'.
QByteArray formatBurst(qint64 sinceOpenMs, TrafficLog::Direction direction, const QByteArray& bytes)
{
    QByteArray line = secondsText(sinceOpenMs).rightJustified(10, ' ');
    line += direction == TrafficLog::Direction::Tx ? " TX " : " RX ";
    line += bytes.toHex(' ');
    line += "  ";
    for (const char c : bytes)
        line += (c >= 0x20 && c < 0x7f) ? c : '.';
    line += '\n';
    return line;
}

QByteArray timestamp(const QDateTime& when)
{
    return when.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")).toUtf8();
}

} // namespace

void TrafficLog::start(const QString& portName, qint64 nowMs)
{
    port = portName;
    opened = QDateTime::currentDateTime();
    openedMs = nowMs;
    sentCount = 0;
    receivedCount = 0;
    burst.clear();
    ringHead = 0;
    ringUsed = 0;
    lines.clear();
    droppedBursts = 0;
    droppedBytes = 0;
}

void TrafficLog::record(Direction direction, QByteArrayView bytes, qint64 nowMs)
{
    (direction == Direction::Tx ? sentCount : receivedCount) += bytes.size();
    // Each pass appends up to the next line feed, closing the burst first when it cannot grow.
    // With 4090 bytes held and 10 more arriving without a line feed, 6 fill it to 4096, and the
    // next pass starts a new burst with the other 4.
    while (!bytes.isEmpty()) {
        // A burst ending in a line feed stays open until more bytes arrive, so text() still shows
        // it as the newest line.
        const bool continues = !burst.isEmpty() && burstDirection == direction &&
                               !burst.endsWith('\n') && burst.size() < MaxBurstBytes &&
                               nowMs - burstLastMs <= TickMs;
        if (!continues) {
            closeBurst();
            burstStartMs = nowMs;
            burstDirection = direction;
        }
        const qsizetype lineEnd = bytes.indexOf('\n');
        const qsizetype take =
            std::min(lineEnd < 0 ? bytes.size() : lineEnd + 1, MaxBurstBytes - burst.size());
        burst += bytes.first(take);
        burstLastMs = nowMs;
        bytes = bytes.sliced(take);
    }
}

// Moves the growing burst, if any, into the ring as a finished line.
void TrafficLog::closeBurst()
{
    if (burst.isEmpty())
        return;
    keep(formatBurst(burstStartMs - openedMs, burstDirection, burst), burstStartMs, burst.size());
    // Keeps its capacity for the next burst.
    burst.resize(0);
}

// A line is at most about 16 KB (4096 bytes as hex and as text), far below RingSize, so the loop
// always stops while lines still holds entries.
void TrafficLog::keep(const QByteArray& line, qint64 startMs, qsizetype bytes)
{
    while (ringUsed + line.size() > RingSize)
        dropOldest();
    // The ring is allocated on the first kept line and left uninitialised, because only bytes that
    // have been written are ever read.
    if (!ring)
        ring = std::make_unique_for_overwrite<char[]>(RingSize);
    // A line that would run past the end is split. With the tail 50 bytes short of the end, a
    // 120-byte line puts 50 bytes there and 70 at the start; the second copy is empty when the
    // line fits.
    const qsizetype tail = (ringHead + ringUsed) % RingSize;
    const qsizetype first = std::min(line.size(), RingSize - tail);
    std::memcpy(ring.get() + tail, line.constData(), static_cast<std::size_t>(first));
    std::memcpy(ring.get(), line.constData() + first,
                static_cast<std::size_t>(line.size() - first));
    ringUsed += line.size();
    lines.push_back(Line{startMs, static_cast<qint32>(line.size()), static_cast<qint32>(bytes)});
}

void TrafficLog::dropOldest()
{
    const Line& oldest = lines.front();
    // The head moves past exactly one line's text, so the ring always starts at a line boundary.
    ringHead = (ringHead + oldest.size) % RingSize;
    ringUsed -= oldest.size;
    ++droppedBursts;
    droppedBytes += oldest.bytes;
    lines.pop_front();
}

// Appends count bytes of the ring, from offset from after its head.
void TrafficLog::appendRing(QByteArray& out, qsizetype from, qsizetype count) const
{
    const qsizetype start = (ringHead + from) % RingSize;
    const qsizetype first = std::min(count, RingSize - start);
    out.append(ring.get() + start, first);
    out.append(ring.get(), count - first);
}

// Being const, this formats the open burst separately instead of closing it, so recording can go
// on afterwards.
QByteArray TrafficLog::text() const
{
    const QByteArray newest = burst.isEmpty()
                                  ? QByteArray()
                                  : formatBurst(burstStartMs - openedMs, burstDirection, burst);
    // The unfinished burst is part of the record too: it takes the place of the oldest lines.
    qsizetype skipped = 0;
    qsizetype skippedSize = 0;
    qint64 skippedBytes = 0;
    // Oldest lines are skipped only for this output: they are counted as dropped here, and the
    // ring itself is left as it is.
    while (ringUsed - skippedSize + newest.size() > RingSize) {
        const Line& line = lines[static_cast<std::size_t>(skipped++)];
        skippedSize += line.size;
        skippedBytes += line.bytes;
    }

    QByteArray out;
    out.reserve(ringUsed - skippedSize + newest.size() + 1024);
    out += "Serial traffic of " + port.toUtf8() + ", opened " + timestamp(opened) + '\n';
    if (droppedBursts + skipped > 0) {
        // The record is whole from the first line not skipped, or from the open burst when every
        // kept line was skipped.
        const qint64 keptSinceMs = static_cast<std::size_t>(skipped) < lines.size()
                                       ? lines[static_cast<std::size_t>(skipped)].startMs
                                       : burstStartMs;
        out += "Earlier traffic dropped to keep this log within " +
               QByteArray::number(MaxLogBytes) +
               " bytes: " + QByteArray::number(droppedBursts + skipped) + " bursts, " +
               QByteArray::number(droppedBytes + skippedBytes) + " bytes; kept since " +
               secondsText(keptSinceMs - openedMs) + " (" +
               timestamp(opened.addMSecs(keptSinceMs - openedMs)) + ")\n";
    }
    // The ring is still unallocated until the first burst is kept.
    if (ring)
        appendRing(out, skippedSize, ringUsed - skippedSize);
    out += newest;
    out += "Closed " + timestamp(QDateTime::currentDateTime()) + ": " +
           QByteArray::number(sentCount) + " bytes sent, " + QByteArray::number(receivedCount) +
           " bytes received\n";
    return out;
}

QString TrafficLog::writeTo(const QString& path) const
{
    // QSaveFile replaces path only on commit, so a failed write leaves any earlier file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text()) < 0 || !file.commit())
        return QCoreApplication::translate("sonmetra::serial",
                                           "Cannot write the serial traffic log %1: %2")
            .arg(path, file.errorString());
    return {};
}

} // namespace sonmetra::serial
