// sonmetra-import: the groups of an old Access database, or of another Sonmetra database, added to
// a measurement database in one transaction, without ever changing the source.

#include "Deadline.h"
#include "Import.h"
#include "Source.h"
#include "platform/error/PlatformError.h"
#include "platform/i18n/Language.h"
#include "sonmetra/Version.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

using namespace sonmetra;
using namespace sonmetra::importer;

namespace {

// QT_TRANSLATE_NOOP only marks the text for extraction under the "sonmetra-import" context. The
// translation happens when --help is handled, with the same context string, so the two must stay
// in step.
const char helpText[] = QT_TRANSLATE_NOOP(
    "sonmetra-import",
    "Usage: sonmetra-import SOURCE [--db PATH] [--dry-run] [--progress]\n"
    "       sonmetra-import --help | --version\n"
    "\n"
    "Adds the measurement groups of SOURCE, an old Access database (.mdb or .accdb) or another\n"
    "Sonmetra database, to the measurement database PATH (Sm.mdb in the current directory unless\n"
    "--db names another; created if missing). SOURCE is only read, never changed.\n"
    "\n"
    "Into a database without groups the groups keep their numbers; otherwise they are numbered on\n"
    "after the largest one, in the order of their numbers. Rows the database cannot hold "
    "(readings\n"
    "of no group, a second reading with the same number, missing group or reading numbers,\n"
    "reading numbers outside 1 to 65535) are left out and counted in the summary.\n"
    "Everything is written in one transaction: all of it or nothing.\n"
    "\n"
    "Options:\n"
    "  --db PATH       the measurement database (default: Sm.mdb)\n"
    "  --dry-run       read everything and print the summary, but write nothing\n"
    "  --progress      \"progress N\" lines (N from 0 to 100) on standard output as it goes\n"
    "  -h, --help      this text\n"
    "  -v, --version   the program's version\n"
    "  --lang LANG     en (English) or zh_CN (Simplified Chinese); without it the language\n"
    "                  follows LC_ALL, LC_MESSAGES or LANG\n"
    "\n"
    "Exit status: 0 imported, 1 nothing written (the reason on standard error), 2 wrong usage.\n");

// Filled in one assignment, only after every usage check has passed, so the code after parsing
// never sees a half-filled request.
struct Request
{
    QString source;
    QString database;
    bool dryRun = false;
    bool progress = false;
};

// Thrown and caught inside the parsing block. The catch adds the pointer to --help and exits with
// 2, kept apart from PlatformError, which exits with 1.
struct UsageError
{
    QString message;
};

// libmdb reports some troubles of a damaged file on standard error as it reads; the program's own
// refusal is the one line there. The library's descriptor 2 goes to /dev/null, and the
// program's messages to a copy of the real one.
class StandardError
{
public:
    // dup saves the real standard error before dup2 points descriptor 2 at /dev/null. If /dev/null
    // cannot be opened, 2 is left as it was and library messages still reach the terminal.
    StandardError() : fd(::dup(STDERR_FILENO))
    {
        const int nothing = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (nothing >= 0) {
            ::dup2(nothing, STDERR_FILENO);
            ::close(nothing);
        }
    }
    // Puts the saved descriptor back on 2 when main's scope ends. Usage errors are printed before
    // this object exists, so they go to the real standard error.
    ~StandardError()
    {
        if (fd >= 0) {
            ::dup2(fd, STDERR_FILENO);
            ::close(fd);
        }
    }
    StandardError(const StandardError&) = delete;
    StandardError& operator=(const StandardError&) = delete;

    // fd is -1 when dup failed. Writes then go to descriptor 2, which may already be /dev/null.
    int descriptor() const { return fd >= 0 ? fd : STDERR_FILENO; }
    void line(const QString& text) const
    {
        // simplified() folds newlines and runs of spaces into single spaces, so a multi-line
        // message still comes out as one line. write goes to the saved descriptor because stdio's
        // stderr now writes to /dev/null.
        const QByteArray bytes = ("sonmetra-import: " + text.simplified() + '\n').toUtf8();
        // The result is dropped, and a short or failed write is not retried.
        [[maybe_unused]] const auto written =
            ::write(descriptor(), bytes.constData(), bytes.size());
    }

private:
    int fd;
};

void print(const QByteArray& text)
{
    std::fwrite(text.constData(), 1, std::size_t(text.size()), stdout);
    // Flushing after each write lets a reader of a pipe see every "progress N" line as it is
    // printed, not when the buffer fills.
    std::fflush(stdout);
}

// The part of the progress bar that reading the source takes; writing takes longer (the file is
// read in about a fifth of the time the database takes to write its rows).
constexpr double ReadShare = 0.25;

// Long enough for any sound file on a slow, busy machine (the largest measurement files read
// in a fraction of a second), short enough that a stuck read ends on its own.
int readTimeLimitSeconds(const QString& source)
{
    constexpr qint64 mebibyte = 1 << 20;
    // Integer division truncates, so 1.9 MiB counts as 1. Examples: an empty or missing file gives
    // 30 s, 10 MiB gives 30 + 150 = 180 s, and 38 MiB or more is capped at 600 s.
    return int(std::min<qint64>(600, 30 + 15 * (QFileInfo(source).size() / mebibyte)));
}

} // namespace

