// sonmetra-export: the groups of a measurement database, one group's readings as CSV and one
// group's thickness report as PDF, read from the file without changing it and without a window.

#include "Csv.h"
#include "MeasurementFile.h"
#include "OutputFile.h"
#include "ReportPdf.h"
#include "platform/error/PlatformError.h"
#include "readings/data/DataSet.h"
#include "sonmetra/Version.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTextStream>

#include <memory>
#include <optional>

using namespace sonmetra;
using namespace sonmetra::exporter;

namespace {

const char helpText[] =
    "Usage: sonmetra-export list [--db PATH] [-o FILE]       the groups as CSV\n"
    "       sonmetra-export csv GID [--db PATH] [-o FILE]    one group's readings as CSV\n"
    "       sonmetra-export pdf GID -o FILE [--db PATH]      one group's thickness report as PDF\n"
    "       sonmetra-export --help | --version\n"
    "\n"
    "Reads the measurement database (Sm.mdb in the current directory unless --db names another)\n"
    "without creating or changing it, and lets go of it before writing anything. A file that\n"
    "another program holds (the viewer while its Data Management is open) cannot be read.\n"
    "CSV goes to standard output unless -o names a file. An output file is written whole or not\n"
    "at all.\n"
    "\n"
    "CSV is RFC 4180 in UTF-8: a comma between fields, a point for decimals, a header row.\n"
    "  list: ID, Time (YYYY-MM-DD HH:MM:SS), Velocity (m/s), Sensor, Material, Comments, Readings\n"
    "  csv:  No., Thickness (mm), each reading as stored, with at least two decimals\n"
    "The PDF has the pages PRINT gives for the group once loaded in the viewer.\n"
    "\n"
    "Options:\n"
    "  --db PATH         the measurement database (default: Sm.mdb)\n"
    "  -o, --output FILE the file to write\n"
    "  -h, --help        this text\n"
    "  -v, --version     the program's version\n"
    "\n"
    "Exit status: 0 done, 1 nothing written (the reason on standard error), 2 wrong usage.\n";

enum class Command
{
    List,
    Csv,
    Pdf,
    Help,
    Version,
};

struct Request
{
    Command command = Command::Help;
    qint64 gid = 0;
    QString database;
    QString output; // empty: standard output
};

struct UsageError
{
    QString message;
};

QStringList argumentsOf(int argc, char* argv[])
{
    QStringList arguments;
    for (int k = 0; k < argc; ++k)
        arguments << QString::fromLocal8Bit(argv[k]);
    return arguments;
}

// A negative group number would read as an option: it is taken out before parsing, to be put back
// among the words, unless it stands where an option's value does.
QStringList withoutNegativeNumbers(const QStringList& arguments, QStringList& negativeNumbers)
{
    static const QRegularExpression negativeNumber(QStringLiteral("^-[0-9]+$"));
    const QStringList valueOptions = {QStringLiteral("-o"), QStringLiteral("--output"),
                                      QStringLiteral("--db")};
    QStringList kept;
    for (const QString& argument : arguments) {
        const bool isOptionValue = !kept.isEmpty() && valueOptions.contains(kept.back());
        if (!isOptionValue && negativeNumber.match(argument).hasMatch())
            negativeNumbers << argument;
        else
            kept << argument;
    }
    return kept;
}

// What the command line asks for, decided before any application object exists: the report
// needs a GUI application, the CSV does not.
Request parseRequest(const QStringList& arguments)
{
    QCommandLineParser parser;
    const QCommandLineOption db(QStringLiteral("db"), QString(), QStringLiteral("PATH"),
                                QStringLiteral("Sm.mdb"));
    const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")}, QString(),
                                    QStringLiteral("FILE"));
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    parser.addOptions({db, output, help, version});
    QStringList negativeNumbers;
    if (!parser.parse(withoutNegativeNumbers(arguments, negativeNumbers)))
        throw UsageError{parser.errorText()};
    if (parser.isSet(help))
        return {};
    if (parser.isSet(version)) {
        Request request;
        request.command = Command::Version;
        return request;
    }

