// The link's connection alone against the instrument simulator on a real pseudo-terminal:
// opening and closing the port, the traffic log, disconnecting from either end and a line that
// breaks.

#include "LinkChecks.h"

#include "gauge-sim/GaugeSimulator.h"
#include "link/CommRec.h"
#include "platform/ui/ErrorGuard.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <memory>

using namespace sonmetra;
using test::RetryStatus;
using test::Timeout;

// Registers TCommTask with Qt's meta-type system so that it can serve as a QTest data column and
// be read back with QFETCH in disconnectAnswered and lineBreaks.
Q_DECLARE_METATYPE(sonmetra::TCommTask)

class TestLinkConnection : public QObject
{
    Q_OBJECT

private slots:
    // Each test function gets a new fixture, and cleanup destroys it before the next init. The
    // simulator, clock, events and recorded messages of one test therefore never reach the next.
    void init() { f = std::make_unique<test::LinkFixture>(); }
    void cleanup() { f.reset(); }

    // OpenPort uses the number already in the record, so ComNumber is set first. The check against
    // 16 expects the port to carry the fixture's number.
    void openAndClose()
    {
        test::probe(f->link).CommRec.ComNumber = test::LinkFixture::ComNumber;
        test::probe(f->link).OpenPort();
        QVERIFY(test::probe(f->link).ComPort1->isOpen());
        QCOMPARE(test::probe(f->link).ComPort1->comNumber(), 16);
        QCOMPARE(test::probe(f->link).CommRec.PortOpen, true);
        QCOMPARE(test::probe(f->link).CommRec.Task, ctIdle);

        test::probe(f->link).ClosePort();
        QVERIFY(!test::probe(f->link).ComPort1->isOpen());
        QCOMPARE(test::probe(f->link).CommRec.PortOpen, false);
        // Closing what is closed already is no failure.
        test::probe(f->link).ClosePort();
        QVERIFY(f->messages->messages().empty());
        // Only the instrument's answers end a connection; closing by the program tells nobody.
        QVERIFY(f->events.isEmpty());
        // settle gives any traffic time to reach the simulator, so the empty command list shows
        // that opening and closing sent the instrument nothing.
        test::LinkFixture::settle();
        QVERIFY(f->gauge->receivedCommands().isEmpty());
    }

    // One row has a real port held open by a second SerialPort. The other has a number with no
    // device behind it. Both must produce exactly one message and leave the link closed and idle.
    void portThatCannotBeOpened_data()
    {
        QTest::addColumn<int>("comNumber");
        QTest::addColumn<bool>("heldElsewhere");
        QTest::newRow("held by another program") << 16 << true;
        QTest::newRow("no device behind the name") << 5 << false;
    }

    void portThatCannotBeOpened()
    {
        QFETCH(int, comNumber);
        QFETCH(bool, heldElsewhere);
        // The second port shares the fixture's clock. In the held row it opens the same number
        // before the link tries, so the link's own open fails.
        auto other = std::make_unique<serial::SerialPort>(f->clock);
        if (heldElsewhere) {
            other->setComNumber(comNumber);
            other->open();
        }
        test::probe(f->link).CommRec.ComNumber = static_cast<quint16>(comNumber);
        // OpenPort runs under ui::runGuarded. Afterwards exactly one message must exist, naming
        // the port as COMn and ending with a full stop.
        ui::runGuarded([this] { test::probe(f->link).OpenPort(); });
        QCOMPARE(f->messages->messages().size(), std::size_t(1));
        const ui::Message& m = f->messages->messages().front();
        QCOMPARE(m.title, QStringLiteral("Sonmetra_EN"));
        QVERIFY2(m.text.contains(QStringLiteral("COM%1").arg(comNumber)), qPrintable(m.text));
        QVERIFY(m.text.endsWith(QLatin1Char('.')));
        QVERIFY(!test::probe(f->link).ComPort1->isOpen());
        QCOMPARE(test::probe(f->link).CommRec.PortOpen, false);
        QCOMPARE(test::probe(f->link).CommRec.Task, ctIdle);
        QVERIFY(f->events.isEmpty());

        // Once the instrument's port is free the next attempt connects.
        other.reset();
        // Once the holder is destroyed, connecting succeeds, and the simulator has seen only the
        // handshake command.
        QVERIFY(f->connectInstrument());
        QCOMPARE(f->received(), QStringLiteral("H"));
    }

