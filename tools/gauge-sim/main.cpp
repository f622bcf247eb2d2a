/*
 * Command-line front end for the simulator. parse() reads and checks every option into Options,
 * and main() exits with 2 when one is wrong; run() builds a GaugeSimulator, applies the options,
 * links it as COMn and runs the event loop until Ctrl+C, the hang-up timer or a line failure ends
 * it. Stored files come from fixed seeds, live readings from a file or the generator, and keys on
 * standard input send the gauge's own disconnect or end of measurement.
 */
#include "GaugeSimulator.h"
#include "QuitOnSignals.h"
#include "ReadingGenerator.h"
#include "ReadingsFile.h"

#include "platform/error/PlatformError.h"

#include "sonmetra/Version.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTextStream>
#include <QTimer>

#include <cstdio>
#include <optional>
#include <unistd.h>

using namespace sonmetra;
using namespace sonmetra::sim;

namespace {

// Defaults match the option defaults declared in parse(); hangUpAfter below 0 means no hang-up.
struct Options
{
    int com = 16;
    int files = 6;
    int fileReadings = 100;
    double rate = 2.0;
    QString readings;
    bool pace = false;
    bool silent = false;
    int corrupt = 0;
    int drop = 0;
    int duplicate = 0;
    bool garbage = false;
    double hangUpAfter = -1.0;
    int blockSize = link::ThicknessGauge.readingsPerBlock;
    bool answerStop = false;
    bool emptyFiles = false;
    bool quiet = false;
};

// Function-local statics: each stream is created on first use and shared by all later calls.
QTextStream& out()
{
    static QTextStream stream(stdout);
    return stream;
}

QTextStream& err()
{
    static QTextStream stream(stderr);
    return stream;
}

// Reads a whole number from minimum to maximum for the option, or says what is wrong.
std::optional<int> wholeNumber(const QCommandLineParser& parser, const QString& name, int minimum,
                               int maximum)
{
    // An empty or non-numeric value fails toInt() and is reported like one out of range.
    bool ok = false;
    const int value = parser.value(name).toInt(&ok);
    if (ok && value >= minimum && value <= maximum)
        return value;
    err() << "--" << name << ": expected a whole number from " << minimum << " to " << maximum
          << ", not \"" << parser.value(name) << "\"" << Qt::endl;
    return std::nullopt;
}

std::optional<double> number(const QCommandLineParser& parser, const QString& name)
{
    // Any number of 0 or more is accepted, fractions included; there is no upper bound.
    bool ok = false;
    const double value = parser.value(name).toDouble(&ok);
    if (ok && value >= 0.0)
        return value;
    err() << "--" << name << ": expected a number of 0 or more, not \"" << parser.value(name)
          << "\"" << Qt::endl;
    return std::nullopt;
}

std::optional<Options> parse(QCommandLineParser& parser, const QCoreApplication& app)
{
    parser.setApplicationDescription(
        QStringLiteral("Plays the ultrasonic thickness gauge on a pseudo-terminal linked as COMn "
                       "in the port folder, so the viewer finds it like any serial port."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOptions({
        {QStringLiteral("com"), QStringLiteral("Link the line as COM<n> (1-16, default 16)."),
         QStringLiteral("n"), QStringLiteral("16")},
        {QStringLiteral("files"),
         QStringLiteral("Number of stored files of realistic readings (0-6, default 6)."),
         QStringLiteral("n"), QStringLiteral("6")},
        {QStringLiteral("file-readings"),
         QStringLiteral("Readings in each stored file (0-1000, default 100)."), QStringLiteral("k"),
         QStringLiteral("100")},
        {QStringLiteral("block-size"),
         QStringLiteral("Readings per download block (1-62, default 62)."), QStringLiteral("k"),
         QStringLiteral("62")},
        {QStringLiteral("empty-files"),
         QStringLiteral("Send a file without readings as an empty block instead of skipping it.")},
        {QStringLiteral("rate"),
         QStringLiteral("Live readings a second (default 2; 0 = as fast as the line allows)."),
         QStringLiteral("r"), QStringLiteral("2")},
        {QStringLiteral("readings"),
         QStringLiteral("Live readings from a file, one per line in mm (e.g. 12.34), instead of "
                        "generated ones."),
         QStringLiteral("file")},
        {QStringLiteral("answer-stop"), QStringLiteral("Answer the viewer's 'Z' with 'Z'.")},
        {QStringLiteral("pace"), QStringLiteral("Send at the speed of a 9600-baud line.")},
        {QStringLiteral("silent"), QStringLiteral("Answer nothing.")},
        {QStringLiteral("corrupt"),
         QStringLiteral("Send the next k packets with a wrong checksum."), QStringLiteral("k"),
         QStringLiteral("0")},
        {QStringLiteral("drop"), QStringLiteral("Leave out the next k packets."),
         QStringLiteral("k"), QStringLiteral("0")},
        {QStringLiteral("duplicate"), QStringLiteral("Send the next k packets twice."),
         QStringLiteral("k"), QStringLiteral("0")},
        {QStringLiteral("garbage"), QStringLiteral("Send noise before every packet.")},
        {QStringLiteral("hangup-after"),
         QStringLiteral("Hang up the line after this many seconds and exit."),
         QStringLiteral("seconds")},
        {QStringLiteral("quiet"), QStringLiteral("Do not print the packets received and sent.")},
    });
    // process() handles --help, --version and unknown options itself and exits the program for
    // them.
    parser.process(app);
    if (!parser.positionalArguments().isEmpty()) {
        err() << "Unexpected argument: " << parser.positionalArguments().first() << Qt::endl;
        return std::nullopt;
    }

    Options options;
    // Every option is checked before any failure returns, so all wrong options are reported in one
    // run.
    const auto com = wholeNumber(parser, QStringLiteral("com"), 1, 16);
    const auto files =
        wholeNumber(parser, QStringLiteral("files"), 0, link::ThicknessGauge.storedFiles);
    const auto fileReadings = wholeNumber(parser, QStringLiteral("file-readings"), 0, 1000);
    const auto blockSize =
        wholeNumber(parser, QStringLiteral("block-size"), 1, link::ThicknessGauge.readingsPerBlock);
    const auto corrupt = wholeNumber(parser, QStringLiteral("corrupt"), 0, 1'000'000);
    const auto drop = wholeNumber(parser, QStringLiteral("drop"), 0, 1'000'000);
    const auto duplicate = wholeNumber(parser, QStringLiteral("duplicate"), 0, 1'000'000);
    const auto rate = number(parser, QStringLiteral("rate"));
    const bool hangUp = parser.isSet(QStringLiteral("hangup-after"));
    // --hangup-after has no default, so it is checked only when given; otherwise -1 keeps the
    // timer off.
    const auto hangUpAfter =
        hangUp ? number(parser, QStringLiteral("hangup-after")) : std::optional<double>(-1.0);
    if (!com || !files || !fileReadings || !blockSize || !corrupt || !drop || !duplicate || !rate ||
        !hangUpAfter)
        return std::nullopt;
    options.com = *com;
    options.files = *files;
    options.fileReadings = *fileReadings;
    options.blockSize = *blockSize;
    options.corrupt = *corrupt;
    options.drop = *drop;
    options.duplicate = *duplicate;
    options.rate = *rate;
    options.hangUpAfter = *hangUpAfter;
    options.readings = parser.value(QStringLiteral("readings"));
    options.pace = parser.isSet(QStringLiteral("pace"));
    options.silent = parser.isSet(QStringLiteral("silent"));
    options.garbage = parser.isSet(QStringLiteral("garbage"));
    options.answerStop = parser.isSet(QStringLiteral("answer-stop"));
    options.emptyFiles = parser.isSet(QStringLiteral("empty-files"));
    options.quiet = parser.isSet(QStringLiteral("quiet"));
    return options;
}

// Stored files of realistic readings: each file one wall, from 4.00 mm upwards.
QVector<QVector<quint32>> storedFiles(int count, int readings)
{
    // File k is a wall of 4.00 + 2.5k mm from seed 100 + k, so file 0 is 4.00 mm and file 5 is
    // 16.50 mm, and the same files come back on every run.
    QVector<QVector<quint32>> files;
    for (int k = 0; k < count; ++k) {
        ReadingGenerator generator(4.0 + 2.5 * k, static_cast<quint32>(100 + k));
        QVector<quint32> file;
        for (int i = 0; i < readings; ++i)
            file.append(generator.next());
        files.append(file);
    }
    return files;
}

// Keys typed while it runs, each followed by Enter: b sends the gauge's own disconnect, z its own
// end of measurement. At the end of its input (none, or /dev/null) it stops listening.
void listenToKeys(GaugeSimulator& simulator, QSocketNotifier& keys)
{
    // The simulator is the connection's context, so the handler goes away with it.
    QObject::connect(&keys, &QSocketNotifier::activated, &simulator, [&simulator, &keys] {
        char typed[64];
        const ssize_t count = ::read(STDIN_FILENO, typed, sizeof typed);
        // Zero bytes is end of input and a negative count an error; the notifier is disabled
        // because it would otherwise fire again at once.
        if (count <= 0) {
            keys.setEnabled(false);
            return;
        }
        // Any other character, the Enter among them, is ignored.
        for (ssize_t i = 0; i < count; ++i) {
            if (typed[i] == 'b')
                simulator.sendDisconnect();
            else if (typed[i] == 'z')
                simulator.sendEndOfMeasurement();
        }
    });
}

int run(const Options& options)
{
    // Constructing it opens the pseudo-terminal and can throw PlatformError, which main() catches.
    GaugeSimulator simulator;
    if (!options.quiet)
        QObject::connect(&simulator, &GaugeSimulator::traffic,
                         [](const QString& line) { out() << line << Qt::endl; });
    // A line failure ends the event loop with status 1, which run() returns.
    QObject::connect(&simulator, &GaugeSimulator::lineFailed, [](const QString& reason) {
        err() << "The line failed: " << reason << Qt::endl;
        QCoreApplication::exit(1);
    });

    // Without --readings the simulator keeps its default generated readings.
    if (!options.readings.isEmpty())
        simulator.setLiveReadings(readReadingsFile(options.readings));
    simulator.setLiveRate(options.rate);
    simulator.setAnswerStop(options.answerStop);
    simulator.setFiles(storedFiles(options.files, options.fileReadings));
    simulator.setBlockSize(options.blockSize);
    simulator.setSendEmptyFiles(options.emptyFiles);
    simulator.setPaced(options.pace);
    simulator.setSilent(options.silent);
    simulator.corruptNext(options.corrupt);
    simulator.dropNext(options.drop);
    simulator.duplicateNext(options.duplicate);
    simulator.setGarbage(options.garbage);

    // Installed before the link is made, so Ctrl+C from then on ends exec() normally and run()
    // still removes the link.
    const QuitOnSignals quitOnSignals;
    if (!simulator.linkAs(options.com)) {
        err() << simulator.errorString() << Qt::endl;
        return 1;
    }
    // Seconds become milliseconds, truncated: 1.5 gives 1500 ms, and 0 hangs up as soon as the
    // event loop runs.
    if (options.hangUpAfter >= 0.0)
        QTimer::singleShot(static_cast<int>(options.hangUpAfter * 1000.0), &simulator, [&] {
            simulator.hangUp();
            QCoreApplication::quit();
        });

    QSocketNotifier keys(STDIN_FILENO, QSocketNotifier::Read);
    listenToKeys(simulator, keys);

    out() << "Gauge simulator on " << simulator.slavePath() << ", linked as COM" << options.com
          << " (" << simulator.linkPath() << "). Type b and Enter to disconnect from the gauge's "
          << "side, z and Enter to end a measurement; Ctrl+C ends it." << Qt::endl;
    const int status = QCoreApplication::exec();
    // Whatever ended the loop, the link is removed here, and an error from removing it is printed.
    simulator.unlink();
    if (!simulator.errorString().isEmpty())
        err() << simulator.errorString() << Qt::endl;
    return status;
}

} // namespace

// Exits with 2 for wrong options, 1 for a platform error or a failed link or line, otherwise with
// the event loop's status.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("sonmetra-gauge-sim"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(Version));
    QCommandLineParser parser;
    const std::optional<Options> options = parse(parser, app);
    if (!options)
        return 2;
    try {
        return run(*options);
    } catch (const PlatformError& failure) {
        err() << failure.message() << Qt::endl;
        return 1;
    }
}
