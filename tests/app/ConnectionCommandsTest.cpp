// Connecting and disconnecting through the main window, with the port picker and the Connecting
// window, against the instrument simulator.

#include "app/MainWindow.h"
#include "gauge-sim/GaugeSimulator.h"
#include "link/InstrumentLink.h"
#include "link/PortPicker.h"
#include "platform/serial/PortTest.h"
#include "platform/serial/SerialPort.h"
#include "platform/ui/MessageRecorder.h"
#include "platform/ui/SwitchLight.h"
#include "readings/DataSession.h"
#include "readings/data/DataSet.h"
#include "support/LinkProbe.h"
#include "support/ModalDriver.h"
#include "support/WindowFixture.h"

#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace sonmetra;

namespace {

// Each time a test advances the virtual clock by this amount, one unanswered send runs out; the
// tests below count resends and failures in these steps.
constexpr int Timeout = 5005;

// Answers the port picker: picks `line` (or cancels when line < 0) and notes the list it showed.
void answerPicker(int line, QStringList* shown = nullptr)
{
    // Only registers a handler for the next modal window, so it must be called before the click
    // that opens the picker. The list is recorded before the choice is made, which means a cancel
    // also notes what was offered.
    test::whenModalOpens([line, shown](QWidget& modal) {
        auto* picker = qobject_cast<TfrmComset*>(&modal);
        QVERIFY(picker);
        if (shown)
            for (int i = 0; i < test::control<QComboBox>(*picker, "cbComsel")->count(); ++i)
                *shown << test::control<QComboBox>(*picker, "cbComsel")->itemText(i);
        if (line < 0) {
            test::control<QPushButton>(*picker, "btnCancel")->click();
            return;
        }
        // line indexes the listed ports, not a COM number: in
        // pickerListsFreePortsAndConnectsTheChosenOne, index 1 of {COM1, COM3} picks COM3.
        test::control<QComboBox>(*picker, "cbComsel")->setCurrentIndex(line);
        test::control<QPushButton>(*picker, "btnOK")->click();
    });
}

// The Connecting window as a screen reader finds it: a window of its own over the main window.
QWidget* connectingWindow()
{
    // Looked up by object name among the top-level windows, so the Connecting window must be its
    // own window and not a child of the main window.
    return test::topLevelWindow("frmComTest");
}

} // namespace

class TestConnectionCommands : public QObject
{
    Q_OBJECT

private slots:
    // Each test gets a new window, link, simulator and message recorder; cleanup destroys them so
    // that no port stays held into the next test.
    void init() { f = std::make_unique<test::WindowFixture>(); }
    void cleanup() { f.reset(); }

    // Three simulators sit on COM1 to COM3, and another port object holds COM2. The picker must
    // offer only the free ports and connect the one chosen by index.
    void pickerListsFreePortsAndConnectsTheChosenOne()
    {
        sim::GaugeSimulator com1;
        sim::GaugeSimulator com2;
        sim::GaugeSimulator com3;
        f->linkNowhere(16);
        QVERIFY(com1.linkAs(1));
        QVERIFY(com2.linkAs(2));
        QVERIFY(com3.linkAs(3));
        // While this object keeps COM2 open, the picker leaves COM2 out of its list.
        serial::SerialPort other(f->clock); // another program holds COM2
        other.setComNumber(2);
        other.open();

        QStringList shown;
        answerPicker(1, &shown);
        test::control<ui::SwitchLight>(*f->window, "btnComm")->click();
        QCOMPARE(shown, (QStringList{"COM1", "COM3"}));
        QCOMPARE(f->link->comNumber(), 3);
        // Right after the click the handshake is still running: the Connecting window is shown and
        // CONN is disabled until QTRY sees the link connected.
        QVERIFY(connectingWindow()->isVisible());
        QCOMPARE(connectingWindow()->windowTitle(), QStringLiteral("Connecting"));
        QVERIFY(!test::control<ui::SwitchLight>(*f->window, "btnComm")->isEnabled());
        QTRY_VERIFY(f->link->isConnected());
        QCOMPARE(test::statusText(*f->window, 0), QStringLiteral("  COM3 Connected!"));
        QVERIFY(connectingWindow()->isHidden());
        QCOMPARE(test::control<ui::SwitchLight>(*f->window, "btnComm")->text(),
                 QStringLiteral("DISCON"));
        QCOMPARE(test::control<ui::SwitchLight>(*f->window, "btnComm")->toolTip(),
                 QStringLiteral("Disconnect "));
        QVERIFY(test::control<ui::SwitchLight>(*f->window, "btnComm")->isLit());
        QVERIFY(test::control<ui::SwitchLight>(*f->window, "btnComm")->isEnabled());
        QVERIFY(test::control<ui::SwitchLight>(*f->window, "btnWaitData")->isEnabled());
        QVERIFY(test::control<ui::SwitchLight>(*f->window, "btnReadFile")->isEnabled());
        // Only the chosen port saw traffic, and that traffic was the single handshake command.
        QVERIFY(com1.receivedCommands().isEmpty());
        QCOMPARE(com3.receivedCommands(), QVector<char>{'H'});
    }