    // Each opening starts with a fresh link record: a connection cut off by a broken line leaves
    // its re-send count and last packet behind.
    void reopeningStartsAfresh()
    {
        // With the gauge silent, 'F' goes unanswered. One Timeout of the virtual clock makes the
        // link send 'N', so RetryCount is 1 and a packet is stored when hangUp breaks the line.
        QVERIFY(f->connectInstrument());
        f->gauge->setSilent(true);
        test::probe(f->link).SendCommand('F');
        QCOMPARE(f->awaitReceived("HF"), QStringLiteral("HF"));
        f->clock.advance(Timeout);
        QCOMPARE(f->awaitReceived("HFN"), QStringLiteral("HFN"));
        f->gauge->hangUp();
        QTRY_VERIFY(f->events.contains("portFailed connected"));
        QCOMPARE(test::probe(f->link).CommRec.RetryCount, 1);
        QVERIFY(test::probe(f->link).CommRec.TxLength > 0);

        // The old simulator's device went away with hangUp, so a new one is attached under the
        // same port number before the reopening.
        f->gauge = std::make_unique<sim::GaugeSimulator>();
        QVERIFY(f->gauge->linkAs(test::LinkFixture::ComNumber));
        f->gauge->setSilent(true);
        f->events.clear();
        test::probe(f->link).OpenPort();
        QCOMPARE(test::probe(f->link).CommRec.PortOpen, true);
        QCOMPARE(test::probe(f->link).CommRec.Task, ctIdle);
        QCOMPARE(test::probe(f->link).CommRec.Connected, false);
        QCOMPARE(test::probe(f->link).CommRec.RetryCount, 0);
        QCOMPARE(test::probe(f->link).CommRec.TxLength, 0);

        // The handshake on the new opening gets all its re-sends.
        test::probe(f->link).SendCommand('H');
        QCOMPARE(f->awaitReceived("H"), QStringLiteral("H"));
        // With the gauge silent, each Timeout advance brings one more handshake. After the third,
        // two retry statuses, an empty status and handshakeFailed follow, so the count really
        // started from zero.
        f->clock.advance(Timeout);
        QCOMPARE(f->awaitReceived("HH"), QStringLiteral("HH"));
        f->clock.advance(Timeout);
        QCOMPARE(f->awaitReceived("HHH"), QStringLiteral("HHH"));
        f->clock.advance(Timeout);
        QCOMPARE(f->events, (QStringList{RetryStatus, RetryStatus, "status ", "handshakeFailed"}));
    }

    // The traffic log APRO.LOG is written into the working directory when the port closes. The
    // same byte sequence must appear first as sent and later as received.
    void trafficLogWrittenWhenThePortCloses()
    {
        QVERIFY(f->connectInstrument());
        test::probe(f->link).ClosePort();
        QFile log(QDir(f->workingDirectory()).filePath(QStringLiteral("APRO.LOG")));
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QByteArray text = log.readAll();
        // The handshake and its answer, in the order of the conversation.
        const qsizetype sent = text.indexOf("TX 3a 30 37 30 30 48 34 66 0d 0a");
        const qsizetype answered = text.indexOf("RX 3a 30 37 30 30 48 34 66 0d 0a");
        QVERIFY2(sent >= 0 && answered > sent, text.constData());
    }

    // A directory named APRO.LOG stops the log file from being created. The instrument's
    // disconnect must still end the link normally, with only the connected and disconnected
    // events, and exactly one box naming the log.
    void unwritableTrafficLogIsReportedAndTheLinkStillEnds()
    {
        QVERIFY(QDir(f->workingDirectory()).mkdir(QStringLiteral("APRO.LOG")));
        QVERIFY(f->connectInstrument());
        f->gauge->sendDisconnect();
        QTRY_COMPARE(test::probe(f->link).CommRec.Connected, false);
        expectDisconnected();
        QCOMPARE(f->events, (QStringList{"connected", "disconnected"}));
        QCOMPARE(f->messages->messages().size(), std::size_t(1));
        const ui::Message& m = f->messages->messages().front();
        QCOMPARE(m.title, QStringLiteral("Sonmetra_EN"));
        QVERIFY2(m.text.contains(QStringLiteral("APRO.LOG")), qPrintable(m.text));
    }

    // The simulator's own disconnect closes the link: the instrument received nothing after the
    // handshake, and no box appears.
    void instrumentEndsTheConnection()
    {
        QVERIFY(f->connectInstrument());
        f->gauge->sendDisconnect();
        QTRY_COMPARE(test::probe(f->link).CommRec.Connected, false);
        expectDisconnected();
        QCOMPARE(f->events, (QStringList{"connected", "disconnected"}));
        QCOMPARE(f->received(), QStringLiteral("H"));
        QVERIFY(f->messages->messages().empty());
    }

