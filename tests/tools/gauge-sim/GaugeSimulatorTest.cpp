/*
 * Drives a GaugeSimulator from a PcPort opened on its pseudo-terminal and checks what comes back
 * as packet bodies. The cases cover answers to H and B, the live stream started by W and stopped
 * by Z, and the block-wise file download acknowledged with Y and repeated with N. They also cover
 * injected faults, command framing, silence, hang-up, raw sends, and the COMn links in the port
 * folder. init makes a fresh simulator and port for each test, and cleanup closes the port before
 * the simulator. main sets XDG_DATA_HOME to a temporary folder before the application starts.
 */
#include "PcPort.h"

#include "gauge-sim/GaugeSimulator.h"
#include "link/codec/PacketCodec.h"
#include "platform/serial/ComNames.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace sonmetra;
using sonmetra::link::TCommPacket;
using sonmetra::sim::GaugeSimulator;

namespace {

// Whole bodies for the H, B and Z answers with no data; on the line each is framed as a colon, the
// body, then CR LF.
const QByteArray HandshakeBody("0700H4f");
const QByteArray DisconnectBody("0700B49");
const QByteArray EndBody("0700Z61");

QByteArray dataOf(const TCommPacket& packet)
{
    // Copies exactly DataCount bytes from the packet's data.
    return QByteArray(reinterpret_cast<const char*>(packet.Data), packet.DataCount);
}

// The thickness gauge's counts a packet carries: two bytes each, low byte first.
QVector<quint32> countsOf(const TCommPacket& packet)
{
    QVector<quint32> counts;
    // Bytes are taken in pairs only, so an odd last byte is ignored; d2 04 gives 0xd2 | 0x04 << 8
    // = 1234.
    for (int at = 0; at + 1 < packet.DataCount; at += 2)
        counts.append(quint32(packet.Data[at]) | quint32(packet.Data[at + 1]) << 8);
    return counts;
}

// Consecutive values from `from`, wrapping at 65536 through the quint16 cast; counting(1000, 3) is
// 1000, 1001, 1002.
QVector<quint32> counting(quint16 from, int count)
{
    QVector<quint32> readings;
    for (int i = 0; i < count; ++i)
        readings.append(static_cast<quint16>(from + i));
    return readings;
}

} // namespace

class GaugeSimulatorTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void answersInKind_data();
    void answersInKind();
    void liveStream_data();
    void liveStream();
    void stopEndsStream_data();
    void stopEndsStream();
    void fileDownload_data();
    void fileDownload();
    void repeatOnN();
    void faults_data();
    void faults();
    void receivesCommands_data();
    void receivesCommands();
    void silence();
    void hangUpIsSeenByThePc();
    void portClosedAndReopened();
    void sendsOnDemand();
    void linkAs_data();
    void linkAs();
    void linkFollowsItsSimulator();

private:
    // Sends 'B' and waits for its answer; the bodies that came before it show what the commands
    // sent earlier brought, and nothing of theirs can still be on the way.
    QList<QByteArray> bodiesBeforeMarker();
    // Sends the command and waits for one more body.
    bool exchange(char command);

    // Both are replaced for every test by init and released by cleanup.
    std::unique_ptr<GaugeSimulator> sim;
    std::unique_ptr<PcPort> pc;
};

void GaugeSimulatorTest::init()
{
    sim = std::make_unique<GaugeSimulator>();
    pc = std::make_unique<PcPort>(sim->slavePath());
    QVERIFY(pc->isOpen());
}

void GaugeSimulatorTest::cleanup()
{
    // The port opened on the simulator's terminal is closed before the simulator goes.
    pc.reset();
    sim.reset();
}

QList<QByteArray> GaugeSimulatorTest::bodiesBeforeMarker()
{
    pc->send('B');
    // If B's answer never comes, a single sentinel body is returned, so the caller's comparison
    // fails and shows why.
    if (!QTest::qWaitFor([&] { return pc->bodies.contains(DisconnectBody); }))
        return {QByteArrayLiteral("no answer to the marker")};
    // Returns only the bodies before the first B answer, leaving the answer itself out.
    return pc->bodies.mid(0, pc->bodies.indexOf(DisconnectBody));
}

