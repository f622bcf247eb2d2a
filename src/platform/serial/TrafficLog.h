#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>

#include <deque>
#include <memory>

namespace sonmetra::serial {

// The record of a port's traffic, kept in memory while the port is open and written out when it
// closes. One line per burst: the bytes of one direction that follow each other with no pause
// longer than a tick, ending at a line feed (so a packet ends its line), when the other direction
// speaks, or after MaxBurstBytes. Each line holds the time since opening, TX or RX, the bytes in
// hex and the bytes as text with unprintable ones shown as '.'.
//
// A port can stay open for days, so the record is bounded: it keeps the newest lines that fit in
// MaxLogBytes of text, held formatted in a ring, and drops the oldest line by line (O(1) each).
// Once it has dropped any, the line under the heading says how many bursts and bytes went and from
// when on the record is whole.
class TrafficLog
{
public:
    enum class Direction
    {
        Tx,
        Rx
    };

    // The written record is never longer: at 72 bytes a live reading, about a quarter of an hour
    // of readings at the wire's full rate.
    static constexpr qsizetype MaxLogBytes = 4 * 1024 * 1024;
    // A line that never ends is cut into bursts of this many bytes.
    static constexpr qsizetype MaxBurstBytes = 4096;

    static QString fileName() { return QStringLiteral("APRO.LOG"); }

    // Forgets earlier traffic; port names the port in the record's heading.
    void start(const QString& port, qint64 nowMs);
    void record(Direction direction, QByteArrayView bytes, qint64 nowMs);

    QByteArray text() const;
    // Writes text() to path, replacing an earlier file. Returns the failure's text, empty on
    // success.
    QString writeTo(const QString& path) const;

private:
    // A kept line in the ring.
    struct Line
    {
        qint64 startMs;
        qint32 size;  // of its text
        qint32 bytes; // of traffic
    };

    void closeBurst();
    void keep(const QByteArray& line, qint64 startMs, qsizetype bytes);
    void dropOldest();
    void appendRing(QByteArray& out, qsizetype from, qsizetype count) const;

    QString port;
    QDateTime opened;
    qint64 openedMs = 0;
    qint64 sentCount = 0;
    qint64 receivedCount = 0;

    // The burst still growing, not yet formatted; empty when there is none.
    qint64 burstStartMs = 0;
    qint64 burstLastMs = 0;
    Direction burstDirection = Direction::Tx;
    QByteArray burst;

    // Finished lines, oldest first: ringUsed bytes from ringHead on, wrapping at RingSize.
    std::unique_ptr<char[]> ring;
    qsizetype ringHead = 0;
    qsizetype ringUsed = 0;
    std::deque<Line> lines;
    qint64 droppedBursts = 0;
    qint64 droppedBytes = 0;
};

} // namespace sonmetra::serial
