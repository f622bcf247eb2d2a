/*
 * Creates a pseudo-terminal pair for the serial tests: the test keeps the master side, while the
 * slave path stands in for a serial device. linkAs makes the slave reachable as COMn in the port
 * folder, and the destructor removes that link. write and read work on the non-blocking master
 * within deadlines and process events while waiting, so a port object in the same thread can
 * handle the other end. lineSettings reports the line settings the slave side has set.
 */
#include "PtyPair.h"

#include "platform/serial/ComNames.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

namespace sonmetra::serial::test {

PtyPair::PtyPair()
{
    const int fd = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return;
    const char* name = nullptr;
    // master and slave are assigned only after every setup step succeeds; on any failure the
    // descriptor is closed and the object is left without a pair.
    if (::grantpt(fd) != 0 || ::unlockpt(fd) != 0 || (name = ::ptsname(fd)) == nullptr) {
        ::close(fd);
        return;
    }
    master = fd;
    slave = QString::fromLocal8Bit(name);
}

PtyPair::~PtyPair()
{
    if (!link.isEmpty())
        QFile::remove(link);
    closeMaster();
}

bool PtyPair::linkAs(int comNumber)
{
    if (!QDir().mkpath(portFolder()))
        return false;
    const QString path = portFolder() + QStringLiteral("/COM%1").arg(comNumber);
    // QFile::link does not replace an existing file, so any earlier COMn entry is deleted first.
    QFile::remove(path);
    if (!QFile::link(slave, path))
        return false;
    link = path;
    return true;
}

bool PtyPair::write(QByteArrayView bytes)
{
    const QDeadlineTimer deadline(5000);
    // Stops on success, after closeMaster, or after five seconds; the result tells whether every
    // byte went out.
    while (!bytes.isEmpty() && master >= 0 && !deadline.hasExpired()) {
        const ssize_t done = ::write(master, bytes.data(), static_cast<size_t>(bytes.size()));
        if (done > 0)
            bytes = bytes.sliced(done);
        else if (done < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        else
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return bytes.isEmpty();
}

QByteArray PtyPair::read(qsizetype count, int timeoutMs)
{
    QByteArray got;
    const QDeadlineTimer deadline(timeoutMs);
    while (got.size() < count && master >= 0 && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        pollfd probe{master, POLLIN, 0};
        // Each pass waits at most 10 ms for data, so the deadline is checked often even when
        // nothing arrives.
        if (::poll(&probe, 1, 10) <= 0)
            continue;
        char buffer[4096];
        const ssize_t done = ::read(master, buffer, sizeof buffer);
        if (done > 0)
            got.append(buffer, done);
        else if (done < 0 && errno == EIO) // the slave is closed: nothing more can come
            break;
    }
    return got;
}

bool PtyPair::lineSettings(termios& line) const
{
    // Reading the settings through the master reports what was applied to the slave, since both
    // sides share one terminal.
    return ::tcgetattr(master, &line) == 0;
}

void PtyPair::closeMaster()
{
    if (master >= 0)
        ::close(master);
    // Set to -1 even when already closed, so a second call does nothing and the read and write
    // loops stop.
    master = -1;
}

} // namespace sonmetra::serial::test
