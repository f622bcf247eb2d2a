/*
 * Turns a COM number into the device path to open. On Windows this is the \\.\COMn name; elsewhere
 * it is a COMn link in the user's port folder if one is there, or else a fixed mapping onto the
 * ttyS, ttyUSB and ttyACM nodes. comDeviceResolved then follows such a link to its real device.
 */
#include "platform/serial/ComNames.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace sonmetra::serial {

QString portFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/sonmetra/ports");
}

QString comDevice(int comNumber)
{
    if (comNumber < FirstComNumber || comNumber > LastComNumber)
        return {};
#ifdef Q_OS_WIN
    return QStringLiteral("\\\\.\\COM%1").arg(comNumber);
#else
    const QString link = portFolder() + QStringLiteral("/COM%1").arg(comNumber);
    // isSymLink is checked as well, so a link whose target is gone still wins over the fixed
    // mapping.
    if (QFileInfo(link).exists() || QFileInfo(link).isSymLink())
        return link;
    if (comNumber <= 4)
        return QStringLiteral("/dev/ttyS%1").arg(comNumber - 1);
    // For example, COM7 becomes /dev/ttyUSB2.
    if (comNumber <= 12)
        return QStringLiteral("/dev/ttyUSB%1").arg(comNumber - 5);
    return QStringLiteral("/dev/ttyACM%1").arg(comNumber - 13);
#endif
}

QString comDeviceResolved(int comNumber)
{
    const QString device = comDevice(comNumber);
    const QFileInfo info(device);
    if (!info.isSymLink())
        return device;
    const QString target = info.canonicalFilePath();
    // canonicalFilePath is empty when the link's target does not exist; the link path itself is
    // returned then.
    return target.isEmpty() ? device : target;
}

} // namespace sonmetra::serial
