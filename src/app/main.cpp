#include "app/MainWindow.h"
#include "app/SingleInstance.h"
#include "platform/i18n/Language.h"
#include "platform/serial/Clock.h"
#include "platform/ui/ErrorGuard.h"

#include "sonmetra/Version.h"

#include <QApplication>
#include <QCoreApplication>

#include <cstdio>
#include <cstring>
#include <optional>

using namespace sonmetra;

namespace {

constexpr char Help[] = QT_TRANSLATE_NOOP(
    "sonmetra",
    "Usage: sonmetra [--help | --version] [--lang en|zh_CN]\n"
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
    "  --lang LANG    en (English) or zh_CN (Simplified Chinese); without it the language\n"
    "                 follows LC_ALL, LC_MESSAGES or LANG\n"
    "\n"
    "Qt's own options (such as -platform or -style) are taken as well.\n");

enum class Information
{
    Help,
    Version,
};

std::optional<Information> informationAsked(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0)
            return Information::Help;
        if (std::strcmp(argv[i], "--version") == 0)
            return Information::Version;
    }
    return std::nullopt;
}

// Answered with a core application only, so that they need no display.
int answerWithoutWindow(int argc, char* argv[], const i18n::LanguageChoice& language,
                        std::optional<Information> asked)
{
    QCoreApplication core(argc, argv);
    const i18n::Translations texts(language.language);
    if (language.refused) {
        std::fprintf(stderr, "sonmetra: %s\n",
                     qPrintable(i18n::refusedLanguageText(*language.refused)));
        return 2;
    }
    if (asked == Information::Help)
        std::fputs(qPrintable(QCoreApplication::translate("sonmetra", Help)), stdout);
    else
        std::printf("sonmetra %s\n", Version);
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    const i18n::LanguageChoice language = i18n::chooseLanguage(argc, argv);
    const std::optional<Information> asked = informationAsked(argc, argv);
    if (language.refused || asked)
        return answerWithoutWindow(argc, argv, language, asked);

    QApplication app(argc, argv);
    const i18n::Translations texts(language.language);
    QApplication::setApplicationName(QString::fromLatin1(ui::ApplicationTitle));
    QApplication::setApplicationVersion(QString::fromLatin1(Version));
    // Lets the desktop match the window to its menu entry and icon.
    QApplication::setDesktopFileName(QStringLiteral("org.sonmetra.Sonmetra"));

    SingleInstance instance(SingleInstance::keyForThisProcess());
    if (!instance.isFirst())
        return reportLaterStart(instance);

    // The main window creates the link, the data session, the view, the data module and its
    // hidden Connecting window; the clock outlives it.
    serial::RealClock clock;
    TfrmMain frmMain(clock);
    instance.setActivationHandler([&frmMain] { bringForward(frmMain); });

    frmMain.show();
    return QApplication::exec();
}
