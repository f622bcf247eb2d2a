#include "link/InstrumentLink.h"

#include "link/LinkTexts.h"
#include "link/codec/PacketCodec.h"
#include "platform/error/PlatformError.h"
#include "platform/serial/SerialPort.h"
#include "platform/ui/ErrorGuard.h"

#include <QStringList>

#include <algorithm>

namespace sonmetra::link {

namespace {

// The link's own words first, then each line of the port's reason (the device's failure and,
// when it could not be written, the traffic log's) as a sentence of its own.
QString brokenPortText(const QString& reason)
{
    QString text = linktext::text(linktext::RemoteError);
    const QStringList lines = reason.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (!lines.isEmpty())
        text += QStringLiteral("\r\n");
    for (const QString& line : lines)
        text += QStringLiteral("\r\n") + ui::defaultErrorText(line);
    return text;
}

} // namespace

InstrumentLink::InstrumentLink(serial::Clock& clock, QObject* parent, const GaugeModel& model)
    : QObject(parent), gauge(model), ComPort1(new serial::SerialPort(clock, this))
{
    setObjectName(QStringLiteral("link"));
    ComPort1->setObjectName(QStringLiteral("ComPort1"));
    connect(ComPort1, &serial::SerialPort::packetReceived, this,
            [this](const QByteArray& body) { reporting([&] { PacketReceived(body); }); });
    connect(ComPort1, &serial::SerialPort::triggerExpired, this,
            [this](quint16 handle) { reporting([&] { ResponseTimerExpired(handle); }); });
    connect(ComPort1, &serial::SerialPort::portFailed, this,
            [this](const QString& reason) { reporting([&] { PortBroke(reason); }); });
    connect(ComPort1, &serial::SerialPort::lightsChanged, this, &InstrumentLink::lightsChanged);
}

InstrumentLink::~InstrumentLink() = default;

template <class Handler> void InstrumentLink::reporting(Handler&& handler)
{
    // Nothing may unwind through the event loop's frames.
    try {
        handler();
    } catch (const PlatformError& failure) {
        emit failed(failure.message());
    } catch (const std::exception& failure) {
        emit failed(QString::fromUtf8(failure.what()));
    }
}

void InstrumentLink::connectTo(quint16 comNumber)
{
    CommRec.ComNumber = comNumber;
    if (!CheckIdle())
        return;
    OpenPort();
    SendCommand('H');
}

void InstrumentLink::disconnectInstrument()
{
    // No CheckIdle: the disconnect replaces whatever runs, a download or a measurement too.
    SendCommand('B');
}

void InstrumentLink::startMeasuring()
{
    SendCommand('W');
}

void InstrumentLink::stopMeasuring()
{
    SendCommand('Z');
    // The instrument does not answer a stop; readings still on the line are no longer taken.
    CommRec.Task = ctIdle;
}

void InstrumentLink::downloadFiles()
{
    SendCommand('F');
}

void InstrumentLink::closeForExit(int drainMs)
{
    if (isConnected()) {
        SendCommand('B');
        // Nothing waits for the answer.
        ComPort1->drainOutput(drainMs);
    }
    ClosePort();
}

void InstrumentLink::SendCommand(char letter)
{
    TCommPacket packet;
    packet.Address = 0;
    packet.Command = letter;
    const TCommTask before = CommRec.Task;
    CommRec.Task = taskForCommand(letter, CommRec.Task);
    if (before != ctHandshake && CommRec.Task == ctHandshake)
        emit handshakeStarted();
    else if (before == ctHandshake && CommRec.Task != ctHandshake)
        emit handshakeEnded();
    if (CommRec.Task == ctIdle)
        return;
    if (!SendPacket(packet)) {
        if (CommRec.Task == ctHandshake)
            emit handshakeEnded();
        CommRec.Task = ctIdle;
    }
}

bool InstrumentLink::SendPacket(const TCommPacket& packet)
{
    if (!ComPort1->isOpen()) {
        emit commError(linktext::text(linktext::PortNotOpen));
        return false;
    }
    char encoded[PacketBufferSize];
    const int length = EncodePacket(packet, encoded);
    if (length == 0) {
        emit commError(linktext::text(linktext::CannotEncode));
        return false;
    }
    std::copy_n(encoded, length, CommRec.TxBuffer.begin());
    CommRec.TxLength = static_cast<quint16>(length);
    // A full output buffer sends nothing now; the response timer then brings a re-send.
    sendTxBuffer();
    if (CommRec.Task != ctMeasuring && CommRec.Task != ctStopping)
        ComPort1->armTrigger(CommRec.TriggerHandle, ResponseTimeoutTicks);
    return true;
}

void InstrumentLink::sendTxBuffer()
{
    if (ComPort1->isOpen() && ComPort1->outputFree() >= CommRec.TxLength)
        ComPort1->send(QByteArray(CommRec.TxBuffer.data(), CommRec.TxLength));
}

void InstrumentLink::ResendLast()
{
    sendTxBuffer();
    ComPort1->armTrigger(CommRec.TriggerHandle, ResponseTimeoutTicks);
}

bool InstrumentLink::CheckIdle()
{
    if (CommRec.Task != ctIdle) {
        emit commError(linktext::text(linktext::Busy));
        return false;
    }
    return true;
}

void InstrumentLink::ResponseTimerExpired(quint16 handle)
{
    if (handle == CommRec.TriggerHandle)
        CommRetry();
}

void InstrumentLink::PacketReceived(const QByteArray& body)
{
    ComPort1->setCollectorEnabled(false);
    ComPort1->disarmTrigger(CommRec.TriggerHandle);
    HandlePacket(body);
    // The serial service switches the collector on again once this handler has returned.
}

void InstrumentLink::HandlePacket(const QByteArray& body)
{
    TCommPacket packet;
    if (!DecodePacket(body, packet)) {
        CommRetry();
        return;
    }
    switch (packet.Command) {
    case 'H':
        if (CommRec.Task == ctHandshake) {
            emit handshakeEnded();
            CommRec.Task = ctIdle;
            CommRec.Connected = true;
            CommRec.RetryCount = 0;
            emit connected();
            return;
        }
        break;
    case 'B':
        // The answer to a disconnect, or, while idle, the instrument ending the connection itself.
        if (CommRec.Task == ctDisconnecting || CommRec.Task == ctIdle) {
            endConnection();
            return;
        }
        break;
    case 'D':
        // A block of a file the gauge cannot hold is as wrong as a bad checksum.
        if (CommRec.Task == ctFileDownload && packet.Address < gauge.storedFiles) {
            emit fileBlock(packet.Address, readingsOf(packet, gauge));
            CommRec.RetryCount = 0;
            SendCommand('Y');
            return;
        }
        if (CommRec.Task == ctMeasuring) {
            // The reading is the first one of the data bytes; a shorter packet carries none.
            if (const QList<float> readings = readingsOf(packet, gauge); !readings.isEmpty())
                emit liveReading(readings.front());
            return;
        }
        break;
    case 'Z':
        if (CommRec.Task == ctFileDownload) {
            CommRec.Task = ctIdle;
            CommRec.RetryCount = 0;
            emit downloadFinished();
            return;
        }
        if (CommRec.Task == ctMeasuring) {
            CommRec.Task = ctIdle;
            emit measurementEnded();
            return;
        }
        break;
    default:
        break;
    }
    CommRetry();
}

void InstrumentLink::CommRetry()
{
    if (CommRec.Task == ctIdle || CommRec.Task == ctMeasuring)
        return;
    if (CommRec.RetryCount < MaxRetries) {
        if (CommRec.Task == ctFileDownload)
            SendCommand('N');
        else
            ResendLast();
        ++CommRec.RetryCount;
        emit statusText(linktext::text(linktext::Retrying));
        return;
    }
    emit statusText(QString());
    // The transaction is over before anyone hears of it, so a listener may start the next one.
    const TCommTask ended = CommRec.Task;
    CommRec.Task = ctIdle;
    CommRec.RetryCount = 0;
    switch (ended) {
    case ctFileDownload:
        // The slots keep what arrived; no message.
        emit downloadFailed();
        break;
    case ctHandshake:
        emit handshakeEnded();
        // Closed before the box opens, so a late answer handled meanwhile finds no open port.
        ClosePort();
        emit handshakeFailed(linktext::text(linktext::NoInstrument));
        break;
    case ctDisconnecting:
        // A disconnect always ends disconnected, answered or not.
        endConnection();
        break;
    default:
        emit commError(linktext::text(linktext::RemoteError));
        break;
    }
}

void InstrumentLink::endConnection()
{
    CommRec.Task = ctIdle;
    ClosePort();
    CommRec.Connected = false;
    emit disconnected();
}

void InstrumentLink::OpenPort()
{
    ResetLink(CommRec);
    ComPort1->setComNumber(CommRec.ComNumber);
    ComPort1->open();
    ComPort1->setLightsEnabled(true);
    ComPort1->setCollectorEnabled(true);
    CommRec.TriggerHandle = ComPort1->addTrigger();
    CommRec.PortOpen = true;
}

void InstrumentLink::ClosePort()
{
    if (!CommRec.PortOpen)
        return;
    CommRec.PortOpen = false;
    ComPort1->setCollectorEnabled(false);
    ComPort1->setLightsEnabled(false);
    ComPort1->removeTrigger(CommRec.TriggerHandle);
    ComPort1->discardInput();
    ComPort1->discardOutput();
    // A traffic log that cannot be written is reported, and the link still ends as it should.
    reporting([this] { ComPort1->close(); });
}

void InstrumentLink::PortBroke(const QString& reason)
{
    // The serial service has closed the port already; the link follows.
    const bool wasConnected = CommRec.Connected;
    const bool wasHandshaking = CommRec.Task == ctHandshake;
    CommRec.Task = ctIdle;
    ClosePort();
    if (wasHandshaking)
        emit handshakeEnded();
    CommRec.Connected = false;
    emit portFailed(wasConnected);
    emit commError(brokenPortText(reason));
}

} // namespace sonmetra::link