    // The disconnect replaces whatever runs; the activity it cuts off is not reported as ended.
    void disconnectAnswered_data()
    {
        // Each row names the task running when 'B' is sent, everything the simulator must have
        // received, and the events expected after connecting. The download row shows a single
        // block of 62 readings; the measurement row shows two live readings.
        QTest::addColumn<TCommTask>("running");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QStringList>("events");
        QTest::newRow("while idle") << ctIdle << "HB" << QStringList{"disconnected"};
        QTest::newRow("during a download")
            << ctFileDownload << "HFYB" << QStringList{"fileBlock 0 62", "disconnected"};
        QTest::newRow("during a measurement")
            << ctMeasuring << "HWB"
            << QStringList{"liveReading 10.00", "liveReading 10.01", "disconnected"};
    }

    void disconnectAnswered()
    {
        QFETCH(TCommTask, running);
        QVERIFY(f->connectInstrument());
        f->events.clear();
        if (running == ctFileDownload) {
            // One file of 100 readings needs more than the first block of 62, so the download is
            // still running when 'B' goes out.
            f->gauge->setFiles({QVector<quint32>(100, 1234)});
            // Only the first block arrives: the one its 'Y' brings is lost.
            sim::GaugeSimulator* gauge = f->gauge.get();
            connect(gauge, &sim::GaugeSimulator::commandReceived, gauge, [gauge](char command) {
                if (command == 'F')
                    gauge->dropNext(1);
            });
            test::probe(f->link).SendCommand('F');
            QCOMPARE(f->awaitReceived("HFY"), QStringLiteral("HFY"));
        } else if (running == ctMeasuring) {
            // The counts 1000 and 1001 arrive as liveReading 10.00 and 10.01. Waiting for both
            // events ensures the measurement is under way before the disconnect.
            f->gauge->setLiveReadings({1000, 1001});
            test::probe(f->link).SendCommand('W');
            QTRY_COMPARE(f->events.size(), 2);
        }
        // Precondition of every row: the link is still in the running task at the moment 'B' is
        // sent.
        QCOMPARE(test::probe(f->link).CommRec.Task, running);

        test::probe(f->link).SendCommand('B');
        // SendCommand('B') switches the task to ctDisconnecting at once, before any answer
        // arrives.
        QCOMPARE(test::probe(f->link).CommRec.Task, ctDisconnecting);
        QTRY_COMPARE(test::probe(f->link).CommRec.Connected, false);
        expectDisconnected();
        QTEST(f->events, "events");
        QFETCH(QString, sent);
        // settle lets late sends arrive, so the comparison catches any command sent after 'B'.
        test::LinkFixture::settle();
        QCOMPARE(f->received(), sent);
        QVERIFY(f->messages->messages().empty());
    }

    // The silent gauge never answers 'B'. Two Timeouts give two re-sends, and the link stays
    // connected. The third Timeout ends it disconnected, with two retry statuses, an empty status
    // and no box.
    void disconnectUnansweredEndsDisconnectedWithoutABox()
    {
        QVERIFY(f->connectInstrument());
        f->events.clear();
        f->gauge->setSilent(true);
        test::probe(f->link).SendCommand('B');
        QCOMPARE(f->awaitReceived("HB"), QStringLiteral("HB"));
        f->clock.advance(Timeout);
        f->clock.advance(Timeout);
        QCOMPARE(f->awaitReceived("HBBB"), QStringLiteral("HBBB"));
        QCOMPARE(test::probe(f->link).CommRec.Connected, true);
        f->clock.advance(Timeout);
        expectDisconnected();
        QCOMPARE(f->events, (QStringList{RetryStatus, RetryStatus, "status ", "disconnected"}));
        QVERIFY(f->messages->messages().empty());
    }

    // closeForExit leaves the port closed, yet 'B' still reaches the simulator, so the command
    // went out before the close.
    void disconnectDrainedBeforeClosingReachesTheInstrument()
    {
        QVERIFY(f->connectInstrument());
        f->events.clear();
        f->gauge->setSilent(true);
        f->link->closeForExit(1000);
        QVERIFY(!test::probe(f->link).ComPort1->isOpen());
        QCOMPARE(f->awaitReceived("HB"), QStringLiteral("HB"));
        // Unanswered, yet nothing is sent again: the response timer went with the port.
        test::expectNothingMore(*f);
        QVERIFY(f->events.isEmpty());
    }

