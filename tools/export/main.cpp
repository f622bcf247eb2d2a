// sonmetra-export: the groups of a measurement database, one group's readings as CSV and one
// group's thickness report as PDF, read from the file without changing it and without a window.

#include "Csv.h"
#include "MeasurementFile.h"
#include "OutputFile.h"
#include "ReportPdf.h"
#include "platform/error/PlatformError.h"
#include "platform/i18n/Language.h"
#include "readings/data/DataSet.h"
#include "sonmetra/Version.h"
#include "trend/TableExport.h"
#include "trend/TrendReport.h"
#include "trend/data/Trend.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLocale>
#include <QRegularExpression>
#include <QTextStream>

#include <cmath>

#include <algorithm>
#include <memory>
#include <optional>

using namespace sonmetra;
using namespace sonmetra::exporter;

namespace {

const char helpText[] = QT_TRANSLATE_NOOP(
    "sonmetra-export",
    "Usage: sonmetra-export list [--db PATH] [-o FILE]       the groups as CSV\n"
    "       sonmetra-export csv GID [--db PATH] [-o FILE]    one group's readings as CSV\n"
    "       sonmetra-export pdf GID -o FILE [--db PATH]      one group's thickness report as PDF\n"
    "       sonmetra-export trend GID GID... [--tmin MM] [--max-interval YEARS] [--db PATH]\n"
    "                       [-o FILE.csv|FILE.pdf]   the trend across the groups as surveys\n"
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
    "  trend: Point, the thickness in each survey, Loss (mm), Long-term rate (mm/year),\n"
    "         Short-term rate (mm/year), Rate used (mm/year), Remaining life (years),\n"
    "         Next inspection (YYYY-MM-DD), Flag; the table of the Trend window\n"
    "The PDF has the pages PRINT gives for the group once loaded in the viewer; trend writes the\n"
    "trend report when FILE ends in .pdf, the trend CSV otherwise. Every group of a trend needs a\n"
    "test time.\n"
    "\n"
    "Options:\n"
    "  --db PATH         the measurement database (default: Sm.mdb)\n"
    "  -o, --output FILE the file to write\n"
    "  --tmin MM         trend: the minimum thickness in mm (none: no remaining life)\n"
    "  --max-interval YEARS\n"
    "                    trend: the longest time between inspections (default: 10)\n"
    "  -h, --help        this text\n"
    "  -v, --version     the program's version\n"
    "  --lang LANG       en (English) or zh_CN (Simplified Chinese) for the messages and the\n"
    "                    report; without it the language follows LC_ALL, LC_MESSAGES or LANG\n"
    "\n"
    "Exit status: 0 done, 1 nothing written (the reason on standard error), 2 wrong usage.\n");

enum class Command
{
    List,
    Csv,
    Pdf,
    Trend,
    Help,
    Version,
};

struct Request
{
    Command command = Command::Help;
    qint64 gid = 0;
    std::vector<qint64> gids; // trend
    trend::Inputs inputs;     // trend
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
                                      QStringLiteral("--db"), QStringLiteral("--tmin"),
                                      QStringLiteral("--max-interval")};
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

// A number above zero written with a point, as the CSV writes them.
double positiveNumber(const QString& text, const char* meaning)
{
    bool isNumber = false;
    const double value = QLocale::c().toDouble(text, &isNumber);
    if (!isNumber || !std::isfinite(value) || value <= 0)
        throw UsageError{
            QCoreApplication::translate("sonmetra-export", "the %1 \"%2\" is not a number above 0")
                .arg(QCoreApplication::translate("sonmetra-export", meaning), text)};
    return value;
}

bool isPdfName(const QString& path)
{
    return path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive);
}

