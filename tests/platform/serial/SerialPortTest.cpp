/*
 * Exercises the serial service end to end against a pseudo-terminal, playing the far device from
 * the master side. Each test gets a fresh virtual clock, a pty pair whose slave is linked under
 * the COM number, and a SerialPort bound to that clock. Timers for the lights, the packet timeout
 * and the triggers move only when a test advances the clock. arrive() uses the RX light to know
 * that the service has read a write. The traffic log APRO.LOG in the working folder is removed
 * before each test and read back by readLog().
 */
#include "platform/serial/SerialPort.h"
#include "PtyPair.h"
#include "TestEnvironment.h"
#include "platform/error/PlatformError.h"
#include "platform/serial/Clock.h"
#include "platform/serial/ComNames.h"
#include "platform/serial/PortLock.h"
#include "platform/serial/Ticks.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <unistd.h>

using namespace sonmetra::serial;
using sonmetra::PlatformError;
using sonmetra::serial::test::PtyPair;

namespace {

// COM number that init links the pty under, so messages and the log heading name the port COM3.
constexpr int Com = 3;
// Framed packets: a colon, a body, then CR LF. The collector hands out only the body, so PacketH
// is delivered as "0700H4f".
const QByteArray PacketH = ":0700H4f\r\n";
const QByteArray PacketB = ":0700B49\r\n";

// Gives an empty array when the file cannot be opened, so tests can compare contents without
// checking first that the file exists.
QByteArray readLog()
{
    QFile file(QStringLiteral("APRO.LOG"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The serial service on a real pseudo-terminal, with time on a virtual clock.
class SerialPortTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opensWithLineSettingsAndLock();
    void openFailureNamesThePort_data();
    void openFailureNamesThePort();
    void sendQueuesAndFreesOutput();
    void drainLetsQueuedOutputLeave_data();
    void drainLetsQueuedOutputLeave();
    void collectorDeliversPackets_data();
    void collectorDeliversPackets();
    void collectorIsOffWhileHandlerRuns();
    void handlerClosingThePortEndsCollection();
    void bytesWhileCollectorIsOffAreDropped();
    void packetsArriveDuringANestedEventLoop();
    void unfinishedPacketIsDiscardedAfterTimeout_data();
    void unfinishedPacketIsDiscardedAfterTimeout();
    void lightsFollowTraffic();
    void disabledLightsStayDark();
    void closingEndsTriggersCollectorAndLights();
    void trafficLogIsWrittenOnCloseAndReplaced();
    void vanishedDeviceFailsOnce();

private:
    // Writes bytes from the far end and waits until the service has read them.
    bool arrive(const QByteArray& bytes);

    // The port holds a reference to this clock, so cleanup resets the port before the clock.
    std::unique_ptr<VirtualClock> clock;
    std::unique_ptr<PtyPair> pty;
    std::unique_ptr<SerialPort> port;
};

void SerialPortTest::init()
{
    clock = std::make_unique<VirtualClock>();
    pty = std::make_unique<PtyPair>();
    QVERIFY(pty->isValid());
    // Puts the slave in the port folder as COM3, so setComNumber(Com) finds this pty when the port
    // opens.
    QVERIFY(pty->linkAs(Com));
    port = std::make_unique<SerialPort>(*clock);
    port->setComNumber(Com);
    // Drops a log left by an earlier test, so log checks see only this test's traffic.
    QFile::remove(QStringLiteral("APRO.LOG"));
}

void SerialPortTest::cleanup()
{
    port.reset();
    pty.reset();
    clock.reset();
    // Removes the COM links, including the dangling COM7 link one test makes.
    QDir(portFolder()).removeRecursively();
}

bool SerialPortTest::arrive(const QByteArray& bytes)
{
    // The RX light is the service's own sign that it has read something; one tick later it is
    // dark again, ready for the next arrival.
    port->setLightsEnabled(true);
    // Fails on a write error, or when the light never lights within qWaitFor's default wait.
    if (!pty->write(bytes) || !QTest::qWaitFor([this] { return port->rxLit(); }))
        return false;
    // Exactly one tick must darken the light again; a light still lit makes arrive fail, and the
    // next arrival could not be told apart.
    clock->advance(TickMs);
    return !port->rxLit();
}

void SerialPortTest::opensWithLineSettingsAndLock()
{
    port->open();
    QVERIFY(port->isOpen());

    termios line{};
    QVERIFY(pty->lineSettings(line));
    // Expected line settings: 9600 baud both ways, 8 data bits, no parity, one stop bit, and no
    // hardware or software flow control.
    QCOMPARE(cfgetispeed(&line), speed_t(B9600));
    QCOMPARE(cfgetospeed(&line), speed_t(B9600));
    QCOMPARE(line.c_cflag & CSIZE, tcflag_t(CS8));
    QCOMPARE(line.c_cflag & (PARENB | CSTOPB | CRTSCTS), tcflag_t(0));
    QCOMPARE(line.c_iflag & (IXON | IXOFF), tcflag_t(0));
    QVERIFY2(QFile::exists(lockFilePath(pty->slavePath())), "the lock file is not where we look");
    // A second open of the slave is expected to fail; if it succeeds anyway, the exclusive flock
    // must still refuse the second descriptor.
    const int other = ::open(pty->slavePath().toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    if (other >= 0) { // root gets past TIOCEXCL; the flock still holds
        QCOMPARE(::flock(other, LOCK_EX | LOCK_NB), -1);
        ::close(other);
    }

    port->close();
    QVERIFY(!port->isOpen());
    // Closing also removes the lock file.
    QVERIFY(!QFile::exists(lockFilePath(pty->slavePath())));
    port->close(); // closing a closed port is harmless
    QVERIFY(!port->isOpen());
}

void SerialPortTest::openFailureNamesThePort_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<QString>("text");

    // {folder} and {device} differ from run to run and are filled in before comparing; only the
    // dangling link names a path in the port folder.
    QTest::newRow("no device") << "dangling link"
                               << "Cannot open COM7 ({folder}/COM7): No such file or directory";
    QTest::newRow("held by another port")
        << "held"
        << "Cannot open COM3 ({device}): the port is in use by another program";
    QTest::newRow("flocked by another program")
        << "flocked"
        << "Cannot open COM3 ({device}): the port is in use by another program";
    QTest::newRow("no such number") << "COM17"
                                    << "Cannot open COM17: there is no such port";
}

void SerialPortTest::openFailureNamesThePort()
{
    QFETCH(QString, situation);
    QFETCH(QString, text);
    // A second port on the same clock, opened only in the "held" row; it goes out of scope at the
    // end of the test.
    SerialPort holder(*clock);
    int flocked = -1;
    // Closes the raw descriptor even when a QVERIFY returns early.
    const auto closeFlocked = qScopeGuard([&flocked] {
        if (flocked >= 0)
            ::close(flocked);
    });
    if (situation == "dangling link") {
        // COM7 points at a name that does not exist, so opening it fails with "No such file or
        // directory".
        QVERIFY(QFile::link(portFolder() + QStringLiteral("/gone"),
                            portFolder() + QStringLiteral("/COM7")));
        port->setComNumber(7);
    } else if (situation == "held") {
        holder.setComNumber(Com);
        holder.open();
    } else if (situation == "flocked") {
        flocked = ::open(pty->slavePath().toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
        QVERIFY(flocked >= 0);
        QCOMPARE(::flock(flocked, LOCK_EX | LOCK_NB), 0);
    } else {
        // With no COM17, the message carries no device path in parentheses.
        port->setComNumber(17);
    }

    try {
        port->open();
        QFAIL("the port opened");
    } catch (const PlatformError& error) {
        text.replace(QStringLiteral("{folder}"), portFolder());
        text.replace(QStringLiteral("{device}"), pty->slavePath());
        QCOMPARE(error.message(), text);
    }
    // A failed open must leave the port closed.
    QVERIFY(!port->isOpen());
}

void SerialPortTest::sendQueuesAndFreesOutput()
{
    port->open();
    // With nothing queued, all of BufferSize is free.
    QCOMPARE(port->outputFree(), SerialPort::BufferSize);

    port->send(PacketH);
    // send only queues: right after it, free space is 10 bytes short.
    QCOMPARE(port->outputFree(), SerialPort::BufferSize - PacketH.size());
    QCOMPARE(pty->read(PacketH.size()), PacketH);
    // Once the far end has read the packet, it no longer counts against the buffer.
    QCOMPARE(port->outputFree(), SerialPort::BufferSize);
}

void SerialPortTest::drainLetsQueuedOutputLeave_data()
{
    QTest::addColumn<bool>("drain");
    QTest::addColumn<QByteArray>("arrived");

    QTest::newRow("drained before close") << true << PacketB;
    QTest::newRow("discarded at close") << false << QByteArray();
}

void SerialPortTest::drainLetsQueuedOutputLeave()
{
    QFETCH(bool, drain);
    QFETCH(QByteArray, arrived);
    port->open();

    // As when the window closes: the disconnect is queued, then the port is shut at once.
    port->send(PacketB);
    // With drain, the queued packet leaves within 2000 ms before discardOutput runs; without it,
    // discardOutput throws it away and the far end reads nothing.
    if (drain)
        QVERIFY(port->drainOutput(2000));
    port->discardInput();
    port->discardOutput();
    port->close();

    QCOMPARE(pty->read(PacketB.size()), arrived);
}

void SerialPortTest::collectorDeliversPackets_data()
{
    QTest::addColumn<QList<QByteArray>>("arrivals");
    QTest::addColumn<QList<QByteArray>>("packets");

    using Chunks = QList<QByteArray>;
    // Four reads build one packet. One read holding three packets yields three bodies in order.
    // Bytes outside a colon-to-line-end frame yield nothing.
    QTest::newRow("split across reads") << Chunks{":07", "00H", "4f\r", "\n"} << Chunks{"0700H4f"};
    QTest::newRow("several in one read") << Chunks{PacketH + PacketB + ":0b00Dd20425\r\n"}
                                         << Chunks{"0700H4f", "0700B49", "0b00Dd20425"};
    QTest::newRow("garbage between packets")
        << Chunks{"\x00zz\r\n" + PacketH + "noise\n", "\xff" + PacketB}
        << Chunks{"0700H4f", "0700B49"};
}

void SerialPortTest::collectorDeliversPackets()
{
    QFETCH(QList<QByteArray>, arrivals);
    QFETCH(QList<QByteArray>, packets);
    port->open();
    port->setCollectorEnabled(true);
    QSignalSpy received(port.get(), &SerialPort::packetReceived);

    for (const QByteArray& bytes : arrivals)
        QVERIFY(arrive(bytes));

    QList<QByteArray> bodies;
    // Each spy entry is the argument list of one emission; the first argument is the body.
    for (const QList<QVariant>& signal : received)
        bodies.append(signal.at(0).toByteArray());
    QCOMPARE(bodies, packets);
}

void SerialPortTest::collectorIsOffWhileHandlerRuns()
{
    port->open();
    port->setCollectorEnabled(true);
    QList<QByteArray> bodies;
    QList<bool> onInHandler;
    // The handler runs with the collector off and turns it off itself. Both packets from one read
    // are still delivered, and the collector is on again afterwards, so the service restores it
    // after each handler.
    connect(port.get(), &SerialPort::packetReceived, this, [&](const QByteArray& body) {
        bodies.append(body);
        onInHandler.append(port->collectorEnabled());
        port->setCollectorEnabled(false); // as the program's own handler does
    });

    QVERIFY(arrive(PacketH + PacketB));

    QCOMPARE(bodies, QList<QByteArray>({"0700H4f", "0700B49"}));
    QCOMPARE(onInHandler, QList<bool>({false, false}));
    QVERIFY(port->collectorEnabled());
}

void SerialPortTest::handlerClosingThePortEndsCollection()
{
    port->open();
    port->setCollectorEnabled(true);
    QList<QByteArray> bodies;
    connect(port.get(), &SerialPort::packetReceived, this, [&](const QByteArray& body) {
        bodies.append(body);
        port->setCollectorEnabled(false);
        // Closing inside the handler stops delivery, so PacketH, which arrived in the same write,
        // is never emitted.
        port->close();
    });

    QVERIFY(pty->write(PacketB + PacketH));
    // arrive() is not used here: once the port closes, the RX light is dark.
    QTRY_VERIFY(!port->isOpen());

    QCOMPARE(bodies, QList<QByteArray>({"0700B49"}));
    QVERIFY(!port->collectorEnabled());
}

void SerialPortTest::bytesWhileCollectorIsOffAreDropped()
{
    port->open();
    QSignalSpy received(port.get(), &SerialPort::packetReceived);

    // The bytes from before the collector was on are not kept. "W5e\r\n" therefore has no starting
    // colon and is dropped, and PacketH after it is turned off is dropped too.
    QVERIFY(arrive(PacketH + ":0700"));
    port->setCollectorEnabled(true);
    QVERIFY(arrive("W5e\r\n" + PacketB));
    port->setCollectorEnabled(false);
    QVERIFY(arrive(PacketH));

    QCOMPARE(received.count(), 1);
    QCOMPARE(received.at(0).at(0).toByteArray(), QByteArray("0700B49"));
}

void SerialPortTest::packetsArriveDuringANestedEventLoop()
{
    port->open();
    port->setCollectorEnabled(true);
    QList<QByteArray> bodies;
    // Packets must be delivered while this nested loop runs, not only in the test's own loop.
    QEventLoop modal; // as a message box's own loop
    connect(port.get(), &SerialPort::packetReceived, &modal, [&](const QByteArray& body) {
        bodies.append(body);
        if (bodies.size() == 2)
            modal.quit();
    });
    // The write is queued to run once exec() has started the nested loop.
    QTimer::singleShot(0, this, [&] { QVERIFY(pty->write(PacketH + PacketB)); });
    // A guard timer quits the loop after 10 s, so missing packets fail the comparison instead of
    // hanging the test.
    QTimer::singleShot(10000, &modal, &QEventLoop::quit);
    modal.exec();

    QCOMPARE(bodies, QList<QByteArray>({"0700H4f", "0700B49"}));
}

void SerialPortTest::unfinishedPacketIsDiscardedAfterTimeout_data()
{
    QTest::addColumn<QList<QByteArray>>("arrivals");
    QTest::addColumn<QList<qint64>>("atMs"); // virtual time of each arrival
    QTest::addColumn<QList<QByteArray>>("packets");

    using Chunks = QList<QByteArray>;
    using Times = QList<qint64>;
    const qint64 timeoutMs = ticksToMs(SerialPort::PacketTimeoutTicks);
    // Pins the timeout at 120120 ms so the row times below sit just inside or just past it.
    QCOMPARE(timeoutMs, qint64(120120));
    const Chunks rest = {":0700", "H4f\r\n" + PacketB};
    QTest::newRow("finished just in time")
        << rest << Times{0, timeoutMs - 1} << Chunks{"0700H4f", "0700B49"};
    // The timeout counts from the first colon. At exactly 120120 ms ":0700" is discarded,
    // "H4f\r\n" has no colon and is dropped, and PacketB is collected.
    QTest::newRow("discarded, then collecting again")
        << rest << Times{0, timeoutMs} << Chunks{"0700B49"};
    // The colon at 60000 ms restarts the packet, so at 121120 ms only 61120 ms have passed since
    // then; the body is "0700H4f", and ":07" is abandoned.
    QTest::newRow("a new start counts from its own colon")
        << Chunks{":07", ":0700", "H4f\r\n"} << Times{0, 60000, timeoutMs + 1000}
        << Chunks{"0700H4f"};
}

void SerialPortTest::unfinishedPacketIsDiscardedAfterTimeout()
{
    QFETCH(QList<QByteArray>, arrivals);
    QFETCH(QList<qint64>, atMs);
    QFETCH(QList<QByteArray>, packets);
    port->open();
    port->setCollectorEnabled(true);
    QSignalSpy received(port.get(), &SerialPort::packetReceived);

    for (qsizetype i = 0; i < arrivals.size(); ++i) {
        // arrive() itself advances one tick, so the clock moves by the difference to reach each
        // absolute arrival time.
        clock->advance(atMs[i] - clock->nowMs());
        QVERIFY(arrive(arrivals[i]));
    }

    QList<QByteArray> bodies;
    for (const QList<QVariant>& signal : received)
        bodies.append(signal.at(0).toByteArray());
    QCOMPARE(bodies, packets);
}

void SerialPortTest::lightsFollowTraffic()
{
    port->open();
    port->setLightsEnabled(true);
    QSignalSpy changes(port.get(), &SerialPort::lightsChanged);

    QVERIFY(pty->write(PacketH));
    QTRY_VERIFY(port->rxLit());
    // The RX light stays lit for exactly one tick: still lit at TickMs - 1, dark at TickMs.
    clock->advance(TickMs - 1);
    QVERIFY(port->rxLit());
    clock->advance(1);
    QVERIFY(!port->rxLit());

    port->send(PacketB);
    QCOMPARE(pty->read(PacketB.size()), PacketB);
    QTRY_VERIFY(port->txLit());
    clock->advance(1);
    port->send(PacketB); // more traffic keeps it lit for a tick after the last
    QCOMPARE(pty->read(PacketB.size()), PacketB);
    clock->advance(TickMs - 1);
    QVERIFY(port->txLit());
    clock->advance(1);
    QVERIFY(!port->txLit());

    // lightsChanged carries (rx, tx). The second send while TX is lit emits nothing, so only four
    // changes occur.
    const QList<QList<QVariant>> expected = {
        {true, false}, {false, false}, {false, true}, {false, false}};
    QCOMPARE(QList<QList<QVariant>>(changes), expected);
}

void SerialPortTest::disabledLightsStayDark()
{
    port->open();
    port->setLightsEnabled(true);
    QVERIFY(pty->write(PacketH));
    QTRY_VERIFY(port->rxLit());
    QSignalSpy changes(port.get(), &SerialPort::lightsChanged);

    port->setLightsEnabled(false);
    // Disabling while RX is lit emits one change that darkens it; after that, traffic either way
    // emits nothing.
    QCOMPARE(changes.count(), 1); // the lit light goes dark
    QVERIFY(!port->rxLit());
    port->send(PacketB);
    QCOMPARE(pty->read(PacketB.size()), PacketB);
    // With the light off, a received packet is what shows the bytes were read.
    port->setCollectorEnabled(true);
    QSignalSpy received(port.get(), &SerialPort::packetReceived);
    QVERIFY(pty->write(PacketH));
    QVERIFY(received.wait());
    clock->advance(TickMs);

    QCOMPARE(changes.count(), 1);
    QVERIFY(!port->rxLit());
    QVERIFY(!port->txLit());
}

void SerialPortTest::closingEndsTriggersCollectorAndLights()
{
    port->open();
    port->setCollectorEnabled(true);
    port->setLightsEnabled(true);
    QSignalSpy expired(port.get(), &SerialPort::triggerExpired);
    const quint16 handle = port->addTrigger();
    port->armTrigger(handle, 91);
    QVERIFY(arrive(":0700"));
    // Written without arrive() so the RX light is still lit, and a packet half finished, when
    // close runs.
    QVERIFY(pty->write("00"));
    QTRY_VERIFY(port->rxLit());

    port->close();
    // The packet timeout is far longer than the 91-tick trigger, so anything left scheduled would
    // have run by now.
    clock->advance(ticksToMs(SerialPort::PacketTimeoutTicks));

    QCOMPARE(expired.count(), 0);
    QVERIFY(!port->collectorEnabled());
    QVERIFY(!port->rxLit());
}

void SerialPortTest::trafficLogIsWrittenOnCloseAndReplaced()
{
    {
        QFile earlier(QStringLiteral("APRO.LOG"));
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("an earlier run\n");
    }
    port->open();
    port->setCollectorEnabled(true);
    QSignalSpy received(port.get(), &SerialPort::packetReceived);
    port->send(PacketH);
    QCOMPARE(pty->read(PacketH.size()), PacketH);
    QVERIFY(pty->write(PacketH));
    QVERIFY(received.wait());
    // The earlier file stays as it was while the port is open.
    QCOMPARE(readLog(), QByteArray("an earlier run\n")); // nothing is written while open
    port->close();

    const QByteArray first = readLog();
    QVERIFY(!first.contains("an earlier run"));
    // After close, the earlier file is replaced. It names the port and device, and lists bytes as
    // hex plus text, with CR and LF shown as dots.
    QVERIFY(first.contains("COM3 (" + pty->slavePath().toLocal8Bit() + ")"));
    QVERIFY2(first.contains(" TX 3a 30 37 30 30 48 34 66 0d 0a  :0700H4f..\n"), first);
    QVERIFY2(first.contains(" RX 3a 30 37 30 30 48 34 66 0d 0a  :0700H4f..\n"), first);
    // The sent packet is listed before the reply.
    QVERIFY(first.indexOf(" TX ") < first.indexOf(" RX "));

    port->open();
    port->send(PacketB);
    QCOMPARE(pty->read(PacketB.size()), PacketB);
    port->close();

    const QByteArray second = readLog();
    QVERIFY2(second.contains(" TX 3a 30 37 30 30 42 34 39 0d 0a  :0700B49..\n"), second);
    // The second session replaces the log again, so the first session's PacketH is gone.
    QVERIFY(!second.contains("H4f"));
}

void SerialPortTest::vanishedDeviceFailsOnce()
{
    port->open();
    port->setCollectorEnabled(true);
    QSignalSpy failed(port.get(), &SerialPort::portFailed);
    QSignalSpy expired(port.get(), &SerialPort::triggerExpired);
    port->armTrigger(port->addTrigger(), 1);
    port->send(PacketH);
    QCOMPARE(pty->read(PacketH.size()), PacketH);

    // Closing the master makes the device fail under the open port.
    pty->closeMaster();
    QVERIFY(failed.wait());
    QTest::qWait(100); // Qt Serial Port would now be repeating its read error

    // Only one failure is reported even after the wait.
    QCOMPARE(failed.count(), 1);
    QCOMPARE(failed.at(0).at(0).toString(),
             QStringLiteral("COM3 (%1) stopped working: the device has gone away")
                 .arg(pty->slavePath()));
    // The failure leaves the port closed and the collector off. The log is written, as on close,
    // and the armed trigger never fires.
    QVERIFY(!port->isOpen());
    QVERIFY(!port->collectorEnabled());
    QVERIFY(readLog().contains(" TX 3a 30 37 30 30 48 34 66 0d 0a"));
    clock->advance(TickMs);
    QCOMPARE(expired.count(), 0);
}

int main(int argc, char** argv)
{
    // The environment is built before the application and stays alive for the whole run; if it is
    // invalid, the run stops before any test.
    const sonmetra::serial::test::TestEnvironment environment;
    QCoreApplication app(argc, argv);
    if (!environment.isValid())
        qFatal("cannot set up the test folders");
    SerialPortTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "SerialPortTest.moc"
