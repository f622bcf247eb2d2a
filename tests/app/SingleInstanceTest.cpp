// One viewer per user and executable file name, with the real program started several times.

#include "app/SingleInstance.h"
#include "platform/ui/MessageRecorder.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QThread>
#include <QWidget>

#include <csignal>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

using sonmetra::SingleInstance;

// The account the viewer runs under as a second user of the machine, when the test runs as root.
constexpr char OtherAccountName[] = "nobody";

constexpr QFile::Permissions OwnerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
constexpr QFile::Permissions Others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                      QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;

// Run with this argument, a key and a delay in milliseconds, the test program is a stand-in
// holder: it takes the instance of the key, prints "first" (or why not), answers every later
// start after the delay, printing "came forward", and ends normally when its input closes.
const char holdArgument[] = "--hold-instance";

// The text a later start shows when the running viewer does not answer.
const QString notAnswering = QStringLiteral("but it does not answer");

int holdInstance(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int delayMs = QByteArray(argv[3]).toInt();
    SingleInstance instance(QString::fromLocal8Bit(argv[2]));
    QTextStream out(stdout);
    if (!instance.isFirst()) {
        out << "not first: " << instance.failure() << Qt::endl;
        return 1;
    }
    instance.setActivationHandler([&out, delayMs] {
        // Busy with something else, as a viewer preparing a long report is.
        QThread::msleep(ulong(delayMs));
        out << "came forward" << Qt::endl;
    });
    out << "first" << Qt::endl;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&app] {
        char buffer[256];
        if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0)
            app.quit();
    });
    return app.exec();
}

QString viewerKey()
{
    return SingleInstance::keyFor(QStringLiteral(SONMETRA_EXECUTABLE));
}

QString lockIn(const QString& folder, const QString& key)
{
    return QDir(folder).filePath(key + QStringLiteral(".lock"));
}

QString socketIn(const QString& folder, const QString& key)
{
    return QDir(folder).filePath(key + QStringLiteral(".socket"));
}

uid_t otherAccount()
{
    const passwd* account = ::getpwnam(OtherAccountName);
    return account ? account->pw_uid : 0;
}

bool giveToOtherAccount(const QString& path)
{
    const uid_t other = otherAccount();
    return other != 0 && ::chown(QFile::encodeName(path).constData(), other, other) == 0;
}

// The process that holds the kernel lock of the file, as it wrote itself into it; 0 when no
// process holds it.
qint64 holderOf(const QString& lock)
{
    QFile file(lock);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    if (::flock(file.handle(), LOCK_SH | LOCK_NB) == 0) {
        ::flock(file.handle(), LOCK_UN);
        return 0;
    }
    return file.readLine().trimmed().toLongLong();
}

// What a start must leave alone of another's: the lock file's and the socket's identity, bytes
// and times.
QStringList filesOf(const QString& folder, const QString& key)
{
    QStringList files;
    for (const QString& path : {lockIn(folder, key), socketIn(folder, key)}) {
        struct stat status
        {
        };
        if (::lstat(QFile::encodeName(path).constData(), &status) != 0) {
            files << path + QStringLiteral(": missing");
            continue;
        }
        QFile file(path);
        const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        files << QStringLiteral("%1: inode %2, %3 ns, %4")
                     .arg(path)
                     .arg(status.st_ino)
                     .arg(qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec)
                     .arg(QString::fromLocal8Bit(bytes.toHex()));
    }
    return files;
}

// Starts the viewer at `program` in `workingDirectory`; under the other account when asked.
void startViewer(QProcess& process, const QString& program, const QString& workingDirectory,
                 bool asOtherAccount = false)
{
    process.setWorkingDirectory(workingDirectory);
    if (!asOtherAccount) {
        process.start(program, {});
        return;
    }
    const QString other = QString::number(otherAccount());
    process.start(QStringLiteral("setpriv"),
                  {QStringLiteral("--reuid=") + other, QStringLiteral("--regid=") + other,
                   QStringLiteral("--clear-groups"), QStringLiteral("--"), program});
}