// What the command line asks for, in the words of the application's language.
Request parseRequest(const QStringList& arguments)
{
    QCommandLineParser parser;
    const QCommandLineOption db(QStringLiteral("db"), QString(), QStringLiteral("PATH"),
                                QStringLiteral("Sm.mdb"));
    const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")}, QString(),
                                    QStringLiteral("FILE"));
    const QCommandLineOption tmin(QStringLiteral("tmin"), QString(), QStringLiteral("MM"));
    const QCommandLineOption maxInterval(QStringLiteral("max-interval"), QString(),
                                         QStringLiteral("YEARS"));
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    parser.addOptions({db, output, tmin, maxInterval, help, version});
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
        throw UsageError{QCoreApplication::translate("sonmetra-export", "no command given")};
    const QString& command = words.front();
    if (command == QLatin1String("list")) {
        request.command = Command::List;
        if (words.size() != 1)
            throw UsageError{
                QCoreApplication::translate("sonmetra-export", "list takes no group number")};
        return request;
    }
    const bool trendOptions = parser.isSet(tmin) || parser.isSet(maxInterval);
    if (command == QLatin1String("trend")) {
        request.command = Command::Trend;
        if (words.size() < 3)
            throw UsageError{QCoreApplication::translate("sonmetra-export",
                                                         "trend takes two or more group numbers")};
        for (const QString& word : words.mid(1)) {
            bool isNumber = false;
            request.gids.push_back(word.toLongLong(&isNumber));
            if (!isNumber)
                throw UsageError{
                    QCoreApplication::translate("sonmetra-export",
                                                "the group number \"%1\" is not a whole number")
                        .arg(word)};
        }
        if (parser.isSet(tmin))
            request.inputs.minimumThickness = positiveNumber(
                parser.value(tmin), QT_TRANSLATE_NOOP("sonmetra-export", "minimum thickness"));
        if (parser.isSet(maxInterval))
            request.inputs.maximumInterval =
                positiveNumber(parser.value(maxInterval),
                               QT_TRANSLATE_NOOP("sonmetra-export", "maximum interval"));
        return request;
    }
    if (trendOptions)
        throw UsageError{QCoreApplication::translate("sonmetra-export",
                                                     "--tmin and --max-interval belong to trend")};
    if (command == QLatin1String("csv"))
        request.command = Command::Csv;
    else if (command == QLatin1String("pdf"))
        request.command = Command::Pdf;
    else
        throw UsageError{
            QCoreApplication::translate("sonmetra-export", "unknown command \"%1\"").arg(command)};
    if (words.size() != 2)
        throw UsageError{QCoreApplication::translate("sonmetra-export", "%1 takes one group number")
                             .arg(command)};
    bool isNumber = false;
    request.gid = words[1].toLongLong(&isNumber);
    if (!isNumber)
        throw UsageError{QCoreApplication::translate(
                             "sonmetra-export", "the group number \"%1\" is not a whole number")
                             .arg(words[1])};
    if (request.command == Command::Pdf && request.output.isEmpty())
        throw UsageError{
            QCoreApplication::translate("sonmetra-export", "pdf needs an output file (-o FILE)")};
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
    case Command::Trend: {
        // Read whole and let go of; a refused set of surveys (one without a time) stops before
        // anything is written.
        const trend::Trend figures(
            readDatabase(database,
                         [&request](MeasurementFile& file) { return file.surveys(request.gids); }),
            request.inputs);
        if (!isPdfName(request.output)) {
            writeCsv(request, trend::csvTable(figures));
            break;
        }
        const QDateTime printed = QDateTime::currentDateTime();
        writeOutputFile(request.output, database, [&](QIODevice& pdf) {
            trend::TrendReport report(figures, printed);
            report.report().prepare();
            report.report().writePdf(pdf);
        });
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
    const i18n::LanguageChoice language = i18n::chooseLanguage(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);

    // The report is drawn with fonts, which need a GUI application; it never shows a window, so
    // it needs no display either. Anything else, the messages included, needs the core only.
    qInstallMessageHandler(keepQtNotesOffStandardError);
    std::optional<QCoreApplication> core;
    std::optional<QGuiApplication> gui;
    const QStringList arguments = argumentsOf(argc, argv);
    if (arguments.contains(QStringLiteral("pdf")) ||
        std::any_of(arguments.begin() + 1, arguments.end(), isPdfName)) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        gui.emplace(argc, argv);
    } else {
        core.emplace(argc, argv);
    }
    const i18n::Translations texts(language.language);
    QCoreApplication::setApplicationName(QStringLiteral("sonmetra-export"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(Version));
    if (language.refused) {
        err << "sonmetra-export: " << i18n::refusedLanguageText(*language.refused) << '\n';
        return 2;
    }

    Request request;
    try {
        request = parseRequest(arguments);
    } catch (const UsageError& usage) {
        err << "sonmetra-export: " << usage.message
            << QCoreApplication::translate("sonmetra-export", " (see sonmetra-export --help)")
            << '\n';
        return 2;
    }
    if (request.command == Command::Help) {
        out << QCoreApplication::translate("sonmetra-export", helpText);
        return 0;
    }
    if (request.command == Command::Version) {
        out << "sonmetra-export " << Version << '\n';
        return 0;
    }

    try {
        run(request);
    } catch (const PlatformError& failure) {
        // One line: the messages of the database layer may hold line breaks.
        err << "sonmetra-export: " << failure.message().simplified() << '\n';
        return 1;
    }
    return 0;
}
