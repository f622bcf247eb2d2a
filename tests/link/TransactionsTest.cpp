// Command transactions of the link alone against the instrument simulator on a real
// pseudo-terminal: sends, time-outs on virtual time, re-sends, failures and the dispatch of what
// arrives.

#include "LinkChecks.h"

#include "gauge-sim/GaugeSimulator.h"
#include "link/CommRec.h"
#include "link/codec/PacketCodec.h"

#include <QTest>

#include <memory>
#include <utility>

using namespace sonmetra;
using test::RetryStatus;
using test::Timeout;

// Allows TCommTask to be a column type for addColumn, QFETCH and QTEST in dispatch.
Q_DECLARE_METATYPE(sonmetra::TCommTask)

namespace {

// Encodes through the codec with the instrument's 124-byte limit and keeps only the body, the form
// HandlePacket takes in dispatch.
QByteArray body(quint8 address, char command, const QByteArray& data)
{
    link::TCommPacket packet;
    packet.Address = address;
    packet.Command = command;
    packet.Data = reinterpret_cast<const quint8*>(data.constData());
    packet.DataCount = static_cast<quint8>(data.size());
    char out[link::MaxPacketSize];
    const int n = link::EncodePacket(packet, out, link::MaxReceiveData);
    return QByteArray(out + 1, n - 3); // without ':' and CR LF
}

} // namespace

class TestTransactions : public QObject
{
    Q_OBJECT

private slots:
    // A fresh fixture for each test function and each data row, so no task, timer, event or
    // message box carries over; cleanup destroys it.
    void init() { f = std::make_unique<test::LinkFixture>(); }
    void cleanup() { f.reset(); }

    void handshakeAnsweredOnTheSecondSend_data()
    {
        QTest::addColumn<bool>("corrupt");
        QTest::newRow("answer lost") << false;
        QTest::newRow("answer corrupted") << true;
    }

    void handshakeAnsweredOnTheSecondSend()
    {
        // Only the first answer is lost or damaged, so the second H is answered normally.
        QFETCH(bool, corrupt);
        if (corrupt)
            f->gauge->corruptNext(1);
        else
            f->gauge->dropNext(1);
        f->startHandshake();
        QCOMPARE(test::probe(f->link).CommRec.Task, ctHandshake);
        // A lost answer leaves the link waiting, unconnected and with no events, until the
        // response time runs out on the virtual clock.
        if (!corrupt) {
            QCOMPARE(f->awaitReceived("H"), QStringLiteral("H"));
            test::LinkFixture::settle();
            QCOMPARE(test::probe(f->link).CommRec.Connected, false);
            QVERIFY(f->events.isEmpty());
            f->clock.advance(Timeout);
        }
        // Spins the event loop until the answer to the second H has been handled.
        QTRY_COMPARE(test::probe(f->link).CommRec.Connected, true);
        QCOMPARE(f->received(), QStringLiteral("HH"));
        QCOMPARE(f->events, (QStringList{RetryStatus, "connected"}));
        // A corrupted answer is asked for again at once, without waiting out the timer.
        if (corrupt)
            QCOMPARE(f->clock.nowMs(), 0);
        // Success returns the link to idle and resets the retry count, so a later transaction gets
        // its full re-sends.
        QCOMPARE(test::probe(f->link).CommRec.Task, ctIdle);
        QCOMPARE(test::probe(f->link).CommRec.RetryCount, 0);
        QVERIFY(test::probe(f->link).ComPort1->isOpen());
        QVERIFY(!f->connectingShown);
        QVERIFY(f->messages->messages().empty());
        test::expectNothingMore(*f);
    }

