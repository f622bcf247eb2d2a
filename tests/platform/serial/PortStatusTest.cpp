/*
 * Checks portStatus and canOpenPort for a pseudo-terminal linked as a COM number. Each row sets up
 * one situation: a free port, a dangling link, the port open in this process or a child, a flock
 * on the device, or lock files that are live, old or stale. It then compares the reported state
 * and device path. When the port is reported free, the row also opens it for real. The same
 * executable doubles as the holding child: main diverts to holdPort when started with the hold
 * option. Further tests cover numbers outside the table and a device without access rights.
 */
#include "PtyPair.h"
#include "TestEnvironment.h"
#include "platform/serial/ComNames.h"
#include "platform/serial/PortLock.h"
#include "platform/serial/PortTest.h"
#include "platform/serial/SerialPort.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSysInfo>
#include <QTest>

#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace sonmetra::serial;
using sonmetra::serial::test::PtyPair;

namespace {

constexpr int Com = 5;
const char* const HoldOption = "--hold";

// The child process of the "another program" case: holds COMn open until its input closes.
int holdPort(int argc, char** argv)
{
    // The child opens COMn with its own SerialPort and writes "open\n" only after that, so the
    // parent probes only once the port is held.
    QCoreApplication app(argc, argv);
    VirtualClock clock;
    SerialPort port(clock);
    port.setComNumber(QByteArray(argv[2]).toInt());
    port.open();
    QFile out;
    if (!out.open(stdout, QIODevice::WriteOnly))
        return 1;
    out.write("open\n");
    out.flush();
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly))
        return 1;
    // Blocks until the parent closes this pipe, keeping the port open for the whole probe.
    in.readAll();
    return 0;
}

// A process id that surely belongs to no process now.
qint64 deadPid()
{
    // The child exits at once and is reaped by waitpid, so by the time the id is returned no
    // process of ours holds it.
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

} // namespace

// Makes the enum usable as a QTest data column and with QFETCH.
Q_DECLARE_METATYPE(PortStatus::State)

class PortStatusTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void portStatus_data();
    void portStatus();
    void numbersOutsideTheRange_data();
    void numbersOutsideTheRange();
    void noPermission();
};

void PortStatusTest::cleanup()
{
    QDir(portFolder()).removeRecursively();
}

void PortStatusTest::portStatus_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<PortStatus::State>("state");

    QTest::newRow("free pty") << "free" << PortStatus::State::Available;
    QTest::newRow("link to nothing") << "dangling" << PortStatus::State::NoDevice;
    QTest::newRow("open in another SerialPort") << "serialport" << PortStatus::State::Held;
    QTest::newRow("closed again") << "closed" << PortStatus::State::Available;
    QTest::newRow("open in another process") << "process" << PortStatus::State::Held;
    QTest::newRow("flock by another program") << "flock" << PortStatus::State::Held;
    QTest::newRow("lock file of a live program") << "lockfile" << PortStatus::State::Held;
    QTest::newRow("old lock file of a live program") << "old" << PortStatus::State::Held;
    QTest::newRow("stale lock file") << "stale" << PortStatus::State::Available;
}

