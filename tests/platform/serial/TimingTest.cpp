/*
 * Tests the clocks and the trigger timers that SerialPort builds on them. VirtualClock moves only
 * on advance(), so expiry can be checked to the millisecond; RealClock is checked only for order,
 * lower bound and cancelling. A trigger is added disarmed under a nonzero handle.
 * armTrigger(handle, ticks) makes it emit triggerExpired(handle) once, ticks × 55 ms later, and
 * the port never needs to be opened.
 */
#include "platform/serial/Clock.h"
#include "platform/serial/SerialPort.h"
#include "platform/serial/Ticks.h"

#include <QSignalSpy>
#include <QTest>

#include <functional>

using namespace sonmetra::serial;

// Timer triggers and the clocks behind them. Triggers need no open port.
class TimingTest : public QObject
{
    Q_OBJECT

private slots:
    void virtualClockRunsCallbacksInTimeOrder();
    void triggerExpiresAfterItsTicks_data();
    void triggerExpiresAfterItsTicks();
    void rearmingRestartsTheCountdown();
    void disarmedOrRemovedTriggerStaysSilent_data();
    void disarmedOrRemovedTriggerStaysSilent();
    void triggersAreIndependent();
    void realClockRunsAndCancels();
};

void TimingTest::virtualClockRunsCallbacksInTimeOrder()
{
    VirtualClock clock;
    QStringList ran;
    // Expected run: "10a", then "10b", which was queued for 10 ms before "10a" ran, then "10c",
    // added at 10 with zero delay, then 15. The cancelled 20 never runs, and 30 is past the first
    // advance of 25.
    clock.callAfter(30, [&] { ran << "30"; });
    clock.callAfter(10, [&] {
        ran << "10a";
        // nowMs() inside a callback reads its due time, 15, not the advance target of 25.
        clock.callAfter(5, [&] { ran << QStringLiteral("15 at %1").arg(clock.nowMs()); });
        clock.callAfter(0, [&] { ran << "10c"; });
    });
    clock.callAfter(10, [&] { ran << "10b"; });
    const int cancelled = clock.callAfter(20, [&] { ran << "20"; });
    clock.cancel(cancelled);

    clock.advance(25);
    QCOMPARE(ran, QStringList({"10a", "10b", "10c", "15 at 15"}));
    QCOMPARE(clock.nowMs(), 25);

    clock.advance(5);
    QCOMPARE(ran.last(), QStringLiteral("30"));
}

void TimingTest::triggerExpiresAfterItsTicks_data()
{
    QTest::addColumn<int>("ticks");
    QTest::addColumn<qint64>("dueMs");

    // 91 ticks is 5005 ms and one tick is 55 ms. Zero ticks is due at once, so advance(0) is
    // enough.
    QTest::newRow("response time-out, 91 ticks") << 91 << qint64(5005);
    QTest::newRow("one tick") << 1 << qint64(55);
    QTest::newRow("no ticks") << 0 << qint64(0);
}

void TimingTest::triggerExpiresAfterItsTicks()
{
    QFETCH(int, ticks);
    QFETCH(qint64, dueMs);
    VirtualClock clock;
    SerialPort port(clock);
    QSignalSpy expired(&port, &SerialPort::triggerExpired);

    const quint16 handle = port.addTrigger();
    QVERIFY(handle != 0);
    // A second of silence shows that a new trigger starts disarmed.
    clock.advance(1000);
    QCOMPARE(expired.count(), 0); // added disarmed

    port.armTrigger(handle, ticks);
    if (dueMs > 0) {
        clock.advance(dueMs - 1);
        QCOMPARE(expired.count(), 0);
    }
    clock.advance(dueMs > 0 ? 1 : 0);
    QCOMPARE(expired.count(), 1);
    QCOMPARE(expired.at(0).at(0).value<quint16>(), handle);

    // It fires once and is then disarmed.
    clock.advance(100000); // once, then disarmed
    QCOMPARE(expired.count(), 1);

    port.armTrigger(handle, ticks); // and it can be armed again
    clock.advance(dueMs);
    QCOMPARE(expired.count(), 2);
}

void TimingTest::rearmingRestartsTheCountdown()
{
    VirtualClock clock;
    SerialPort port(clock);
    QSignalSpy expired(&port, &SerialPort::triggerExpired);
    const quint16 handle = port.addTrigger();

    port.armTrigger(handle, 91);
    clock.advance(3000);
    // Rearming at 3000 ms moves the due time from 5005 to 8005 ms: nothing at 8004, one expiry at
    // 8005.
    port.armTrigger(handle, 91);
    clock.advance(5004);
    QCOMPARE(expired.count(), 0);
    clock.advance(1);
    QCOMPARE(expired.count(), 1);
}

