// sonmetra-newdb [PATH]: creates an empty measurement database (default Sm.mdb in the current
// directory) from the program's schema. An existing file is never overwritten.

#include "platform/error/PlatformError.h"
#include "platform/i18n/Language.h"
#include "storage/groups/Schema.h"

#include "sonmetra/Version.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>

int main(int argc, char* argv[])
{
    // The language is chosen from the raw arguments before the application and translations exist.
    // A refusal is reported after they exist and exits with 2.
    const sonmetra::i18n::LanguageChoice language = sonmetra::i18n::chooseLanguage(argc, argv);
    QCoreApplication app(argc, argv);
    const sonmetra::i18n::Translations texts(language.language);
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (language.refused) {
        err << "sonmetra-newdb: " << sonmetra::i18n::refusedLanguageText(*language.refused) << '\n';
        return 2;
    }
    const QStringList args = QCoreApplication::arguments().mid(1);
    // Help and version are recognised only as the sole argument. "PATH --help" falls through to
    // the check below and is refused with status 2.
    if (args == QStringList{QStringLiteral("--help")} ||
        args == QStringList{QStringLiteral("-h")}) {
        out << QCoreApplication::translate(
            "sonmetra-newdb",
            "Usage: sonmetra-newdb [PATH]\n"
            "\n"
            "Creates an empty Sonmetra measurement database at PATH (default: Sm.mdb in the\n"
            "current directory). Whatever is already at PATH - a file, a folder or a symbolic\n"
            "link - is refused and left exactly as it was.\n"
            "\n"
            "  -h, --help     print this help and exit\n"
            "  --version      print the version and exit\n"
            "  --lang LANG    en (English) or zh_CN (Simplified Chinese); without it the language\n"
            "                 follows LC_ALL, LC_MESSAGES or LANG\n");
        return 0;
    }
    if (args == QStringList{QStringLiteral("--version")}) {
        out << "sonmetra-newdb " << sonmetra::Version << '\n';
        return 0;
    }
    // Any argument starting with '-' is refused, so a path beginning with a dash must be written
    // as ./-name.
    if (args.size() > 1 || (!args.isEmpty() && args.front().startsWith(QLatin1Char('-')))) {
        err << QCoreApplication::translate("sonmetra-newdb",
                                           "usage: sonmetra-newdb [PATH]   (default: Sm.mdb in "
                                           "the current directory; see --help)\n");
        return 2;
    }
    // The default is relative, so the database is made in the current directory.
    const QString path = args.isEmpty() ? QStringLiteral("Sm.mdb") : args.front();
    try {
        // Any PlatformError from creation is printed with the program's prefix and exits with 1,
        // and no success line is printed.
        sonmetra::storage::createDatabase(path);
    } catch (const sonmetra::PlatformError& e) {
        err << "sonmetra-newdb: " << e.message() << '\n';
        return 1;
    }
    // Printed only after createDatabase has returned, with the path exactly as it was given.
    out << QCoreApplication::translate("sonmetra-newdb",
                                       "Created the empty measurement database %1\n")
               .arg(path);
    return 0;
}
