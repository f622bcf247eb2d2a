/*
 * Answers --help and --version before any display is needed, then sets the application's name,
 * version and desktop entry and makes the single-instance check. A start that is not the first
 * ends at once with the status from reportLaterStart. The first start builds the main window, lets
 * later starts bring that window forward, shows it and runs the event loop until it closes.
 */
#include "app/MainWindow.h"
#include "app/SingleInstance.h"
#include "platform/ui/ErrorGuard.h"

#include "sonmetra/Version.h"

#include <QApplication>

#include <cstdio>
#include <cstring>
#include <optional>

using namespace sonmetra;

namespace {

constexpr char Help[] =
    "Usage: sonmetra [--help | --version]\n"
    "\n"
    "The viewer for the hand-held ultrasonic thickness gauge on a serial cable: live\n"
    "measurement, download of the gauge's stored files, the readings as a chart and seven-segment\n"
    "displays, the measurement database and the thickness report.\n"
    "\n"
    "It works in the current directory: saved groups live in Sm.mdb there, which it never\n"
    "creates (sonmetra-newdb makes an empty one), and the serial traffic log goes to APRO.LOG\n"
    "there. Started from the desktop menu it works in ~/Sonmetra.\n"
    "\n"
    "  -h, --help     print this help and exit\n"
    "  --version      print the version and exit\n"
    "\n"
    "Qt's own options (such as -platform or -style) are taken as well.\n";

// Answered before the application object exists, so that they need no display.
std::optional<int> answerInformationOption(int argc, char* argv[])
{
    // The first information option found wins and the rest are not looked at. With "-platform
    // offscreen --version", for example, it prints the version; with no such option, all arguments
    // go on to Qt.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(Help, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("sonmetra %s\n", Version);
            return 0;
        }
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char* argv[])
{
    if (const std::optional<int> status = answerInformationOption(argc, argv))
        return *status;

    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(ui::ApplicationTitle));
    QApplication::setApplicationVersion(QString::fromLatin1(Version));
    // Lets the desktop match the window to its menu entry and icon.
    QApplication::setDesktopFileName(QStringLiteral("org.sonmetra.Sonmetra"));

    // Made after the application object, because a later start reports in a message box.
    SingleInstance instance(SingleInstance::keyForThisProcess());
    if (!instance.isFirst())
        return reportLaterStart(instance);

    // The main window creates the link with its hidden Connecting window, and the data module.
    TfrmMain frmMain;
    // Set only after the window exists, since the handler brings this window forward.
    instance.setActivationHandler([&frmMain] { bringForward(frmMain); });

    frmMain.show();
    return QApplication::exec();
}