    void unansweredHandshakeIsSentThreeTimesThenFails()
    {
        // Enters each box into the events together with the port and Connecting window state at
        // the moment it opens.
        test::BoxLog boxes(*f);
        f->gauge->setSilent(true);
        f->startHandshake();
        QCOMPARE(f->awaitReceived("H"), QStringLiteral("H"));
        QCOMPARE(test::probe(f->link).CommRec.Task, ctHandshake);

        // One millisecond short of the timeout nothing is re-sent; the re-send comes at exactly
        // Timeout.
        f->clock.advance(Timeout - 1);
        test::LinkFixture::settle();
        QCOMPARE(f->received(), QStringLiteral("H"));
        QVERIFY(f->events.isEmpty());

        f->clock.advance(1);
        QCOMPARE(f->awaitReceived("HH"), QStringLiteral("HH"));
        QCOMPARE(f->events, QStringList{RetryStatus});
        QCOMPARE(test::probe(f->link).CommRec.RetryCount, 1);

        // Second re-send. By the third H the Connecting window is shown, but no box has opened.
        f->clock.advance(Timeout);
        QCOMPARE(f->awaitReceived("HHH"), QStringLiteral("HHH"));
        QVERIFY(f->messages->messages().empty());
        QVERIFY(f->connectingShown);

        // The third timeout, with both re-sends spent, fails the handshake: the status is cleared,
        // the port is closed, the box opens, then handshakeFailed is emitted.
        f->clock.advance(Timeout);
        QCOMPARE(f->messages->messages().size(), std::size_t(1));
        const ui::Message& m = f->messages->messages().front();
        QCOMPARE(m.text, QStringLiteral("No instrument detected at the specified port"));
        QCOMPARE(m.title, QStringLiteral("Connection failed"));
        QCOMPARE(m.icon, ui::MessageIcon::Warning);
        // The port is closed and the Connecting window gone before the box opens, so a late
        // answer handled while it is open finds no port.
        QCOMPARE(f->events, (QStringList{RetryStatus, RetryStatus, "status ",
                                         "box Connection failed: port closed, Connecting hidden",
                                         "handshakeFailed"}));
        QVERIFY(!test::probe(f->link).ComPort1->isOpen());
        QCOMPARE(test::probe(f->link).CommRec.PortOpen, false);
        QCOMPARE(test::probe(f->link).CommRec.Connected, false);
        QCOMPARE(test::probe(f->link).CommRec.Task, ctIdle);
        QCOMPARE(test::probe(f->link).CommRec.RetryCount, 0);
        QVERIFY(!f->connectingShown);
        // No response timer survives the failed handshake.
        test::expectNothingMore(*f);
    }

    // Downloads over a line that loses blocks: each lost one is asked for again with 'N' once the
    // response time has run out, and two 'N's in a row are the most a block may need.
    void download_data()
    {
        QTest::addColumn<QVector<QVector<quint32>>>("files");
        QTest::addColumn<int>("lostAtStart");
        QTest::addColumn<int>("lostAfterFirstRepeat");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QStringList>("events");

        const QVector<quint32> hundred(100, 1234);
        // H is the connecting handshake and F starts the download. The 100 readings arrive as
        // blocks of 62 and 38, the three readings as one block, and each of the three blocks is
        // acknowledged with Y.
        QTest::newRow("several files")
            << QVector<QVector<quint32>>{hundred, QVector<quint32>(3, 900)} << 0 << 0 << "HFYYY"
            << QStringList{"fileBlock 0 62", "fileBlock 0 38", "fileBlock 1 3", "downloadFinished"};
        // The lost first block is asked for with one N after the timeout, which shows one
        // RetryStatus.
        QTest::newRow("first block lost once")
            << QVector<QVector<quint32>>{hundred} << 1 << 0 << "HFNYY"
            << QStringList{RetryStatus, "fileBlock 0 62", "fileBlock 0 38", "downloadFinished"};
        // Two losses use both repeats, and the block arrives after the second N.
        QTest::newRow("only block lost twice")
            << QVector<QVector<quint32>>{QVector<quint32>(10, 500)} << 2 << 0 << "HFNNY"
            << QStringList{RetryStatus, RetryStatus, "fileBlock 0 10", "downloadFinished"};
        // The block that arrives after a repeat gives the next block its two repeats afresh.
        QTest::newRow("block after a repeat starts the count again")
            << QVector<QVector<quint32>>{hundred} << 1 << 2 << "HFNYNNY"
            << QStringList{RetryStatus, "fileBlock 0 62", RetryStatus,
                           RetryStatus, "fileBlock 0 38", "downloadFinished"};
        // With setSendEmptyFiles on, an empty file still arrives as a block of 0 readings,
        // acknowledged like any other.
        QTest::newRow("block without data")
            << QVector<QVector<quint32>>{{}, QVector<quint32>(5, 700)} << 0 << 0 << "HFYY"
            << QStringList{"fileBlock 0 0", "fileBlock 1 5", "downloadFinished"};
    }