// Starts the stand-in holder of `key` in `workingDirectory`, answering after `delayMs`.
bool startStandIn(QProcess& process, const QString& key, int delayMs,
                  const QString& workingDirectory)
{
    process.setWorkingDirectory(workingDirectory);
    process.start(QCoreApplication::applicationFilePath(),
                  {QString::fromLatin1(holdArgument), key, QString::number(delayMs)});
    return process.waitForStarted() && process.waitForReadyRead(20000) &&
           process.readLine() == "first\n";
}

// Waits until `viewer` holds the lock file at `lock`.
bool waitUntilHeld(const QProcess& viewer, const QString& lock)
{
    const QDeadlineTimer deadline(20000);
    while (viewer.state() != QProcess::NotRunning && !deadline.hasExpired()) {
        if (holderOf(lock) == viewer.processId())
            return true;
        QTest::qWait(50);
    }
    return false;
}

// Waits until `viewer` holds this user's lock of `key` and comes forward when a later start of
// this user asks.
bool waitUntilServing(const QProcess& viewer, const QString& key)
{
    if (!waitUntilHeld(viewer, lockIn(SingleInstance::userFolder(), key)))
        return false;
    // Long enough for a viewer that is still building its window under load.
    const SingleInstance probe(key, 10000);
    return probe.outcome() == SingleInstance::Outcome::OtherCameForward;
}