void TimingTest::disarmedOrRemovedTriggerStaysSilent_data()
{
    QTest::addColumn<bool>("remove");

    QTest::newRow("disarmed") << false;
    QTest::newRow("removed") << true;
}

void TimingTest::disarmedOrRemovedTriggerStaysSilent()
{
    QFETCH(bool, remove);
    VirtualClock clock;
    SerialPort port(clock);
    QSignalSpy expired(&port, &SerialPort::triggerExpired);
    const quint16 handle = port.addTrigger();

    port.armTrigger(handle, 91);
    // At 5000 ms the trigger is still 5 ms short of its 5005 ms due time.
    clock.advance(5000);
    if (remove)
        port.removeTrigger(handle);
    else
        port.disarmTrigger(handle);
    clock.advance(100000);
    QCOMPARE(expired.count(), 0);

    // After a removal the handle is dead; after a disarm, arming again fires 55 ms later.
    port.armTrigger(handle, 1); // a removed handle stays dead; a disarmed one can be armed
    clock.advance(55);
    QCOMPARE(expired.count(), remove ? 0 : 1);
}

void TimingTest::triggersAreIndependent()
{
    VirtualClock clock;
    SerialPort port(clock);
    QSignalSpy expired(&port, &SerialPort::triggerExpired);
    const quint16 response = port.addTrigger();
    const quint16 other = port.addTrigger();
    QVERIFY(response != other);

    port.armTrigger(response, 91);
    port.armTrigger(other, 2);
    // At 110 ms the two-tick trigger has fired, so disarming it changes nothing. The response
    // trigger still fires at 5005 ms, after the other.
    clock.advance(ticksToMs(2));
    port.disarmTrigger(other); // already spent: changes nothing
    clock.advance(5005);

    QCOMPARE(expired.count(), 2);
    QCOMPARE(expired.at(0).at(0).value<quint16>(), other);
    QCOMPARE(expired.at(1).at(0).value<quint16>(), response);
}

// Wall time promises an order and a lower bound only: a loaded machine may hold the event loop
// back, so that callbacks due at different times run in one pass, but never earlier than due, in
// order of their due times, and never once cancelled.
void TimingTest::realClockRunsAndCancels()
{
    RealClock clock;
    QStringList ran;
    QStringList early;
    // Wraps callAfter to record each run and to note any callback that runs before the due time
    // read at scheduling.
    std::function<int(const QString&, qint64, std::function<void()>)> schedule =
        [&](const QString& name, qint64 delayMs, std::function<void()> then) {
            const qint64 due = clock.nowMs() + delayMs;
            // name, due and then are copied into the callback, because the call to schedule
            // returns long before the callback runs.
            return clock.callAfter(delayMs, [&, name, due, then = std::move(then)] {
                ran << name;
                if (clock.nowMs() < due)
                    early << QStringLiteral("%1 at %2 ms, due at %3 ms")
                                 .arg(name)
                                 .arg(clock.nowMs())
                                 .arg(due);
                if (then)
                    then();
            });
        };

    const int cancelledAtOnce = schedule(QStringLiteral("cancelled at once"), 1, {});
    int cancelledByFirst = 0;
    schedule(QStringLiteral("first"), 5, [&] {
        schedule(QStringLiteral("scheduled from a callback"), 0, {});
        // cancelledByFirst is captured by reference and set after this lambda is made; by the time
        // "first" runs, it holds the 10 ms handle.
        clock.cancel(cancelledByFirst);
    });
    cancelledByFirst = schedule(QStringLiteral("cancelled by first"), 10, {});
    schedule(QStringLiteral("later"), 20, {});
    // Cancelled only after the later calls are queued, so cancelling must work on a callback that
    // is not the newest.
    clock.cancel(cancelledAtOnce);

    // Once "later" has run, every callback due before it has had its turn.
    QTRY_VERIFY(ran.contains(QStringLiteral("later")) &&
                ran.contains(QStringLiteral("scheduled from a callback")));
    // Exactly three ran: "first", the one it scheduled, and "later". The two cancelled callbacks
    // never ran.
    QCOMPARE(ran.size(), 3);
    QCOMPARE(ran.first(), QStringLiteral("first"));
    QCOMPARE(early, QStringList());
}

QTEST_GUILESS_MAIN(TimingTest)
#include "TimingTest.moc"