    void download()
    {
        QFETCH(QVector<QVector<quint32>>, files);
        QFETCH(int, lostAtStart);
        QFETCH(int, lostAfterFirstRepeat);
        QFETCH(QString, sent);
        QVERIFY(f->connectInstrument());
        // Drops the handshake's own events so that only the download's events are compared.
        f->events.clear();
        f->gauge->setFiles(files);
        f->gauge->setSendEmptyFiles(true);
        // Drops the first lostAtStart answers, whether to F or to N.
        f->gauge->dropNext(lostAtStart);
        // The block the first 'N' asks for has gone out by the time this runs.
        sim::GaugeSimulator* gauge = f->gauge.get();
        // Only the first N arms the later losses: exchange returns false that once and true after.
        // The gauge as context ends the connection with the simulator.
        connect(gauge, &sim::GaugeSimulator::commandReceived, gauge,
                [gauge, lost = lostAfterFirstRepeat, repeated = false](char command) mutable {
                    if (command == 'N' && !std::exchange(repeated, true))
                        gauge->dropNext(lost);
                });

        QVERIFY(f->link->CheckIdle());
        test::probe(f->link).SendCommand('F');
        QString expected = QStringLiteral("HF");
        QCOMPARE(f->awaitReceived(expected), expected);
        // An N comes only after a timeout, so the clock is advanced first; a Y follows an arriving
        // block with no clock movement.
        for (const QChar letter : sent.mid(expected.size())) {
            if (letter == QLatin1Char('N'))
                f->clock.advance(Timeout);
            expected += letter;
            QCOMPARE(f->awaitReceived(expected), expected);
        }
        // The download is over once the link is idle again; only then are the events compared with
        // the row.
        QTRY_COMPARE(test::probe(f->link).CommRec.Task, ctIdle);
        QTEST(f->events, "events");
        QCOMPARE(test::probe(f->link).CommRec.RetryCount, 0);
        int readings = 0;
        for (const QVector<quint32>& file : files)
            readings += int(file.size());
        // Every reading of every file must have reached the fixture once, with none doubled by the
        // repeats.
        QCOMPARE(f->blockReadings(), readings);
        QVERIFY(f->messages->messages().empty());
        test::expectNothingMore(*f);
    }

    void unansweredDownloadSendsFThenNNAndFailsSilently()
    {
        QVERIFY(f->connectInstrument());
        f->events.clear();
        // With a silent instrument, F is followed by N and N. The third timeout fails the download
        // without a box and leaves the connection up.
        f->gauge->setSilent(true);
        QVERIFY(f->link->CheckIdle());
        test::probe(f->link).SendCommand('F');
        QCOMPARE(f->awaitReceived("HF"), QStringLiteral("HF"));
        f->clock.advance(Timeout);
        QCOMPARE(f->awaitReceived("HFN"), QStringLiteral("HFN"));
        f->clock.advance(Timeout);
        QCOMPARE(f->awaitReceived("HFNN"), QStringLiteral("HFNN"));
        f->clock.advance(Timeout);
        // No third N is sent, because both repeats are spent.
        test::LinkFixture::settle();
        QCOMPARE(f->received(), QStringLiteral("HFNN"));
        QCOMPARE(f->events, (QStringList{RetryStatus, RetryStatus, "status ", "downloadFailed"}));
        QVERIFY(f->messages->messages().empty());
        QCOMPARE(test::probe(f->link).CommRec.Task, ctIdle);
        QCOMPARE(test::probe(f->link).CommRec.RetryCount, 0);
        QCOMPARE(test::probe(f->link).CommRec.Connected, true);
        QVERIFY(test::probe(f->link).ComPort1->isOpen());
        test::expectNothingMore(*f);
    }

