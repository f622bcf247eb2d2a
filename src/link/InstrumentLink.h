#pragma once

#include "link/CommRec.h"
#include "link/codec/GaugeModel.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>

namespace sonmetra {

namespace serial {
class Clock;
class SerialPort;
} // namespace serial

namespace test {
class LinkProbe;
} // namespace test

namespace link {

struct TCommPacket;

// The link with the instrument. Verbs go in (connect to a COM number, disconnect, start and stop
// measuring, download the files) and decoded values come out as signals, emitted synchronously in
// the order the conversation needs (a block is handed on before it is acknowledged). The serial
// port, the link record, the protocol letters and the codec stay in here; the link holds no widget
// and shows no message box: what the operator must read leaves as a signal with its text.
class InstrumentLink : public QObject
{
    Q_OBJECT

public:
    // The serial service keeps time with `clock`; tests give a virtual one. The gauge at the far
    // end is of `model`.
    InstrumentLink(serial::Clock& clock, QObject* parent, const GaugeModel& model = ThicknessGauge);
    ~InstrumentLink() override;

    bool isConnected() const { return CommRec.Connected; }
    bool isMeasuring() const { return CommRec.Task == ctMeasuring; }
    bool isIdle() const { return CommRec.Task == ctIdle; }
    quint16 comNumber() const { return CommRec.ComNumber; }
    const GaugeModel& model() const { return gauge; }

    // True when no transaction runs; otherwise the operator is told the link is busy.
    bool CheckIdle();

    // Opens COM `comNumber` and starts the handshake; a busy link does nothing. A port that will
    // not open throws its failure, and no handshake starts.
    void connectTo(quint16 comNumber);
    // Asks the instrument to end the connection, whatever runs.
    void disconnectInstrument();
    void startMeasuring();
    // Asks the instrument to stop; the link is idle at once and takes no further reading.
    void stopMeasuring();
    void downloadFiles();
    // Leaving the program: a connected instrument is told goodbye, which may take `drainMs` to
    // leave the PC, and the port is closed.
    void closeForExit(int drainMs);

signals:
    // A handshake begins ('H' is sent on the open port), and it has ended, however it ended: the
    // operator sees that it runs. Every start is followed by one end, before the signal that says
    // how it ended.
    void handshakeStarted();
    void handshakeEnded();
    // The handshake was answered; the link is idle.
    void connected();
    // No answer to the handshake: the port is closed; `text` tells the operator.
    void handshakeFailed(const QString& text);
    // The connection has ended and the port is closed.
    void disconnected();
    // A live reading while measuring, in millimetres.
    void liveReading(float millimetres);
    // A block of a stored file while downloading: the instrument's file number (0 to the model's
    // stored files - 1) and its readings in millimetres; handed on before the block is
    // acknowledged.
    void fileBlock(int file, const QList<float>& millimetres);
    // 'Z' ended the download; the link is idle.
    void downloadFinished();
    // The download was given up after its re-sends; the link is idle.
    void downloadFailed();
    // The instrument ended the measurement; the link is idle.
    void measurementEnded();
    // The running activity as the operator reads it; empty when nothing is to be said.
    void statusText(const QString& text);
    // A failure of the conversation, in the operator's words ("Comm Error").
    void commError(const QString& text);
    // The open port broke under the program (cable pulled, adapter removed) and is closed now;
    // emitted before the operator is told through commError, whose text carries the port's own
    // reason.
    void portFailed(bool wasConnected);
    // A failure of the platform under the link (the port's close, the traffic log), in the words
    // of the failure itself; the link has gone on as far as it could.
    void failed(const QString& text);
    // The serial lights: RX while bytes arrive, TX while bytes leave.
    void lightsChanged(bool rx, bool tx);

private:
    friend class test::LinkProbe;

    // Command transactions.
    void SendCommand(char letter);
    bool SendPacket(const TCommPacket& packet);
    void ResendLast();
    void CommRetry();
    void ResponseTimerExpired(quint16 handle);
    void PacketReceived(const QByteArray& body);
    void HandlePacket(const QByteArray& body);
    // Sends the last packet again if the output buffer has room for it now.
    void sendTxBuffer();

    // The port.
    void OpenPort();
    void ClosePort();
    // `reason` is the serial service's text: what failed, and a traffic log it could not write.
    void PortBroke(const QString& reason);
    // The connection ends: the port is closed and the link idle and not connected.
    void endConnection();
    // Runs an entry point of the event loop; a platform failure in it leaves as failed().
    template <class Handler> void reporting(Handler&& handler);

    const GaugeModel gauge;
    TCommRec CommRec;
    // The serial port with its packet collector, timer triggers and lights.
    serial::SerialPort* const ComPort1;
};

} // namespace link
} // namespace sonmetra
