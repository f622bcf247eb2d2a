// The default error handler and the guard around event handlers.

#include "platform/ui/ErrorGuard.h"
#include "platform/error/PlatformError.h"
#include "platform/ui/MessageRecorder.h"

#include <QTest>

using namespace sonmetra;
using namespace sonmetra::ui;

class TestErrorGuard : public QObject
{
    Q_OBJECT

private slots:
    // The rows expect a full stop to be added only when the last character sorts after '.':
    // letters, digits and '/' do, while '-' and ')' sort before it and '.' itself is equal, so
    // those texts are left alone. Empty text stays empty and gets no full stop.
    void fullStopRule_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letter") << "Cannot open COM3"
                                << "Cannot open COM3.";
        QTest::newRow("digit") << "Error 5"
                               << "Error 5.";
        QTest::newRow("full stop") << "Port busy."
                                   << "Port busy.";
        QTest::newRow("hyphen sorts before") << "Failed -"
                                             << "Failed -";
        QTest::newRow("closing parenthesis sorts before") << "Failed (5)"
                                                          << "Failed (5)";
        QTest::newRow("slash sorts after") << "No such device or address /"
                                           << "No such device or address /.";
        QTest::newRow("empty") << ""
                               << "";
    }

    void fullStopRule()
    {
        QFETCH(QString, failure);
        // QTEST fetches the "shown" column itself and compares it with what defaultErrorText makes
        // of the failure text.
        QTEST(defaultErrorText(failure), "shown");
    }

    void guardShowsTheFailureAndStopsTheHandler()
    {
        // While the recorder lives, the guard's message goes into its list instead of a real box,
        // so nothing modal blocks the test.
        ui::MessageRecorder recorder;
        bool reachedAfterFailure = false;
        // The throw comes first, so the flag can only become true if guarded let the handler carry
        // on past the exception.
        auto slot = guarded([&] {
            throw PlatformError(QStringLiteral("Cannot open COM3 (/dev/ttyS2): Permission denied"));
            reachedAfterFailure = true;
        });
        slot();
        QVERIFY(!reachedAfterFailure);
        QCOMPARE(recorder.messages().size(), std::size_t(1));
        const ui::Message& m = recorder.messages().front();
        // The shown text gains a full stop because its last character, 'd', sorts after '.'.
        QCOMPARE(m.text, QStringLiteral("Cannot open COM3 (/dev/ttyS2): Permission denied."));
        // The guard fixes the rest of the box: an error icon and a lone Ok button.
        QCOMPARE(m.title, QStringLiteral("Sonmetra_EN"));
        QCOMPARE(m.icon, ui::MessageIcon::Error);
        QCOMPARE(m.buttons, ui::MessageButtons::Ok);
    }

    void guardPassesQuietHandlers()
    {
        ui::MessageRecorder recorder;
        int runs = 0;
        // guarded returns a callable that is invoked at once; a handler that throws nothing runs
        // exactly once and produces no message.
        guarded([&] { ++runs; })();
        QCOMPARE(runs, 1);
        QVERIFY(recorder.messages().empty());
    }
};

QTEST_MAIN(TestErrorGuard)
#include "ErrorGuardTest.moc"
