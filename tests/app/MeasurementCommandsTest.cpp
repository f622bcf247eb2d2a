// Live measurement through the main window, end to end: START, readings from the simulator, STOP
// and the instrument's own end, readings appended to what the set holds, the cap.

#include "app/MainWindow.h"
#include "gauge-sim/GaugeSimulator.h"
#include "link/InstrumentLink.h"
#include "platform/ui/BarChart.h"
#include "platform/ui/MessageRecorder.h"
#include "platform/ui/SevenSegment.h"
#include "platform/ui/SwitchLight.h"
#include "readings/DataSession.h"
#include "readings/ReadingsView.h"
#include "readings/data/DataSet.h"
#include "support/LinkProbe.h"
#include "support/Records.h"
#include "support/WindowFixture.h"

#include "platform/ui/IndexLabel.h"

#include <QLabel>
#include <QTest>

#include <memory>

using namespace sonmetra;

class TestMeasurementCommands : public QObject
{
    Q_OBJECT

private slots:
    // Each test gets a new fixture, so no window, link or simulator state carries over from the
    // test before.
    void init() { f = std::make_unique<test::WindowFixture>(); }
    void cleanup() { f.reset(); }

    // One measurement from START to STOP: the buttons and status while measuring, how packet
    // length decides whether a reading is taken, the chart window, then the stop handshake and the
    // instrument's late answer.
    void measureThenStop()
    {
        QVERIFY(f->connectInstrument());
        test::control<ui::SwitchLight>(*f->window, "btnWaitData")->click();
        // awaitReceived returns everything the simulator has received so far, so "HW" here means
        // START sent exactly that and nothing more.
        QCOMPARE(f->awaitReceived("HW"), QStringLiteral("HW"));
        QVERIFY(f->link->isMeasuring());
        QCOMPARE(test::control<ui::SwitchLight>(*f->window, "btnWaitData")->text(),
                 QStringLiteral("STOP"));
        QCOMPARE(test::control<ui::SwitchLight>(*f->window, "btnWaitData")->toolTip(),
                 QStringLiteral("Stop measurement"));
        QCOMPARE(test::statusText(*f->window, 1),
                 QStringLiteral("  Receiving measurement data..."));
        for (ui::SwitchLight* b : {test::control<ui::SwitchLight>(*f->window, "btnSave"),
                                   test::control<ui::SwitchLight>(*f->window, "btnDb"),
                                   test::control<ui::SwitchLight>(*f->window, "btnLimit"),
                                   test::control<ui::SwitchLight>(*f->window, "btnReadFile")})
            QVERIFY2(!b->isEnabled(), qPrintable(b->text()));
        // Starting a measurement marks the set as coming from the instrument.
        QCOMPARE(test::sessionOf(*f->window).DataRec().Source, dsInstrument);

        f->gauge->sendRawPacket(0, 'D', QByteArray("\xD2\x04", 2));
        // Readings are indexed from 1, so after the first packet Count is 1 and the value sits in
        // Readings[1].
        QTRY_COMPARE(test::sessionOf(*f->window).DataRec().Count, 1);
        QCOMPARE(test::sessionOf(*f->window).DataRec().Readings[1], 12.34f);
        // Segment display 10 shows the newest reading.
        QCOMPARE(test::segDisplay(*f->window, 10)->value(), double(12.34f));

        // Four data bytes: one reading, from the first two.
        f->gauge->sendRawPacket(0, 'D', QByteArray("\x10\x27\xFF\xFF", 4));
        QTRY_COMPARE(test::sessionOf(*f->window).DataRec().Count, 2);
        QCOMPARE(test::sessionOf(*f->window).DataRec().Readings[2], 100.0f);

        // Fewer than two data bytes carry no reading.
        f->gauge->sendRawPacket(0, 'D', QByteArray("\x10", 1));
        f->gauge->sendRawPacket(0, 'D', QByteArray());
        // settle() lets the two short packets be handled; a QTRY wait cannot prove that a count
        // stays the same.
        test::SimulatorRig::settle();
        QCOMPARE(test::sessionOf(*f->window).DataRec().Count, 2);

        // Nine more readings make eleven. sendReading gives hundredths, for example 1003 becomes
        // 10.03.
        for (quint16 raw = 1003; raw <= 1011; ++raw)
            f->gauge->sendReading(raw);
        QTRY_COMPARE(test::sessionOf(*f->window).DataRec().Count, 11);
        // The chart shows the last ten bars, each centred on its index: 11 - 9.5 = 1.5 and 11 +
        // 0.5 = 11.5.
        QCOMPARE(test::control<ui::BarChart>(*f->window, "Chart1")->axisMinimum(), 1.5);
        QCOMPARE(test::control<ui::BarChart>(*f->window, "Chart1")->axisMaximum(), 11.5);
        QCOMPARE(test::control<ui::IndexLabel>(*f->window, "lblMin")->text(), QStringLiteral("2"));

        // The simulator will answer the STOP, so its reply can be checked to arrive after the link
        // is already idle.
        f->gauge->setAnswerStop(true);
        test::control<ui::SwitchLight>(*f->window, "btnWaitData")->click();
        // Received text accumulates, so "HWZ" is the earlier "HW" followed by STOP's "Z".
        QCOMPARE(f->awaitReceived("HWZ"), QStringLiteral("HWZ"));
        QVERIFY(f->link->isIdle());
        QCOMPARE(test::control<ui::SwitchLight>(*f->window, "btnWaitData")->text(),
                 QStringLiteral("START"));
        QCOMPARE(test::control<ui::SwitchLight>(*f->window, "btnWaitData")->toolTip(),
                 QStringLiteral("START MEASURE "));
        QVERIFY(test::statusText(*f->window, 1).isEmpty());
        QVERIFY(test::control<ui::SwitchLight>(*f->window, "btnPrint")->isEnabled());
        // The instrument's late answer to STOP arrives while idle and changes nothing.
        test::SimulatorRig::settle();
        QVERIFY(f->link->isIdle());
        QVERIFY(f->messages->messages().empty());
        QCOMPARE(test::sessionOf(*f->window).DataRec().Count, 11);
    }

