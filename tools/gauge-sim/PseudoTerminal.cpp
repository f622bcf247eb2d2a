/*
 * Opens a pseudo-terminal pair: a non-blocking master for the simulator's own reads and writes,
 * and a slave path for a client to open as its serial port. The slave is opened here too and set
 * to raw mode at 9600 baud, and both descriptors stay open until close(). A failing step throws
 * PlatformError naming the step and the system's reason, after closing whatever was already
 * opened.
 */
#include "PseudoTerminal.h"

#include "platform/error/PlatformError.h"

#include <QCoreApplication>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace sonmetra::sim {

namespace {

[[noreturn]] void fail(const char* step)
{
    // errno is saved before the message is built, since building it may change errno.
    const int error = errno;
    throw PlatformError(
        QCoreApplication::translate("sonmetra-gauge-sim", "Cannot open a pseudo-terminal (%1: %2)")
            .arg(QString::fromLatin1(step), QString::fromLocal8Bit(strerror(error))));
}

} // namespace

PseudoTerminal::PseudoTerminal()
{
    master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0)
        fail("posix_openpt");
    try {
        // Close-on-exec keeps the master out of child processes; non-blocking lets reads and
        // writes return EAGAIN instead of stalling the event loop.
        if (fcntl(master, F_SETFD, FD_CLOEXEC) != 0 ||
            fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK) != 0)
            fail("fcntl");
        if (grantpt(master) != 0)
            fail("grantpt");
        if (unlockpt(master) != 0)
            fail("unlockpt");
        char name[128];
        if (ptsname_r(master, name, sizeof name) != 0)
            fail("ptsname");
        path = QString::fromLocal8Bit(name);
        slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (slave < 0)
            fail("open slave");
        termios settings{};
        if (tcgetattr(slave, &settings) != 0)
            fail("tcgetattr");
        cfmakeraw(&settings);
        cfsetspeed(&settings, B9600);
        if (tcsetattr(slave, TCSANOW, &settings) != 0)
            fail("tcsetattr");
    } catch (...) {
        close();
        throw;
    }
}

PseudoTerminal::~PseudoTerminal()
{
    close();
}

// Calling it again does nothing more, because both descriptors are set to -1.
void PseudoTerminal::close()
{
    if (slave >= 0)
        ::close(slave);
    if (master >= 0)
        ::close(master);
    slave = -1;
    master = -1;
}

} // namespace sonmetra::sim
