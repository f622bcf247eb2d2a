// Connecting to the instrument and disconnecting from it, as the window shows it.

#include "app/MainWindow.h"

#include "link/ConnectingWindow.h"
#include "link/InstrumentLink.h"
#include "link/LinkTexts.h"
#include "link/PortPicker.h"

#include <optional>

namespace sonmetra {

void TfrmMain::btnCommClick()
{
    if (link->CommRec.Connected) {
        enterSituation(Situation::Disconnecting);
        setStatusPanel(1, QString::fromLatin1(linktext::Disconnecting));
        // No CheckIdle: the disconnect replaces whatever runs, a download or a measurement too.
        link->SendCommand('B');
        return;
    }
    enterSituation(Situation::Connecting);
    std::optional<quint16> port;
    {
        TfrmComset picker(this);
        if (picker.exec() == QDialog::Accepted)
            port = picker.chosenPort();
    }
    if (!port) {
        enterSituation(Situation::ConnectAborted);
        return;
    }
    link->CommRec.ComNumber = *port;
    if (!link->CheckIdle())
        return;
    link->frmComTest->showCentred();
    try {
        link->OpenPort();
    } catch (...) {
        // The default error handler reports the failure; the operator may pick a port again.
        link->frmComTest->hide();
        enterSituation(Situation::ConnectAborted);
        throw;
    }
    link->SendCommand('H');
}

void TfrmMain::ShowConnected()
{
    enterSituation(Situation::Connected);
    setStatusPanel(0, QString::fromLatin1(linktext::Connected).arg(link->CommRec.ComNumber));
    setStatusPanel(1, QString());
}

void TfrmMain::ShowDisconnected()
{
    ShowMeasureStopped();
    enterSituation(Situation::Disconnected);
    setStatusPanel(0, QString::fromLatin1(linktext::NotConnected));
    setStatusPanel(1, QString());
}

void TfrmMain::portFailed(bool wasConnected)
{
    if (wasConnected)
        ShowDisconnected();
    else
        enterSituation(Situation::ConnectAborted);
}

} // namespace sonmetra
