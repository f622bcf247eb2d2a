/*
 * Builds a test rig around the gauge simulator. The constructor points XDG_DATA_HOME at the
 * temporary work folder and fills the port folder with COM links that lead nowhere. It then makes
 * the work folder current and only then links the simulator as COM16. The helpers drive the
 * handshake and read back the command letters the simulator heard.
 */
#include "support/SimulatorRig.h"

#include "support/LinkProbe.h"

#include "gauge-sim/GaugeSimulator.h"
#include "link/InstrumentLink.h"
#include "platform/serial/ComNames.h"
#include "platform/ui/MessageRecorder.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace sonmetra::test {

SimulatorRig::SimulatorRig(const link::GaugeModel& simulated)
    : previousDirectory(QDir::currentPath())
{
    // Must come before portFolder() is first used, because the port folder lies under the data
    // folder set here.
    qputenv("XDG_DATA_HOME", work.filePath(QStringLiteral("data")).toLocal8Bit());
    QDir().mkpath(portFolder());
    for (int n = serial::FirstComNumber; n <= serial::LastComNumber; ++n)
        linkNowhere(n);
    QDir::setCurrent(work.path());
    messages = std::make_unique<ui::MessageRecorder>();
    gauge = std::make_unique<sim::GaugeSimulator>(simulated);
    // Drops the no-device link just made for COM16, so the simulator can take that name.
    QFile::remove(portFolder() + QStringLiteral("/COM%1").arg(ComNumber));
    gauge->linkAs(ComNumber);
}

SimulatorRig::~SimulatorRig()
{
    // The recorder is released before the old working directory is restored; the remaining members
    // go afterwards, in reverse order of declaration.
    messages.reset();
    QDir::setCurrent(previousDirectory);
}

void SimulatorRig::closeLink()
{
    // The order matters: the port of the link under test closes first, and only then does the
    // simulator end.
    probe(link).ClosePort();
    gauge.reset();
}

QString SimulatorRig::portFolder() const
{
    return serial::portFolder();
}

void SimulatorRig::linkNowhere(int comNumber) const
{
    const QString link = portFolder() + QStringLiteral("/COM%1").arg(comNumber);
    QFile::remove(link);
    QFile::link(work.filePath(QStringLiteral("no-device-%1").arg(comNumber)), link);
}

void SimulatorRig::startHandshake()
{
    test::startHandshake(link, ComNumber);
}

bool SimulatorRig::connectInstrument()
{
    startHandshake();
    // Polls the event loop for up to 5000 ms; the result is false if the link never reports
    // connected.
    return QTest::qWaitFor([this] { return link->isConnected(); }, 5000);
}

QString SimulatorRig::received() const
{
    QString letters;
    for (char c : gauge->receivedCommands())
        letters += QLatin1Char(c);
    return letters;
}

QString SimulatorRig::awaitReceived(const QString& expected) const
{
    // The timeout result is dropped on purpose: the caller compares the returned string, so a
    // mismatch shows what did arrive.
    static_cast<void>(QTest::qWaitFor([&] { return received() == expected; }, 5000));
    return received();
}

void SimulatorRig::settle()
{
    QTest::qWait(50);
}

} // namespace sonmetra::test
