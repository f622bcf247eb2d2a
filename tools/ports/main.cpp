/*
 * Prints one line for each COM number from FirstComNumber to LastComNumber. Each line shows the
 * device that portStatus reports for that number and whether the port would be offered. main calls
 * portStatus once per number and passes the result to deviceColumn and verdict. deviceColumn adds
 * the comDevice link name when it differs from that device. verdict turns the state into text. For
 * NoPermission and Held it looks at the device again, through stat and getgrgid or portHolders, to
 * name the group to join or the programs holding the port.
 */
#include "PortHolders.h"
#include "platform/i18n/Language.h"
#include "platform/serial/ComNames.h"
#include "platform/serial/PortTest.h"

#include "sonmetra/Version.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <grp.h>
#include <sys/stat.h>

using namespace sonmetra::serial;

namespace {

// The group whose members may open device. Serial devices belong to dialout on Debian and
// Ubuntu; a device that grants its group nothing (or whose group is root) gets that advice too.
QString deviceGroup(const QString& device)
{
    const QString usual = QStringLiteral("dialout");
    struct stat info
    {
    };
    // A failed stat, or a group without both read and write, gives dialout. For example, mode 0600
    // gives dialout, while 0660 owned by group uucp names uucp.
    if (::stat(QFile::encodeName(device).constData(), &info) != 0 ||
        (info.st_mode & (S_IRGRP | S_IWGRP)) != (S_IRGRP | S_IWGRP))
        return usual;
    const group* owner = ::getgrgid(info.st_gid);
    // getgrgid returns null for a group id with no entry, and group 0 is never named. Both fall
    // back to dialout.
    if (owner == nullptr || info.st_gid == 0)
        return usual;
    return QString::fromLocal8Bit(owner->gr_name);
}

QString heldBy(const QString& device)
{
    QStringList names;
    for (const sonmetra::ports::PortHolder& holder : sonmetra::ports::portHolders(device))
        names << QCoreApplication::translate("sonmetra-ports", "%1 (pid %2)")
                     .arg(holder.name)
                     .arg(holder.pid);
    // Empty when no holder is found, so the verdict ends at "held by another program". Otherwise
    // it appends ": name (pid N), name (pid M)".
    return names.isEmpty() ? QString() : QStringLiteral(": ") + names.join(QStringLiteral(", "));
}

QString verdict(const PortStatus& status)
{
    switch (status.state) {
    case PortStatus::State::Available:
        return QCoreApplication::translate("sonmetra-ports", "offered");
    case PortStatus::State::NoDevice:
        return QCoreApplication::translate("sonmetra-ports", "not offered: no device");
    case PortStatus::State::NoPermission:
        return QCoreApplication::translate(
                   "sonmetra-ports", "not offered: no permission (%1); join the %2 group with "
                                     "`sudo usermod -aG %2 $USER`, then log out and in again")
            .arg(status.detail, deviceGroup(status.device));
    case PortStatus::State::Held:
        return QCoreApplication::translate("sonmetra-ports",
                                           "not offered: held by another program") +
               heldBy(status.device);
    case PortStatus::State::Failed:
        return QCoreApplication::translate("sonmetra-ports", "not offered: ") + status.detail;
    }
    // Reached only if state holds a value outside the listed enumerators, which gives an empty
    // verdict.
    return {};
}

QString deviceColumn(int number, const PortStatus& status)
{
    const QString named = comDevice(number);
    // The link is shown only when the comDevice name is a symbolic link and differs from
    // status.device. A plain device node, or a name equal to the device, shows the device alone.
    if (named == status.device || !QFileInfo(named).isSymLink())
        return status.device;
    return QCoreApplication::translate("sonmetra-ports", "%1 (link %2)").arg(status.device, named);
}

} // namespace

int main(int argc, char** argv)
{
    const sonmetra::i18n::LanguageChoice language = sonmetra::i18n::chooseLanguage(argc, argv);
    QCoreApplication app(argc, argv);
    const sonmetra::i18n::Translations texts(language.language);
    if (language.refused) {
        QTextStream(stderr) << "sonmetra-ports: "
                            << sonmetra::i18n::refusedLanguageText(*language.refused) << '\n';
        return 2;
    }
    QCoreApplication::setApplicationName(QStringLiteral("sonmetra-ports"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(sonmetra::Version));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QCoreApplication::translate(
            "sonmetra-ports",
            "Lists COM%1 to COM%2 as the Sonmetra viewer sees them: the device behind "
            "each number, and whether the viewer's port picker would offer it now "
            "or why not.\n\nA link or device named COMn in %3 gives port n any "
            "device; otherwise COM1-4 are /dev/ttyS0-3, COM5-12 /dev/ttyUSB0-7 and "
            "COM13-16 /dev/ttyACM0-3.\n\n--lang en|zh_CN chooses the language; without it the "
            "language follows LC_ALL, LC_MESSAGES or LANG.")
            .arg(FirstComNumber)
            .arg(LastComNumber)
            .arg(portFolder()));
    parser.addHelpOption();
    parser.addVersionOption();
    // process handles --help, --version and unknown options on its own, printing and exiting
    // before the argument check below.
    parser.process(app);
    if (!parser.positionalArguments().isEmpty()) {
        QTextStream(stderr) << QCoreApplication::translate(
            "sonmetra-ports", "sonmetra-ports takes no arguments; see --help\n");
        return 2;
    }

    QTextStream out(stdout);
    for (int number = FirstComNumber; number <= LastComNumber; ++number) {
        const PortStatus status = portStatus(number);
        // leftJustified pads but never truncates, so a device text longer than 14 characters
        // pushes the verdict right instead of being cut.
        out << QStringLiteral("COM%1").arg(number).leftJustified(6) << ' '
            << deviceColumn(number, status).leftJustified(14) << "  " << verdict(status) << '\n';
    }
    return 0;
}
