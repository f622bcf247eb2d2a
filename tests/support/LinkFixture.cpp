/*
 * Wraps a link made against the simulator. Each of the link's signals is connected either to
 * `record`, which appends a short text to `events`, or to the message boxes the main window would
 * show. A test then reads `events` in order. The link is built with the rig's clock and no parent,
 * and `owned` is its only owner.
 */
#include "support/LinkFixture.h"

#include "link/InstrumentLink.h"
#include "link/LinkTexts.h"
#include "platform/ui/ErrorGuard.h"
#include "platform/ui/MessageService.h"

#include <QTest>

namespace sonmetra::test {

LinkFixture::LinkFixture(const link::GaugeModel& linked, const link::GaugeModel& simulated)
    : SimulatorRig(simulated), owned(std::make_unique<link::InstrumentLink>(clock, nullptr, linked))
{
    using link::InstrumentLink;
    // Points the rig's `link` at the owned instance, so code working on the rig drives this link.
    link = owned.get();
    // Each connection below takes a copy of `record`, which captures `this`. None of these
    // connections has a context object, so they last exactly as long as the link does.
    const auto record = [this](const QString& event) { events << event; };
    QObject::connect(link, &InstrumentLink::handshakeStarted, [this] {
        // A failed QVERIFY2 here only leaves the lambda, but the running test is still marked
        // failed, so a nested or unmatched handshake is reported.
        QVERIFY2(!connectingShown, "a handshake started while one ran");
        connectingShown = true;
    });
    QObject::connect(link, &InstrumentLink::handshakeEnded, [this] {
        QVERIFY2(connectingShown, "a handshake ended that had not started");
        connectingShown = false;
    });
    // General failures only show the default error box and add nothing to `events`.
    QObject::connect(link, &InstrumentLink::failed,
                     [](const QString& text) { ui::showDefaultError(text); });
    QObject::connect(link, &InstrumentLink::connected, [record] { record("connected"); });
    // The boxes the program shows for the link's failures, as the main window shows them.
    QObject::connect(link, &InstrumentLink::handshakeFailed, [record](const QString& text) {
        ui::showMessage(text, QString::fromLatin1(linktext::ConnectionFailedTitle),
                        ui::MessageIcon::Warning);
        record("handshakeFailed");
    });
    // Communication errors show an error box but are not recorded, unlike handshakeFailed.
    QObject::connect(link, &InstrumentLink::commError, [](const QString& text) {
        ui::showMessage(text, QString::fromLatin1(linktext::CommErrorTitle),
                        ui::MessageIcon::Error);
    });
    QObject::connect(link, &InstrumentLink::disconnected, [record] { record("disconnected"); });
    QObject::connect(link, &InstrumentLink::liveReading, [record](float millimetres) {
        // Two decimals, so a reading of 12.3 mm is recorded as "liveReading 12.30".
        record(QStringLiteral("liveReading %1").arg(double(millimetres), 0, 'f', 2));
    });
    QObject::connect(
        link, &InstrumentLink::fileBlock, [record](int file, const QList<float>& millimetres) {
            // Records the block's address and its number of readings, for example "fileBlock 2
            // 62".
            record(QStringLiteral("fileBlock %1 %2").arg(file).arg(millimetres.size()));
        });
    QObject::connect(link, &InstrumentLink::downloadFinished,
                     [record] { record("downloadFinished"); });
    QObject::connect(link, &InstrumentLink::downloadFailed, [record] { record("downloadFailed"); });
    QObject::connect(link, &InstrumentLink::measurementEnded,
                     [record] { record("measurementEnded"); });
    QObject::connect(link, &InstrumentLink::statusText,
                     [record](const QString& text) { record(QStringLiteral("status ") + text); });
    QObject::connect(link, &InstrumentLink::portFailed, [record](bool wasConnected) {
        record(wasConnected ? "portFailed connected" : "portFailed unconnected");
    });
}

LinkFixture::~LinkFixture()
{
    // Closes the link while `owned` still holds it, before the members are destroyed.
    closeLink();
}

int LinkFixture::blockReadings() const
{
    int readings = 0;
    // section(' ', 2) takes the third field, so "fileBlock 2 62" adds 62.
    for (const QString& event : events)
        if (event.startsWith(QLatin1String("fileBlock ")))
            readings += event.section(QLatin1Char(' '), 2).toInt();
    return readings;
}

} // namespace sonmetra::test
