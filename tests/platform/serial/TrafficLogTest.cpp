#include "platform/serial/TrafficLog.h"

#include <QRegularExpression>
#include <QTest>

#include <malloc.h>

using namespace sonmetra::serial;
using Direction = TrafficLog::Direction;

namespace {

struct Step
{
    qint64 ms;
    Direction direction;
    QByteArray bytes;
};
using Steps = QList<Step>;

constexpr qint64 OpenedMs = 1000;
const QByteArray Heading = "Serial traffic of COM3 (/dev/pts/9), opened <time>\n";

// A live reading as the gauge sends it: 14 bytes, one line of 72 in the record.
const QByteArray Reading = ":0802D0a0b92\r\n";
constexpr qint64 ReadingLineSize = 72;
// Where a line's hex bytes start, after the time and the direction.
constexpr qsizetype HexColumn = 14;

// The wall-clock times of opening and closing are the only parts that differ from run to run.
QByteArray masked(QByteArray text)
{
    static const QRegularExpression stamp(
        QStringLiteral(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3})"));
    return QString::fromLatin1(text).replace(stamp, QStringLiteral("<time>")).toLatin1();
}

TrafficLog recorded(const Steps& steps)
{
    TrafficLog log;
    log.start(QStringLiteral("COM3 (/dev/pts/9)"), OpenedMs);
    for (const Step& step : steps)
        log.record(step.direction, step.bytes, step.ms);
    return log;
}

// Heap in use by the process, whether malloc took it from the heap or mapped it on its own.
qint64 heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<qint64>(info.uordblks + info.hblkhd);
}

// Live readings, one every 15 ms, from firstMs on; returns the time of the last one.
qint64 recordReadings(TrafficLog& log, qint64 count, qint64 firstMs)
{
    qint64 ms = firstMs;
    for (qint64 i = 0; i < count; ++i, ms += 15)
        log.record(Direction::Rx, Reading, ms);
    return ms - 15;
}

QList<QByteArray> linesOf(const QByteArray& text)
{
    QList<QByteArray> lines = text.split('\n');
    lines.removeLast(); // after the final line feed
    return lines;
}

} // namespace

Q_DECLARE_METATYPE(Steps)

class TrafficLogTest : public QObject
{
    Q_OBJECT

private slots:
    void recordWithinItsBound_data();
    void recordWithinItsBound();
    void recordPastItsBoundKeepsTheNewest_data();
    void recordPastItsBoundKeepsTheNewest();
    void memoryStaysBoundedPastTheBound();
    void startForgetsDroppedTraffic();
};

// Within its bound the record is every burst, as it has always been written.
void TrafficLogTest::recordWithinItsBound_data()
{
    QTest::addColumn<Steps>("steps");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("nothing") << Steps{}
                             << Heading + "Closed <time>: 0 bytes sent, 0 bytes received\n";
    QTest::newRow("handshake") << Steps{{OpenedMs, Direction::Tx, ":0700H4f\r\n"},
                                        {OpenedMs + 20, Direction::Rx, ":0700H4f\r\n"}}
                               << Heading +
                                      "     0.000 TX 3a 30 37 30 30 48 34 66 0d 0a  :0700H4f..\n"
                                      "     0.020 RX 3a 30 37 30 30 48 34 66 0d 0a  :0700H4f..\n"
                                      "Closed <time>: 10 bytes sent, 10 bytes received\n";
    QTest::newRow("pieces within a tick make one burst")
        << Steps{{OpenedMs + 100, Direction::Rx, ":07"},
                 {OpenedMs + 155, Direction::Rx, "00H4f\r\n"}}
        << Heading + "     0.100 RX 3a 30 37 30 30 48 34 66 0d 0a  :0700H4f..\n"
                     "Closed <time>: 0 bytes sent, 10 bytes received\n";
    QTest::newRow("a pause longer than a tick, a line end and the other direction split")
        << Steps{{OpenedMs + 100, Direction::Rx, ":07"},
                 {OpenedMs + 156, Direction::Rx, "00"},
                 {OpenedMs + 157, Direction::Tx, "B"},
                 {OpenedMs + 158, Direction::Rx, "H4f\r\n:0700B49\r\n"}}
        << Heading + "     0.100 RX 3a 30 37  :07\n"
                     "     0.156 RX 30 30  00\n"
                     "     0.157 TX 42  B\n"
                     "     0.158 RX 48 34 66 0d 0a  H4f..\n"
                     "     0.158 RX 3a 30 37 30 30 42 34 39 0d 0a  :0700B49..\n"
                     "Closed <time>: 1 bytes sent, 20 bytes received\n";
    QTest::newRow("unprintable bytes")
        << Steps{{OpenedMs + 123456789, Direction::Rx, QByteArray("\x00\x1f\x7f\x80 ~", 6)}}
        << Heading + "123456.789 RX 00 1f 7f 80 20 7e  .... ~\n"
                     "Closed <time>: 0 bytes sent, 6 bytes received\n";
}

void TrafficLogTest::recordWithinItsBound()
{
    QFETCH(Steps, steps);
    QFETCH(QByteArray, expected);

    QCOMPARE(masked(recorded(steps).text()), expected);
}

