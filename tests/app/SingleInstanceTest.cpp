// One viewer per user and executable file name, with the real program started several times.

#include "app/SingleInstance.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <csignal>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <sys/types.h>
#include <unistd.h>

namespace {

using sonmetra::SingleInstance;

// The second account the viewer runs under when the test runs as root.
constexpr uid_t OtherAccount = 65534;

constexpr QFile::Permissions OwnerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
constexpr QFile::Permissions Others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                      QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;

QString viewerKey()
{
    return SingleInstance::keyFor(QStringLiteral(SONMETRA_EXECUTABLE));
}

QString lockIn(const QString& folder, const QString& key)
{
    return QDir(folder).filePath(key + QStringLiteral(".lock"));
}

bool giveToOtherAccount(const QString& path)
{
    return ::chown(QFile::encodeName(path).constData(), OtherAccount, OtherAccount) == 0;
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
    const QString other = QString::number(OtherAccount);
    process.start(QStringLiteral("setpriv"),
                  {QStringLiteral("--reuid=") + other, QStringLiteral("--regid=") + other,
                   QStringLiteral("--clear-groups"), QStringLiteral("--"), program});
}

// Waits until `viewer` holds the lock file at `lock`.
bool waitUntilHeld(const QProcess& viewer, const QString& lock)
{
    const QDeadlineTimer deadline(20000);
    while (viewer.state() != QProcess::NotRunning && !deadline.hasExpired()) {
        qint64 pid = 0;
        QString host;
        QString application;
        if (QLockFile(lock).getLockInfo(&pid, &host, &application) && pid == viewer.processId())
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
    return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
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

    // What holds the lock before the viewer starts.
    enum class Holder
    {
        CrashedViewer,
        HungViewer,
        ProcessThatNeverListens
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
        startViewer(second, QStringLiteral(SONMETRA_EXECUTABLE), work->path());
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

    // A lock whose holder has ended, hangs or never answers does not keep the user out.
    void aLockThatAnswersNoOneIsTakenOver_data()
    {
        QTest::addColumn<Holder>("holder");

        QTest::newRow("left by a viewer that crashed") << Holder::CrashedViewer;
        QTest::newRow("held by a viewer that hangs") << Holder::HungViewer;
        QTest::newRow("held by a process that never listens") << Holder::ProcessThatNeverListens;
    }

    void aLockThatAnswersNoOneIsTakenOver()
    {
        QFETCH(Holder, holder);
        const QString viewer = QStringLiteral(SONMETRA_EXECUTABLE);
        const QString lock = lockIn(SingleInstance::userFolder(), viewerKey());

        std::optional<QLockFile> heldHere;
        QProcess earlier;
        if (holder == Holder::ProcessThatNeverListens) {
            QVERIFY(QDir().mkpath(SingleInstance::userFolder()));
            heldHere.emplace(lock);
            QVERIFY(heldHere->tryLock(0));
        } else {
            startViewer(earlier, viewer, work->path());
            QVERIFY(waitUntilServing(earlier, viewerKey()));
            QVERIFY(::kill(pid_t(earlier.processId()),
                           holder == Holder::CrashedViewer ? SIGKILL : SIGSTOP) == 0);
            if (holder == Holder::CrashedViewer) {
                QVERIFY(earlier.waitForFinished(10000));
                QVERIFY2(QFileInfo::exists(lock), "the crash should have left its lock");
            }
        }

        QProcess next;
        startViewer(next, viewer, work->path());
        QVERIFY(waitUntilServing(next, viewerKey()));

        QProcess second;
        startViewer(second, viewer, work->path());
        QVERIFY(endsAsSecondStart(second));
        QCOMPARE(next.state(), QProcess::Running);

        next.terminate();
        QVERIFY(next.waitForFinished(10000));
        if (earlier.state() != QProcess::NotRunning) {
            earlier.kill();
            QVERIFY(earlier.waitForFinished(10000));
        }
    }

    // Two accounts on one machine each run their own viewer, and a second start of each finds
    // that account's own.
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
        if (QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
            QSKIP("setpriv is not installed.");
        const QString viewer = QStringLiteral(SONMETRA_EXECUTABLE);

        // The other account's home (also its working folder) and runtime folder, its own alone.
        QTemporaryDir theirHome;
        QTemporaryDir theirRuntime;
        QVERIFY(theirHome.isValid() && theirRuntime.isValid());
        QVERIFY(giveToOtherAccount(theirHome.path()) && giveToOtherAccount(theirRuntime.path()));

        QTemporaryDir myHome;
        QVERIFY(myHome.isValid());
        qputenv("HOME", QFile::encodeName(myHome.path()));
        if (!runtimeFolders) {
            qunsetenv("XDG_RUNTIME_DIR");
            // Without a runtime folder Qt makes one in the temporary folder; in the home here.
            qputenv("TMPDIR", QFile::encodeName(myHome.path()));
        }

        QProcessEnvironment theirs = QProcessEnvironment::systemEnvironment();
        theirs.insert(QStringLiteral("HOME"), theirHome.path());
        theirs.insert(QStringLiteral("TMPDIR"), theirHome.path());
        if (runtimeFolders)
            theirs.insert(QStringLiteral("XDG_RUNTIME_DIR"), theirRuntime.path());
        const QString theirFolder =
            QDir(runtimeFolders ? theirRuntime.path()
                                : theirHome.filePath(QStringLiteral(".cache")))
                .filePath(QStringLiteral("sonmetra"));
        const QString theirLock = lockIn(theirFolder, viewerKey());

        // A live process of this account holds a lock file in the other's folder and never
        // answers there.
        std::optional<QLockFile> foreign;
        if (foreignLock) {
            QVERIFY(QDir().mkdir(theirFolder, OwnerOnly) && giveToOtherAccount(theirFolder));
            foreign.emplace(theirLock);
            QVERIFY(foreign->tryLock(0));
        }

        QProcess mine;
        startViewer(mine, viewer, work->path());
        QVERIFY(waitUntilServing(mine, viewerKey()));

        QProcess theirFirst;
        theirFirst.setProcessEnvironment(theirs);
        startViewer(theirFirst, viewer, theirHome.path(), true);
        QVERIFY2(waitUntilHeld(theirFirst, theirLock), "the other account's viewer did not run");

        QProcess theirSecond;
        theirSecond.setProcessEnvironment(theirs);
        startViewer(theirSecond, viewer, theirHome.path(), true);
        QVERIFY(endsAsSecondStart(theirSecond));
        QCOMPARE(theirFirst.state(), QProcess::Running);

        QProcess mySecond;
        startViewer(mySecond, viewer, work->path());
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

QTEST_MAIN(TestSingleInstance)
#include "SingleInstanceTest.moc"
