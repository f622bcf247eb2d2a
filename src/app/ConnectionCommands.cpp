// Connecting to the instrument and disconnecting from it, as the window shows it.

#include "app/MainWindow.h"

#include "link/InstrumentLink.h"
#include "link/LinkTexts.h"
#include "link/PortPicker.h"
#include "platform/ui/MessageService.h"

#include <optional>

namespace sonmetra {

// Acts as a toggle. Disconnecting only starts the link's work here; the window changes again when
// the link's disconnected signal reaches ShowDisconnected.
void TfrmMain::btnCommClick()
{
    if (link->isConnected()) {
        enterSituation(Situation::Disconnecting);
        setStatusPanel(1, linktext::text(linktext::Disconnecting));
        link->disconnectInstrument();
        return;
    }
    enterSituation(Situation::Connecting);
    // Stays empty if the picker is cancelled.
    std::optional<quint16> port;
    {
        // The picker lives only within this block, so the dialog is gone before the link starts
        // connecting.
        TfrmComset picker(this);
        if (picker.exec() == QDialog::Accepted)
            port = picker.chosenPort();
    }
    if (!port) {
        enterSituation(Situation::ConnectAborted);
        return;
    }
    // If connectTo throws, the command row is reset and the exception goes on to the guard around
    // the click handler.
    try {
        link->connectTo(*port);
    } catch (...) {
        // The default error handler reports the failure; the operator may pick a port again.
        enterSituation(Situation::ConnectAborted);
        throw;
    }
}

void TfrmMain::ShowConnected()
{
    enterSituation(Situation::Connected);
    // The Connected text takes the port number through arg.
    setStatusPanel(0, linktext::text(linktext::Connected).arg(link->comNumber()));
    setStatusPanel(1, QString());
}

void TfrmMain::ShowConnectFailed(const QString& text)
{
    ui::showMessage(text, linktext::text(linktext::ConnectionFailedTitle),
                    ui::MessageIcon::Warning);
    enterSituation(Situation::ConnectAborted);
}

void TfrmMain::ShowDisconnected()
{
    // Stops a running measurement first; the Disconnected row then overrides START and FILE.
    ShowMeasureStopped();
    enterSituation(Situation::Disconnected);
    setStatusPanel(0, linktext::text(linktext::NotConnected));
    setStatusPanel(1, QString());
}

void TfrmMain::ShowCommError(const QString& text)
{
    ui::showMessage(text, linktext::text(linktext::CommErrorTitle), ui::MessageIcon::Error);
}

// A failure during connecting only reopens CONN; a failure after connecting is handled as a
// disconnect.
void TfrmMain::portFailed(bool wasConnected)
{
    if (wasConnected)
        ShowDisconnected();
    else
        enterSituation(Situation::ConnectAborted);
}

} // namespace sonmetra