bool GaugeSimulatorTest::exchange(char command)
{
    // Counts the bodies already in hand, so the wait is for one beyond them rather than for a
    // fixed total.
    const qsizetype before = pc->bodies.size();
    pc->send(command);
    return pc->waitForBodies(before + 1);
}

void GaugeSimulatorTest::answersInKind_data()
{
    QTest::addColumn<char>("command");
    QTest::addColumn<QByteArray>("answer");
    QTest::newRow("handshake") << 'H' << HandshakeBody;
    QTest::newRow("disconnect") << 'B' << DisconnectBody;
}

void GaugeSimulatorTest::answersInKind()
{
    QFETCH(char, command);
    QFETCH(QByteArray, answer);
    QSignalSpy received(sim.get(), &GaugeSimulator::commandReceived);
    QVERIFY(exchange(command));
    QCOMPARE(pc->bodies, QList<QByteArray>{answer});
    TCommPacket packet;
    QVERIFY(link::DecodePacket(pc->bodies.first(), packet));
    QCOMPARE(packet.Command, command);
    QCOMPARE(int(packet.Address), 0);
    QCOMPARE(int(packet.DataCount), 0);
    QCOMPARE(sim->receivedCommands(), QVector<char>{command});
    QCOMPARE(received.count(), 1);
    // The signal's first argument carries the command letter.
    QCOMPARE(received.first().first().value<char>(), command);
}

void GaugeSimulatorTest::liveStream_data()
{
    QTest::addColumn<double>("rate");
    QTest::addColumn<bool>("paced");
    QTest::newRow("as fast as the line allows") << 0.0 << false;
    QTest::newRow("50 a second") << 50.0 << false;
    QTest::newRow("paced at 9600 baud") << 0.0 << true;
}

void GaugeSimulatorTest::liveStream()
{
    QFETCH(double, rate);
    QFETCH(bool, paced);
    // Both range ends are included, plus 256 and 1, which show the byte order.
    const QVector<quint32> readings{1234, 0, 65535, 256, 1};
    sim->setLiveReadings(readings);
    sim->setLiveRate(rate);
    sim->setPaced(paced);
    pc->send('W');
    QVERIFY(pc->waitForBodies(readings.size()));
    // 1234 is 0x04d2, so its data bytes read d2 then 04.
    QCOMPARE(pc->bodies.first(), QByteArray("0b00Dd20425")); // 12.34 mm, low byte first
    for (qsizetype i = 0; i < readings.size(); ++i) {
        TCommPacket packet;
        QVERIFY(link::DecodePacket(pc->bodies[i], packet));
        QCOMPARE(packet.Command, 'D');
        QCOMPARE(int(packet.Address), 0);
        QCOMPARE(countsOf(packet), QVector<quint32>{readings[i]});
    }
    // The list is played once: nothing follows it until the next command.
    QCOMPARE(bodiesBeforeMarker().size(), readings.size());
}

void GaugeSimulatorTest::stopEndsStream_data()
{
    QTest::addColumn<bool>("answerStop");
    QTest::newRow("stop not answered") << false;
    QTest::newRow("stop answered with Z") << true;
}