int main(int argc, char* argv[])
{
    // The language is chosen from the raw arguments before the application and its translations
    // exist. A refused choice is reported only after that setup and exits with 2, like other usage
    // errors.
    const sonmetra::i18n::LanguageChoice language = sonmetra::i18n::chooseLanguage(argc, argv);
    const QCoreApplication application(argc, argv);
    const sonmetra::i18n::Translations texts(language.language);
    if (language.refused) {
        std::fprintf(stderr, "sonmetra-import: %s\n",
                     qPrintable(sonmetra::i18n::refusedLanguageText(*language.refused)));
        return 2;
    }
    QCoreApplication::setApplicationName(QStringLiteral("sonmetra-import"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(Version));

    QCommandLineParser parser;
    const QCommandLineOption db(QStringLiteral("db"), QString(), QStringLiteral("PATH"),
                                QStringLiteral("Sm.mdb"));
    const QCommandLineOption dryRun(QStringLiteral("dry-run"));
    const QCommandLineOption progress(QStringLiteral("progress"));
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    parser.addOptions({db, dryRun, progress, help, version});

    Request request;
    try {
        // parse, unlike process, does not print and exit on its own. Its errors therefore get this
        // program's prefix and status 2.
        if (!parser.parse(QCoreApplication::arguments()))
            throw UsageError{parser.errorText()};
        // Help and version are checked before the positional arguments, so they work without a
        // source.
        if (parser.isSet(help)) {
            print(QCoreApplication::translate("sonmetra-import", helpText).toUtf8());
            return 0;
        }
        if (parser.isSet(version)) {
            print(QByteArray("sonmetra-import ") + Version + '\n');
            return 0;
        }
        const QStringList words = parser.positionalArguments();
        if (words.isEmpty())
            throw UsageError{
                QCoreApplication::translate("sonmetra-import", "no source database given")};
        if (words.size() > 1)
            throw UsageError{
                QCoreApplication::translate("sonmetra-import", "one source database at a time")};
        request = {words.front(), parser.value(db), parser.isSet(dryRun), parser.isSet(progress)};
    } catch (const UsageError& usage) {
        std::fprintf(stderr, "sonmetra-import: %s%s\n", qPrintable(usage.message),
                     qPrintable(QCoreApplication::translate("sonmetra-import",
                                                            " (see sonmetra-import --help)")));
        return 2;
    }

    // From here until main returns, descriptor 2 is /dev/null and every refusal is written through
    // err.line.
    const StandardError err;
    const QString sourceName = QFileInfo(request.source).fileName();
    int shownPercent = -1;
    // The percent is truncated, so 0.999 prints 99. shownPercent suppresses repeats, and its start
    // at -1 lets 0 through. Without --progress nothing is printed.
    const auto reportProgress = [&](double done) {
        const int percent = int(done * 100);
        if (!request.progress || percent == shownPercent)
            return;
        shownPercent = percent;
        print(QByteArray("progress ") + QByteArray::number(percent) + '\n');
    };
    try {
        const QFileInfo source(request.source);
        const QFileInfo destination(request.database);
        // canonicalFilePath resolves links, so one file reached by two names is caught. It is
        // empty for a missing file, so without the exists checks a missing source and a missing
        // destination would compare equal.
        if (source.exists() && destination.exists() &&
            source.canonicalFilePath() == destination.canonicalFilePath())
            throw PlatformError(
                QCoreApplication::translate("sonmetra-import",
                                            "%1 is the database to import into; nothing was "
                                            "imported.")
                    .arg(sourceName));
        reportProgress(0);
        SourceData data;
        {
            // The braces limit the Deadline to reading the source. Planning and writing run after
            // it is destroyed. Its message is built ahead as UTF-8 in err.line's form, with the
            // prefix and a newline, and goes to the saved descriptor.
            const Deadline deadline(
                readTimeLimitSeconds(request.source),
                (QStringLiteral("sonmetra-import: ") +
                 QCoreApplication::translate("sonmetra-import",
                                             "%1 is damaged: reading it did not finish.")
                     .arg(sourceName) +
                 QLatin1Char('\n'))
                    .toUtf8(),
                err.descriptor());
            data = readSource(request.source, [&](double done) {
                // Reading fills 0 to 0.25 of the bar, so done 0.5 shows 12. min keeps a reader's
                // overshoot from leaving that share.
                reportProgress(std::min(done, 1.0) * ReadShare);
            });
        }
        // Shows 25 even if the reader never reported 1.
        reportProgress(ReadShare);
        const Plan plan = planImport(data, sourceName);
        const Outcome outcome =
            writeImport(plan, request.database, request.dryRun,
                        [&](double done) { reportProgress(ReadShare + (1 - ReadShare) * done); });
        reportProgress(1);
        print(summaryText(plan, outcome, sourceName, destination.fileName(), request.dryRun)
                  .toUtf8());
    } catch (const PlatformError& failure) {
        // Any PlatformError from the checks, the read, the plan or the write becomes one line on
        // the real standard error and exit status 1.
        err.line(failure.message());
        return 1;
    }
    return 0;
}