// Past its bound the record keeps the newest traffic, says under its heading what it dropped, and
// still ends with the last burst before the closing line.
void TrafficLogTest::recordPastItsBoundKeepsTheNewest_data()
{
    QTest::addColumn<Steps>("tail");
    QTest::addColumn<qint64>("tailBursts");
    QTest::addColumn<QByteArray>("lastLine");

    QTest::newRow("a reading") << Steps{{0, Direction::Rx, ":0802D0c0d96\r\n"}} << qint64(1)
                               << QByteArray(" RX 3a 30 38 30 32 44 30 63 30 64 39 36 0d 0a  "
                                             ":0802D0c0d96..");
    QTest::newRow("an unfinished packet")
        << Steps{{0, Direction::Rx, ":08"}} << qint64(1) << QByteArray(" RX 3a 30 38  :08");
    // A line that never ends, faster than a tick: held in pieces, never as one growing burst.
    const qsizetype babble = 3 * TrafficLog::MaxLogBytes / 4 + 100;
    QTest::newRow("babble without a line end")
        << Steps{{0, Direction::Rx, QByteArray(babble, 'x')}, {1, Direction::Rx, "the end"}}
        << qint64(babble / TrafficLog::MaxBurstBytes + 1)
        << QByteArray("78 78 74 68 65 20 65 6e 64  ") + QByteArray(100, 'x') + "the end";
}

void TrafficLogTest::recordPastItsBoundKeepsTheNewest()
{
    QFETCH(Steps, tail);
    QFETCH(qint64, tailBursts);
    QFETCH(QByteArray, lastLine);

    TrafficLog log;
    log.start(QStringLiteral("COM3 (/dev/pts/9)"), OpenedMs);
    const qint64 readings = 2 * TrafficLog::MaxLogBytes / ReadingLineSize;
    qint64 lastMs = recordReadings(log, readings, OpenedMs);
    qint64 traffic = readings * Reading.size();
    for (const Step& step : tail) {
        log.record(step.direction, step.bytes, lastMs += 15 + step.ms);
        traffic += step.bytes.size();
    }

    const QByteArray text = log.text();
    QVERIFY(text.size() <= TrafficLog::MaxLogBytes);
    QVERIFY(text.size() > TrafficLog::MaxLogBytes - 64 * 1024);
    const QList<QByteArray> lines = linesOf(text);
    QCOMPARE(masked(lines[0] + '\n'), Heading);
    QVERIFY2(lines[lines.size() - 2].endsWith(lastLine), lines[lines.size() - 2].right(200));
    QVERIFY(lines.last().startsWith("Closed "));

    // The note says how many bursts and bytes went, and since when the record holds everything:
    // the time of the first burst below it.
    static const QRegularExpression note(QStringLiteral(
        R"(^Earlier traffic dropped to keep this log within (\d+) bytes: (\d+) bursts, (\d+) )"
        R"(bytes; kept since (\d+\.\d{3}) \(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}\)$)"));
    const QRegularExpressionMatch said = note.match(QString::fromLatin1(lines[1]));
    QVERIFY2(said.hasMatch(), lines[1]);
    QCOMPARE(said.captured(1).toLongLong(), TrafficLog::MaxLogBytes);
    const QList<QByteArray> kept = lines.mid(2, lines.size() - 3);
    qint64 keptBytes = 0;
    for (const QByteArray& line : kept)
        keptBytes += (line.indexOf("  ", HexColumn) - HexColumn + 1) / 3;
    QCOMPARE(said.captured(2).toLongLong() + kept.size(), readings + tailBursts);
    QCOMPARE(said.captured(3).toLongLong() + keptBytes, traffic);
    QCOMPARE(said.captured(4).toLatin1(), kept.first().left(10).trimmed());
}

// The record costs the same memory after a day as after an hour: once it is full, keeping newer
// traffic allocates nothing more.
void TrafficLogTest::memoryStaysBoundedPastTheBound()
{
    TrafficLog log;
    log.start(QStringLiteral("COM3 (/dev/pts/9)"), 0);
    const qint64 fullOnce = TrafficLog::MaxLogBytes / ReadingLineSize;
    const qint64 lastMs = recordReadings(log, 2 * fullOnce, 0);
    const qint64 full = heapInUse();
    recordReadings(log, 4 * fullOnce, lastMs + 15);
    const qint64 later = heapInUse();

    QVERIFY2(later - full < 64 * 1024,
             qPrintable(QStringLiteral("%1 bytes more").arg(later - full)));
}

// A new opening starts a new record: what was dropped before belongs to the earlier one.
void TrafficLogTest::startForgetsDroppedTraffic()
{
    TrafficLog log;
    log.start(QStringLiteral("COM3 (/dev/pts/9)"), 0);
    recordReadings(log, 2 * TrafficLog::MaxLogBytes / Reading.size(), 0);
    QVERIFY(log.text().contains("Earlier traffic dropped"));

    log.start(QStringLiteral("COM3 (/dev/pts/9)"), OpenedMs);
    log.record(Direction::Tx, ":0700H4f\r\n", OpenedMs);

    QCOMPARE(masked(log.text()), Heading +
                                     "     0.000 TX 3a 30 37 30 30 48 34 66 0d 0a  :0700H4f..\n"
                                     "Closed <time>: 10 bytes sent, 0 bytes received\n");
}

QTEST_APPLESS_MAIN(TrafficLogTest)
#include "TrafficLogTest.moc"
