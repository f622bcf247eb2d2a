// The readings view on its own: chart window, displays, index labels, figures, paging, limit
// colours and clearing.

#include "readings/ReadingsView.h"
#include "platform/ui/Arrow.h"
#include "platform/ui/BarChart.h"
#include "platform/ui/IndexLabel.h"
#include "platform/ui/NumericFigure.h"
#include "platform/ui/SevenSegment.h"
#include "readings/DataSession.h"
#include "readings/data/DataSet.h"
#include "support/Controls.h"
#include "support/Records.h"

#include <QTest>

#include <cmath>
#include <limits>
#include <memory>
#include <utility>

using namespace sonmetra;

namespace {

// Red marks a reading outside the limits on bars and segment displays alike. An in-bounds bar is
// Green and an in-bounds segment display is Lime, as limitColours expects.
const QColor Red(0xFF, 0x00, 0x00);
const QColor Green(0x00, 0x80, 0x00);
const QColor Lime(0x00, 0xFF, 0x00);

// How a full data set came to be shown before the newest reading replaces its last.
enum class FullSet
{
    // Loaded as a full group through takeLoadedGroup, which shows the oldest page, then paged
    // forward three times and back once, so the page ends at reading 12.
    RedrawnAndPaged,
    // Loaded one short of MaxReadings, then two live readings: the first fills the last place and
    // the second replaces it.
    FilledLive,
    // As FilledLive, then paged back three times, so the newest reading is off the shown page when
    // the next one arrives.
    FilledLiveAndPagedBack
};

} // namespace

// Registering FullSet lets it serve as a QTest data column through addColumn and QFETCH.
Q_DECLARE_METATYPE(FullSet)