void GaugeSimulatorTest::stopEndsStream()
{
    QFETCH(bool, answerStop);
    sim->setAnswerStop(answerStop);
    sim->setLiveRate(0); // generated readings, never ending
    pc->send('W');
    // Waits until the stream is surely running before stopping it.
    QVERIFY(pc->waitForBodies(3));
    pc->send('Z');
    // Readings already on their way may come before the stop takes effect, so only their kind is
    // checked, not their number.
    const QList<QByteArray> streamed = bodiesBeforeMarker();
    QCOMPARE(streamed.contains(EndBody), answerStop);
    if (answerStop)
        QCOMPARE(streamed.last(), EndBody);
    // Leaves out the trailing Z body when one was sent.
    for (const QByteArray& body : streamed.mid(0, streamed.size() - (answerStop ? 1 : 0))) {
        TCommPacket packet;
        QVERIFY(link::DecodePacket(body, packet));
        QCOMPARE(packet.Command, 'D');
        QCOMPARE(int(packet.DataCount), 2);
    }

    // Clearing is needed because the earlier B answer is still in the list, and indexOf would find
    // it at once.
    pc->bodies.clear();
    QCOMPARE(bodiesBeforeMarker(), QList<QByteArray>{}); // no reading after the stop
}

void GaugeSimulatorTest::fileDownload_data()
{
    QTest::addColumn<int>("blockSize");
    QTest::addColumn<bool>("sendEmpty");
    QTest::addColumn<bool>("paced");
    QTest::addColumn<QList<int>>("blocks"); // address, readings; address, readings; ...

    // File 0 has 100 readings split 62 + 38, file 1 is empty and skipped, and file 2's 5 readings
    // go at address 2; the address is the file's index.
    QTest::newRow("62 + 38, empty file skipped")
        << 62 << false << false << QList<int>{0, 62, 0, 38, 2, 5};
    // An empty block with address 1 and no readings stands for file 1.
    QTest::newRow("empty file as empty block")
        << 62 << true << false << QList<int>{0, 62, 0, 38, 1, 0, 2, 5};
    // 100 readings in blocks of 40 arrive as 40, 40 and 20.
    QTest::newRow("blocks of 40") << 40 << false << false << QList<int>{0, 40, 0, 40, 0, 20, 2, 5};
    QTest::newRow("paced at 9600 baud") << 62 << false << true << QList<int>{0, 62, 0, 38, 2, 5};
}

void GaugeSimulatorTest::fileDownload()
{
    QFETCH(int, blockSize);
    QFETCH(bool, sendEmpty);
    QFETCH(bool, paced);
    QFETCH(QList<int>, blocks);
    const QVector<QVector<quint32>> files{counting(1000, 100), {}, counting(2000, 5)};
    sim->setFiles(files);
    sim->setBlockSize(blockSize);
    sim->setSendEmptyFiles(sendEmpty);
    sim->setPaced(paced);

    // Tracks how many readings of each file have been checked, so each block is compared with the
    // right slice.
    QVector<qsizetype> sentOf(files.size(), 0);
    QVERIFY(exchange('F'));
    for (qsizetype b = 0; b < blocks.size() / 2; ++b) {
        const int address = blocks[2 * b];
        const int count = blocks[2 * b + 1];
        TCommPacket packet;
        // Each block is the last body in hand, because exchange waited for exactly one more.
        QVERIFY(link::DecodePacket(pc->bodies.last(), packet));
        QCOMPARE(packet.Command, 'D');
        QCOMPARE(int(packet.Address), address);
        QCOMPARE(countsOf(packet), files[address].mid(sentOf[address], count));
        sentOf[address] += count;
        // Y acknowledges the block and brings the next one, or Z after the last.
        QVERIFY(exchange('Y'));
    }
    QCOMPARE(pc->bodies.last(), EndBody);
    // Expects one body per block plus the final Z, and nothing more.
    QCOMPARE(pc->bodies.size(), blocks.size() / 2 + 1);
    QCOMPARE(sim->receivedCommands().first(), 'F');
}

