#pragma once

#include "link/CommRec.h"

#include <QObject>
#include <QString>

#include <memory>

class QWidget;

namespace sonmetra {

class TfrmComTest;

namespace serial {
class Clock;
class SerialPort;
} // namespace serial

namespace link {

struct TCommPacket;

// The link with the instrument: the serial port, the link record, the command transactions with
// their response timer and re-sends, connecting and disconnecting, and the dispatch of what
// arrives. What the dispatch hands on to the rest of the program leaves as signals, emitted
// synchronously in the order the conversation needs (a block is stored before it is acknowledged).
class InstrumentLink : public QObject
{
    Q_OBJECT

public:
    // The serial service keeps time with `clock`; tests give a virtual one. The Connecting window
    // stands over `window`, which may be null.
    InstrumentLink(serial::Clock& clock, QWidget* window);
    ~InstrumentLink() override;

    TCommRec CommRec;
    // The serial port with its packet collector, timer triggers and lights.
    serial::SerialPort* const ComPort1;
    // Shown while a handshake runs; exists as long as the link.
    const std::unique_ptr<TfrmComTest> frmComTest;

    // Command transactions.
    void SendCommand(char letter);
    bool SendPacket(const TCommPacket& packet);
    void ResendLast();
    bool CheckIdle();
    void CommRetry();
    void ComPort1TriggerTimer(quint16 handle);
    void DataPacketStringPacket(const QByteArray& body);
    void HandlePacket(const QByteArray& body);

    // The port.
    void OpenPort();
    void ClosePort();
    // Lets queued bytes leave the PC, waiting at most `ms`.
    void drainOutput(int ms);

signals:
    // The handshake was answered; the Connecting window is closed and the link idle.
    void connected();
    // No answer to the handshake: the port is closed and the operator told.
    void handshakeFailed();
    // The connection has ended and the port is closed.
    void disconnected();
    // A 'D' while measuring, and a 'D' while downloading (before its 'Y' is sent). The packet and
    // its data live only while the signal is delivered.
    void liveReading(const sonmetra::link::TCommPacket& packet);
    void fileBlock(const sonmetra::link::TCommPacket& packet);
    // 'Z' ended the download; the link is idle.
    void downloadFinished();
    // The download was given up after its re-sends; the link is idle.
    void downloadFailed();
    // 'Z' from the instrument ended the measurement; the link is idle.
    void measurementEnded();
    // The running activity as the operator reads it; empty when nothing is to be said.
    void statusText(const QString& text);
    // The open port broke under the program (cable pulled, adapter removed) and is closed now;
    // emitted before the operator is told.
    void portFailed(bool wasConnected);
    // The serial lights: RX while bytes arrive, TX while bytes leave.
    void lightsChanged(bool rx, bool tx);

private:
    // Sends the last packet again if the output buffer has room for it now.
    void sendTxBuffer();
    void ComPort1Failed();
    // The connection ends: the port is closed and the link idle and not connected.
    void endConnection();
};

} // namespace link
} // namespace sonmetra
