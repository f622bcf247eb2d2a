#pragma once

#include "support/Controls.h"
#include "support/SimulatorRig.h"

#include <QObject>
#include <QString>

#include <memory>

class QLabel;

namespace sonmetra {
class TfrmMain;
namespace readings {
class DataSession;
class ReadingsView;
} // namespace readings
} // namespace sonmetra

namespace sonmetra::test {

// The parts of a main window that its tests reach by name, as a screen reader or robot would.
link::InstrumentLink* linkOf(const TfrmMain& window);
readings::DataSession& sessionOf(const TfrmMain& window);
readings::ReadingsView* viewOf(const TfrmMain& window);
// The text of status-bar panel 0 (the connection) or 1 (the running activity).
QString statusText(const TfrmMain& window, int panel);

// The whole main window, with its link, against the simulator.
class WindowFixture : public SimulatorRig
{
public:
    WindowFixture();
    ~WindowFixture() override;

    std::unique_ptr<TfrmMain> window;
};

} // namespace sonmetra::test