void GaugeSimulatorTest::repeatOnN()
{
    // 63 readings at the default block size come as 62 then 1, as the checks below show.
    sim->setFiles({counting(500, 63)});
    // F brings block one and N repeats it; Y brings block two and two Ns repeat it; Y brings Z and
    // N repeats Z, seven bodies in all.
    for (const char command : {'F', 'N', 'Y', 'N', 'N', 'Y', 'N'})
        QVERIFY2(exchange(command), QByteArray(1, command).constData());
    // This extra Y must bring nothing, so the marker finds exactly seven bodies.
    pc->send('Y'); // after the final 'Z' there is nothing more to send
    const QList<QByteArray> bodies = bodiesBeforeMarker();
    QCOMPARE(bodies.size(), 7);
    TCommPacket first;
    TCommPacket second;
    QVERIFY(link::DecodePacket(bodies[0], first));
    QVERIFY(link::DecodePacket(bodies[2], second));
    QCOMPARE(countsOf(first), counting(500, 62));
    QCOMPARE(countsOf(second), counting(562, 1));
    QCOMPARE(bodies[1], bodies[0]);
    QCOMPARE(bodies[3], bodies[2]);
    QCOMPARE(bodies[4], bodies[2]);
    QCOMPARE(bodies[5], EndBody);
    QCOMPARE(bodies[6], EndBody);
}

void GaugeSimulatorTest::faults_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QList<QByteArray>>("expected");
    // The corrupt body differs from HandshakeBody only in its last two characters, which is enough
    // for decoding to fail.
    QTest::newRow("wrong checksum") << "corrupt" << QList<QByteArray>{"0700H50"};
    QTest::newRow("dropped") << "drop" << QList<QByteArray>{};
    QTest::newRow("duplicated") << "duplicate" << QList<QByteArray>{HandshakeBody, HandshakeBody};
    QTest::newRow("noise between packets") << "garbage" << QList<QByteArray>{HandshakeBody};
}

void GaugeSimulatorTest::faults()
{
    QFETCH(QString, fault);
    QFETCH(QList<QByteArray>, expected);
    if (fault == QLatin1String("corrupt"))
        sim->corruptNext(1);
    else if (fault == QLatin1String("drop"))
        sim->dropNext(1);
    else if (fault == QLatin1String("duplicate"))
        sim->duplicateNext(1);
    else
        sim->setGarbage(true);

    pc->send('H');
    const QList<QByteArray> bodies = bodiesBeforeMarker(); // the marker's answer is whole again
    QCOMPARE(bodies, expected);
    TCommPacket packet;
    if (fault == QLatin1String("corrupt"))
        QVERIFY(!link::DecodePacket(bodies.first(), packet));
    if (fault == QLatin1String("garbage")) {
        // With garbage on, noise comes before the first frame.
        QVERIFY(!pc->raw.startsWith(':'));
        QByteArray noise = pc->raw;
        // Stripping every whole frame leaves only the noise, which must contain nothing that could
        // start or end a frame.
        for (const QByteArray& body : pc->bodies)
            noise.replace(':' + body + "\r\n", QByteArray());
        QVERIFY(!noise.isEmpty());
        QVERIFY(!noise.contains(':') && !noise.contains('\r') && !noise.contains('\n'));
    } else {
        // Without garbage, the line starts straight with a frame.
        QVERIFY(pc->raw.startsWith(':'));
    }
}

void GaugeSimulatorTest::receivesCommands_data()
{
    QTest::addColumn<QList<QByteArray>>("writes");
    QTest::addColumn<bool>("answered");
    // A frame may arrive in pieces and is assembled across reads.
    QTest::newRow("split over three writes") << QList<QByteArray>{":07", "00H4", "f\r\n"} << true;
    // Bytes outside a colon-started frame are skipped, including a body that has no colon.
    QTest::newRow("noise before") << QList<QByteArray>{"\x01zz\r\n0700H4f\r\n:0700H4f\r\n"} << true;
    // A second colon drops the partial frame and starts a new one.
    QTest::newRow("a colon starts afresh") << QList<QByteArray>{":07:0700H4f\r\n"} << true;
    QTest::newRow("wrong checksum") << QList<QByteArray>{":0700H4e\r\n"} << false;
    // The same body with an upper-case F is refused.
    QTest::newRow("upper-case digit") << QList<QByteArray>{":0700H4F\r\n"} << false;
    // A lone CR inside the frame spoils it.
    QTest::newRow("CR without LF inside") << QList<QByteArray>{":0700\rH4f\r\n"} << false;
}

