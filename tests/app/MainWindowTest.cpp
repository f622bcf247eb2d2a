// The main window: its layout, its state right after start and the enable/light table.

#include "app/MainWindow.h"
#include "app/CommandStates.h"
#include "platform/serial/Clock.h"
#include "platform/ui/IndexLabel.h"
#include "platform/ui/NumericFigure.h"
#include "platform/ui/SevenSegment.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/StatusLight.h"
#include "platform/ui/SwitchLight.h"
#include "readings/DataSession.h"
#include "readings/ReadingsView.h"
#include "readings/data/DataSet.h"
#include "support/Records.h"
#include "support/WindowFixture.h"

#include <QAccessible>
#include <QLabel>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <memory>

using namespace sonmetra;

// Lets QList<Situation> serve as a QTest data column.
Q_DECLARE_METATYPE(Situation)

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    // Each test gets a new window on the virtual clock. The clock is declared before the window,
    // so it is built first and destroyed after the window.
    void init() { window = std::make_unique<TfrmMain>(clock); }

    void cleanup() { window.reset(); }

    void layout()
    {
        QCOMPARE(window->windowTitle(),
                 QStringLiteral("Sonmetra  for Ultrasonic Thickness Gauge ----V2.20"));
        // A fixed 803x524 size. Equal minimum and maximum sizes, and no maximize or minimize
        // hints, keep the window from being resized.
        QCOMPARE(window->size(), QSize(803, 524));
        QCOMPARE(window->minimumSize(), window->maximumSize());
        QVERIFY(!(window->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(!(window->windowFlags() & Qt::WindowMinimizeButtonHint));

        struct Expected
        {
            ui::SwitchLight* button;
            int left;
            const char* caption;
            const char* hint;
        };
        // The eight commands sit left to right at y 428, 63 pixels apart (10, 73, 136 and so on up
        // to 451), each with its caption and hint.
        const Expected row[] = {
            {test::control<ui::SwitchLight>(*window, "btnSave"), 10, "SAVE", "Save Current Data"},
            {test::control<ui::SwitchLight>(*window, "btnDb"), 73, "LOAD",
             "Load data from Database"},
            {test::control<ui::SwitchLight>(*window, "btnPrint"), 136, "PRINT", "Print Data"},
            {test::control<ui::SwitchLight>(*window, "btnLimit"), 199, "LIMIT", "Limit Setting"},
            {test::control<ui::SwitchLight>(*window, "btnClear"), 262, "CLEAR",
             "Clear Current Data Cache"},
            {test::control<ui::SwitchLight>(*window, "btnComm"), 325, "CONN",
             "Connect to the Instrument"},
            {test::control<ui::SwitchLight>(*window, "btnWaitData"), 388, "START",
             "START MEASUREMENT"},
            {test::control<ui::SwitchLight>(*window, "btnReadFile"), 451, "FILE",
             "Download Measurement Data File Stored In The Instrument"},
        };
        for (const Expected& e : row) {
            QCOMPARE(e.button->geometry().topLeft(), QPoint(e.left, 428));
            QCOMPARE(e.button->text(), QString::fromLatin1(e.caption));
            QCOMPARE(e.button->toolTip(), QString::fromLatin1(e.hint));
        }
        // The file button sits just after FILE, at x 511.
        QCOMPARE(test::control<QToolButton>(*window, "btnFiles")->x(), 511);
        QCOMPARE(test::control<QToolButton>(*window, "btnFiles")->toolTip(),
                 QStringLiteral("Display the file downloaded"));

        QCOMPARE(test::control<QFrame>(*window, "panData")->geometry(), QRect(568, 10, 225, 447));
        // Display i is named seg<i>, and the displays stack upward. seg1 is lowest, at y 24 + 9*40
        // = 384, and seg10 is on top at y 24. Each is 40 pixels high.
        for (int i = 1; i <= 10; ++i) {
            const ui::SevenSegment* display =
                test::segDisplay(*window, (static_cast<std::size_t>(i - 1)) + 1);
            QCOMPARE(display->objectName(), QStringLiteral("seg%1").arg(i));
            QCOMPARE(display->geometry(), QRect(25, 24 + (10 - i) * 40, 138, 40));
        }

        // Only labels with a buddy are counted, so the captions found are those tied to the
        // figures. The spellings checked are the window's own.
        QStringList captions;
        for (const QLabel* label : window->findChildren<QLabel*>())
            if (label->buddy())
                captions << label->text();
        for (const char* caption : {"Average:", "StdDev:", "Maxinum:", "Mininum:", "Number:"})
            QVERIFY2(captions.contains(QString::fromLatin1(caption)), caption);
    }

    void stateRightAfterStart()
    {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // Right after start, PRINT, START and FILE are disabled. Nothing is lit, no extremes are
        // marked and the figures read zero.
        QCOMPARE(enabledCommands(), QStringLiteral("SAVE LOAD LIMIT CLEAR CONN"));
        QVERIFY(test::control<QToolButton>(*window, "btnFiles")->isHidden());
        QCOMPARE(test::statusText(*window, 0), QStringLiteral("No connect to instrument"));
        QVERIFY(test::statusText(*window, 1).isEmpty());
        for (ui::SwitchLight* b : buttons())
            QVERIFY2(!b->isLit(), qPrintable(b->text()));
        QVERIFY(!test::control<ui::StatusLight>(*window, "ApdStatusLight1")->isLit());
        QVERIFY(!test::control<ui::StatusLight>(*window, "ApdStatusLight2")->isLit());
        QVERIFY(test::control<ui::IndexLabel>(*window, "lblMax")->text().isEmpty());
        QVERIFY(test::control<ui::IndexLabel>(*window, "lblMin")->text().isEmpty());
        QCOMPARE(test::control<ui::NumericFigure>(*window, "ledAverage")->text(),
                 QStringLiteral("0.00 mm"));
        QCOMPARE(test::control<ui::NumericFigure>(*window, "ledCounter")->text(),
                 QStringLiteral("0"));
        // The session's defaults before any connection or data.
        QCOMPARE(test::sessionOf(*window).DataRec().Velocity, 5000);
        QCOMPARE(test::sessionOf(*window).DataRec().Sensor, 1);
    }

    void accessibility()
    {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // A screen reader gets the caption as the name, the hint as the description, and the lit
        // state as checkable and checked.
        QAccessibleInterface* conn = QAccessible::queryAccessibleInterface(
            test::control<ui::SwitchLight>(*window, "btnComm"));
        QVERIFY(conn);
        QCOMPARE(conn->text(QAccessible::Name), QStringLiteral("CONN"));
        QCOMPARE(conn->text(QAccessible::Description), QStringLiteral("Connect to the Instrument"));
        QVERIFY(conn->state().checkable);
        QVERIFY(!conn->state().checked);

        QAccessibleInterface* start = QAccessible::queryAccessibleInterface(
            test::control<ui::SwitchLight>(*window, "btnWaitData"));
        // START is disabled until a connection exists, and the accessible state reports it.
        QVERIFY(start->state().disabled);

        // Applying Connected to the window's own row changes CONN's caption, description and
        // checked state. The accessible interface picks these up without being queried again.
        applySituation(commandRow(), Situation::Connected, false);
        QCOMPARE(conn->text(QAccessible::Name), QStringLiteral("DISCON"));
        QCOMPARE(conn->text(QAccessible::Description), QStringLiteral("Disconnect "));
        QVERIFY(conn->state().checked);

        QAccessibleInterface* files =
            QAccessible::queryAccessibleInterface(test::control<QToolButton>(*window, "btnFiles"));
        QCOMPARE(files->text(QAccessible::Name), QStringLiteral("Display the file downloaded"));

        QAccessibleInterface* panel0 =
            QAccessible::queryAccessibleInterface(test::control<QLabel>(*window, "statusPanel0"));
        QCOMPARE(panel0->text(QAccessible::Name), QStringLiteral("No connect to instrument"));
        QAccessibleInterface* statusBar = QAccessible::queryAccessibleInterface(
            test::control<ui::StatusBar>(*window, "StatusBar"));
        QCOMPARE(statusBar->role(), QAccessible::StatusBar);

        // What the displays, figures and index labels show reaches a screen reader through the
        // text interface.
        test::sessionOf(*window).takeLoadedGroup(test::ascendingGroup(12));
        // Returns the whole text a widget reports through its accessible text interface. When a
        // widget has none, it returns "(no text)", so the compare fails with a readable value.
        const auto shown = [](QWidget* widget) {
            QAccessibleTextInterface* text =
                QAccessible::queryAccessibleInterface(widget)->textInterface();
            return text ? text->text(0, text->characterCount()) : QStringLiteral("(no text)");
        };
        // With twelve ascending readings loaded, the top display shows 10.00, the average is 6.50
        // mm and the counter reads 12.
        QCOMPARE(shown(test::segDisplay(*window, 10)), QStringLiteral("10.00"));
        QCOMPARE(shown(test::control<ui::NumericFigure>(*window, "ledAverage")),
                 QStringLiteral("6.50 mm"));
        QCOMPARE(shown(test::control<ui::NumericFigure>(*window, "ledCounter")),
                 QStringLiteral("12"));
        QCOMPARE(shown(test::control<ui::IndexLabel>(*window, "lblMax")), QStringLiteral("10"));
        QCOMPARE(shown(test::control<ui::IndexLabel>(*window, "lblMin")), QStringLiteral("1"));
    }

    // Each row: the situations entered in order, then the commands enabled afterwards, the lit
    // ones, the captions of CONN and START, START's hint and whether the file button shows.
    void situations_data()
    {
        // Situations are applied in order, each starting from what the previous one left. A row
        // therefore tests a sequence, not a single state.
        QTest::addColumn<QList<Situation>>("path");
        // Whether one reading is loaded before the path. Without it, PRINT stays disabled after a
        // stop.
        QTest::addColumn<bool>("withData");
        QTest::addColumn<QString>("enabled");
        QTest::addColumn<QString>("lit");
        QTest::addColumn<QString>("captions");
        QTest::addColumn<QString>("startHint");
        QTest::addColumn<bool>("filesShown");
        using S = Situation;
        // While connecting, CONN is disabled as well as START and FILE.
        QTest::newRow("connecting") << QList<S>{S::Connecting} << false << "SAVE LOAD LIMIT CLEAR"
                                    << ""
                                    << "CONN START"
                                    << "START MEASUREMENT" << false;
        // An aborted connect gives back CONN and nothing else.
        QTest::newRow("connect aborted")
            << QList<S>{S::Connecting, S::ConnectAborted} << false << "SAVE LOAD LIMIT CLEAR CONN"
            << ""
            << "CONN START"
            << "START MEASUREMENT" << false;
        // Once connected, CONN becomes DISCON and is lit, and START and FILE become usable.
        QTest::newRow("connected") << QList<S>{S::Connecting, S::Connected} << false
                                   << "SAVE LOAD LIMIT CLEAR DISCON START FILE"
                                   << "DISCON"
                                   << "DISCON START"
                                   << "START MEASUREMENT" << false;
        // While measuring, START turns into STOP with the hint "Stop measurement", and only CLEAR,
        // DISCON and STOP stay usable.
        QTest::newRow("measuring")
            << QList<S>{S::Connected, S::Measuring} << false << "CLEAR DISCON STOP"
            << "DISCON"
            << "DISCON STOP"
            << "Stop measurement" << false;
        // After a stop the caption returns to START, but the hint reads "START MEASURE " with a
        // trailing space, unlike the startup hint.
        QTest::newRow("stopped without data")
            << QList<S>{S::Connected, S::Measuring, S::MeasureStopped} << false
            << "SAVE LOAD LIMIT CLEAR DISCON START FILE"
            << "DISCON"
            << "DISCON START"
            << "START MEASURE " << false;
        QTest::newRow("stopped with data")
            << QList<S>{S::Connected, S::Measuring, S::MeasureStopped} << true
            << "SAVE LOAD PRINT LIMIT CLEAR DISCON START FILE"
            << "DISCON"
            << "DISCON START"
            << "START MEASURE " << false;
        // Downloading lights FILE and leaves only CLEAR and DISCON usable.
        QTest::newRow("downloading")
            << QList<S>{S::Connected, S::Downloading} << false << "CLEAR DISCON"
            << "DISCON FILE"
            << "DISCON START"
            << "START MEASUREMENT" << false;
        // Only a finished download shows the file button; a failed one leaves it hidden.
        QTest::newRow("download finished")
            << QList<S>{S::Connected, S::Downloading, S::DownloadFinished} << false
            << "SAVE LOAD LIMIT CLEAR DISCON START FILE"
            << "DISCON"
            << "DISCON START"
            << "START MEASUREMENT" << true;
        QTest::newRow("download failed")
            << QList<S>{S::Connected, S::Downloading, S::DownloadFailed} << false
            << "SAVE LOAD LIMIT CLEAR DISCON START FILE"
            << "DISCON"
            << "DISCON START"
            << "START MEASUREMENT" << false;
        // Disconnecting mid-download leaves only CLEAR usable, while DISCON and FILE stay lit.
        QTest::newRow("disconnecting during a download")
            << QList<S>{S::Connected, S::Downloading, S::Disconnecting} << false << "CLEAR"
            << "DISCON FILE"
            << "DISCON START"
            << "START MEASUREMENT" << false;
        // A download cut off by a disconnect leaves FILE lit, and the stop step brings the stop
        // form of START's hint.
        QTest::newRow("disconnected after a download cut off")
            << QList<S>{S::Connected, S::Downloading, S::Disconnecting, S::MeasureStopped,
                        S::Disconnected}
            << true << "SAVE LOAD PRINT LIMIT CLEAR CONN"
            << "FILE"
            << "CONN START"
            << "START MEASURE " << false;
        // Once shown, the file button stays through the disconnect.
        QTest::newRow("file button stays after disconnect")
            << QList<S>{S::Connected,     S::Downloading,    S::DownloadFinished,
                        S::Disconnecting, S::MeasureStopped, S::Disconnected}
            << false << "SAVE LOAD LIMIT CLEAR CONN"
            << ""
            << "CONN START"
            << "START MEASURE " << true;
        // DataSetShown enables PRINT even with no reading loaded.
        QTest::newRow("data set shown")
            << QList<S>{S::DataSetShown} << false << "SAVE LOAD PRINT LIMIT CLEAR CONN"
            << ""
            << "CONN START"
            << "START MEASUREMENT" << false;
    }

    // Loads the reading first when the row asks for it, then applies the whole path to the
    // window's own command row. The results are compared against the row's columns.
    void situations()
    {
        QFETCH(QList<Situation>, path);
        QFETCH(bool, withData);
        if (withData)
            test::sessionOf(*window).takeLoadedGroup(test::groupOf({1.5f}));
        for (Situation s : path)
            applySituation(commandRow(), s, withData);
        QTEST(enabledCommands(), "enabled");
        QTEST(litCommands(), "lit");
        // Both captions are joined with a space, so "DISCON START" checks CONN and START in one
        // compare.
        QTEST(test::control<ui::SwitchLight>(*window, "btnComm")->text() + QLatin1Char(' ') +
                  test::control<ui::SwitchLight>(*window, "btnWaitData")->text(),
              "captions");
        QTEST(test::control<ui::SwitchLight>(*window, "btnWaitData")->toolTip(), "startHint");
        QTEST(!test::control<QToolButton>(*window, "btnFiles")->isHidden(), "filesShown");
    }

    // CONN's hint follows its caption in both directions.
    void connHintFollowsItsCaption()
    {
        applySituation(commandRow(), Situation::Connected, false);
        QCOMPARE(test::control<ui::SwitchLight>(*window, "btnComm")->toolTip(),
                 QStringLiteral("Disconnect "));
        applySituation(commandRow(), Situation::Disconnected, false);
        QCOMPARE(test::control<ui::SwitchLight>(*window, "btnComm")->toolTip(),
                 QStringLiteral("Connect to the Instrument"));
    }

    // Once DataSetShown has enabled PRINT, none of the later situations disables it or CLEAR, even
    // with no data flag passed.
    void printStaysEnabledOnceEnabled()
    {
        applySituation(commandRow(), Situation::DataSetShown, false);
        for (Situation s : {Situation::Connected, Situation::Measuring, Situation::MeasureStopped,
                            Situation::Downloading, Situation::DownloadFailed,
                            Situation::Disconnecting, Situation::Disconnected})
            applySituation(commandRow(), s, false);
        QVERIFY(test::control<ui::SwitchLight>(*window, "btnPrint")->isEnabled());
        QVERIFY(test::control<ui::SwitchLight>(*window, "btnClear")->isEnabled());
    }

private:
    // The commands in layout order, left to right. The joined caption strings and commandRow both
    // use this order.
    QList<ui::SwitchLight*> buttons() const
    {
        return {test::control<ui::SwitchLight>(*window, "btnSave"),
                test::control<ui::SwitchLight>(*window, "btnDb"),
                test::control<ui::SwitchLight>(*window, "btnPrint"),
                test::control<ui::SwitchLight>(*window, "btnLimit"),
                test::control<ui::SwitchLight>(*window, "btnClear"),
                test::control<ui::SwitchLight>(*window, "btnComm"),
                test::control<ui::SwitchLight>(*window, "btnWaitData"),
                test::control<ui::SwitchLight>(*window, "btnReadFile")};
    }

    // The window's own command row, as it stands after start, for the table to set.
    CommandRow commandRow() const
    {
        // Fills row.commands in buttons() order, so it must hold at least the eight buttons that
        // buttons() returns.
        CommandRow row;
        const QList<ui::SwitchLight*> commands = buttons();
        std::copy(commands.begin(), commands.end(), row.commands.begin());
        row.files = test::control<QToolButton>(*window, "btnFiles");
        return row;
    }

    // Joins the captions of the enabled commands with spaces. Since captions change, CONN appears
    // as DISCON once connected.
    QString enabledCommands() const
    {
        QStringList names;
        for (ui::SwitchLight* b : buttons())
            if (b->isEnabled())
                names << b->text();
        return names.join(QLatin1Char(' '));
    }

    // The same for lit commands; the result is an empty string when none is lit.
    QString litCommands() const
    {
        QStringList names;
        for (ui::SwitchLight* b : buttons())
            if (b->isLit())
                names << b->text();
        return names.join(QLatin1Char(' '));
    }

    serial::VirtualClock clock;
    std::unique_ptr<TfrmMain> window;
};

QTEST_MAIN(TestMainWindow)
#include "MainWindowTest.moc"