class TestReadingsView : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test function and data row, so paging, limits and readings never carry
    // from one test into the next. The view is built over the session it is given.
    void init()
    {
        session = std::make_unique<readings::DataSession>(6);
        view = std::make_unique<readings::ReadingsView>(*session);
    }

    void cleanup()
    {
        // The view goes first, so it never outlives the session it was constructed over.
        view.reset();
        session.reset();
    }

    // Three loaded readings put bars at x 1 to 3. The window stays ten bars wide from 0.5, and the
    // displays fill from the bottom up: display 10 holds the page's last reading and displays 1 to
    // 7 read 0.
    void threeReadings()
    {
        session->takeLoadedGroup(test::groupOf({1.0f, 2.0f, 3.0f}));
        QCOMPARE(test::control<ui::BarChart>(*view, "Chart1")->barCount(), 3);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(test::control<ui::BarChart>(*view, "Chart1")->barX(i), double(i + 1));
            QCOMPARE(test::control<ui::BarChart>(*view, "Chart1")->barValue(i), double(i + 1));
        }
        expectWindow(0.5, 10.5);
        QCOMPARE(display(10), 3.0);
        QCOMPARE(display(9), 2.0);
        QCOMPARE(display(8), 1.0);
        for (int i = 1; i <= 7; ++i)
            QCOMPARE(display(i), 0.0);
        // lblMax names the reading on display 10. lblMin names the reading on display 1, so it
        // stays empty while that display is empty.
        QCOMPARE(test::control<ui::IndexLabel>(*view, "lblMax")->text(), QStringLiteral("3"));
        QVERIFY(test::control<ui::IndexLabel>(*view, "lblMin")->text().isEmpty());
        QCOMPARE(test::control<ui::NumericFigure>(*view, "ledAverage")->value(), 2.0);
        // The sample deviation divides by n − 1: the squared deviations from the mean of 2 are 1 +
        // 0 + 1 = 2, 2 / 2 = 1, and the root is 1.0.
        QCOMPARE(test::control<ui::NumericFigure>(*view, "ledSDEV")->value(), 1.0);
        QCOMPARE(test::control<ui::NumericFigure>(*view, "ledMax")->value(), 3.0);
        QCOMPARE(test::control<ui::NumericFigure>(*view, "ledMin")->value(), 1.0);
        QCOMPARE(test::control<ui::NumericFigure>(*view, "ledCounter")->value(), 3.0);
        // Measured figures carry two decimals and the unit; the counter is a bare whole number.
        QCOMPARE(test::control<ui::NumericFigure>(*view, "ledAverage")->text(),
                 QStringLiteral("2.00 mm"));
        QCOMPARE(test::control<ui::NumericFigure>(*view, "ledCounter")->text(),
                 QStringLiteral("3"));
        QCOMPARE(session->DataRec().PageEnd, 3);
    }

    // A loaded group of 25 (values equal to their indices) opens on the oldest page, readings 1 to
    // 10, while the counter still counts all 25.
    void redrawShowsTheOldestPage()
    {
        session->takeLoadedGroup(test::ascendingGroup(25));
        QCOMPARE(session->DataRec().PageEnd, 10);
        expectWindow(0.5, 10.5);
        QCOMPARE(test::control<ui::IndexLabel>(*view, "lblMax")->text(), QStringLiteral("10"));
        QCOMPARE(test::control<ui::IndexLabel>(*view, "lblMin")->text(), QStringLiteral("1"));
        QCOMPARE(display(10), 10.0);
        QCOMPARE(display(1), 1.0);
        QCOMPARE(test::control<ui::NumericFigure>(*view, "ledCounter")->value(), 25.0);
    }

    // Each page step moves the page end by one reading, not by ten. The window always spans
    // PageEnd − 9.5 to PageEnd + 0.5, and paging clamps at both ends of the set.
    void paging()
    {
        session->takeLoadedGroup(test::ascendingGroup(25));

        session->pageBack(); // at the oldest page: nothing
        QCOMPARE(session->DataRec().PageEnd, 10);
        expectWindow(0.5, 10.5);

        session->pageForward();
        QCOMPARE(session->DataRec().PageEnd, 11);
        expectWindow(1.5, 11.5);
        QCOMPARE(test::control<ui::IndexLabel>(*view, "lblMax")->text(), QStringLiteral("11"));
        QCOMPARE(test::control<ui::IndexLabel>(*view, "lblMin")->text(), QStringLiteral("2"));
        QCOMPARE(display(10), 11.0);
        QCOMPARE(display(1), 2.0);

        for (int i = 0; i < 20; ++i)
            session->pageForward(); // stops at the newest reading
        QCOMPARE(session->DataRec().PageEnd, 25);
        expectWindow(15.5, 25.5);

        session->pageBack();
        QCOMPARE(session->DataRec().PageEnd, 24);
        expectWindow(14.5, 24.5);
    }

    // Pressing an arrow only lights it. The page moves on release, here from 10 to 11, and the
    // arrow goes dark again. A full click on the down arrow steps back once.
    void arrowsPageOncePerClickAndLightWhileHeld()
    {
        session->takeLoadedGroup(test::ascendingGroup(25));
        QVERIFY(!test::control<ui::Arrow>(*view, "ArrowUp")->isLit());
        QTest::mousePress(test::control<ui::Arrow>(*view, "ArrowUp"), Qt::LeftButton);
        QVERIFY(test::control<ui::Arrow>(*view, "ArrowUp")->isLit());
        QCOMPARE(session->DataRec().PageEnd, 10);
        QTest::mouseRelease(test::control<ui::Arrow>(*view, "ArrowUp"), Qt::LeftButton);
        QVERIFY(!test::control<ui::Arrow>(*view, "ArrowUp")->isLit());
        QCOMPARE(session->DataRec().PageEnd, 11);

        QTest::mouseClick(test::control<ui::Arrow>(*view, "ArrowDown"), Qt::LeftButton);
        QCOMPARE(session->DataRec().PageEnd, 10);
        QVERIFY(!test::control<ui::Arrow>(*view, "ArrowDown")->isLit());
    }

    // Live readings of 1.00 to 11.00 mm: the eleventh pushes the window on by one bar, so reading
    // 1 leaves display 1 and lblMin reads 2.
    void eleventhReadingMovesTheWindow()
    {
        for (int n = 1; n <= 11; ++n)
            appendReading(100 * n);
        expectWindow(1.5, 11.5);
        QCOMPARE(display(10), 11.0);
        QCOMPARE(display(1), 2.0);
        QCOMPARE(test::control<ui::IndexLabel>(*view, "lblMin")->text(), QStringLiteral("2"));
        QCOMPARE(test::control<ui::NumericFigure>(*view, "ledCounter")->value(), 11.0);
    }

    // Until ten live readings exist the window stays at 0.5 to 10.5, and each new reading lands on
    // display 10, the top one.
    void firstTenReadingsFillTheWindowFromTheLeft()
    {
        for (int n = 1; n <= 10; ++n) {
            appendReading(100 * n);
            expectWindow(0.5, 10.5);
            QCOMPARE(display(10), double(n));
        }
    }

    // A live reading ignores the page the user moved to and shows the newest page: reading 31
    // (31.00 mm) ends the page, so displays 1 to 10 show readings 22 to 31.
    void newReadingAfterPagingBackJumpsToTheNewest()
    {
        session->takeLoadedGroup(test::ascendingGroup(30));
        for (int i = 0; i < 2; ++i)
            session->pageForward(); // page ends at 12
        QCOMPARE(session->DataRec().PageEnd, 12);
        appendReading(3100);
        expectWindow(21.5, 31.5);
        for (int i = 1; i <= 10; ++i)
            QCOMPARE(display(i), double(21 + i));
        QCOMPARE(test::control<ui::IndexLabel>(*view, "lblMax")->text(), QStringLiteral("31"));
    }

    // At the cap the newest reading replaces reading 65 530 in the set and on its bar; the view
    // shows the newest page, from which paging goes on.
    void newestAtTheCap_data()
    {
        // One row for each way the full set can have reached the screen; FullSet names them.
        QTest::addColumn<FullSet>("setUp");
        QTest::newRow("redrawn, paged forward and back") << FullSet::RedrawnAndPaged;
        QTest::newRow("filled live, newest page") << FullSet::FilledLive;
        QTest::newRow("filled live, paged back") << FullSet::FilledLiveAndPagedBack;
    }

    void newestAtTheCap()
    {
        QFETCH(FullSet, setUp);
        // Readings 65 521 ... 65 529 are in bounds; the newest, 33.33 mm, is not.
        session->setLimits({1, 70000.0f, 1000.0f});
        // Ascending readings up to MaxReadings − 1 stay inside the limits set just above (upper
        // 70000, lower 1000, switched on).
        if (setUp == FullSet::RedrawnAndPaged) {
            session->takeLoadedGroup(test::ascendingGroup(MaxReadings));
            for (int i = 0; i < 3; ++i)
                session->pageForward();
            session->pageBack();
        } else {
            // One place short of the cap, so the first live reading brings Count up to MaxReadings
            // and the second exercises the replacement path.
            session->takeLoadedGroup(test::ascendingGroup(MaxReadings - 1));
            appendReading(1111); // the last free place
            appendReading(2222); // replaces it
            if (setUp == FullSet::FilledLiveAndPagedBack) {
                for (int i = 0; i < 3; ++i)
                    session->pageBack();
            }
        }

        // The value 33.33 mm lies below the lower limit of 1000, so both its bar and its display
        // must turn red.
        appendReading(3333);

        // Count holds at MaxReadings: at the cap a new reading overwrites the last place instead
        // of adding one, and in every row the page ends there.
        QCOMPARE(session->DataRec().Count, MaxReadings);
        QCOMPARE(session->DataRec().PageEnd, MaxReadings);
        QCOMPARE(test::control<ui::BarChart>(*view, "Chart1")->barCount(), MaxReadings);
        QCOMPARE(test::control<ui::BarChart>(*view, "Chart1")->barValue(MaxReadings - 1),
                 double(33.33f));
        QCOMPARE(test::control<ui::BarChart>(*view, "Chart1")->barColor(MaxReadings - 1), Red);
        // The bar before the last keeps its ascending value, so only the last place changed.
        QCOMPARE(test::control<ui::BarChart>(*view, "Chart1")->barValue(MaxReadings - 2),
                 double(MaxReadings - 1));
        // For example, the window runs from MaxReadings − 9.5 to MaxReadings + 0.5, ten bars
        // ending on the replaced one.
        expectWindow(MaxReadings - 9.5, MaxReadings + 0.5);
        for (int i = 1; i <= 9; ++i)
            QCOMPARE(display(i), double(MaxReadings - 10 + i));
        QCOMPARE(display(10), double(33.33f));
        QCOMPARE(test::segDisplay(*view, 10)->segmentColor(), Red);
        QCOMPARE(test::control<ui::IndexLabel>(*view, "lblMax")->text(),
                 QString::number(MaxReadings));
        QCOMPARE(test::control<ui::IndexLabel>(*view, "lblMin")->text(),
                 QString::number(MaxReadings - 9));
        QCOMPARE(test::control<ui::NumericFigure>(*view, "ledCounter")->value(),
                 double(MaxReadings));

        // Paging back from the newest page moves one reading, so display 10 shows reading
        // MaxReadings − 1 with its ascending value again.
        session->pageBack();
        QCOMPARE(session->DataRec().PageEnd, MaxReadings - 1);
        expectWindow(MaxReadings - 10.5, MaxReadings - 0.5);
        for (int i = 1; i <= 10; ++i)
            QCOMPARE(display(i), double(MaxReadings - 11 + i));
        QCOMPARE(test::control<ui::IndexLabel>(*view, "lblMax")->text(),
                 QString::number(MaxReadings - 1));
    }

    // Limits switched on with upper 10 and lower 2, both inclusive: 10.0 and 2.0 stay green, 10.01
    // and 1.99 turn red. The four readings land on displays 7 to 10.
    void limitColours()
    {
        session->setLimits({1, 10.0f, 2.0f});
        session->takeLoadedGroup(test::groupOf({10.0f, 2.0f, 10.01f, 1.99f}));
        const QColor bars[] = {Green, Green, Red, Red};
        const QColor segments[] = {Lime, Lime, Red, Red};
        for (int k = 1; k <= 4; ++k) {
            QCOMPARE(test::control<ui::BarChart>(*view, "Chart1")->barColor(k - 1), bars[k - 1]);
            QCOMPARE(test::segDisplay(*view, 6 + k)->segmentColor(), segments[k - 1]);
        }
    }

    // After the limits change, the page is shown again and every bar coloured again, without
    // moving the page.
    void recolouredForNewLimits_data()
    {
        // The limits are loaded in the opposite state and then switched to this one. Upper and
        // lower are both 12.5, so only the reading of exactly 12.5 is in bounds.
        QTest::addColumn<bool>("on");
        QTest::addColumn<QList<QColor>>("bars");
        QTest::addColumn<QList<QColor>>("segments");
        QTest::newRow("switched on")
            << true << QList<QColor>{Red, Green, Red} << QList<QColor>{Red, Lime, Red};
        QTest::newRow("switched off")
            << false << QList<QColor>{Green, Green, Green} << QList<QColor>{Lime, Lime, Lime};
    }

    // The three readings sit on displays 8 to 10. Changing the limits must recolour every bar and
    // display while PageEnd stays at 3.
    void recolouredForNewLimits()
    {
        QFETCH(bool, on);
        QFETCH(QList<QColor>, bars);
        QFETCH(QList<QColor>, segments);
        session->setLimits({!on, 12.5f, 12.5f});
        session->takeLoadedGroup(test::groupOf({5.0f, 12.5f, 13.0f}));

        session->setLimits({on, 12.5f, 12.5f});

        for (int k = 1; k <= 3; ++k) {
            QCOMPARE(test::control<ui::BarChart>(*view, "Chart1")->barColor(k - 1), bars[k - 1]);
            QCOMPARE(test::segDisplay(*view, 7 + k)->segmentColor(), segments[k - 1]);
        }
        QCOMPARE(session->DataRec().PageEnd, 3);
        QCOMPARE(test::control<ui::IndexLabel>(*view, "lblMax")->text(), QStringLiteral("3"));
    }

    // Clearing zeroes a display's value but leaves its segment colour as it was: Lime after
    // in-bounds readings, Red after the out-of-bounds 50.0.
    void redDisplayStaysRedWhenEmptied()
    {
        session->setLimits({1, 10.0f, 2.0f});
        session->takeLoadedGroup(test::groupOf({50.0f}));
        QCOMPARE(test::segDisplay(*view, 10)->segmentColor(), Red);
        session->takeLoadedGroup(test::groupOf({5.0f, 6.0f}));
        QCOMPARE(test::segDisplay(*view, 10)->segmentColor(), Lime); // shows reading 2 now
        QCOMPARE(test::segDisplay(*view, 9)->segmentColor(), Lime);
        view->ShowPage(1); // the top display now shows reading 1; the one below is empty
        QCOMPARE(display(9), 0.0);
        // The value goes to 0 while the segment colour stays Lime.
        view->ClearView();
        QCOMPARE(display(10), 0.0);
        QCOMPARE(test::segDisplay(*view, 10)->segmentColor(), Lime);

        session->takeLoadedGroup(test::groupOf({50.0f}));
        // The colour left from the out-of-bounds 50.0 survives clearing.
        view->ClearView();
        QCOMPARE(display(10), 0.0);
        QCOMPARE(test::segDisplay(*view, 10)->segmentColor(), Red);
    }

    // A data set taken without readings leaves nothing on the chart, the displays or the figures.
    void emptyDataSetClearsTheView()
    {
        // The page is moved first, so an empty group must also reset PageEnd from 11 to 0, not
        // merely drop the bars.
        session->takeLoadedGroup(test::ascendingGroup(12));
        session->pageForward();
        session->takeLoadedGroup(test::groupOf({}));
        QCOMPARE(test::control<ui::BarChart>(*view, "Chart1")->barCount(), 0);
        QCOMPARE(session->DataRec().PageEnd, 0);
        for (int i = 1; i <= 10; ++i)
            QCOMPARE(display(i), 0.0);
        expectFiguresCleared();
    }

    // ClearView drops all bars and returns the window to 0.5 to 10.5, even though the page had
    // moved on to 11.
    void clearViewEmptiesChartDisplaysAndFigures()
    {
        session->takeLoadedGroup(test::ascendingGroup(25));
        session->pageForward();
        view->ClearView();
        QCOMPARE(test::control<ui::BarChart>(*view, "Chart1")->barCount(), 0);
        expectWindow(0.5, 10.5);
        for (int i = 1; i <= 10; ++i)
            QCOMPARE(display(i), 0.0);
        expectFiguresCleared();
    }

    // Emptied while measuring: the next reading is reading 1 again, on a bar of its own.
    void readingAfterClearingStartsAtBarOne()
    {
        // After session->clear() the next reading counts from 1 again: 700 hundredths gives 7.00
        // mm on a single bar at x 1.
        session->takeLoadedGroup(test::ascendingGroup(25));
        session->clear();
        appendReading(700);
        QCOMPARE(test::control<ui::BarChart>(*view, "Chart1")->barCount(), 1);
        QCOMPARE(test::control<ui::BarChart>(*view, "Chart1")->barX(0), 1.0);
        QCOMPARE(test::control<ui::BarChart>(*view, "Chart1")->barValue(0), 7.0);
        expectWindow(0.5, 10.5);
        QCOMPARE(display(10), 7.0);
        QCOMPARE(display(9), 0.0);
        QCOMPARE(test::control<ui::IndexLabel>(*view, "lblMax")->text(), QStringLiteral("1"));
        QCOMPARE(test::control<ui::NumericFigure>(*view, "ledCounter")->value(), 1.0);
    }

    // Readings no instrument sends, as another tool's file may hold them: every display, figure
    // and bar shows a finite value in a form that fits, and none is cut short.
    void readingsBeyondTheInstrumentsRange_data()
    {
        // Each row's readings land on the top displays of the page, oldest first.
        QTest::addColumn<QList<float>>("readings");
        const float largest = std::numeric_limits<float>::max();
        // 1e-300 is 0 once kept in single precision.
        QTest::newRow("large, negative, vanishing") << QList<float>{-3.0f, 0.0f, 3.4e38f, 12.5f};
        QTest::newRow("largest and lowest") << QList<float>{largest, -largest, 12.5f};
    }

    // A fixed size gives each figure a definite width for the fit check below. Display 10 − n + k
    // shows reading k of n: values strictly between −1000 and 10000 appear with two decimals,
    // anything else as six dashes.
    void readingsBeyondTheInstrumentsRange()
    {
        QFETCH(QList<float>, readings);
        view->resize(800, 500);
        LoadedGroup group;
        group.readings.assign(readings.begin(), readings.end());
        session->takeLoadedGroup(group);

        for (int k = 1; k <= readings.size(); ++k) {
            const ui::SevenSegment* shown =
                test::segDisplay(*view, static_cast<int>(10 - readings.size() + k));
            const double value = readings[k - 1];
            const bool fits = value > -1000.0 && value < 10000.0;
            QCOMPARE(shown->segmentText(),
                     fits ? QString::number(value, 'f', 2) : QStringLiteral("------"));
            // A screen reader hears the value itself, to the digits a reading holds.
            QCOMPARE(static_cast<float>(shown->text().toDouble()), readings[k - 1]);
        }

        // Statistics from the same record the view shows. Each figure's text must fit its contents
        // rect and must contain no inf or nan; an infinite statistic reads "overflow".
        const Statistics s = CalcStatistics(session->DataRec());
        const std::pair<ui::NumericFigure*, float> figures[] = {
            {test::control<ui::NumericFigure>(*view, "ledAverage"), s.average},
            {test::control<ui::NumericFigure>(*view, "ledSDEV"), s.standardDeviation},
            {test::control<ui::NumericFigure>(*view, "ledMax"), s.maximum},
            {test::control<ui::NumericFigure>(*view, "ledMin"), s.minimum},
        };
        for (const auto& [figure, statistic] : figures) {
            const QString text = figure->text();
            QVERIFY2(figure->fontMetrics().horizontalAdvance(text) <=
                         figure->contentsRect().width(),
                     qPrintable(text));
            QVERIFY2(!text.contains(QLatin1String("inf")) && !text.contains(QLatin1String("nan")),
                     qPrintable(text));
            if (std::isinf(statistic)) {
                QCOMPARE(text, QStringLiteral("overflow"));
                continue;
            }
            // The digits shown are the statistic's, however few of them fit.
            QVERIFY2(text.endsWith(QLatin1String(" mm")), qPrintable(text));
            const double shown = text.chopped(3).toDouble();
            // The shown number may be rounded to whatever digits fit: 5 % of the statistic plus
            // half a hundredth, so 12.5 may be off by 0.63.
            QVERIFY2(std::abs(shown - statistic) <= std::abs(statistic) * 0.05 + 0.005,
                     qPrintable(text));
        }

        // The value axis must be finite and must enclose every reading, however large, and each
        // axis mark for a reading stays within seven characters.
        QCOMPARE(test::control<ui::BarChart>(*view, "Chart1")->barCount(), readings.size());
        QVERIFY(std::isfinite(test::control<ui::BarChart>(*view, "Chart1")->valueAxisMaximum()));
        QVERIFY(std::isfinite(test::control<ui::BarChart>(*view, "Chart1")->valueAxisMinimum()));
        for (const float reading : readings) {
            QVERIFY(test::control<ui::BarChart>(*view, "Chart1")->valueAxisMinimum() <= reading);
            QVERIFY(reading <= test::control<ui::BarChart>(*view, "Chart1")->valueAxisMaximum());
            QVERIFY(ui::BarChart::markText(reading).size() <= 7);
        }
    }

