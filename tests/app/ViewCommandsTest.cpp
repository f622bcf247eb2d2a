// The commands that act on the view alone, LIMIT and CLEAR, through the main window's buttons.

#include "app/MainWindow.h"
#include "platform/serial/Clock.h"
#include "platform/ui/BarChart.h"
#include "platform/ui/CheckLight.h"
#include "platform/ui/IndexLabel.h"
#include "platform/ui/MessageRecorder.h"
#include "platform/ui/NumericEdit.h"
#include "platform/ui/NumericFigure.h"
#include "platform/ui/SevenSegment.h"
#include "platform/ui/SwitchLight.h"
#include "readings/DataSession.h"
#include "readings/LimitDialog.h"
#include "readings/ReadingsView.h"
#include "readings/data/DataSet.h"
#include "support/Records.h"
#include "support/WindowFixture.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using namespace sonmetra;

namespace {

// Red marks readings outside the limits on bars and segment displays; bars in range are Green and
// segment displays in range are Lime.
const QColor Red(0xFF, 0x00, 0x00);
const QColor Green(0x00, 0x80, 0x00);
const QColor Lime(0x00, 0xFF, 0x00);

// Runs `drive` on the limits dialog once it is open modally, then returns.
void whenLimitDialogOpens(std::function<void(TfrmLimit&)> drive)
{
    // A zero-delay timer fires once an event loop runs, which here is the modal dialog's loop
    // started by the following click, so it must be set before that click.
    QTimer::singleShot(0, [drive = std::move(drive)] {
        // The dialog is looked up as the active modal widget; anything else fails the test.
        auto* dialog = qobject_cast<TfrmLimit*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        drive(*dialog);
    });
}

} // namespace

