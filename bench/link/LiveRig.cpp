/*
 * Helpers for the live-stream benchmarks: start the simulator as its own process and wait for its
 * port link to appear, connect a main window to it through the handshake, and read this process's
 * resident memory from /proc.
 */
#include "LiveRig.h"

#include "app/MainWindow.h"
#include "link/InstrumentLink.h"
#include "support/LinkProbe.h"
#include "support/WindowFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

namespace sonmetra::bench {

bool startSimulator(QProcess& gauge, const QString& dataHome, const QStringList& options)
{
    gauge.start(QStringLiteral(SONMETRA_GAUGE_SIM),
                QStringList{QStringLiteral("--com"), QStringLiteral("16")} + options);
    const QString link = QDir(dataHome).filePath(QStringLiteral("sonmetra/ports/COM16"));
    // Readiness is taken from the link under the port folder becoming a symbolic link.
    return QTest::qWaitFor([&] { return QFileInfo(link).isSymLink(); }, 10000);
}

bool connectWindow(TfrmMain& window)
{
    link::InstrumentLink* const instrument = test::linkOf(window);
    test::startHandshake(instrument, 16);
    return QTest::qWaitFor([&] { return instrument->isConnected(); }, 5000);
}

long residentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').front().toLong();
    return -1;
}

} // namespace sonmetra::bench