    // The box says what the link knows and, in the port's own words, why: the device that went
    // away and, when the working folder will not take it, the traffic log that was not written.
    void lineBreaks_data()
    {
        // Rows cross the task that is running with whether the traffic log can be written. The
        // handshake rows report portFailed unconnected; the others report portFailed connected.
        QTest::addColumn<TCommTask>("running");
        QTest::addColumn<bool>("logWritable");
        QTest::addColumn<QString>("failure");
        QTest::newRow("while connected") << ctIdle << true << "portFailed connected";
        QTest::newRow("during a download") << ctFileDownload << true << "portFailed connected";
        QTest::newRow("during the handshake") << ctHandshake << true << "portFailed unconnected";
        QTest::newRow("while connected, traffic log unwritable")
            << ctIdle << false << "portFailed connected";
        QTest::newRow("during the handshake, traffic log unwritable")
            << ctHandshake << false << "portFailed unconnected";
    }

    void lineBreaks()
    {
        QFETCH(TCommTask, running);
        QFETCH(bool, logWritable);
        if (!logWritable)
            QVERIFY(QDir(f->workingDirectory()).mkdir(QStringLiteral("APRO.LOG")));
        // For the handshake row, the gauge is silenced before the handshake starts, so the task
        // stays ctHandshake. In the other rows the gauge is silenced after connecting, so an 'F'
        // stays a running download.
        if (running == ctHandshake) {
            f->gauge->setSilent(true);
            f->startHandshake();
            QCOMPARE(f->awaitReceived("H"), QStringLiteral("H"));
        } else {
            QVERIFY(f->connectInstrument());
            f->gauge->setSilent(true);
            if (running == ctFileDownload)
                test::probe(f->link).SendCommand('F');
        }
        QCOMPARE(test::probe(f->link).CommRec.Task, running);
        f->events.clear();
        // While the BoxLog exists, the events are expected to include a box entry, recording that
        // the port is closed and Connecting is hidden when the box appears.
        test::BoxLog boxes(*f);

        // The device path is read before hangUp so the expected message can name the device the
        // link had open.
        const QString device = f->gauge->slavePath();
        f->gauge->hangUp();
        QTRY_COMPARE(f->messages->messages().size(), std::size_t(1));
        const ui::Message& m = f->messages->messages().front();
        const QString reported =
            QStringLiteral("Communication ERROR with remote device.\r\nPlease check.\r\n\r\n"
                           "COM16 (%1) stopped working: the device has gone away.")
                .arg(device);
        // When the log cannot be written, a second line is appended whose reason varies. Only its
        // start and the closing full stop are checked.
        if (logWritable) {
            QCOMPARE(m.text, reported);
        } else {
            QVERIFY2(m.text.startsWith(reported + QStringLiteral("\r\nCannot write the serial "
                                                                 "traffic log APRO.LOG: ")),
                     qPrintable(m.text));
            QVERIFY2(m.text.endsWith(QLatin1Char('.')), qPrintable(m.text));
        }
        QCOMPARE(m.title, QStringLiteral("Comm Error"));
        QCOMPARE(m.icon, ui::MessageIcon::Error);
        QFETCH(QString, failure);
        QCOMPARE(f->events,
                 (QStringList{failure, "box Comm Error: port closed, Connecting hidden"}));
        expectDisconnected();
        // The Connecting indicator must stay hidden, and no later event, box or send may follow
        // the failure.
        QVERIFY(!f->connectingShown);
        test::expectNothingMore(*f);
    }

private:
    // Checks that the link is connected false, port closed, task idle, and the serial port no
    // longer open.
    void expectDisconnected() const
    {
        QCOMPARE(test::probe(f->link).CommRec.Connected, false);
        QCOMPARE(test::probe(f->link).CommRec.PortOpen, false);
        QCOMPARE(test::probe(f->link).CommRec.Task, ctIdle);
        QVERIFY(!test::probe(f->link).ComPort1->isOpen());
    }

    // The fixture is rebuilt by init for each test function and released by cleanup.
    std::unique_ptr<test::LinkFixture> f;
};

// QTEST_MAIN creates the application and runs each private slot. The moc include is needed because
// this Q_OBJECT class is defined in the .cpp file.
QTEST_MAIN(TestLinkConnection)
#include "ConnectionTest.moc"