void GaugeSimulatorTest::receivesCommands()
{
    QFETCH(QList<QByteArray>, writes);
    QFETCH(bool, answered);
    for (const QByteArray& bytes : writes) {
        QVERIFY(pc->write(bytes));
        QTest::qWait(20); // lets the simulator read each piece on its own
    }
    QCOMPARE(bodiesBeforeMarker(),
             answered ? QList<QByteArray>{HandshakeBody} : QList<QByteArray>{});
    // Refused frames never count as received commands; only the marker's B is recorded.
    QCOMPARE(sim->receivedCommands(), answered ? (QVector<char>{'H', 'B'}) : QVector<char>{'B'});
}

void GaugeSimulatorTest::silence()
{
    sim->setFiles({counting(1, 3)});
    QSignalSpy received(sim.get(), &GaugeSimulator::commandReceived);
    sim->setSilent(true);
    pc->send('H');
    pc->send('W');
    pc->send('F');
    // Waits until all three commands are received, so silence is lifted only after they were
    // handled.
    QTRY_COMPARE(received.count(), 3);
    sim->setSilent(false);
    // Nothing that went unanswered during silence is sent later.
    QCOMPARE(bodiesBeforeMarker(), QList<QByteArray>{});
    QCOMPARE(sim->receivedCommands(), (QVector<char>{'H', 'W', 'F', 'B'}));
}

void GaugeSimulatorTest::hangUpIsSeenByThePc()
{
    QVERIFY(exchange('H'));
    // After hangUp the PC side sees the hang-up, its writes fail, and the terminal can no longer
    // be opened.
    sim->hangUp();
    QVERIFY(sim->isHungUp());
    QTRY_VERIFY(pc->hungUp);
    QVERIFY(!pc->write(":0700H4f\r\n"));
    sim->sendReading(1234); // a dead line takes nothing, and nothing breaks
    const PcPort again(sim->slavePath());
    QVERIFY(!again.isOpen());
}

void GaugeSimulatorTest::portClosedAndReopened()
{
    QSignalSpy failed(sim.get(), &GaugeSimulator::lineFailed);
    QVERIFY(exchange('H'));
    pc->close();
    QTest::qWait(50); // time for a hang-up to reach the simulator, if it were to see one
    pc = std::make_unique<PcPort>(sim->slavePath());
    QVERIFY(pc->isOpen());
    QVERIFY(exchange('H'));
    QCOMPARE(pc->bodies, QList<QByteArray>{HandshakeBody});
    // Closing and reopening the PC side is not a line failure: no lineFailed signal, and the
    // simulator is not hung up.
    QCOMPARE(failed.count(), 0);
    QVERIFY(!sim->isHungUp());
}

void GaugeSimulatorTest::sendsOnDemand()
{
    // 124 data bytes fill a body to MaxBodyLength, as checked below.
    const QByteArray full(124, '\x5a');
    sim->sendReading(1234);
    sim->sendRawPacket(5, 'D', QByteArray("\xd2\x04\x10\x27", 4));
    sim->sendRawPacket(1, 'D', full);
    sim->sendDisconnect();
    sim->sendEndOfMeasurement();
    // These bytes go out as given, without framing or checksum; PcPort still collects the body,
    // which makes six.
    sim->sendBytes("\x05:0700H4F\r\n");
    QVERIFY(pc->waitForBodies(6));

    QCOMPARE(pc->bodies[0], QByteArray("0b00Dd20425"));
    TCommPacket four;
    QVERIFY(link::DecodePacket(pc->bodies[1], four));
    QCOMPARE(int(four.Address), 5);
    QCOMPARE(dataOf(four), QByteArray("\xd2\x04\x10\x27", 4));
    TCommPacket longest;
    QCOMPARE(pc->bodies[2].size(), link::MaxBodyLength);
    QVERIFY(link::DecodePacket(pc->bodies[2], longest));
    QCOMPARE(dataOf(longest), full);
    QCOMPARE(pc->bodies[3], DisconnectBody);
    QCOMPARE(pc->bodies[4], EndBody);
    QVERIFY(pc->raw.endsWith("\x05:0700H4F\r\n"));
    // Everything here was sent from the simulator side, so it has received nothing.
    QVERIFY(sim->receivedCommands().isEmpty());
}