// Each test gets a new main window on a virtual clock, a new message recorder and an empty list of
// recorded messages.
class TestViewCommands : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        window = std::make_unique<TfrmMain>(clock);
        recorder = std::make_unique<ui::MessageRecorder>();
        recorded.clear();
    }

    void cleanup()
    {
        // The recorder is released before the window it records messages from.
        recorder.reset();
        window.reset();
    }

    void limitCommandRecoloursAndLights()
    {
        // Three readings: 5.0 below the limits about to be set, 12.5 on them and 13.0 above.
        test::sessionOf(*window).takeLoadedGroup(test::groupOf({5.0f, 12.5f, 13.0f}));
        whenLimitDialogOpens([](TfrmLimit& d) {
            test::control<ui::CheckLight>(d, "chkLimit")->setChecked(true);
            // Upper and lower limits are both 12.5, so only the reading equal to them is in range:
            // bounds count as inside.
            test::control<ui::NumericEdit>(d, "edtHi")->setValue(12.5);
            test::control<ui::NumericEdit>(d, "edtLo")->setValue(12.5);
            test::control<QPushButton>(d, "btnOK")->click();
        });
        test::control<ui::SwitchLight>(*window, "btnLimit")->click();
        QVERIFY(test::control<ui::SwitchLight>(*window, "btnLimit")->isLit());
        QCOMPARE(test::control<ui::BarChart>(*window, "Chart1")->barColor(0), Red);
        QCOMPARE(test::control<ui::BarChart>(*window, "Chart1")->barColor(1), Green);
        QCOMPARE(test::control<ui::BarChart>(*window, "Chart1")->barColor(2), Red);
        QCOMPARE(test::segDisplay(*window, 8)->segmentColor(), Red);  // reading 1
        QCOMPARE(test::segDisplay(*window, 9)->segmentColor(), Lime); // reading 2
        QCOMPARE(test::segDisplay(*window, 10)->segmentColor(), Red); // reading 3

        whenLimitDialogOpens([](TfrmLimit& d) {
            test::control<ui::CheckLight>(d, "chkLimit")->setChecked(false);
            test::control<QPushButton>(d, "btnOK")->click();
        });
        test::control<ui::SwitchLight>(*window, "btnLimit")->click();
        QVERIFY(!test::control<ui::SwitchLight>(*window, "btnLimit")->isLit());
        for (int i = 0; i < 3; ++i)
            QCOMPARE(test::control<ui::BarChart>(*window, "Chart1")->barColor(i), Green);
        // Segment displays 8 to 10 are the ones showing readings 1 to 3.
        for (int i = 7; i < 10; ++i)
            QCOMPARE(test::segDisplay(*window, i + 1)->segmentColor(), Lime);
    }

    // LIMIT opens the dialog with the prompt as it is and keeps what OK took; a refusal or Cancel
    // keeps the state.
    void limitCommandKeepsWhatOkTook()
    {
        whenLimitDialogOpens([](TfrmLimit& d) {
            // The dialog opens with limits off, the upper field disabled, and values of 3000.00 mm
            // and 0.00 mm.
            QVERIFY(!test::control<ui::CheckLight>(d, "chkLimit")->isChecked());
            QVERIFY(!test::control<ui::NumericEdit>(d, "edtHi")->isEnabled());
            QCOMPARE(test::control<ui::NumericEdit>(d, "edtHi")->text(),
                     QStringLiteral("3000.00 mm"));
            QCOMPARE(test::control<ui::NumericEdit>(d, "edtLo")->text(), QStringLiteral("0.00 mm"));
            test::control<ui::CheckLight>(d, "chkLimit")->setChecked(true);
            test::control<ui::NumericEdit>(d, "edtHi")->setValue(5);
            test::control<ui::NumericEdit>(d, "edtLo")->setValue(8);
            // Limits are switched off again before OK, so an upper value below the lower one is
            // accepted and kept.
            test::control<ui::CheckLight>(d, "chkLimit")->setChecked(false);
            test::control<QPushButton>(d, "btnOK")->click();
        });
        test::control<ui::SwitchLight>(*window, "btnLimit")->click();
        QCOMPARE(test::sessionOf(*window).limits().LimitOn, false);
        QCOMPARE(test::sessionOf(*window).limits().UpperLimit, 5.0f);
        QCOMPARE(test::sessionOf(*window).limits().LowerLimit, 8.0f);

        whenLimitDialogOpens([](TfrmLimit& d) {
            QVERIFY(!test::control<ui::NumericEdit>(d, "edtHi")->isEnabled());
            QCOMPARE(test::control<ui::NumericEdit>(d, "edtHi")->text(), QStringLiteral("5.00 mm"));
            QCOMPARE(test::control<ui::NumericEdit>(d, "edtLo")->text(), QStringLiteral("8.00 mm"));
            test::control<ui::CheckLight>(d, "chkLimit")->setChecked(true);
            test::control<QPushButton>(d, "btnOK")->click(); // refused: upper below lower
            QVERIFY(d.isVisible());
            test::control<QPushButton>(d, "btnCancel")->click();
        });
        test::control<ui::SwitchLight>(*window, "btnLimit")->click();
        // The refused OK raised one message, titled ERROR.
        QCOMPARE(recorder->messages().size(), std::size_t(1));
        QCOMPARE(recorder->messages().front().title, QStringLiteral("ERROR"));
        QCOMPARE(test::sessionOf(*window).limits().LimitOn, false);
        QCOMPARE(test::sessionOf(*window).limits().UpperLimit, 5.0f);
        QCOMPARE(test::sessionOf(*window).limits().LowerLimit, 8.0f);
        // Cancel after the refusal leaves the LIMIT light off and the limits as they were.
        QVERIFY(!test::control<ui::SwitchLight>(*window, "btnLimit")->isLit());
    }

    void limitCommandOnEmptySetOnlyChangesTheLight()
    {
        whenLimitDialogOpens([](TfrmLimit& d) {
            test::control<ui::CheckLight>(d, "chkLimit")->setChecked(true);
            test::control<ui::NumericEdit>(d, "edtHi")->setValue(1);
            test::control<ui::NumericEdit>(d, "edtLo")->setValue(0.5);
            test::control<QPushButton>(d, "btnOK")->click();
        });
        test::control<ui::SwitchLight>(*window, "btnLimit")->click();
        QVERIFY(test::control<ui::SwitchLight>(*window, "btnLimit")->isLit());
        // With no readings, turning the limits on lights the button but draws nothing.
        QCOMPARE(test::control<ui::BarChart>(*window, "Chart1")->barCount(), 0);
        QVERIFY(test::control<ui::IndexLabel>(*window, "lblMax")->text().isEmpty());
    }

    void cancelledLimitCommandKeepsColours()
    {
        // Limits on between 2 and 4: reading 1.0 lies below and is red, 3.0 lies inside and is
        // green.
        test::sessionOf(*window).setLimits({1, 4.0f, 2.0f});
        test::sessionOf(*window).takeLoadedGroup(test::groupOf({1.0f, 3.0f}));
        whenLimitDialogOpens([](TfrmLimit& d) {
            // Unchecking and then Cancel must leave the limits on and the colours unchanged.
            test::control<ui::CheckLight>(d, "chkLimit")->setChecked(false);
            test::control<QPushButton>(d, "btnCancel")->click();
        });
        test::control<ui::SwitchLight>(*window, "btnLimit")->click();
        QVERIFY(test::control<ui::SwitchLight>(*window, "btnLimit")->isLit());
        QCOMPARE(test::control<ui::BarChart>(*window, "Chart1")->barColor(0), Red);
        QCOMPARE(test::control<ui::BarChart>(*window, "Chart1")->barColor(1), Green);
    }

    void clear_data()
    {
        QTest::addColumn<ui::MessageAnswer>("answer");
        // CLEAR runs once with each answer to the confirmation.
        QTest::newRow("No") << ui::MessageAnswer::No;
        QTest::newRow("Yes") << ui::MessageAnswer::Yes;
    }

    void clear()
    {
        QFETCH(ui::MessageAnswer, answer);
        // 25 readings paged forward once: PageEnd is 11 and the axis runs from 1.5 to 11.5.
        test::sessionOf(*window).takeLoadedGroup(test::ascendingGroup(25));
        test::sessionOf(*window).pageForward();
        bool litWhileAsked = false;
        // The answerer records each message box and the CLEAR light's state while the question is
        // on screen, then gives the row's answer.
        ui::setMessageAnswerer([&](const ui::Message& m) {
            litWhileAsked = test::control<ui::SwitchLight>(*window, "btnClear")->isLit();
            recorded.push_back(m);
            return answer;
        });
        test::control<ui::SwitchLight>(*window, "btnClear")->click();
        QCOMPARE(recorded.size(), 1);
        QCOMPARE(
            recorded.front().text,
            QStringLiteral(
                "You will delete the measure data currently displayed! \r\n\r\nAre you sure?"));
        QCOMPARE(recorded.front().title, QStringLiteral("Data Delete"));
        QCOMPARE(recorded.front().icon, ui::MessageIcon::Question);
        QCOMPARE(recorded.front().buttons, ui::MessageButtons::YesNo);
        QVERIFY(litWhileAsked);
        QVERIFY(!test::control<ui::SwitchLight>(*window, "btnClear")->isLit());
        // Answering No keeps the set, its page and its axis exactly as before.
        if (answer == ui::MessageAnswer::No) {
            QCOMPARE(test::sessionOf(*window).DataRec().Count, 25);
            QCOMPARE(test::sessionOf(*window).DataRec().PageEnd, 11);
            QCOMPARE(test::control<ui::BarChart>(*window, "Chart1")->barCount(), 25);
            expectWindow(1.5, 11.5);
            QCOMPARE(test::control<ui::IndexLabel>(*window, "lblMax")->text(),
                     QStringLiteral("11"));
            return;
        }
        // Answering Yes empties the set, returns the axis to 0.5 to 10.5 and zeroes the ten
        // displays, the labels and the statistics.
        QCOMPARE(test::sessionOf(*window).DataRec().Count, 0);
        QCOMPARE(test::sessionOf(*window).DataRec().PageEnd, 0);
        QCOMPARE(test::control<ui::BarChart>(*window, "Chart1")->barCount(), 0);
        expectWindow(0.5, 10.5);
        for (int i = 1; i <= 10; ++i)
            QCOMPARE(display(i), 0.0);
        QVERIFY(test::control<ui::IndexLabel>(*window, "lblMax")->text().isEmpty());
        QVERIFY(test::control<ui::IndexLabel>(*window, "lblMin")->text().isEmpty());
        for (ui::NumericFigure* f : {test::control<ui::NumericFigure>(*window, "ledAverage"),
                                     test::control<ui::NumericFigure>(*window, "ledSDEV"),
                                     test::control<ui::NumericFigure>(*window, "ledMax"),
                                     test::control<ui::NumericFigure>(*window, "ledMin"),
                                     test::control<ui::NumericFigure>(*window, "ledCounter")})
            QCOMPARE(f->value(), 0.0);
    }

    void clearOnDoubleClickAsksAgain()
    {
        // Every confirmation is answered No, so nothing is cleared and only the number of
        // questions counts.
        ui::MessageRecorder answers(ui::MessageAnswer::No);
        QTest::mouseClick(test::control<ui::SwitchLight>(*window, "btnClear"), Qt::LeftButton);
        QTest::mouseDClick(test::control<ui::SwitchLight>(*window, "btnClear"), Qt::LeftButton);
        // The first click of the pair and the double-click each run CLEAR.
        QCOMPARE(answers.messages().size(), std::size_t(2));
    }

private:
    // Value of segment display i, counted from 1.
    double display(int i) const
    {
        return test::segDisplay(*window, (static_cast<std::size_t>(i - 1)) + 1)->value();
    }

    // Checks the chart's axis range, which sits half a bar beyond the first and last index shown.
    void expectWindow(double minimum, double maximum) const
    {
        QCOMPARE(test::control<ui::BarChart>(*window, "Chart1")->axisMinimum(), minimum);
        QCOMPARE(test::control<ui::BarChart>(*window, "Chart1")->axisMaximum(), maximum);
    }

    // A virtual clock for the window, since these commands need no real time.
    serial::VirtualClock clock;
    std::unique_ptr<TfrmMain> window;
    std::unique_ptr<ui::MessageRecorder> recorder;
    QList<ui::Message> recorded;
};

QTEST_MAIN(TestViewCommands)
#include "ViewCommandsTest.moc"