    // No simulator is linked, so no port is free. The picker never opens and shown stays empty;
    // the registered answer goes unused and an error box appears instead.
    void noFreePort()
    {
        f->linkNowhere(16);
        QStringList shown;
        answerPicker(0, &shown);
        test::control<ui::SwitchLight>(*f->window, "btnComm")->click();
        QVERIFY(shown.isEmpty());
        QCOMPARE(f->messages->messages().size(), std::size_t(1));
        const ui::Message& m = f->messages->messages().front();
        QCOMPARE(m.text, QStringLiteral("Can not find any available com port."));
        QCOMPARE(m.title, QStringLiteral("Comm Error"));
        QCOMPARE(m.icon, ui::MessageIcon::Error);
        QVERIFY(test::control<ui::SwitchLight>(*f->window, "btnComm")->isEnabled());
        QVERIFY(!portHeld());
        QVERIFY(connectingWindow()->isHidden());
    }

    // Canceling the picker opens no port and sends nothing. settle lets any traffic still pending
    // arrive before the simulator is checked.
    void cancelOpensNothing()
    {
        answerPicker(-1);
        test::control<ui::SwitchLight>(*f->window, "btnComm")->click();
        QVERIFY(test::control<ui::SwitchLight>(*f->window, "btnComm")->isEnabled());
        // The press flipped the switch's light; not connected, it goes dark again.
        QVERIFY(!test::control<ui::SwitchLight>(*f->window, "btnComm")->isLit());
        QVERIFY(!portHeld());
        QVERIFY(f->messages->messages().empty());
        test::SimulatorRig::settle();
        QVERIFY(f->gauge->receivedCommands().isEmpty());
    }

    // The handler opens COM16 from another port object between the listing and OK, so the viewer's
    // own open fails. The result is a single box naming COM16, an idle link and no commands sent.
    void portTakenAfterThePickerListedIt()
    {
        serial::SerialPort other(f->clock);
        test::whenModalOpens([&other](QWidget& modal) {
            auto* picker = qobject_cast<TfrmComset*>(&modal);
            QVERIFY(picker);
            QCOMPARE(test::control<QComboBox>(*picker, "cbComsel")->currentText(),
                     QStringLiteral("COM16"));
            other.setComNumber(16);
            other.open();
            test::control<QPushButton>(*picker, "btnOK")->click();
        });
        test::control<ui::SwitchLight>(*f->window, "btnComm")->click();
        QCOMPARE(f->messages->messages().size(), std::size_t(1));
        const ui::Message& m = f->messages->messages().front();
        QCOMPARE(m.title, QStringLiteral("Sonmetra_EN"));
        QVERIFY2(m.text.contains(QStringLiteral("COM16")), qPrintable(m.text));
        QVERIFY(m.text.endsWith(QLatin1Char('.')));
        QVERIFY(connectingWindow()->isHidden());
        QVERIFY(test::control<ui::SwitchLight>(*f->window, "btnComm")->isEnabled());
        QVERIFY(f->link->isIdle());
        test::SimulatorRig::settle();
        QVERIFY(f->gauge->receivedCommands().isEmpty());
    }

