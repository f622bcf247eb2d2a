/*
 * Checks how a COM number is mapped to a device path. A fixed table covers COM1 to COM16, and a
 * symlink named COMn in the port folder takes precedence over that table. comDevice gives the path
 * to use, and comDeviceResolved follows symlinks to their final target. The port folder is removed
 * after each test run, so links never carry over between rows.
 */
#include "platform/serial/ComNames.h"
#include "PtyPair.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace sonmetra::serial;
using sonmetra::serial::test::PtyPair;

class ComNamesTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void fixedTable_data();
    void fixedTable();
    void linkInPortFolderComesFirst_data();
    void linkInPortFolderComesFirst();
};

void ComNamesTest::cleanup()
{
    QDir(portFolder()).removeRecursively();
}

void ComNamesTest::fixedTable_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("device");

    // The fixed table maps COM1–4 to ttyS0–3, COM5–12 to ttyUSB0–7 and COM13–16 to ttyACM0–3, e.g.
    // COM12 is the eighth USB slot, ttyUSB7.
    QTest::newRow("COM1") << 1 << "/dev/ttyS0";
    QTest::newRow("COM4") << 4 << "/dev/ttyS3";
    QTest::newRow("COM5") << 5 << "/dev/ttyUSB0";
    QTest::newRow("COM12") << 12 << "/dev/ttyUSB7";
    QTest::newRow("COM13") << 13 << "/dev/ttyACM0";
    QTest::newRow("COM16") << 16 << "/dev/ttyACM3";
    // Numbers outside 1–16 map to an empty path rather than being clamped.
    QTest::newRow("COM0") << 0 << "";
    QTest::newRow("COM17") << 17 << "";
    QTest::newRow("negative") << -3 << "";
}

void ComNamesTest::fixedTable()
{
    QFETCH(int, number);
    QFETCH(QString, device);

    QCOMPARE(comDevice(number), device);
    // Without a link there is nothing to follow, so the resolved path equals the table entry.
    QCOMPARE(comDeviceResolved(number), device);
}

void ComNamesTest::linkInPortFolderComesFirst_data()
{
    QTest::addColumn<QString>("kind");

    QTest::newRow("link to a device") << "direct";
    QTest::newRow("link to a link") << "chained";
    QTest::newRow("link to nothing") << "dangling";
}

void ComNamesTest::linkInPortFolderComesFirst()
{
    QFETCH(QString, kind);
    PtyPair pty;
    QVERIFY(pty.isValid());
    QVERIFY(QDir().mkpath(portFolder()));
    const QString link = portFolder() + QStringLiteral("/COM2");
    const QString middle = portFolder() + QStringLiteral("/adapter");
    const QString missing = portFolder() + QStringLiteral("/gone");

    QString expectedResolved;
    if (kind == "direct") {
        QVERIFY(QFile::link(pty.slavePath(), link));
        expectedResolved = pty.slavePath();
    } else if (kind == "chained") {
        QVERIFY(QFile::link(pty.slavePath(), middle));
        QVERIFY(QFile::link(middle, link));
        expectedResolved = pty.slavePath();
    } else {
        // A dangling link cannot be followed, so the resolved path stays the link itself instead
        // of becoming empty.
        QVERIFY(QFile::link(missing, link));
        expectedResolved = link;
    }

    QCOMPARE(comDevice(2), link);
    QCOMPARE(comDeviceResolved(2), expectedResolved);
    // A link for COM2 leaves the other numbers on the fixed table.
    QCOMPARE(comDevice(1), QStringLiteral("/dev/ttyS0"));

    QVERIFY(QFile::remove(link));
    // Once the link is gone, COM2 falls back to its table entry.
    QCOMPARE(comDevice(2), QStringLiteral("/dev/ttyS1"));
}

int main(int argc, char** argv)
{
    const sonmetra::serial::test::TestEnvironment environment;
    QCoreApplication app(argc, argv);
    // The test folders must exist before any row runs; without them the run is stopped.
    if (!environment.isValid())
        qFatal("cannot set up the test folders");
    ComNamesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ComNamesTest.moc"
