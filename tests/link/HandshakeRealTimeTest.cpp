// The handshake failure on real time: three sends about 5 s apart and the failure after about
// 15 s, with the real timers of the serial service.

#include "gauge-sim/GaugeSimulator.h"
#include "link/CommRec.h"
#include "link/InstrumentLink.h"
#include "platform/serial/SerialPort.h"
#include "platform/ui/MessageRecorder.h"
#include "support/LinkProbe.h"
#include "support/SimulatorRig.h"

#include <QElapsedTimer>
#include <QTest>

using namespace sonmetra;

namespace {

// The simulator rig with the link on wall time instead of the rig's virtual clock.
class RealTimeRig : public test::SimulatorRig
{
public:
    RealTimeRig() { link = &realTimeLink; }
    ~RealTimeRig() override { closeLink(); }

private:
    serial::RealClock realClock;
    link::InstrumentLink realTimeLink{realClock, nullptr};
};

} // namespace

class TestHandshakeRealTime : public QObject
{
    Q_OBJECT

private slots:
    void silentInstrumentFailsAfterThreeTimeouts()
    {
        RealTimeRig rig;
        rig.gauge->setSilent(true);

        QList<qint64> sends;
        qint64 failedAfter = -1;
        QString failure;
        QElapsedTimer clock;
        connect(rig.gauge.get(), &sim::GaugeSimulator::commandReceived, this,
                [&](char) { sends << clock.elapsed(); });
        connect(rig.link, &link::InstrumentLink::handshakeFailed, this, [&](const QString& text) {
            failedAfter = clock.elapsed();
            failure = text;
        });
        clock.start();
        rig.startHandshake();

        QTRY_VERIFY_WITH_TIMEOUT(failedAfter >= 0, 25000);
        QCOMPARE(failure, QStringLiteral("No instrument detected at the specified port"));
        QCOMPARE(rig.received(), QStringLiteral("HHH"));
        QCOMPARE(sends.size(), 3);
        // Each wait is 91 ticks of 55 ms: a tick late is allowed, never early. The upper bound
        // leaves room for a busy machine and still catches a wrong tick length.
        for (const qint64 waited : {sends[1] - sends[0], sends[2] - sends[1]})
            QVERIFY2(waited >= 5005 - 55 && waited < 5005 + 2000,
                     qPrintable(QString::number(waited)));
        QVERIFY2(failedAfter >= 3 * 5005 - 55, qPrintable(QString::number(failedAfter)));
        QVERIFY(!test::probe(rig.link).ComPort1->isOpen());
        QCOMPARE(test::probe(rig.link).CommRec.Task, ctIdle);
    }
};

QTEST_MAIN(TestHandshakeRealTime)
#include "HandshakeRealTimeTest.moc"