    void handshakeFailureClosesThePortBeforeItsBox()
    {
        // The gauge is silent, so the handshake goes unanswered. The answerer checks whether the
        // port is still held at the moment the box shows, which proves the port closes before the
        // box appears.
        f->gauge->setSilent(true);
        bool openWhileShown = true;
        ui::setMessageAnswerer([&](const ui::Message&) {
            openWhileShown = portHeld();
            return ui::MessageAnswer::Ok;
        });
        answerPicker(0);
        test::control<ui::SwitchLight>(*f->window, "btnComm")->click();
        QCOMPARE(f->awaitReceived("H"), QStringLiteral("H"));
        // Three timeouts use up the handshake's attempts; the tests show no box after the first.
        for (int i = 0; i < 3; ++i)
            f->clock.advance(Timeout);
        QVERIFY(!openWhileShown);
        QVERIFY(test::control<ui::SwitchLight>(*f->window, "btnComm")->isEnabled());
        QVERIFY(!test::control<ui::SwitchLight>(*f->window, "btnComm")->isLit());
        QCOMPARE(test::control<ui::SwitchLight>(*f->window, "btnComm")->text(),
                 QStringLiteral("CONN"));
        QVERIFY(test::statusText(*f->window, 1).isEmpty());
        QCOMPARE(test::statusText(*f->window, 0), QStringLiteral("No connect to instrument"));
        QVERIFY(!f->link->isConnected());
        // Clears the answerer so later code answers through the recorder again.
        ui::setMessageAnswerer(nullptr);
    }

    void handshakeAnsweredOnTheSecondSendShowsConnected()
    {
        // The gauge ignores the first handshake. One timeout shows the retry status, and the
        // resent handshake is then answered, which clears that status.
        f->gauge->dropNext(1);
        answerPicker(0);
        test::control<ui::SwitchLight>(*f->window, "btnComm")->click();
        QCOMPARE(f->awaitReceived("H"), QStringLiteral("H"));
        f->clock.advance(Timeout);
        QCOMPARE(test::statusText(*f->window, 1),
                 QStringLiteral("  Communication Error, Re-trying..."));
        QTRY_VERIFY(f->link->isConnected());
        QVERIFY(test::statusText(*f->window, 1).isEmpty());
        QCOMPARE(test::statusText(*f->window, 0), QStringLiteral("  COM16 Connected!"));
        QCOMPARE(test::control<ui::SwitchLight>(*f->window, "btnComm")->text(),
                 QStringLiteral("DISCON"));
        QVERIFY(connectingWindow()->isHidden());
        QVERIFY(f->messages->messages().empty());
    }

    void disconnectAnswered()
    {
        QVERIFY(f->connectInstrument());
        test::control<ui::SwitchLight>(*f->window, "btnComm")->click();
        QCOMPARE(test::statusText(*f->window, 1), QStringLiteral("Disconnecting..."));
        QVERIFY(!test::control<ui::SwitchLight>(*f->window, "btnComm")->isEnabled());
        QVERIFY(!test::control<ui::SwitchLight>(*f->window, "btnReadFile")->isEnabled());
        QVERIFY(!test::control<ui::SwitchLight>(*f->window, "btnWaitData")->isEnabled());
        QTRY_VERIFY(!f->link->isConnected());
        expectDisconnected();
        QCOMPARE(f->received(), QStringLiteral("HB"));
    }

    // The disconnect goes unanswered: after two timeouts the command has been sent three times in
    // all and the link is still connected. A third timeout ends the connection without any box.
    void disconnectUnansweredEndsDisconnectedWithoutABox()
    {
        QVERIFY(f->connectInstrument());
        f->gauge->setSilent(true);
        test::control<ui::SwitchLight>(*f->window, "btnComm")->click();
        QCOMPARE(f->awaitReceived("HB"), QStringLiteral("HB"));
        f->clock.advance(Timeout);
        f->clock.advance(Timeout);
        QCOMPARE(f->awaitReceived("HBBB"), QStringLiteral("HBBB"));
        QVERIFY(f->link->isConnected());
        f->clock.advance(Timeout);
        expectDisconnected();
        QVERIFY(f->messages->messages().empty());
    }

    // When the instrument ends the connection itself, the viewer sends nothing beyond the
    // handshake.
    void instrumentEndsTheConnection()
    {
        QVERIFY(f->connectInstrument());
        f->gauge->sendDisconnect();
        QTRY_VERIFY(!f->link->isConnected());
        expectDisconnected();
        QCOMPARE(f->received(), QStringLiteral("H"));
    }

