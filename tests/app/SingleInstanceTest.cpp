// One viewer per executable file name, with the real program started twice.

#include "app/SingleInstance.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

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

private slots:
    void keyIsTheUpperCasedFileName()
    {
        QCOMPARE(sonmetra::SingleInstance::keyForThisProcess(),
                 QStringLiteral("TEST_SINGLE_INSTANCE"));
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
        QCOMPARE(sonmetra::SingleInstance::keyFor(path), key);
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
        sonmetra::SingleInstance instance(
            sonmetra::SingleInstance::keyFor(QStringLiteral(SONMETRA_EXECUTABLE)));
        QVERIFY2(instance.isFirst(), "another viewer with the same file name is running");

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

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QProcess second;
        second.setProcessEnvironment(environment);
        second.setWorkingDirectory(dir.path());
        second.start(QStringLiteral(SONMETRA_EXECUTABLE), {});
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
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // Own copies, so that a viewer the developer has open does not take part.
        const QString viewer = dir.filePath(QStringLiteral("sonmetra-instance-test"));
        const QString copy = dir.filePath(QStringLiteral("sonmetra-instance-copy"));
        QVERIFY(QFile::copy(QStringLiteral(SONMETRA_EXECUTABLE), viewer));
        QVERIFY(QFile::copy(QStringLiteral(SONMETRA_EXECUTABLE), copy));

        // A lock left by a viewer that was killed would let the probe below take it first.
        QFile::remove(QDir::temp().filePath(QStringLiteral("SONMETRA-INSTANCE-TEST.lock")));

        QProcess first;
        first.setWorkingDirectory(dir.path());
        first.start(viewer, {});
        QVERIFY(first.waitForStarted());
        QVERIFY(waitForServer(QStringLiteral("SONMETRA-INSTANCE-TEST")));

        QProcess second;
        second.setWorkingDirectory(dir.path());
        second.start(viewer, {});
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(first.state(), QProcess::Running);

        QProcess other;
        other.setWorkingDirectory(dir.path());
        other.start(copy, {});
        QVERIFY(other.waitForStarted());
        QVERIFY(!other.waitForFinished(1500));
        QCOMPARE(other.state(), QProcess::Running);

        for (QProcess* p : {&first, &other}) {
            p->terminate();
            QVERIFY(p->waitForFinished(10000));
        }
    }

private:
    // Waits until the first viewer holds its lock and acknowledges a request to come forward.
    static bool waitForServer(const QString& key)
    {
        const QString lock = QDir::temp().filePath(key + QStringLiteral(".lock"));
        for (int i = 0; i < 200; ++i) {
            if (QFile::exists(lock)) {
                sonmetra::SingleInstance probe(key);
                if (!probe.isFirst() && probe.activateFirst(1000))
                    return true;
            }
            QTest::qWait(50);
        }
        return false;
    }
};

QTEST_MAIN(TestSingleInstance)
#include "SingleInstanceTest.moc"