    // The instrument can end the measurement itself; the window then returns to idle without
    // sending a STOP.
    void instrumentEndsTheMeasurement()
    {
        QVERIFY(f->connectInstrument());
        test::control<ui::SwitchLight>(*f->window, "btnWaitData")->click();
        QCOMPARE(f->awaitReceived("HW"), QStringLiteral("HW"));
        f->gauge->sendEndOfMeasurement();
        QTRY_VERIFY(f->link->isIdle());
        QCOMPARE(test::control<ui::SwitchLight>(*f->window, "btnWaitData")->text(),
                 QStringLiteral("START"));
        QVERIFY(!test::control<ui::SwitchLight>(*f->window, "btnPrint")
                     ->isEnabled()); // no readings yet
        QVERIFY(test::control<ui::SwitchLight>(*f->window, "btnReadFile")->isEnabled());
        test::SimulatorRig::settle();
        // After the instrument's end, the window sends nothing further: only START's "HW" was ever
        // received.
        QCOMPARE(f->received(), QStringLiteral("HW"));
    }

    // A click followed at once by a double click sends exactly one START and one STOP and leaves
    // the link idle.
    void fastPairOfClicksStartsAndStops()
    {
        QVERIFY(f->connectInstrument());
        QTest::mouseClick(test::control<ui::SwitchLight>(*f->window, "btnWaitData"),
                          Qt::LeftButton);
        QTest::mouseDClick(test::control<ui::SwitchLight>(*f->window, "btnWaitData"),
                           Qt::LeftButton);
        QCOMPARE(f->awaitReceived("HWZ"), QStringLiteral("HWZ"));
        QVERIFY(f->link->isIdle());
    }

    void readingsContinueAfterWhatTheSetHolds()
    {
        QVERIFY(f->connectInstrument());
        // Three loaded readings occupy indexes 1 to 3, so the first live reading lands at index 4
        // instead of replacing them.
        test::sessionOf(*f->window).takeLoadedGroup(test::groupOf({1.0f, 2.0f, 3.0f}));
        test::control<ui::SwitchLight>(*f->window, "btnWaitData")->click();
        QCOMPARE(test::sessionOf(*f->window).DataRec().Source, dsInstrument);
        f->gauge->sendReading(444);
        QTRY_COMPARE(test::sessionOf(*f->window).DataRec().Count, 4);
        QCOMPARE(test::sessionOf(*f->window).DataRec().Readings[4], 4.44f);
        QCOMPARE(test::control<ui::IndexLabel>(*f->window, "lblMax")->text(), QStringLiteral("4"));
    }