    // Each packet in each transaction: what the dispatch hands on, answers and leaves running.
    void dispatch_data()
    {
        QTest::addColumn<TCommTask>("task");
        QTest::addColumn<char>("command");
        QTest::addColumn<bool>("corrupt");
        QTest::addColumn<TCommTask>("taskAfter");
        QTest::addColumn<bool>("connectedAfter");
        QTest::addColumn<bool>("openAfter");
        QTest::addColumn<QString>("sentAfter");
        QTest::addColumn<QStringList>("events");

        const QStringList none;
        const QStringList retry{RetryStatus};
        // While idle, H, Z, D and bad packets are ignored; only B closes the port and emits
        // disconnected.
        QTest::newRow("H while idle")
            << ctIdle << 'H' << false << ctIdle << true << true << "" << none;
        QTest::newRow("Z while idle")
            << ctIdle << 'Z' << false << ctIdle << true << true << "" << none;
        QTest::newRow("D while idle")
            << ctIdle << 'D' << false << ctIdle << true << true << "" << none;
        QTest::newRow("bad packet while idle")
            << ctIdle << 'H' << true << ctIdle << true << true << "" << none;
        QTest::newRow("B while idle") << ctIdle << 'B' << false << ctIdle << false << false << ""
                                      << QStringList{"disconnected"};
        // While measuring, everything is ignored except a good D, shown as a live reading, and Z,
        // which ends the measurement. Data 10 27 is 10000 hundredths, so it reads 100.00.
        QTest::newRow("B while measuring")
            << ctMeasuring << 'B' << false << ctMeasuring << true << true << "" << none;
        QTest::newRow("H while measuring")
            << ctMeasuring << 'H' << false << ctMeasuring << true << true << "" << none;
        QTest::newRow("bad packet while measuring")
            << ctMeasuring << 'D' << true << ctMeasuring << true << true << "" << none;
        QTest::newRow("unknown letter while measuring")
            << ctMeasuring << 'Q' << false << ctMeasuring << true << true << "" << none;
        QTest::newRow("D while measuring") << ctMeasuring << 'D' << false << ctMeasuring << true
                                           << true << "" << QStringList{"liveReading 100.00"};
        QTest::newRow("Z while measuring") << ctMeasuring << 'Z' << false << ctIdle << true << true
                                           << "" << QStringList{"measurementEnded"};
        // During a download, anything other than a good D or a Z is answered with N and a
        // RetryStatus. A good D is acknowledged with Y and reported as one two-byte reading of
        // file 0.
        QTest::newRow("H during a download")
            << ctFileDownload << 'H' << false << ctFileDownload << true << true << "N" << retry;
        QTest::newRow("unknown letter during a download")
            << ctFileDownload << 'Q' << false << ctFileDownload << true << true << "N" << retry;
        QTest::newRow("bad packet during a download")
            << ctFileDownload << 'D' << true << ctFileDownload << true << true << "N" << retry;
        QTest::newRow("B during a download")
            << ctFileDownload << 'B' << false << ctFileDownload << true << true << "N" << retry;
        QTest::newRow("D during a download") << ctFileDownload << 'D' << false << ctFileDownload
                                             << true << true << "Y" << QStringList{"fileBlock 0 1"};
        QTest::newRow("Z during a download") << ctFileDownload << 'Z' << false << ctIdle << true
                                             << true << "" << QStringList{"downloadFinished"};
        // While disconnecting, any packet other than B makes the link send B again; B completes
        // the disconnect.
        QTest::newRow("D while disconnecting")
            << ctDisconnecting << 'D' << false << ctDisconnecting << true << true << "B" << retry;
        QTest::newRow("B while disconnecting") << ctDisconnecting << 'B' << false << ctIdle << false
                                               << false << "" << QStringList{"disconnected"};
        // During the handshake only a good H connects; anything else re-sends H and stays
        // unconnected.
        QTest::newRow("H during the handshake") << ctHandshake << 'H' << false << ctIdle << true
                                                << true << "" << QStringList{"connected"};
        QTest::newRow("D during the handshake")
            << ctHandshake << 'D' << false << ctHandshake << false << true << "H" << retry;
        QTest::newRow("bad packet during the handshake")
            << ctHandshake << 'H' << true << ctHandshake << false << true << "H" << retry;
    }