private:
    // Value on segment display i, numbered 1 to 10 with 10 holding the page's last reading; an
    // empty display reads 0.
    double display(int i) const { return test::segDisplay(*view, i)->value(); }

    // Exact comparisons are sound here because the window edges are whole numbers plus or minus
    // 0.5.
    void expectWindow(double minimum, double maximum) const
    {
        QCOMPARE(test::control<ui::BarChart>(*view, "Chart1")->axisMinimum(), minimum);
        QCOMPARE(test::control<ui::BarChart>(*view, "Chart1")->axisMaximum(), maximum);
    }

    // Both index labels empty and all five figures at zero, the counter included.
    void expectFiguresCleared() const
    {
        QVERIFY(test::control<ui::IndexLabel>(*view, "lblMax")->text().isEmpty());
        QVERIFY(test::control<ui::IndexLabel>(*view, "lblMin")->text().isEmpty());
        for (ui::NumericFigure* f : {test::control<ui::NumericFigure>(*view, "ledAverage"),
                                     test::control<ui::NumericFigure>(*view, "ledSDEV"),
                                     test::control<ui::NumericFigure>(*view, "ledMax"),
                                     test::control<ui::NumericFigure>(*view, "ledMin"),
                                     test::control<ui::NumericFigure>(*view, "ledCounter")})
            QCOMPARE(f->value(), 0.0);
    }

    // A live reading as the measurement stores and shows it.
    void appendReading(int hundredths)
    {
        // Computed in double and then narrowed, so 3333 becomes 33.33f, the same float the tests
        // compare against.
        session->appendLiveReading(static_cast<float>(hundredths / 100.0));
    }

    std::unique_ptr<readings::DataSession> session;
    std::unique_ptr<readings::ReadingsView> view;
};

QTEST_MAIN(TestReadingsView)
#include "ReadingsViewTest.moc"
