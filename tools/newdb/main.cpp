// sonmetra-newdb [PATH]: creates an empty measurement database (default Sm.mdb in the current
// directory) from the program's schema. An existing file is never overwritten.

#include "platform/error/PlatformError.h"
#include "storage/groups/Schema.h"

#include "sonmetra/Version.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args == QStringList{QStringLiteral("--help")} ||
        args == QStringList{QStringLiteral("-h")}) {
        out << "Usage: sonmetra-newdb [PATH]\n"
               "\n"
               "Creates an empty Sonmetra measurement database at PATH (default: Sm.mdb in the\n"
               "current directory). Whatever is already at PATH - a file, a folder or a symbolic\n"
               "link - is refused and left exactly as it was.\n"
               "\n"
               "  -h, --help     print this help and exit\n"
               "  --version      print the version and exit\n";
        return 0;
    }
    if (args == QStringList{QStringLiteral("--version")}) {
        out << "sonmetra-newdb " << sonmetra::Version << '\n';
        return 0;
    }
    if (args.size() > 1 || (!args.isEmpty() && args.front().startsWith(QLatin1Char('-')))) {
        err << "usage: sonmetra-newdb [PATH]   (default: Sm.mdb in the current directory; see "
               "--help)\n";
        return 2;
    }
    const QString path = args.isEmpty() ? QStringLiteral("Sm.mdb") : args.front();
    try {
        sonmetra::storage::createDatabase(path);
    } catch (const sonmetra::PlatformError& e) {
        err << "sonmetra-newdb: " << e.message() << '\n';
        return 1;
    }
    out << "Created the empty measurement database " << path << '\n';
    return 0;
}
