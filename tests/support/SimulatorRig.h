#pragma once

#include "link/codec/GaugeModel.h"
#include "platform/serial/Clock.h"

#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace sonmetra {
namespace link {
class InstrumentLink;
}
namespace sim {
class GaugeSimulator;
}
namespace ui {
class MessageRecorder;
}
} // namespace sonmetra

namespace sonmetra::test {

// The instrument simulator on a real pseudo-terminal, linked as COM16 in a port folder of its
// own, with virtual time for the link. The working directory is a fresh temporary folder, so the
// traffic log lands there. Every message box is answered OK and recorded. The fixtures built on it
// set `link` to the link under test. The simulator plays a gauge of `simulated`.
class SimulatorRig
{
public:
    static constexpr int ComNumber = 16;

    explicit SimulatorRig(const link::GaugeModel& simulated = link::ThicknessGauge);
    virtual ~SimulatorRig();

    serial::VirtualClock clock;
    std::unique_ptr<sim::GaugeSimulator> gauge;
    std::unique_ptr<ui::MessageRecorder> messages;
    link::InstrumentLink* link = nullptr;

    // Opens COM16 and sends 'H', as the connect command does after the picker.
    void startHandshake();
    // The whole handshake, answered by the simulator. True once connected.
    bool connectInstrument();

    // The command letters the simulator has received, in order.
    QString received() const;
    // Waits up to 5 s until the simulator has received exactly `expected`; returns what it has.
    QString awaitReceived(const QString& expected) const;
    // Spins the event loop briefly, so that whatever is on the line arrives.
    static void settle();

    QString workingDirectory() const { return work.path(); }

    // Makes COMn a link in the port folder; a number without a simulator points nowhere, so that
    // the machine's own serial ports never take part.
    void linkNowhere(int comNumber) const;
    QString portFolder() const;

protected:
    // Closes the port of the link under test and ends the simulator, before the link goes.
    void closeLink();

private:
    QTemporaryDir work;
    QString previousDirectory;
};

} // namespace sonmetra::test
