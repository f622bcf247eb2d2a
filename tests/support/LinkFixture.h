#pragma once

#include "support/SimulatorRig.h"

#include <QString>
#include <QStringList>

namespace sonmetra::test {

// The instrument link alone, with no main window, against the simulator. Everything the link hands
// on is recorded in `events`, in order: "connected", "handshakeFailed", "disconnected",
// "liveReading 12.34", "fileBlock 2 62" (address and readings), "downloadFinished",
// "downloadFailed", "measurementEnded", "status <text>", "portFailed connected|unconnected".
// `connectingShown` follows the handshake's start and end, as the Connecting window does; the
// link's failures are shown as boxes, as the main window shows them.
class LinkFixture : public SimulatorRig
{
public:
    LinkFixture() : LinkFixture(link::ThicknessGauge, link::ThicknessGauge) {}
    // The link expects a gauge of `linked`; the simulator plays one of `simulated`.
    LinkFixture(const link::GaugeModel& linked, const link::GaugeModel& simulated);
    ~LinkFixture() override;

    QStringList events;
    bool connectingShown = false;

    // The readings the file blocks have brought so far.
    int blockReadings() const;

private:
    std::unique_ptr<link::InstrumentLink> owned;
};

} // namespace sonmetra::test