    Request request;
    request.database = parser.value(db);
    request.output = parser.value(output);
    const QStringList words = parser.positionalArguments() + negativeNumbers;
    if (words.isEmpty())
        throw UsageError{QStringLiteral("no command given")};
    const QString& command = words.front();
    if (command == QLatin1String("list")) {
        request.command = Command::List;
        if (words.size() != 1)
            throw UsageError{QStringLiteral("list takes no group number")};
        return request;
    }
    if (command == QLatin1String("csv"))
        request.command = Command::Csv;
    else if (command == QLatin1String("pdf"))
        request.command = Command::Pdf;
    else
        throw UsageError{QStringLiteral("unknown command \"%1\"").arg(command)};
    if (words.size() != 2)
        throw UsageError{QStringLiteral("%1 takes one group number").arg(command)};
    bool isNumber = false;
    request.gid = words[1].toLongLong(&isNumber);
    if (!isNumber)
        throw UsageError{
            QStringLiteral("the group number \"%1\" is not a whole number").arg(words[1])};
    if (request.command == Command::Pdf && request.output.isEmpty())
        throw UsageError{QStringLiteral("pdf needs an output file (-o FILE)")};
    return request;
}

void writeCsv(const Request& request, const QByteArray& csv)
{
    if (request.output.isEmpty()) {
        writeStandardOutput(csv);
        return;
    }
    writeOutputFile(request.output, request.database, [&csv](QIODevice& file) {
        if (file.write(csv) != csv.size())
            throw PlatformError(file.errorString());
    });
}

// Reads what a command needs and lets go of the file before anything is written or drawn, so that
// a save in the viewer waits at most as long as the reading takes.
template <class Read> auto readDatabase(const QString& path, Read read)
{
    MeasurementFile file(path);
    return read(file);
}

void run(const Request& request)
{
    const QString& database = request.database;
    switch (request.command) {
    case Command::List: {
        const auto groups =
            readDatabase(database, [](MeasurementFile& file) { return file.groups(); });
        writeCsv(request, groupListCsv(groups));
        break;
    }
    case Command::Csv: {
        const auto readings = readDatabase(database, [&request](MeasurementFile& file) {
            return file.storedReadings(request.gid);
        });
        writeCsv(request, readingsCsv(readings, request.gid));
        break;
    }
    case Command::Pdf: {
        const std::unique_ptr<TDataRec> rec =
            readDatabase(database, [&request](MeasurementFile& file) {
                return file.loadedDataSet(request.gid);
            });
        const QDateTime printed = QDateTime::currentDateTime();
        writeOutputFile(request.output, database,
                        [&](QIODevice& pdf) { writeReportPdf(*rec, printed, pdf); });
        break;
    }
    case Command::Help:
    case Command::Version:
        break;
    }
}

// Standard error carries one line per failure, for scripts to read. Qt's own notes (an unset or
// open runtime folder, which the offscreen platform does not use) are not failures of the export
// and stay off it; anything Qt reports as critical still goes through.
void keepQtNotesOffStandardError(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        QTextStream(stderr) << "sonmetra-export: " << message << '\n';
}

} // namespace

int main(int argc, char* argv[])
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    Request request;
    try {
        request = parseRequest(argumentsOf(argc, argv));
    } catch (const UsageError& usage) {
        err << "sonmetra-export: " << usage.message << " (see sonmetra-export --help)\n";
        return 2;
    }
    if (request.command == Command::Help) {
        out << helpText;
        return 0;
    }
    if (request.command == Command::Version) {
        out << "sonmetra-export " << Version << '\n';
        return 0;
    }

    // The report is drawn with fonts, which need a GUI application; it never shows a window, so
    // it needs no display either.
    qInstallMessageHandler(keepQtNotesOffStandardError);
    std::optional<QCoreApplication> core;
    std::optional<QGuiApplication> gui;
    if (request.command == Command::Pdf) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        gui.emplace(argc, argv);
    } else {
        core.emplace(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("sonmetra-export"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(Version));

    try {
        run(request);
    } catch (const PlatformError& failure) {
        // One line: the messages of the database layer may hold line breaks.
        err << "sonmetra-export: " << failure.message().simplified() << '\n';
        return 1;
    }
    return 0;
}