void GaugeSimulatorTest::linkAs_data()
{
    QTest::addColumn<int>("comNumber");
    QTest::addColumn<QString>("before"); // what already stands at COMn
    QTest::addColumn<bool>("linked");
    // COM7 with nothing at the name gets linked.
    QTest::newRow("fresh") << 7 << QString() << true;
    QTest::newRow("stale link replaced") << 9 << "link" << true;
    // A plain file at the name is not replaced, and linkAs fails.
    QTest::newRow("plain file left alone") << 10 << "file" << false;
    // The numbers 0 and 17 lie outside those linkAs accepts.
    QTest::newRow("COM0") << 0 << QString() << false;
    QTest::newRow("COM17") << 17 << QString() << false;
}

void GaugeSimulatorTest::linkAs()
{
    QFETCH(int, comNumber);
    QFETCH(QString, before);
    QFETCH(bool, linked);
    QVERIFY(QDir().mkpath(serial::portFolder()));
    const QString path = serial::portFolder() + QStringLiteral("/COM%1").arg(comNumber);
    if (before == QLatin1String("link"))
        QVERIFY(QFile::link(QStringLiteral("/dev/pts/no-such-terminal"), path));
    if (before == QLatin1String("file")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

    QCOMPARE(sim->linkAs(comNumber), linked);
    if (!linked) {
        QVERIFY(!sim->errorString().isEmpty());
        // On refusal whatever stood there stays: a plain file remains a file, and otherwise no
        // file appears.
        QCOMPARE(QFileInfo(path).isFile(), before == QLatin1String("file"));
        // Removed so that later rows start from an empty name.
        QFile::remove(path);
        return;
    }
    QCOMPARE(sim->linkPath(), path);
    QCOMPARE(QFileInfo(path).symLinkTarget(), sim->slavePath());
    // Opens through the COMn device name, which resolves through the new link.
    pc = std::make_unique<PcPort>(serial::comDevice(comNumber));
    QVERIFY(pc->isOpen());
    QVERIFY(exchange('H'));
    QCOMPARE(pc->bodies, QList<QByteArray>{HandshakeBody});
    // After unlink, no link is left at the name.
    sim->unlink();
    QVERIFY(!QFileInfo(path).isSymLink());
}

void GaugeSimulatorTest::linkFollowsItsSimulator()
{
    const QString folder = serial::portFolder();
    auto first = std::make_unique<GaugeSimulator>();
    QVERIFY(first->linkAs(11));
    QVERIFY(first->linkAs(12)); // moves: COM11 goes away
    QVERIFY(!QFileInfo(folder + QStringLiteral("/COM11")).isSymLink());
    QCOMPARE(QFileInfo(folder + QStringLiteral("/COM12")).symLinkTarget(), first->slavePath());

    auto second = std::make_unique<GaugeSimulator>();
    QVERIFY(second->linkAs(12)); // takes the name over
    first.reset();               // and keeps it when the first one goes
    QCOMPARE(QFileInfo(folder + QStringLiteral("/COM12")).symLinkTarget(), second->slavePath());
    second.reset();
    // Destroying the simulator that holds the name removes its link.
    QVERIFY(!QFileInfo(folder + QStringLiteral("/COM12")).isSymLink());
}

// The port folder lies in a temporary data folder, set before the application reads it.
int main(int argc, char* argv[])
{
    // Lives for the whole run and is removed when main returns.
    const QTemporaryDir data;
    if (!data.isValid())
        return 1;
    // Set before QCoreApplication exists, so the port folder is found under this data folder.
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
    QCoreApplication app(argc, argv);
    GaugeSimulatorTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "GaugeSimulatorTest.moc"