void PortStatusTest::portStatus()
{
    QFETCH(QString, situation);
    QFETCH(PortStatus::State, state);
    PtyPair pty;
    QVERIFY(pty.isValid());
    QVERIFY(pty.linkAs(Com));

    VirtualClock clock;
    SerialPort other(clock);
    other.setComNumber(Com);
    QProcess holder;
    // Declared for every row but locked only in the "lockfile" case; it is released when the row
    // ends.
    QLockFile lockFile(lockFilePath(pty.slavePath()));
    int fd = -1;
    // The scope guards close the flocked descriptor and delete a planted lock file on every exit,
    // including a failed QVERIFY.
    const auto closeFd = qScopeGuard([&fd] {
        if (fd >= 0)
            ::close(fd);
    });
    QString device = pty.slavePath();
    QString plantedLock;
    const auto removePlanted = qScopeGuard([&plantedLock] {
        if (!plantedLock.isEmpty())
            QFile::remove(plantedLock);
    });

    if (situation == "dangling") {
        QVERIFY(QFile::remove(portFolder() + QStringLiteral("/COM%1").arg(Com)));
        device = portFolder() + QStringLiteral("/COM%1").arg(Com);
        QVERIFY(QFile::link(portFolder() + QStringLiteral("/unplugged"), device));
    } else if (situation == "serialport") {
        other.open();
    } else if (situation == "closed") {
        other.open();
        other.close();
    } else if (situation == "process") {
        holder.start(QCoreApplication::applicationFilePath(),
                     {QString::fromLatin1(HoldOption), QString::number(Com)});
        QVERIFY(holder.waitForReadyRead(10000));
        QCOMPARE(holder.readLine(), QByteArray("open\n"));
    } else if (situation == "flock") {
        fd = ::open(pty.slavePath().toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        QVERIFY(fd >= 0);
        QCOMPARE(::flock(fd, LOCK_EX | LOCK_NB), 0);
    } else if (situation == "lockfile") {
        QVERIFY(lockFile.tryLock(0));
    } else if (situation == "old") {
        // Written the UUCP way, without the flock Qt adds, by a program that is still running.
        const QString path = lockFilePath(pty.slavePath());
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        // The lock names this test's own live process, so its age alone must not make the port
        // count as free.
        old.write(QByteArray::number(QCoreApplication::applicationPid()) + '\n' +
                  QFile::encodeName(QCoreApplication::applicationFilePath()) + '\n' +
                  QSysInfo::machineHostName().toUtf8() + '\n');
        old.close();
        QVERIFY(old.open(QIODevice::ReadWrite));
        // Backdating the file by an hour checks that a lock is judged by its process and not by
        // its modification time.
        QVERIFY(old.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                                QFileDevice::FileModificationTime));
        plantedLock = path;
    } else if (situation == "stale") {
        QFile stale(lockFilePath(pty.slavePath()));
        QVERIFY(stale.open(QIODevice::WriteOnly));
        // The recorded process is dead, so the lock counts as stale and the port as available.
        stale.write(QByteArray::number(deadPid()) + "\nsomething\n" +
                    QSysInfo::machineHostName().toUtf8() + "\n");
    }

    const PortStatus status = sonmetra::serial::portStatus(Com);
    QCOMPARE(status.state, state);
    QCOMPARE(status.device, device);
    // canOpenPort must agree with portStatus: true only for Available.
    QCOMPARE(canOpenPort(Com), state == PortStatus::State::Available);
    if (state == PortStatus::State::Available) {
        // And the port really opens, while the probe itself left no lock behind.
        other.open();
        QVERIFY(other.isOpen());
        other.close();
    }

    if (holder.state() != QProcess::NotRunning) {
        // Closing the child's input ends its read, so it exits with 0 and its port is released
        // before the next row.
        holder.closeWriteChannel();
        QVERIFY(holder.waitForFinished(10000));
        QCOMPARE(holder.exitCode(), 0);
    }
}

void PortStatusTest::numbersOutsideTheRange_data()
{
    QTest::addColumn<int>("number");

    QTest::newRow("0") << 0;
    QTest::newRow("17") << 17;
}

void PortStatusTest::numbersOutsideTheRange()
{
    QFETCH(int, number);
    PtyPair pty;
    QVERIFY(pty.isValid());
    // A COM0 or COM17 link can exist, but numbers outside 1–16 still report NoDevice with no path.
    QVERIFY(pty.linkAs(number)); // a link cannot give a number beyond the picker's range

    const PortStatus status = sonmetra::serial::portStatus(number);
    QCOMPARE(status.state, PortStatus::State::NoDevice);
    QVERIFY(status.device.isEmpty());
    QVERIFY(!canOpenPort(number));
}

void PortStatusTest::noPermission()
{
    // File permissions do not stop root, so a device with mode 0 would still open.
    if (::geteuid() == 0)
        QSKIP("root may open any device");
    PtyPair pty;
    QVERIFY(pty.isValid());
    QVERIFY(pty.linkAs(Com));
    // Mode 0 takes away all access, which portStatus must report as NoPermission together with a
    // reason.
    QCOMPARE(::chmod(pty.slavePath().toLocal8Bit().constData(), 0), 0);

    const PortStatus status = sonmetra::serial::portStatus(Com);
    QCOMPARE(status.state, PortStatus::State::NoPermission);
    QVERIFY(!status.detail.isEmpty());
}

int main(int argc, char** argv)
{
    // In the holding child the arguments are the option and the COM number; it runs holdPort and
    // never reaches the test setup.
    if (argc == 3 && qstrcmp(argv[1], HoldOption) == 0)
        return holdPort(argc, argv);
    const sonmetra::serial::test::TestEnvironment environment;
    QCoreApplication app(argc, argv);
    if (!environment.isValid())
        qFatal("cannot set up the test folders");
    PortStatusTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "PortStatusTest.moc"