    // A 100-reading file is requested, and the gauge falls silent once the 'Y' command arrives.
    // The slot holds the 62 readings of the first block. The gauge then answers again and the link
    // disconnects; the 62 readings stay, and FILE stays lit but disabled.
    void disconnectDuringADownloadKeepsTheBlocks()
    {
        QVERIFY(f->connectInstrument());
        f->gauge->setFiles({QVector<quint32>(100, 1234)});
        f->gauge->setSilent(false);
        // Only the first block arrives before the instrument falls silent.
        connect(f->gauge.get(), &sim::GaugeSimulator::commandReceived, this, [this](char c) {
            if (c == 'Y')
                f->gauge->setSilent(true);
        });
        test::control<ui::SwitchLight>(*f->window, "btnReadFile")->click();
        QCOMPARE(f->awaitReceived("HFY"), QStringLiteral("HFY"));
        QCOMPARE(test::sessionOf(*f->window).FileSlots()[1].Count, 62);
        f->gauge->setSilent(false);
        test::control<ui::SwitchLight>(*f->window, "btnComm")->click();
        // Right after the click the disconnect is still under way, so the link is not idle yet.
        QVERIFY(!f->link->isIdle());
        QTRY_VERIFY(!f->link->isConnected());
        QCOMPARE(test::sessionOf(*f->window).FileSlots()[1].Count, 62);
        QVERIFY(test::control<ui::SwitchLight>(*f->window, "btnReadFile")
                    ->isLit()); // a cut-off download leaves FILE lit
        QVERIFY(!test::control<ui::SwitchLight>(*f->window, "btnReadFile")->isEnabled());
    }

    // Two live readings arrive before the disconnect. After it, the measurement switch is dark
    // with its start tooltip restored, and printing stays enabled for the readings taken.
    void disconnectDuringAMeasurement()
    {
        QVERIFY(f->connectInstrument());
        f->gauge->setLiveReadings({1000, 1001});
        test::control<ui::SwitchLight>(*f->window, "btnWaitData")->click();
        QVERIFY(test::control<ui::SwitchLight>(*f->window, "btnWaitData")->isLit());
        QTRY_COMPARE(test::sessionOf(*f->window).DataRec().Count, 2);
        test::control<ui::SwitchLight>(*f->window, "btnComm")->click();
        QTRY_VERIFY(!f->link->isConnected());
        expectDisconnected();
        QVERIFY(!test::control<ui::SwitchLight>(*f->window, "btnWaitData")->isLit());
        QVERIFY(test::control<ui::SwitchLight>(*f->window, "btnPrint")->isEnabled());
        QCOMPARE(test::control<ui::SwitchLight>(*f->window, "btnWaitData")->toolTip(),
                 QStringLiteral("START MEASURE "));
    }

    // With a silent gauge, closing the window sends the disconnect once and releases the port.
    // After settle there is still no second disconnect.
    void closingTheWindowWhileConnectedSendsOneDisconnect()
    {
        QVERIFY(f->connectInstrument());
        f->gauge->setSilent(true);
        f->window->close();
        QCOMPARE(f->awaitReceived("HB"), QStringLiteral("HB"));
        QVERIFY(!portHeld());
        test::SimulatorRig::settle();
        QCOMPARE(f->received(), QStringLiteral("HB"));
    }

    // Without a connection, closing the window sends the gauge nothing.
    void closingTheWindowWhileNotConnectedSendsNothing()
    {
        f->window->close();
        test::SimulatorRig::settle();
        QVERIFY(f->gauge->receivedCommands().isEmpty());
    }

    // One box, the link's words with the port's reason under them; a traffic log that the working
    // folder will not take is named in the same box.
    void pulledLineWhileConnected_data()
    {
        QTest::addColumn<bool>("logWritable");
        QTest::newRow("traffic log written") << true;
        QTest::newRow("traffic log unwritable") << false;
    }

