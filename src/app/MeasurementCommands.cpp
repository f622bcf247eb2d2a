// Live measurement: START/STOP and the readings that arrive while measuring.

#include "app/MainWindow.h"

#include "link/InstrumentLink.h"
#include "readings/DataSession.h"

namespace sonmetra {

// Acts only when the link is idle or measuring; in any other link state the click does nothing.
void TfrmMain::btnWaitDataClick()
{
    if (link->isIdle()) {
        link->startMeasuring();
        ShowMeasuring();
    } else if (link->isMeasuring()) {
        link->stopMeasuring();
        ShowMeasureStopped();
    }
}

void TfrmMain::ShowMeasuring()
{
    // The session is readied for live readings before the command row shows the Measuring
    // situation.
    dataSession->startLiveReadings();
    enterSituation(Situation::Measuring);
    setStatusPanel(1, QStringLiteral("  Receiving measurement data..."));
}

void TfrmMain::ShowMeasureStopped()
{
    enterSituation(Situation::MeasureStopped);
    // Empty text clears the activity panel.
    setStatusPanel(1, QString());
}

void TfrmMain::AddLiveReading(float millimetres)
{
    dataSession->appendLiveReading(millimetres);
}

} // namespace sonmetra