    void dispatch()
    {
        QFETCH(TCommTask, task);
        QFETCH(char, command);
        QFETCH(bool, corrupt);
        // enter leaves the instrument silent, so only the injected packet can move the link.
        const QString before = enter(task);
        QCOMPARE(test::probe(f->link).CommRec.Task, task);
        QCOMPARE(f->awaitReceived(before), before);
        f->events.clear();

        QByteArray packet = body(0, command, QByteArray("\x10\x27", 2));
        // Setting the last checksum digit to '0', or to '1' when it already is '0', always changes
        // it, so the checksum fails.
        if (corrupt)
            packet[packet.size() - 1] = packet.back() == '0' ? '1' : '0';
        // Handed straight to the dispatch without passing through the port.
        test::probe(f->link).HandlePacket(packet);
        QTEST(test::probe(f->link).CommRec.Task, "taskAfter");
        QTEST(test::probe(f->link).CommRec.Connected, "connectedAfter");
        QTEST(test::probe(f->link).ComPort1->isOpen(), "openAfter");
        QTEST(f->events, "events");
        QFETCH(QString, sentAfter);
        // Waits for whatever the dispatch sent, then settles the event loop to check that nothing
        // beyond it follows.
        QCOMPARE(f->awaitReceived(before + sentAfter), before + sentAfter);
        test::LinkFixture::settle();
        QCOMPARE(f->received(), before + sentAfter);
        QVERIFY(f->messages->messages().empty());
    }

    void readingWhileMeasuringNeedsNoAnswerAndNoTimer()
    {
        QVERIFY(f->connectInstrument());
        f->events.clear();
        // A raw value of 1234 hundredths is shown as 12.34.
        f->gauge->setLiveReadings({1234});
        test::probe(f->link).SendCommand('W');
        QCOMPARE(test::probe(f->link).CommRec.Task, ctMeasuring);
        QTRY_COMPARE(f->events, QStringList{"liveReading 12.34"});
        // A silent instrument leaves the measurement running: no response timer after 'W'.
        f->clock.advance(3 * Timeout);
        test::LinkFixture::settle();
        QCOMPARE(test::probe(f->link).CommRec.Task, ctMeasuring);
        QCOMPARE(f->received(), QStringLiteral("HW"));
        // Nor is the stop awaited: the instrument does not answer it.
        test::probe(f->link).SendCommand('Z');
        QCOMPARE(f->awaitReceived("HWZ"), QStringLiteral("HWZ"));
        // Z leaves the link in ctStopping; no answer or timer moves it on from there.
        QCOMPARE(test::probe(f->link).CommRec.Task, ctStopping);
        test::expectNothingMore(*f);
        // The stop produces no event of its own.
        QCOMPARE(f->events, QStringList{"liveReading 12.34"});
        QVERIFY(f->messages->messages().empty());
    }

    void acknowledgementsWhileIdleAreDropped_data()
    {
        QTest::addColumn<char>("letter");
        QTest::newRow("Y") << 'Y';
        QTest::newRow("N") << 'N';
        QTest::newRow("not a command") << 'Q';
    }

    void acknowledgementsWhileIdleAreDropped()
    {
        QFETCH(char, letter);
        QVERIFY(f->connectInstrument());
        f->events.clear();
        // Y, N and an unknown letter sent while idle never reach the port; only the connecting H
        // is seen.
        test::probe(f->link).SendCommand(letter);
        test::LinkFixture::settle();
        QCOMPARE(f->received(), QStringLiteral("H"));
        QCOMPARE(test::probe(f->link).CommRec.Task, ctIdle);
        QVERIFY(f->messages->messages().empty());
        test::expectNothingMore(*f);
        QVERIFY(f->events.isEmpty());
    }

    void checkIdleRefusesWhileATransactionRuns()
    {
        QVERIFY(f->connectInstrument());
        QVERIFY(f->link->CheckIdle());
        QVERIFY(f->messages->messages().empty());

        f->gauge->setSilent(true);
        // The silent instrument keeps the download waiting for its first block.
        test::probe(f->link).SendCommand('F');
        QCOMPARE(f->awaitReceived("HF"), QStringLiteral("HF"));
        // CheckIdle refuses while that transaction runs and shows one error box, leaving the task
        // and the port output unchanged.
        QVERIFY(!f->link->CheckIdle());
        QCOMPARE(f->messages->messages().size(), std::size_t(1));
        const ui::Message& m = f->messages->messages().front();
        QCOMPARE(m.text, QStringLiteral("Last Comm task does not over.\r\nPlease waiting."));
        QCOMPARE(m.title, QStringLiteral("Comm Error"));
        QCOMPARE(m.icon, ui::MessageIcon::Error);
        QCOMPARE(test::probe(f->link).CommRec.Task, ctFileDownload);
        test::LinkFixture::settle();
        QCOMPARE(f->received(), QStringLiteral("HF"));
    }