    void clearWhileMeasuringStartsAgainAtReadingOne()
    {
        QVERIFY(f->connectInstrument());
        test::control<ui::SwitchLight>(*f->window, "btnWaitData")->click();
        f->gauge->sendReading(500);
        f->gauge->sendReading(600);
        QTRY_COMPARE(test::sessionOf(*f->window).DataRec().Count, 2);
        // Yes is queued before the click, so the box btnClear opens is answered.
        f->messages->queueAnswer(ui::MessageAnswer::Yes);
        test::control<ui::SwitchLight>(*f->window, "btnClear")->click();
        QCOMPARE(test::sessionOf(*f->window).DataRec().Count, 0);
        // Clearing empties the set but does not stop the measurement.
        QVERIFY(f->link->isMeasuring());
        f->gauge->sendReading(700);
        QTRY_COMPARE(test::sessionOf(*f->window).DataRec().Count, 1);
        QCOMPARE(test::sessionOf(*f->window).DataRec().Readings[1], 7.0f);
        // After the clear, the refilled set no longer carries the instrument source that START had
        // set.
        QCOMPARE(test::sessionOf(*f->window).DataRec().Source, dsNothing);
        QCOMPARE(test::control<ui::BarChart>(*f->window, "Chart1")->barCount(), 1);
    }

    // At the cap, a new reading overwrites the last slot instead of growing the set.
    void newestReplacesTheLastAtTheCap()
    {
        QVERIFY(f->connectInstrument());
        // The loaded set starts one short of MaxReadings, so the single reading 1111 (11.11) fills
        // it exactly.
        test::sessionOf(*f->window).takeLoadedGroup(test::groupOf(MaxReadings - 1, 5.0f));
        test::control<ui::SwitchLight>(*f->window, "btnWaitData")->click();
        f->gauge->sendReading(1111);
        QTRY_COMPARE(test::sessionOf(*f->window).DataRec().Count, MaxReadings);
        QCOMPARE(test::sessionOf(*f->window).DataRec().PageEnd, MaxReadings);
        f->gauge->sendReading(2222);
        f->gauge->sendReading(3333);
        // 2222 and 3333 each replace Readings[MaxReadings] in turn, so only 33.33 remains while
        // Count and PageEnd stay at MaxReadings.
        QTRY_COMPARE(test::sessionOf(*f->window).DataRec().Readings[MaxReadings], 33.33f);
        QCOMPARE(test::sessionOf(*f->window).DataRec().Count, MaxReadings);
        QCOMPARE(test::sessionOf(*f->window).DataRec().PageEnd, MaxReadings);
        // One bar per reading, the last one showing the newest.
        QCOMPARE(test::control<ui::BarChart>(*f->window, "Chart1")->barCount(), MaxReadings);
        QCOMPARE(test::control<ui::BarChart>(*f->window, "Chart1")->barValue(MaxReadings - 1),
                 double(33.33f));
        // The ten-bar window ends at the cap: MaxReadings + 0.5 down to MaxReadings - 9.5.
        QCOMPARE(test::control<ui::BarChart>(*f->window, "Chart1")->axisMaximum(),
                 MaxReadings + 0.5);
        QCOMPARE(test::control<ui::BarChart>(*f->window, "Chart1")->axisMinimum(),
                 MaxReadings - 9.5);
        QCOMPARE(test::segDisplay(*f->window, 10)->value(), double(33.33f));
        // Display 9 holds the reading before the newest, one of the 5.0 fillers, so the overwrite
        // changed only the last slot.
        QCOMPARE(test::segDisplay(*f->window, 9)->value(), 5.0);
    }

private:
    // Owns the window, link, gauge simulator and message recorder for a single test; reset in
    // cleanup.
    std::unique_ptr<test::WindowFixture> f;
};

QTEST_MAIN(TestMeasurementCommands)
#include "MeasurementCommandsTest.moc"