// A later start of the viewer comes back at once, as a second start does.
bool endsAsSecondStart(QProcess& process)
{
    // waitForFinished() says false for a process whose end was seen already.
    const bool ended = process.state() == QProcess::NotRunning || process.waitForFinished(20000);
    return ended && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Waits until `process` has said `text` on standard error (it then waits for its message box to
// be answered, which no one can do here: it is ended).
bool saysOnStandardError(QProcess& process, const QString& text, QByteArray& said)
{
    const QDeadlineTimer deadline(20000);
    while (!said.contains(text.toUtf8()) && !deadline.hasExpired() &&
           process.state() != QProcess::NotRunning) {
        process.waitForReadyRead(100);
        said += process.readAllStandardError();
    }
    said += process.readAllStandardError();
    return said.contains(text.toUtf8());
}

void end(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.kill();
    process.waitForFinished(10000);
}

} // namespace

class TestSingleInstance : public QObject
{
    Q_OBJECT

public:
    // Where the first viewer's window is when a second start asks for it.
    enum class Placement
    {
        BehindAnother,
        Hidden,
        Minimised,
        MinimisedFromMaximised
    };
    Q_ENUM(Placement)

    // What holds the lock when the viewer starts.
    enum class Holder
    {
        // The real viewer, ended by SIGKILL.
        CrashedViewer,
        // A holder stopped by SIGSTOP, later continued and ended normally.
        StoppedHolder,
        // A holder that answers after a second.
        SlowHolder,
        // A lock that nobody answers for, let go while the start waits.
        SilentLockLetGo,
        // A lock that nobody answers for.
        SilentLock
    };
    Q_ENUM(Holder)

private slots:
    void initTestCase()
    {
        // Every viewer started here, and this process, meet in folders of the test's own.
        for (const char* name : {"HOME", "TMPDIR", "XDG_RUNTIME_DIR"})
            environmentBefore.emplace_back(name, qgetenv(name));
        qunsetenv("XDG_CACHE_HOME");
    }

    void init()
    {
        runtime = std::make_unique<QTemporaryDir>();
        QVERIFY(runtime->isValid());
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime->path()));
        work = std::make_unique<QTemporaryDir>();
        QVERIFY(work->isValid());
    }

    void cleanup()
    {
        for (const auto& [name, value] : environmentBefore) {
            if (value.isNull())
                qunsetenv(name);
            else
                qputenv(name, value);
        }
        runtime.reset();
        work.reset();
    }

    void keyIsTheUpperCasedFileName()
    {
        QCOMPARE(SingleInstance::keyForThisProcess(), QStringLiteral("TEST_SINGLE_INSTANCE"));
    }

    void keyIsTheFileNameOfAnyPath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("key");

        QTest::newRow("absolute") << "/usr/bin/sonmetra"
                                  << "SONMETRA";
        QTest::newRow("relative") << "bin/sonmetra"
                                  << "SONMETRA";
        QTest::newRow("bare name") << "sonmetra"
                                   << "SONMETRA";
        QTest::newRow("mixed case with extension") << "/opt/Sonmetra/SonMetra.exe"
                                                   << "SONMETRA.EXE";
        QTest::newRow("renamed copy") << "/opt/sonmetra/sonmetra-2"
                                      << "SONMETRA-2";
    }

    void keyIsTheFileNameOfAnyPath()
    {
        QFETCH(QString, path);
        QFETCH(QString, key);
        QCOMPARE(SingleInstance::keyFor(path), key);
    }

    // The lock and the socket lie where only this user can reach them, never in the shared
    // temporary folder.
    void theFolderBelongsToTheUserAlone_data()
    {
        QTest::addColumn<bool>("runtimeFolderSet");
        QTest::addColumn<bool>("runtimeFolderOfAnotherAccount");
        QTest::addColumn<QFile::Permissions>("foundOpen");
        QTest::addColumn<bool>("foundOfAnotherAccount");
        QTest::addColumn<QString>("cacheFolder");
        QTest::addColumn<QString>("failure");

        const QFile::Permissions none;
        const QFile::Permissions open = OwnerOnly | Others;
        QTest::newRow("runtime folder") << true << false << none << false << ""
                                        << "";
        QTest::newRow("no runtime folder: the user's cache")
            << false << false << none << false << ".cache"
            << "";
        QTest::newRow("runtime folder of another account: the user's cache")
            << true << true << none << false << ".cache"
            << "";
        QTest::newRow("found open to all: closed") << true << false << open << false << ""
                                                   << "";
        QTest::newRow("found belonging to another account: refused")
            << true << false << none << true << ""
            << "Sonmetra cannot tell whether it is already running: the folder %1 belongs to "
               "another account.";
    }

    void theFolderBelongsToTheUserAlone()
    {
        QFETCH(bool, runtimeFolderSet);
        QFETCH(bool, runtimeFolderOfAnotherAccount);
        QFETCH(QFile::Permissions, foundOpen);
        QFETCH(bool, foundOfAnotherAccount);
        QFETCH(QString, cacheFolder);
        QFETCH(QString, failure);
        if ((runtimeFolderOfAnotherAccount || foundOfAnotherAccount) && ::geteuid() != 0)
            QSKIP("Only root can give a folder to another account.");

        QTemporaryDir home;
        QVERIFY(home.isValid());
        qputenv("HOME", QFile::encodeName(home.path()));
        if (!runtimeFolderSet)
            qunsetenv("XDG_RUNTIME_DIR");
        if (runtimeFolderOfAnotherAccount)
            QVERIFY(giveToOtherAccount(runtime->path()));
        const QString folder =
            QDir(cacheFolder.isEmpty() ? runtime->path() : home.filePath(cacheFolder))
                .filePath(QStringLiteral("sonmetra"));
        if (foundOpen || foundOfAnotherAccount) {
            QVERIFY(QDir().mkpath(folder));
            if (foundOpen)
                QVERIFY(QFile::setPermissions(folder, foundOpen));
            if (foundOfAnotherAccount)
                QVERIFY(giveToOtherAccount(folder));
        }

        const SingleInstance instance(viewerKey());
        QCOMPARE(SingleInstance::userFolder(), folder);
        if (!failure.isEmpty()) {
            QCOMPARE(instance.outcome(), SingleInstance::Outcome::Failed);
            QCOMPARE(instance.failure(), failure.arg(folder));
            return;
        }
        QCOMPARE(instance.outcome(), SingleInstance::Outcome::First);
        QCOMPARE(instance.failure(), QString());
        const QFileInfo info(folder);
        QCOMPARE(info.ownerId(), ::geteuid());
        QCOMPARE(info.permissions() & Others, QFile::Permissions());
        QVERIFY(QFileInfo::exists(lockIn(folder, viewerKey())));
        QVERIFY(QFileInfo::exists(QDir(folder).filePath(viewerKey() + QStringLiteral(".socket"))));
    }

    void secondStartOfTheRealViewerBringsTheFirstWindowForward_data()
    {
        QTest::addColumn<Placement>("placement");
        QTest::addColumn<Qt::WindowStates>("restoredState");

        QTest::newRow("behind another window")
            << Placement::BehindAnother << Qt::WindowStates(Qt::WindowNoState);
        QTest::newRow("hidden") << Placement::Hidden << Qt::WindowStates(Qt::WindowNoState);
        QTest::newRow("minimised") << Placement::Minimised << Qt::WindowStates(Qt::WindowNoState);
        QTest::newRow("minimised from maximised")
            << Placement::MinimisedFromMaximised << Qt::WindowStates(Qt::WindowMaximized);
    }

    void secondStartOfTheRealViewerBringsTheFirstWindowForward()
    {
        QFETCH(Placement, placement);
        QFETCH(Qt::WindowStates, restoredState);

        // This process stands in for the first viewer, under the key the real program computes
        // for itself, so the request travels the path a user's second start takes.
        SingleInstance instance(viewerKey());
        QVERIFY2(instance.isFirst(), qPrintable(instance.failure()));

        QWidget window;
        window.setWindowTitle(QStringLiteral("first viewer"));
        switch (placement) {
        case Placement::BehindAnother:
            window.show();
            break;
        case Placement::Hidden:
            window.show();
            window.hide();
            break;
        case Placement::Minimised:
            window.showMinimized();
            break;
        case Placement::MinimisedFromMaximised:
            window.showMaximized();
            window.showMinimized();
            break;
        }
        // Another window holds the focus, so that coming forward has to take it.
        QWidget other;
        other.setWindowTitle(QStringLiteral("other"));
        other.show();
        other.activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), &other);
        QCOMPARE(window.isVisible(), placement != Placement::Hidden);
        QCOMPARE(window.isMinimized(), placement == Placement::Minimised ||
                                           placement == Placement::MinimisedFromMaximised);

        instance.setActivationHandler([&window] { sonmetra::bringForward(window); });
        // The offscreen platform cannot stack windows; its complaint is the only sign of raise().
        if (QGuiApplication::platformName() == QLatin1String("offscreen"))
            QTest::ignoreMessage(QtWarningMsg, "This plugin does not support raise()");

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QProcess second;
        second.setProcessEnvironment(environment);
        // In this process's folder: a start from another folder would say so in a box.
        startViewer(second, QStringLiteral(SONMETRA_EXECUTABLE), QDir::currentPath());
        QVERIFY(second.waitForStarted());
        // Not waitForFinished(): that would block the event loop this process answers the
        // request from.
        QTRY_COMPARE_WITH_TIMEOUT(second.state(), QProcess::NotRunning, 10000);
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);

        QTRY_VERIFY(!window.isMinimized());
        QCOMPARE(window.windowState(), restoredState);
        QVERIFY(window.isVisible());
        QTRY_COMPARE(QApplication::activeWindow(), &window);
    }

    void secondStartEndsSilentlyAndTheCopyRunsOnItsOwn()
    {
        const QString viewer = QStringLiteral(SONMETRA_EXECUTABLE);
        const QString copy = work->filePath(QStringLiteral("sonmetra-copy"));
        QVERIFY(QFile::copy(viewer, copy));

        QProcess first;
        startViewer(first, viewer, work->path());
        QVERIFY(waitUntilServing(first, viewerKey()));

        QProcess second;
        startViewer(second, viewer, work->path());
        QVERIFY(endsAsSecondStart(second));
        QCOMPARE(first.state(), QProcess::Running);

        QProcess other;
        startViewer(other, copy, work->path());
        QVERIFY(waitUntilServing(other, SingleInstance::keyFor(copy)));
        QCOMPARE(first.state(), QProcess::Running);

        for (QProcess* p : {&first, &other}) {
            p->terminate();
            QVERIFY(p->waitForFinished(10000));
        }
    }

    // However the holder of the lock fares, there is never a second viewer, and no start touches
    // the holder's files.
    void aLaterStartMeetsTheHolder_data()
    {
        QTest::addColumn<Holder>("holder");
        QTest::addColumn<SingleInstance::Outcome>("outcome");

        QTest::newRow("a viewer that crashed: first")
            << Holder::CrashedViewer << SingleInstance::Outcome::First;
        QTest::newRow("a stopped holder: not answering")
            << Holder::StoppedHolder << SingleInstance::Outcome::OtherNotAnswering;
        QTest::newRow("a holder answering after a second: it came forward")
            << Holder::SlowHolder << SingleInstance::Outcome::OtherCameForward;
        QTest::newRow("a silent lock let go while the start waits: first")
            << Holder::SilentLockLetGo << SingleInstance::Outcome::First;
        QTest::newRow("a silent lock: not answering")
            << Holder::SilentLock << SingleInstance::Outcome::OtherNotAnswering;
    }

    void aLaterStartMeetsTheHolder()
    {
        QFETCH(Holder, holder);
        QFETCH(SingleInstance::Outcome, outcome);
        const QString viewer = QStringLiteral(SONMETRA_EXECUTABLE);
        const QString folder = SingleInstance::userFolder();
        const QString lock = lockIn(folder, viewerKey());

        QProcess earlier;
        std::optional<QFile> silentLock;
        switch (holder) {
        case Holder::CrashedViewer:
            startViewer(earlier, viewer, work->path());
            QVERIFY(waitUntilServing(earlier, viewerKey()));
            QVERIFY(::kill(pid_t(earlier.processId()), SIGKILL) == 0);
            QVERIFY(earlier.waitForFinished(10000));
            break;
        case Holder::StoppedHolder:
            QVERIFY(startStandIn(earlier, viewerKey(), 0, work->path()));
            QVERIFY(::kill(pid_t(earlier.processId()), SIGSTOP) == 0);
            break;
        case Holder::SlowHolder:
            QVERIFY(startStandIn(earlier, viewerKey(), 1000, work->path()));
            break;
        case Holder::SilentLockLetGo:
        case Holder::SilentLock:
            QVERIFY(QDir().mkpath(folder));
            silentLock.emplace(lock);
            QVERIFY(silentLock->open(QIODevice::ReadWrite));
            QVERIFY(::flock(silentLock->handle(), LOCK_EX | LOCK_NB) == 0);
            // As a holder does, so that a later start can name it.
            QVERIFY(silentLock->write(QByteArray::number(QCoreApplication::applicationPid()) +
                                      '\n') > 0);
            QVERIFY(silentLock->flush());
            break;
        }
        const QStringList holderFiles = filesOf(folder, viewerKey());

        QProcess next;
        startViewer(next, viewer, work->path());
        QVERIFY(next.waitForStarted());
        if (holder == Holder::SilentLockLetGo) {
            QTest::qWait(300);
            silentLock.reset();
        }

        switch (outcome) {
        case SingleInstance::Outcome::First: {
            QVERIFY(waitUntilServing(next, viewerKey()));
            QProcess second;
            startViewer(second, viewer, work->path());
            QVERIFY(endsAsSecondStart(second));
            QCOMPARE(next.state(), QProcess::Running);
            break;
        }
        case SingleInstance::Outcome::OtherCameForward:
            QVERIFY(endsAsSecondStart(next));
            QVERIFY(earlier.waitForReadyRead(10000));
            QCOMPARE(earlier.readLine(), QByteArray("came forward\n"));
            QCOMPARE(holderOf(lock), earlier.processId());
            QCOMPARE(filesOf(folder, viewerKey()), holderFiles);
            break;
        case SingleInstance::Outcome::OtherNotAnswering: {
            QByteArray said;
            QVERIFY2(saysOnStandardError(next, notAnswering, said), said.constData());
            if (holder == Holder::StoppedHolder)
                QVERIFY(said.contains(QByteArray("(process ") +
                                      QByteArray::number(earlier.processId()) + ')'));
            end(next);
            QCOMPARE(filesOf(folder, viewerKey()), holderFiles);
            QVERIFY(holderOf(lock) != 0);
            break;
        }
        case SingleInstance::Outcome::Failed:
            QFAIL("not a row of this table");
        }

        if (holder == Holder::StoppedHolder) {
            // Continued and ended normally, the holder leaves the next start the first.
            QVERIFY(::kill(pid_t(earlier.processId()), SIGCONT) == 0);
            earlier.closeWriteChannel();
            QVERIFY(endsAsSecondStart(earlier));
            QProcess after;
            startViewer(after, viewer, work->path());
            QVERIFY(waitUntilServing(after, viewerKey()));
            end(after);
        }
        end(next);
        earlier.closeWriteChannel();
        QVERIFY(earlier.state() == QProcess::NotRunning || earlier.waitForFinished(10000));
    }

    // What a later start tells the user: nothing when the running viewer came forward in the same
    // folder; the folder it works in when that is another; why it ends when that viewer does not
    // answer. The real viewer says the same on standard error before its message box.
    void whatALaterStartTellsTheUser_data()
    {
        QTest::addColumn<bool>("holderElsewhere");
        QTest::addColumn<bool>("holderStopped");
        QTest::addColumn<int>("exitStatus");
        QTest::addColumn<QString>("message");

        QTest::newRow("running here") << false << false << 0 << QString();
        QTest::newRow("running in another folder")
            << true << false << 0
            << "Sonmetra is already running in the folder {there}, and its window has come "
               "forward. It saves to and loads from the Sm.mdb in that folder, not the one in "
               "{here}.";
        QTest::newRow("not answering")
            << false << true << 1
            << "Sonmetra is already running for this user (process {pid}), but it does not "
               "answer. Wait until it does, or end it, and start Sonmetra again.";
    }

    void whatALaterStartTellsTheUser()
    {
        QFETCH(bool, holderElsewhere);
        QFETCH(bool, holderStopped);
        QFETCH(int, exitStatus);
        QFETCH(QString, message);
        const QString here = QDir(work->path()).canonicalPath();
        const QString there = QDir(here).filePath(QStringLiteral("site B"));
        QVERIFY(QDir().mkpath(there));

        QProcess holder;
        QVERIFY(startStandIn(holder, viewerKey(), 0, holderElsewhere ? there : here));
        if (holderStopped)
            QVERIFY(::kill(pid_t(holder.processId()), SIGSTOP) == 0);
        message.replace(QStringLiteral("{there}"), there)
            .replace(QStringLiteral("{here}"), here)
            .replace(QStringLiteral("{pid}"), QString::number(holder.processId()));

        {
            const QString before = QDir::currentPath();
            QVERIFY(QDir::setCurrent(here));
            sonmetra::ui::MessageRecorder boxes;
            const SingleInstance instance(viewerKey());
            const int status = sonmetra::reportLaterStart(instance);
            QVERIFY(QDir::setCurrent(before));
            QCOMPARE(status, exitStatus);
            if (message.isEmpty()) {
                QCOMPARE(boxes.messages().size(), size_t(0));
            } else {
                QCOMPARE(boxes.messages().size(), size_t(1));
                const sonmetra::ui::Message& shown = boxes.messages().front();
                QCOMPARE(shown.text, message);
                QCOMPARE(shown.icon, holderStopped ? sonmetra::ui::MessageIcon::Error
                                                   : sonmetra::ui::MessageIcon::Information);
                QCOMPARE(shown.title, QStringLiteral("Sonmetra_EN"));
            }
        }

        QProcess viewer;
        startViewer(viewer, QStringLiteral(SONMETRA_EXECUTABLE), here);
        if (message.isEmpty()) {
            QVERIFY(endsAsSecondStart(viewer));
            QCOMPARE(viewer.readAllStandardError(), QByteArray());
        } else {
            QByteArray said;
            QVERIFY2(saysOnStandardError(viewer, message, said), said.constData());
            end(viewer);
        }
        if (holderStopped)
            QVERIFY(::kill(pid_t(holder.processId()), SIGCONT) == 0);
        holder.closeWriteChannel();
        QVERIFY(holder.waitForFinished(10000));
    }

    // Five starts at once, as a double click on the menu entry and three more: one viewer, and
    // each other start came back (or, while the one still builds its window on a busy machine,
    // says it does not answer).
    void startsAtOnceMakeOneViewer()
    {
        const QString viewer = QStringLiteral(SONMETRA_EXECUTABLE);
        const QString lock = lockIn(SingleInstance::userFolder(), viewerKey());
        std::vector<std::unique_ptr<QProcess>> starts;
        for (int i = 0; i < 5; ++i) {
            starts.push_back(std::make_unique<QProcess>());
            startViewer(*starts.back(), viewer, work->path());
        }
        for (const auto& start : starts)
            QVERIFY(start->waitForStarted());
        const auto holding = [&]() -> QProcess* {
            const qint64 holder = holderOf(lock);
            for (const auto& start : starts) {
                if (holder != 0 && start->processId() == holder)
                    return start.get();
            }
            return nullptr;
        };
        QTRY_VERIFY_WITH_TIMEOUT(holding() != nullptr, 20000);
        QProcess* const first = holding();
        QVERIFY(waitUntilServing(*first, viewerKey()));
        for (const auto& start : starts) {
            if (start.get() == first)
                continue;
            if (start->state() == QProcess::NotRunning || start->waitForFinished(20000)) {
                QCOMPARE(start->exitStatus(), QProcess::NormalExit);
                QCOMPARE(start->exitCode(), 0);
                continue;
            }
            QByteArray said;
            QVERIFY2(saysOnStandardError(*start, notAnswering, said), said.constData());
            end(*start);
        }
        QCOMPARE(first->state(), QProcess::Running);
        QCOMPARE(holderOf(lock), first->processId());
        end(*first);
    }

    // Two accounts on one machine each run their own viewer, and a second start of each finds
    // that account's own. The other account runs a copy of the viewer from a folder it can reach,
    // wherever this checkout lies.
    void eachAccountRunsItsOwnViewer_data()
    {
        QTest::addColumn<bool>("runtimeFolders");
        QTest::addColumn<bool>("foreignLock");

        QTest::newRow("runtime folders") << true << false;
        QTest::newRow("no runtime folders") << false << false;
        QTest::newRow("a lock file of this account in the other's folder") << true << true;
    }

    void eachAccountRunsItsOwnViewer()
    {
        QFETCH(bool, runtimeFolders);
        QFETCH(bool, foreignLock);
        if (::geteuid() != 0)
            QSKIP("Starting the viewer under a second account needs root.");
        if (otherAccount() == 0)
            QSKIP("This machine has no account \"nobody\" to start the second viewer under.");
        if (QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
            QSKIP("setpriv, which starts the second viewer under that account, is not installed.");

        // Their copy of the viewer, home (also their working folder) and runtime folder lie in
        // the shared temporary folder, which every account can enter.
        QTemporaryDir shared(QStringLiteral("/tmp/sonmetra-accounts-XXXXXX"));
        QVERIFY2(shared.isValid(), qPrintable(shared.errorString()));
        QVERIFY(QFile::setPermissions(shared.path(), OwnerOnly | QFile::ReadOther |
                                                         QFile::ExeOther | QFile::ReadGroup |
                                                         QFile::ExeGroup));
        const QString viewer = QDir(shared.path()).filePath(QStringLiteral("sonmetra"));
        QVERIFY(QFile::copy(QStringLiteral(SONMETRA_EXECUTABLE), viewer));
        const QString theirHome = QDir(shared.path()).filePath(QStringLiteral("home"));
        const QString theirRuntime = QDir(shared.path()).filePath(QStringLiteral("runtime"));
        QVERIFY(QDir().mkdir(theirHome, OwnerOnly) && QDir().mkdir(theirRuntime, OwnerOnly));
        QVERIFY(giveToOtherAccount(theirHome) && giveToOtherAccount(theirRuntime));

        QTemporaryDir myHome;
        QVERIFY(myHome.isValid());
        qputenv("HOME", QFile::encodeName(myHome.path()));
        if (!runtimeFolders) {
            qunsetenv("XDG_RUNTIME_DIR");
            // Without a runtime folder Qt makes one in the temporary folder; in the home here.
            qputenv("TMPDIR", QFile::encodeName(myHome.path()));
        }

        QProcessEnvironment theirs = QProcessEnvironment::systemEnvironment();
        theirs.insert(QStringLiteral("HOME"), theirHome);
        theirs.insert(QStringLiteral("TMPDIR"), theirHome);
        if (runtimeFolders)
            theirs.insert(QStringLiteral("XDG_RUNTIME_DIR"), theirRuntime);
        else
            theirs.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        const QString theirFolder =
            QDir(runtimeFolders ? theirRuntime : QDir(theirHome).filePath(QStringLiteral(".cache")))
                .filePath(QStringLiteral("sonmetra"));
        const QString theirLock = lockIn(theirFolder, viewerKey());

        // A live process of this account holds a lock file in the other's folder, which the other
        // account cannot open: its viewer says so and does not run, and nothing is removed.
        std::optional<QFile> foreign;
        if (foreignLock) {
            QVERIFY(QDir().mkdir(theirFolder, OwnerOnly) && giveToOtherAccount(theirFolder));
            foreign.emplace(theirLock);
            QVERIFY(foreign->open(QIODevice::ReadWrite));
            QVERIFY(::flock(foreign->handle(), LOCK_EX | LOCK_NB) == 0);
        }

        QProcess mine;
        startViewer(mine, QStringLiteral(SONMETRA_EXECUTABLE), work->path());
        QVERIFY(waitUntilServing(mine, viewerKey()));

        QProcess theirFirst;
        theirFirst.setProcessEnvironment(theirs);
        startViewer(theirFirst, viewer, theirHome, true);
        if (foreignLock) {
            QByteArray said;
            QVERIFY2(saysOnStandardError(
                         theirFirst,
                         QStringLiteral("the lock file %1 cannot be opened").arg(theirLock), said),
                     said.constData());
            end(theirFirst);
            QVERIFY(QFileInfo::exists(theirLock));
            QCOMPARE(mine.state(), QProcess::Running);
            end(mine);
            return;
        }
        QVERIFY2(waitUntilHeld(theirFirst, theirLock), "the other account's viewer did not run");

        QProcess theirSecond;
        theirSecond.setProcessEnvironment(theirs);
        startViewer(theirSecond, viewer, theirHome, true);
        QVERIFY(endsAsSecondStart(theirSecond));
        QCOMPARE(theirFirst.state(), QProcess::Running);

        QProcess mySecond;
        startViewer(mySecond, QStringLiteral(SONMETRA_EXECUTABLE), work->path());
        QVERIFY(endsAsSecondStart(mySecond));
        QCOMPARE(mine.state(), QProcess::Running);
        QCOMPARE(theirFirst.state(), QProcess::Running);

        for (QProcess* p : {&mine, &theirFirst}) {
            p->terminate();
            QVERIFY(p->waitForFinished(10000));
        }
    }

private:
    std::vector<std::pair<const char*, QByteArray>> environmentBefore;
    std::unique_ptr<QTemporaryDir> runtime;
    std::unique_ptr<QTemporaryDir> work;
};

int main(int argc, char* argv[])
{
    if (argc == 4 && qstrcmp(argv[1], holdArgument) == 0)
        return holdInstance(argc, argv);
    QApplication app(argc, argv);
    TestSingleInstance test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "SingleInstanceTest.moc"
