/*
 * Probes whether a COM port could be opened now, without keeping it. It resolves the device,
 * checks the lock file, opens the node and tries an exclusive flock, then closes it again. Each
 * step's failure becomes a PortStatus state, with the system's error text as detail where there is
 * one.
 */
#include "platform/serial/PortTest.h"

#include "platform/serial/ComNames.h"
#include "platform/serial/PortLock.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace sonmetra::serial {

namespace {

QString systemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Sorts open() errors into states the operator can act on; any error not listed is Failed.
PortStatus::State stateForOpenError(int error)
{
    switch (error) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
    case EIO: // a serial device node whose hardware is absent
        return PortStatus::State::NoDevice;
    case EACCES:
    case EPERM:
        return PortStatus::State::NoPermission;
    case EBUSY: // TIOCEXCL of another program
        return PortStatus::State::Held;
    default:
        return PortStatus::State::Failed;
    }
}

} // namespace

PortStatus portStatus(int comNumber)
{
    PortStatus status;
    status.device = comDeviceResolved(comNumber);
    // An empty device means the COM number is out of range. Only the device field is set in that
    // case.
    if (status.device.isEmpty() || !QFileInfo::exists(status.device))
        return status;

    // The lock file first, as Qt Serial Port itself takes it before it opens the device.
    switch (lockFileState(status.device)) {
    case LockFileState::Held:
        status.state = PortStatus::State::Held;
        return status;
    case LockFileState::Unusable:
        status.state = PortStatus::State::NoPermission;
        status.detail =
            QCoreApplication::translate("sonmetra::serial", "no lock folder can be written for %1")
                .arg(status.device);
        return status;
    case LockFileState::Free:
        break;
    }

    // O_NOCTTY keeps the port from becoming the controlling terminal, and O_NONBLOCK keeps open
    // from waiting on the modem lines.
    const int fd =
        ::open(QFile::encodeName(status.device).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        // errno is saved before any further call can overwrite it.
        const int error = errno;
        status.state = stateForOpenError(error);
        status.detail = systemText(error);
        return status;
    }
    // flock fails with EWOULDBLOCK when another descriptor holds the exclusive lock, so the port
    // counts as Held. The close below releases the lock taken here.
    if (lockDescriptor(fd)) {
        status.state = PortStatus::State::Available;
    } else {
        const int error = errno;
        status.state = error == EWOULDBLOCK ? PortStatus::State::Held : PortStatus::State::Failed;
        status.detail = systemText(error);
    }
    ::close(fd);
    return status;
}

bool canOpenPort(int comNumber)
{
    return portStatus(comNumber).state == PortStatus::State::Available;
}

} // namespace sonmetra::serial
