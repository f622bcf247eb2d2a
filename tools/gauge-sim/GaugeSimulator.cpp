/*
 * Plays a gauge on the master side of a pseudo-terminal, driven by Qt's event loop. collect()
 * frames incoming bytes between ':' and CR LF, and handleCommand() turns each decoded command into
 * one of three activities: idle, measuring (live 'D' readings on a timer, or as fast as the line
 * drains at rate 0) or downloading (a prepared list of blocks stepped by 'Y' and 'N'). Every
 * packet goes through sendPacket(), the fault injector and queue() into outgoing, which flush()
 * writes as far as the pseudo-terminal and the pacer allow, waking later by paceTimer or the write
 * notifier. closeLine() ends it all.
 */
#include "GaugeSimulator.h"

#include "link/codec/PacketCodec.h"
#include "platform/serial/ComNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <unistd.h>
#include <utility>

namespace sonmetra::sim {

namespace {

// A line this long without CR LF is noise, not a packet (a valid body has at most 255).
constexpr qsizetype MaxBody = 1024;
// Live readings wait for a busy line no longer than a gauge's send buffer would hold them.
constexpr qsizetype MaxBacklog = 4096;
// Data bytes shown per packet in the traffic record.
constexpr qsizetype ShownData = 8;

// Reads errno at the moment of the call, so it has to run straight after the failing system call,
// before anything else can change errno.
QString systemError()
{
    return QString::fromLocal8Bit(strerror(errno));
}

// Printable ASCII stays as it is; any other byte becomes a two-digit hex escape, so a carriage
// return shows as \x0d.
QString printable(char c)
{
    const auto code = static_cast<unsigned char>(c);
    return code >= 0x20 && code < 0x7f
               ? QString(QChar::fromLatin1(c))
               : QStringLiteral("\\x%1").arg(int(code), 2, 16, QLatin1Char('0'));
}

QString printable(const QByteArray& bytes)
{
    QString text;
    for (const char c : bytes)
        text += printable(c);
    return text;
}

// "D", or "D 02 d2 04 10 27" when there is an address or data.
QString describe(quint8 address, char command, const QByteArray& data)
{
    QString text = printable(command);
    if (address == 0 && data.isEmpty())
        return text;
    text += QStringLiteral(" %1").arg(int(address), 2, 16, QLatin1Char('0'));
    if (!data.isEmpty())
        text += QLatin1Char(' ') + QString::fromLatin1(data.left(ShownData).toHex(' '));
    if (data.size() > ShownData)
        text += QStringLiteral(" ... (%1 bytes)").arg(data.size());
    return text;
}

// Splits value into `bytes` bytes, least significant first, and drops anything above them: 1234
// (0x04d2) with 2 bytes gives d2 04.
QByteArray lowByteFirst(quint32 value, int bytes)
{
    QByteArray data;
    for (int byte = 0; byte < bytes; ++byte, value >>= 8)
        data.append(static_cast<char>(value & 0xff));
    return data;
}

} // namespace

// The clock starts first because pacing and measurement times are read from it. The write notifier
// starts disabled: flush() turns it on only while bytes wait on a full line or while readings
// stream at rate 0, since on an idle, writable master it would fire over and over.
GaugeSimulator::GaugeSimulator(const link::GaugeModel& model, QObject* parent)
    : QObject(parent), gauge(model)
{
    clock.start();
    readNotifier = std::make_unique<QSocketNotifier>(pty.masterFd(), QSocketNotifier::Read);
    connect(readNotifier.get(), &QSocketNotifier::activated, this, &GaugeSimulator::readMaster);
    writeNotifier = std::make_unique<QSocketNotifier>(pty.masterFd(), QSocketNotifier::Write);
    writeNotifier->setEnabled(false);
    connect(writeNotifier.get(), &QSocketNotifier::activated, this, &GaugeSimulator::writableAgain);

    // Precise timers keep the live-reading period and the pacing waits close to their millisecond
    // values.
    liveTimer.setTimerType(Qt::PreciseTimer);
    connect(&liveTimer, &QTimer::timeout, this, &GaugeSimulator::sendLiveReading);
    paceTimer.setTimerType(Qt::PreciseTimer);
    paceTimer.setSingleShot(true);
    connect(&paceTimer, &QTimer::timeout, this, &GaugeSimulator::flush);
}

// The COMn link is removed, then the line is closed and any activity dropped.
GaugeSimulator::~GaugeSimulator()
{
    unlink();
    closeLine();
}

QString GaugeSimulator::slavePath() const
{
    return pty.slavePath();
}

// Any earlier link of this simulator goes first, so a failed call leaves none behind; on failure
// error holds the reason and link stays empty.
bool GaugeSimulator::linkAs(int comNumber)
{
    unlink();
    if (comNumber < serial::FirstComNumber || comNumber > serial::LastComNumber) {
        error = QStringLiteral("COM%1 is not a port from COM%2 to COM%3")
                    .arg(comNumber)
                    .arg(serial::FirstComNumber)
                    .arg(serial::LastComNumber);
        return false;
    }
    const QString folder = serial::portFolder();
    // mkpath also succeeds when the folder exists already.
    if (!QDir().mkpath(folder)) {
        error = QStringLiteral("Cannot create the port folder %1").arg(folder);
        return false;
    }
    const QString path = folder + QStringLiteral("/COM%1").arg(comNumber);
    const QFileInfo existing(path);
    // isSymLink() is tested before exists() because exists() follows the link and is false for a
    // link whose target is gone.
    if (existing.isSymLink()) {
        // A link of that name is taken over: it is most likely left from an earlier run.
        if (!QFile::remove(path)) {
            error = QStringLiteral("Cannot replace the link %1").arg(path);
            return false;
        }
    } else if (existing.exists()) {
        error = QStringLiteral("%1 exists and is not a link").arg(path);
        return false;
    }
    // symlink() sets errno on failure, which systemError() reads right after.
    if (::symlink(QFile::encodeName(pty.slavePath()).constData(),
                  QFile::encodeName(path).constData()) != 0) {
        error =
            QStringLiteral("Cannot link %1 to %2: %3").arg(path, pty.slavePath(), systemError());
        return false;
    }
    // Remembered so unlink() can remove it later.
    link = path;
    return true;
}

void GaugeSimulator::unlink()
{
    if (link.isEmpty())
        return;
    // Another simulator may have taken the name over since; its link stays.
    const QFileInfo info(link);
    // The link is removed only while it is still a symlink whose target is this pseudo-terminal;
    // the remembered name is forgotten in every case, and error is set only when a removal was
    // tried and failed.
    if (info.isSymLink() && info.symLinkTarget() == pty.slavePath() && !QFile::remove(link))
        error = QStringLiteral("Cannot remove the link %1").arg(link);
    link.clear();
}

// Replaces the list and restarts it from its first reading, even in the middle of a measurement.
// flush() then re-evaluates the write notifier, since streaming at rate 0 depends on a reading
// being left.
void GaugeSimulator::setLiveReadings(const QVector<quint32>& readings)
{
    liveList = readings;
    liveFromList = true;
    liveNext = 0;
    flush();
}

// Switches to a fresh generator; a list given earlier stays stored but unused.
void GaugeSimulator::setGeneratedReadings(double nominalMm, quint32 seed)
{
    generator = ReadingGenerator(nominalMm, seed, gauge);
    liveFromList = false;
    flush();
}

void GaugeSimulator::setLiveRate(double perSecond)
{
    // Negative rates count as 0. The period is 1000 / rate ms rounded, at least 1: 2 a second
    // gives 500 ms, 3000 a second rounds to 0 and becomes 1 ms. At rate 0 the timer stays stopped
    // and flush() lets the write notifier drive the stream.
    liveRate = std::max(perSecond, 0.0);
    liveTimer.stop();
    if (activity == Activity::Measuring && liveRate > 0)
        liveTimer.start(std::max(1, static_cast<int>(std::lround(1000.0 / liveRate))));
    flush();
}

void GaugeSimulator::setFiles(const QVector<QVector<quint32>>& stored)
{
    // Files past the model's number of stored files are dropped; the next 'F' uses these.
    files = stored.mid(0, gauge.storedFiles);
}

void GaugeSimulator::setBlockSize(int readings)
{
    // Clamped from 1 to the model's readings per block, so 0 becomes 1.
    blockSize = std::clamp(readings, 1, gauge.readingsPerBlock);
}

void GaugeSimulator::setPaced(bool on)
{
    paced = on;
    pacer.start(clock.nsecsElapsed());
    flush();
}

// Turning silence off re-evaluates the write notifier, which streamingFast() keeps off while
// silent.
void GaugeSimulator::setSilent(bool on)
{
    silent = on;
    flush();
}

// Does nothing on a line already closed, so the hang-up is reported once; unlike failLine() it
// emits no lineFailed.
void GaugeSimulator::hangUp()
{
    if (!pty.isOpen())
        return;
    closeLine();
    emit traffic(QStringLiteral("hang up"));
}

// Encoded like a live reading: with 2 bytes per reading, 1234 goes out as d2 04.
void GaugeSimulator::sendReading(quint32 count)
{
    sendPacket(0, 'D', lowByteFirst(count, gauge.bytesPerReading));
}

void GaugeSimulator::sendRawPacket(quint8 address, char command, const QByteArray& data)
{
    sendPacket(address, command, data);
}

void GaugeSimulator::sendDisconnect()
{
    // Any measurement or download ends before the gauge's own 'B', so no readings or blocks follow
    // it.
    stopActivity();
    sendPacket(0, 'B', {});
}

void GaugeSimulator::sendEndOfMeasurement()
{
    stopActivity();
    sendPacket(0, 'Z', {});
}

// Bypasses sendPacket() and so the fault injector; pacing still applies in queue().
void GaugeSimulator::sendBytes(const QByteArray& bytes)
{
    if (!pty.isOpen())
        return;
    emit traffic(QStringLiteral("TX %1 bytes: %2").arg(bytes.size()).arg(printable(bytes)));
    queue(bytes);
}

// Drains the non-blocking master until it would block. An interrupted read is retried; end of file
// or any other error goes to failLine(), which closes the line and so also ends the loop.
void GaugeSimulator::readMaster()
{
    char buffer[4096];
    while (pty.isOpen()) {
        const ssize_t count = ::read(pty.masterFd(), buffer, sizeof buffer);
        if (count > 0) {
            collect(buffer, count);
            continue;
        }
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        failLine(count == 0 ? QStringLiteral("the line closed") : systemError());
    }
}

// Frames packets byte by byte across reads, so a packet may arrive in pieces or several in one
// read. Bytes outside a packet are ignored, a ':' restarts the body, and a body that grows past
// MaxBody is thrown away until the next ':'. The line is checked on each byte because handling a
// packet can fail it.
void GaugeSimulator::collect(const char* bytes, qsizetype count)
{
    for (qsizetype i = 0; i < count && pty.isOpen(); ++i) {
        const char c = bytes[i];
        if (c == ':') {
            // A start mark always begins a fresh packet, whatever came before it.
            incoming.clear();
            inPacket = true;
        } else if (!inPacket) {
            continue;
        } else if (c == '\n' && incoming.endsWith('\r')) {
            incoming.chop(1);
            inPacket = false;
            // std::exchange hands the body over and leaves incoming empty for the next packet.
            handleBody(std::exchange(incoming, {}));
        } else if (incoming.size() < MaxBody) {
            incoming.append(c);
        } else {
            incoming.clear();
            inPacket = false;
        }
    }
}

// An undecodable body is only logged. A valid command is recorded in received and signalled even
// while silent; only the gauge's reply is held back.
void GaugeSimulator::handleBody(const QByteArray& body)
{
    link::TCommPacket packet;
    if (!link::DecodePacket(body, packet)) {
        emit traffic(QStringLiteral("RX invalid: %1").arg(printable(body)));
        return;
    }
    const QByteArray data(reinterpret_cast<const char*>(packet.Data), packet.DataCount);
    emit traffic(QStringLiteral("RX ") + describe(packet.Address, packet.Command, data) +
                 (silent ? QStringLiteral(" (silent)") : QString()));
    received.append(packet.Command);
    if (!silent)
        handleCommand(packet.Command);
    emit commandReceived(packet.Command);
}

void GaugeSimulator::handleCommand(char command)
{
    switch (command) {
    // 'H' and 'B' end any activity and are echoed as packets without data.
    case 'H':
    case 'B':
        stopActivity();
        sendPacket(0, command, {});
        break;
    // 'W' restarts a measurement even when one is running.
    case 'W':
        stopActivity();
        startMeasuring();
        break;
    case 'Z':
        stopActivity();
        if (answerStop)
            sendPacket(0, 'Z', {});
        break;
    case 'F':
        stopActivity();
        startDownload();
        break;
    // 'Y' moves to the next block; once the final 'Z' has been sent there is none left, so further
    // 'Y's are ignored.
    case 'Y':
        if (activity == Activity::Downloading && downloadAt + 1 < download.size())
            sendBlock(download[++downloadAt]);
        break;
    // 'N' sends the current block again unchanged.
    case 'N':
        if (activity == Activity::Downloading)
            sendBlock(download[downloadAt]);
        break;
    default:
        // Not a command of the gauge's; it does nothing with it.
        break;
    }
}

// Also ends a download: the prepared blocks are discarded, so a late 'Y' or 'N' finds the activity
// no longer Downloading.
void GaugeSimulator::stopActivity()
{
    activity = Activity::Idle;
    liveTimer.stop();
    download.clear();
    downloadAt = 0;
}

// measuringSinceNs marks when readings could first be ready; writableAgain() never dates a reading
// earlier. The final flush() turns on the write notifier when the rate is 0.
void GaugeSimulator::startMeasuring()
{
    activity = Activity::Measuring;
    measuringSinceNs = clock.nsecsElapsed();
    if (liveFromList)
        liveNext = 0;
    if (liveRate > 0)
        liveTimer.start(std::max(1, static_cast<int>(std::lround(1000.0 / liveRate))));
    flush();
}

bool GaugeSimulator::hasLiveReading() const
{
    // Generated readings never run out; a list does after its last reading.
    return !liveFromList || liveNext < liveList.size();
}

quint32 GaugeSimulator::nextLiveReading()
{
    return liveFromList ? liveList[liveNext++] : generator.next();
}

// A tick with nothing due stops the timer until the next 'W'. A tick while silent or with
// MaxBacklog bytes waiting is skipped without using up a reading, so a list does not skip ahead.
void GaugeSimulator::sendLiveReading()
{
    if (activity != Activity::Measuring || !hasLiveReading()) {
        liveTimer.stop();
        return;
    }
    if (silent || outgoing.size() >= MaxBacklog)
        return;
    sendPacket(0, 'D', lowByteFirst(nextLiveReading(), gauge.bytesPerReading));
}

// True when readings should follow each other as fast as the line drains; flush() and
// writableAgain() use it to keep the write notifier on.
bool GaugeSimulator::streamingFast() const
{
    return pty.isOpen() && activity == Activity::Measuring && liveRate <= 0 && !silent &&
           hasLiveReading();
}

// The whole download is built before sending: each file cut into blocks of blockSize readings
// under its index as address, in order of index, then one 'Z'. With blockSize 62, a file of 100
// readings gives blocks of 62 and 38.
void GaugeSimulator::startDownload()
{
    download.clear();
    for (qsizetype k = 0; k < files.size(); ++k) {
        const QVector<quint32>& file = files[k];
        const auto address = static_cast<quint8>(k);
        if (file.isEmpty() && sendEmptyFiles)
            download.append({address, 'D', {}});
        for (qsizetype at = 0; at < file.size(); at += blockSize) {
            QByteArray data;
            for (const quint32 reading : file.mid(at, blockSize))
                data += lowByteFirst(reading, gauge.bytesPerReading);
            download.append({address, 'D', data});
        }
    }
    download.append({0, 'Z', {}});
    downloadAt = 0;
    activity = Activity::Downloading;
    // download is never empty here, since the final 'Z' is always appended.
    sendBlock(download.first());
}

void GaugeSimulator::sendBlock(const Block& block)
{
    sendPacket(block.address, block.command, block.data);
}

// Data past link::MaxReceiveData bytes is cut off before encoding, and the log shows what was
// actually sent, with the injector's note in brackets when it gives one.
void GaugeSimulator::sendPacket(quint8 address, char command, const QByteArray& data)
{
    if (!pty.isOpen())
        return;
    const QByteArray sent = data.left(link::MaxReceiveData);
    link::TCommPacket packet;
    packet.Address = address;
    packet.Command = command;
    packet.Data = reinterpret_cast<const quint8*>(sent.constData());
    packet.DataCount = static_cast<quint8>(sent.size());
    char wire[link::MaxPacketSize];
    const int length = link::EncodePacket(packet, wire, link::MaxReceiveData);

    const PacketFaults::Outcome outcome = faults.apply(QByteArray(wire, length));
    emit traffic(QStringLiteral("TX ") + describe(address, command, sent) +
                 (outcome.note.isEmpty() ? QString() : QStringLiteral(" [%1]").arg(outcome.note)));
    // If the injector leaves no bytes, queue() does nothing.
    queue(outcome.bytes);
}

// When bytes join an empty buffer on a paced line, pacing restarts from the moment they were
// ready: readySinceNs when writableAgain() set it, otherwise now. Bytes joining a non-empty buffer
// just follow those already waiting.
void GaugeSimulator::queue(const QByteArray& bytes)
{
    if (!pty.isOpen() || bytes.isEmpty())
        return;
    if (outgoing.isEmpty() && paced)
        pacer.start(readySinceNs >= 0 ? readySinceNs : clock.nsecsElapsed());
    outgoing += bytes;
    flush();
}

// Writes at most what pacing allows, then picks how to go on: with nothing left, only a rate-0
// stream keeps the write notifier; with bytes left on a paced line that took all it was offered,
// paceTimer waits for the next byte; otherwise the line is full or unpaced and the write notifier
// waits for room.
void GaugeSimulator::flush()
{
    if (!pty.isOpen())
        return;
    bool blocked = false;
    if (!outgoing.isEmpty()) {
        qint64 allowed = outgoing.size();
        if (paced)
            allowed = std::min(allowed, pacer.due(clock.nsecsElapsed()));
        if (allowed > 0) {
            // A short write is normal on the non-blocking master; the rest stays in outgoing.
            const ssize_t written =
                ::write(pty.masterFd(), outgoing.constData(), static_cast<size_t>(allowed));
            // EAGAIN, EWOULDBLOCK and EINTR only mean try again later; any other error ends the
            // line.
            if (written < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
                failLine(systemError());
                return;
            }
            if (written > 0) {
                outgoing.remove(0, written);
                // The pacer is told only about bytes actually written.
                if (paced)
                    pacer.take(written);
            }
            // The pseudo-terminal's buffer is full: the reader on the other side is behind.
            blocked = written < allowed;
        }
    }
    if (outgoing.isEmpty()) {
        paceTimer.stop();
        writeNotifier->setEnabled(streamingFast());
    } else if (paced && !blocked) {
        writeNotifier->setEnabled(false);
        const qint64 waitNs = pacer.untilNext(clock.nsecsElapsed());
        // Nanoseconds are rounded up to whole milliseconds so the timer does not fire before the
        // byte is due: 1,200,000 ns becomes 2 ms.
        paceTimer.start(static_cast<int>((waitNs + 999'999) / 1'000'000));
    } else {
        paceTimer.stop();
        writeNotifier->setEnabled(true);
    }
}

// Runs when the master can take bytes again. With nothing queued in a rate-0 stream it sends the
// next reading; otherwise it resumes writing the backlog.
void GaugeSimulator::writableAgain()
{
    if (outgoing.isEmpty() && streamingFast()) {
        // The gauge had this reading ready the moment the line became free, which was a little
        // before this wake-up: on a paced line it follows the last byte without a gap.
        readySinceNs = std::max(measuringSinceNs, pacer.freeAt());
        sendLiveReading();
        // Reset so later packets are paced from their own queueing time.
        readySinceNs = -1;
    } else {
        flush();
    }
}

// The notifiers are destroyed before the descriptor closes so none is left watching it; pending
// bytes and activity are discarded, and nothing here opens the line again.
void GaugeSimulator::closeLine()
{
    liveTimer.stop();
    paceTimer.stop();
    readNotifier.reset();
    writeNotifier.reset();
    pty.close();
    outgoing.clear();
    stopActivity();
}

void GaugeSimulator::failLine(const QString& reason)
{
    // Closed first so nothing more is sent while listeners of lineFailed react.
    closeLine();
    emit traffic(QStringLiteral("line failed: %1").arg(reason));
    emit lineFailed(reason);
}

} // namespace sonmetra::sim