    void pulledLineWhileConnected()
    {
        QFETCH(bool, logWritable);
        // A directory named APRO.LOG in the working folder leaves no way to write the traffic log
        // file under that name.
        if (!logWritable)
            QVERIFY(QDir(f->workingDirectory()).mkdir(QStringLiteral("APRO.LOG")));
        QVERIFY(f->connectInstrument());
        const QString device = f->gauge->slavePath();
        // hangUp makes the device vanish under the open port. The expected box text combines the
        // link's words with the port's reason, which names COM16 and the device path read before
        // the hang-up.
        f->gauge->hangUp();
        QTRY_VERIFY(!f->link->isConnected());
        expectDisconnected();
        QCOMPARE(f->messages->messages().size(), std::size_t(1));
        const ui::Message& m = f->messages->messages().front();
        const QString reason =
            QStringLiteral("\r\n\r\nCOM16 (%1) stopped working: the device has gone away.")
                .arg(device);
        QVERIFY2(m.text.startsWith(
                     QStringLiteral("Communication ERROR with remote device.\r\nPlease check.") +
                     reason),
                 qPrintable(m.text));
        QCOMPARE(m.text.contains(QStringLiteral("Cannot write the serial traffic log APRO.LOG")),
                 !logWritable);
        QCOMPARE(m.title, QStringLiteral("Comm Error"));
        // After settle there is still one box, so the lost line is reported only once.
        test::SimulatorRig::settle();
        QCOMPARE(f->messages->messages().size(), std::size_t(1));
    }

    // The log cannot be written, and the instrument ends the link. The link still ends cleanly,
    // and one box under the program's title names APRO.LOG.
    void unwritableTrafficLogIsReportedAndTheLinkStillEnds()
    {
        QVERIFY(QDir(f->workingDirectory()).mkdir(QStringLiteral("APRO.LOG")));
        QVERIFY(f->connectInstrument());
        f->gauge->sendDisconnect();
        QTRY_VERIFY(!f->link->isConnected());
        expectDisconnected();
        QCOMPARE(f->messages->messages().size(), std::size_t(1));
        const ui::Message& m = f->messages->messages().front();
        QCOMPARE(m.title, QStringLiteral("Sonmetra_EN"));
        QVERIFY2(m.text.contains(QStringLiteral("APRO.LOG")), qPrintable(m.text));
    }

private:
    // Whether the viewer still holds the gauge's port, as another program trying it would find.
    bool portHeld() const
    {
        // Probes the gauge's COM number the way another program would, so the check fails as long
        // as the viewer keeps the port open.
        return serial::portStatus(test::SimulatorRig::ComNumber).state ==
               serial::PortStatus::State::Held;
    }

    // Checks the full disconnected state shared by the tests above: link idle, port released,
    // status text and CONN switch reset, and instrument commands disabled. SAVE, LOAD and LIMIT
    // stay enabled, since they do not need the instrument.
    void expectDisconnected() const
    {
        QVERIFY(!f->link->isConnected());
        QVERIFY(f->link->isIdle());
        QVERIFY(!portHeld());
        QCOMPARE(test::statusText(*f->window, 0), QStringLiteral("not connected"));
        QVERIFY(test::statusText(*f->window, 1).isEmpty());
        QCOMPARE(test::control<ui::SwitchLight>(*f->window, "btnComm")->text(),
                 QStringLiteral("CONN"));
        QCOMPARE(test::control<ui::SwitchLight>(*f->window, "btnComm")->toolTip(),
                 QStringLiteral("Connect to the Instrument"));
        QVERIFY(!test::control<ui::SwitchLight>(*f->window, "btnComm")->isLit());
        QVERIFY(test::control<ui::SwitchLight>(*f->window, "btnComm")->isEnabled());
        QVERIFY(!test::control<ui::SwitchLight>(*f->window, "btnReadFile")->isEnabled());
        QVERIFY(!test::control<ui::SwitchLight>(*f->window, "btnWaitData")->isEnabled());
        for (ui::SwitchLight* b : {test::control<ui::SwitchLight>(*f->window, "btnSave"),
                                   test::control<ui::SwitchLight>(*f->window, "btnDb"),
                                   test::control<ui::SwitchLight>(*f->window, "btnLimit")})
            QVERIFY2(b->isEnabled(), qPrintable(b->text()));
    }

    // Created in init and released in cleanup for each test.
    std::unique_ptr<test::WindowFixture> f;
};

QTEST_MAIN(TestConnectionCommands)
#include "ConnectionCommandsTest.moc"