    void sendingWithoutAnOpenPortIsReported()
    {
        // Without connectInstrument no port is open, so SendCommand shows the port error and
        // starts no task.
        test::probe(f->link).SendCommand('F');
        QCOMPARE(test::probe(f->link).CommRec.Task, ctIdle);
        QCOMPARE(f->messages->messages().size(), std::size_t(1));
        const ui::Message& m = f->messages->messages().front();
        QCOMPARE(m.text, QStringLiteral("Comm port Error.\r\nPlease reset it."));
        QCOMPARE(m.title, QStringLiteral("Comm Error"));
        QCOMPARE(m.icon, ui::MessageIcon::Error);
        test::expectNothingMore(*f);
        // The instrument never received a command.
        QVERIFY(f->gauge->receivedCommands().isEmpty());
    }

    void packetThatCannotBeEncodedIsReported()
    {
        QVERIFY(f->connectInstrument());
        link::TCommPacket packet;
        packet.Command = 'F';
        packet.DataCount = 3; // announced, but no bytes given
        // A count with no data is refused by the codec, so SendPacket fails, shows the module
        // error, and nothing beyond the connecting H goes out.
        QVERIFY(!test::probe(f->link).SendPacket(packet));
        QCOMPARE(f->messages->messages().size(), std::size_t(1));
        const ui::Message& m = f->messages->messages().front();
        QCOMPARE(m.text, QStringLiteral("Comm module Error."));
        QCOMPARE(m.title, QStringLiteral("Comm Error"));
        test::LinkFixture::settle();
        QCOMPARE(f->received(), QStringLiteral("H"));
    }

    void stopWithItsResendsSpentIsReported()
    {
        // 'Z' is answered by nothing and awaits nothing; a retry in that state is a failure of
        // the remote device once the re-sends are spent.
        QVERIFY(f->connectInstrument());
        f->events.clear();
        // State is set directly. RetryCount 2 means both re-sends are spent, as after the third H
        // in the handshake test, so this CommRetry fails.
        test::probe(f->link).CommRec.Task = ctStopping;
        test::probe(f->link).CommRec.RetryCount = 2;
        test::probe(f->link).CommRetry();
        QCOMPARE(f->messages->messages().size(), std::size_t(1));
        const ui::Message& m = f->messages->messages().front();
        QCOMPARE(m.text,
                 QStringLiteral("Communication ERROR with remote device.\r\nPlease check."));
        QCOMPARE(m.title, QStringLiteral("Comm Error"));
        QCOMPARE(m.icon, ui::MessageIcon::Error);
        // The status is cleared, and no signal is emitted for the failed stop.
        QCOMPARE(f->events, QStringList{"status "});
        QCOMPARE(test::probe(f->link).CommRec.Task, ctIdle);
        QCOMPARE(test::probe(f->link).CommRec.RetryCount, 0);
    }

private:
    // Brings the link into `task` with its own command letter, the instrument silent so that
    // nothing answers. Returns the letters the instrument has been sent by then.
    QString enter(TCommTask task)
    {
        // The instrument goes silent before startHandshake, so the H stays unanswered.
        if (task == ctHandshake) {
            f->gauge->setSilent(true);
            f->startHandshake();
            return QStringLiteral("H");
        }
        // Every other task starts from a completed connection; an empty string is returned if
        // connecting fails.
        if (!f->connectInstrument())
            return {};
        // Silent only after connecting, so the handshake itself still succeeds.
        f->gauge->setSilent(true);
        QString sent = QStringLiteral("H");
        if (task != ctIdle) {
            // F enters a download, W a measurement, and B any other task; idle sends nothing more.
            const char letter = task == ctFileDownload ? 'F' : task == ctMeasuring ? 'W' : 'B';
            test::probe(f->link).SendCommand(letter);
            sent += QLatin1Char(letter);
        }
        return sent;
    }

    // Created by init and destroyed by cleanup around each test function and row.
    std::unique_ptr<test::LinkFixture> f;
};

// QTEST_MAIN creates an application object and runs each private slot, with its data rows, in
// order.
QTEST_MAIN(TestTransactions)
#include "TransactionsTest.moc"
