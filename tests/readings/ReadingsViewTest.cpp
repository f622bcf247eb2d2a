// The readings view on its own: chart window, displays, index labels, figures, paging, limit
// colours and clearing.

#include "readings/ReadingsView.h"
#include "platform/ui/Arrow.h"
#include "platform/ui/BarChart.h"
#include "platform/ui/IndexLabel.h"
#include "platform/ui/NumericFigure.h"
#include "platform/ui/SevenSegment.h"
#include "readings/data/DataSet.h"
#include "readings/data/LimitState.h"
#include "readings/data/LiveReadings.h"
#include "support/Records.h"

#include <QTest>

#include <cmath>
#include <limits>
#include <memory>
#include <utility>

using namespace sonmetra;

namespace {

const QColor Red(0xFF, 0x00, 0x00);
const QColor Green(0x00, 0x80, 0x00);
const QColor Lime(0x00, 0xFF, 0x00);

// How a full data set came to be shown before the newest reading replaces its last.
enum class FullSet
{
    RedrawnAndPaged,
    FilledLive,
    FilledLiveAndPagedBack
};

} // namespace

Q_DECLARE_METATYPE(FullSet)

class TestReadingsView : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        test::resetRecords();
        view = std::make_unique<readings::ReadingsView>();
    }

    void cleanup() { view.reset(); }

    void threeReadings()
    {
        test::setReadings({1.0f, 2.0f, 3.0f});
        view->RedrawAll();
        QCOMPARE(view->Chart1->barCount(), 3);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(view->Chart1->barX(i), double(i + 1));
            QCOMPARE(view->Chart1->barValue(i), double(i + 1));
        }
        expectWindow(0.5, 10.5);
        QCOMPARE(display(10), 3.0);
        QCOMPARE(display(9), 2.0);
        QCOMPARE(display(8), 1.0);
        for (int i = 1; i <= 7; ++i)
            QCOMPARE(display(i), 0.0);
        QCOMPARE(view->lblMax->text(), QStringLiteral("3"));
        QVERIFY(view->lblMin->text().isEmpty());
        QCOMPARE(view->ledAverage->value(), 2.0);
        QCOMPARE(view->ledSDEV->value(), 1.0);
        QCOMPARE(view->ledMax->value(), 3.0);
        QCOMPARE(view->ledMin->value(), 1.0);
        QCOMPARE(view->ledCounter->value(), 3.0);
        QCOMPARE(view->ledAverage->text(), QStringLiteral("2.00 mm"));
        QCOMPARE(view->ledCounter->text(), QStringLiteral("3"));
        QCOMPARE(DataRec.PageEnd, 3);
    }

    void redrawShowsTheOldestPage()
    {
        test::setAscendingReadings(25);
        view->RedrawAll();
        QCOMPARE(DataRec.PageEnd, 10);
        expectWindow(0.5, 10.5);
        QCOMPARE(view->lblMax->text(), QStringLiteral("10"));
        QCOMPARE(view->lblMin->text(), QStringLiteral("1"));
        QCOMPARE(display(10), 10.0);
        QCOMPARE(display(1), 1.0);
        QCOMPARE(view->ledCounter->value(), 25.0);
    }

    void paging()
    {
        test::setAscendingReadings(25);
        view->RedrawAll();

        view->PageBack(); // at the oldest page: nothing
        QCOMPARE(DataRec.PageEnd, 10);
        expectWindow(0.5, 10.5);

        view->PageForward();
        QCOMPARE(DataRec.PageEnd, 11);
        expectWindow(1.5, 11.5);
        QCOMPARE(view->lblMax->text(), QStringLiteral("11"));
        QCOMPARE(view->lblMin->text(), QStringLiteral("2"));
        QCOMPARE(display(10), 11.0);
        QCOMPARE(display(1), 2.0);

        for (int i = 0; i < 20; ++i)
            view->PageForward(); // stops at the newest reading
        QCOMPARE(DataRec.PageEnd, 25);
        expectWindow(15.5, 25.5);

        view->PageBack();
        QCOMPARE(DataRec.PageEnd, 24);
        expectWindow(14.5, 24.5);
    }

    void arrowsPageOncePerClickAndLightWhileHeld()
    {
        test::setAscendingReadings(25);
        view->RedrawAll();
        QVERIFY(!view->ArrowUp->isLit());
        QTest::mousePress(view->ArrowUp, Qt::LeftButton);
        QVERIFY(view->ArrowUp->isLit());
        QCOMPARE(DataRec.PageEnd, 10);
        QTest::mouseRelease(view->ArrowUp, Qt::LeftButton);
        QVERIFY(!view->ArrowUp->isLit());
        QCOMPARE(DataRec.PageEnd, 11);

        QTest::mouseClick(view->ArrowDown, Qt::LeftButton);
        QCOMPARE(DataRec.PageEnd, 10);
        QVERIFY(!view->ArrowDown->isLit());
    }

    void eleventhReadingMovesTheWindow()
    {
        for (int n = 1; n <= 11; ++n)
            appendReading(static_cast<quint16>(100 * n));
        expectWindow(1.5, 11.5);
        QCOMPARE(display(10), 11.0);
        QCOMPARE(display(1), 2.0);
        QCOMPARE(view->lblMin->text(), QStringLiteral("2"));
        QCOMPARE(view->ledCounter->value(), 11.0);
    }

    void firstTenReadingsFillTheWindowFromTheLeft()
    {
        for (int n = 1; n <= 10; ++n) {
            appendReading(static_cast<quint16>(100 * n));
            expectWindow(0.5, 10.5);
            QCOMPARE(display(10), double(n));
        }
    }

    void newReadingAfterPagingBackJumpsToTheNewest()
    {
        test::setAscendingReadings(30);
        view->RedrawAll();
        for (int i = 0; i < 2; ++i)
            view->PageForward(); // page ends at 12
        QCOMPARE(DataRec.PageEnd, 12);
        appendReading(3100);
        expectWindow(21.5, 31.5);
        for (int i = 1; i <= 10; ++i)
            QCOMPARE(display(i), double(21 + i));
        QCOMPARE(view->lblMax->text(), QStringLiteral("31"));
    }

    // At the cap the newest reading replaces reading 65 530 in the set and on its bar; the view
    // shows the newest page, from which paging goes on.
    void newestAtTheCap_data()
    {
        QTest::addColumn<FullSet>("setUp");
        QTest::newRow("redrawn, paged forward and back") << FullSet::RedrawnAndPaged;
        QTest::newRow("filled live, newest page") << FullSet::FilledLive;
        QTest::newRow("filled live, paged back") << FullSet::FilledLiveAndPagedBack;
    }

    void newestAtTheCap()
    {
        QFETCH(FullSet, setUp);
        // Readings 65 521 ... 65 529 are in bounds; the newest, 33.33 mm, is not.
        LimitOn = 1;
        UpperLimit = 70000.0f;
        LowerLimit = 1000.0f;
        if (setUp == FullSet::RedrawnAndPaged) {
            test::setAscendingReadings(MaxReadings);
            view->RedrawAll();
            for (int i = 0; i < 3; ++i)
                view->PageForward();
            view->PageBack();
        } else {
            test::setAscendingReadings(MaxReadings - 1);
            view->RedrawAll();
            appendReading(1111); // the last free place
            appendReading(2222); // replaces it
            if (setUp == FullSet::FilledLiveAndPagedBack) {
                for (int i = 0; i < 3; ++i)
                    view->PageBack();
            }
        }

        appendReading(3333);

        QCOMPARE(DataRec.Count, MaxReadings);
        QCOMPARE(DataRec.PageEnd, MaxReadings);
        QCOMPARE(view->Chart1->barCount(), MaxReadings);
        QCOMPARE(view->Chart1->barValue(MaxReadings - 1), double(33.33f));
        QCOMPARE(view->Chart1->barColor(MaxReadings - 1), Red);
        QCOMPARE(view->Chart1->barValue(MaxReadings - 2), double(MaxReadings - 1));
        expectWindow(MaxReadings - 9.5, MaxReadings + 0.5);
        for (int i = 1; i <= 9; ++i)
            QCOMPARE(display(i), double(MaxReadings - 10 + i));
        QCOMPARE(display(10), double(33.33f));
        QCOMPARE(view->SegDisplays[9]->segmentColor(), Red);
        QCOMPARE(view->lblMax->text(), QString::number(MaxReadings));
        QCOMPARE(view->lblMin->text(), QString::number(MaxReadings - 9));
        QCOMPARE(view->ledCounter->value(), double(MaxReadings));

        view->PageBack();
        QCOMPARE(DataRec.PageEnd, MaxReadings - 1);
        expectWindow(MaxReadings - 10.5, MaxReadings - 0.5);
        for (int i = 1; i <= 10; ++i)
            QCOMPARE(display(i), double(MaxReadings - 11 + i));
        QCOMPARE(view->lblMax->text(), QString::number(MaxReadings - 1));
    }

    void limitColours()
    {
        LimitOn = 1;
        UpperLimit = 10.0f;
        LowerLimit = 2.0f;
        test::setReadings({10.0f, 2.0f, 10.01f, 1.99f});
        view->RedrawAll();
        const QColor bars[] = {Green, Green, Red, Red};
        const QColor segments[] = {Lime, Lime, Red, Red};
        for (int k = 1; k <= 4; ++k) {
            QCOMPARE(view->Chart1->barColor(k - 1), bars[k - 1]);
            QCOMPARE(view->SegDisplays[static_cast<std::size_t>(6 + k - 1)]->segmentColor(),
                     segments[k - 1]);
        }
    }

    // After the limits change, the page is shown again and every bar coloured again, without
    // moving the page.
    void recolouredForNewLimits_data()
    {
        QTest::addColumn<bool>("on");
        QTest::addColumn<QList<QColor>>("bars");
        QTest::addColumn<QList<QColor>>("segments");
        QTest::newRow("switched on")
            << true << QList<QColor>{Red, Green, Red} << QList<QColor>{Red, Lime, Red};
        QTest::newRow("switched off")
            << false << QList<QColor>{Green, Green, Green} << QList<QColor>{Lime, Lime, Lime};
    }

    void recolouredForNewLimits()
    {
        QFETCH(bool, on);
        QFETCH(QList<QColor>, bars);
        QFETCH(QList<QColor>, segments);
        UpperLimit = 12.5f;
        LowerLimit = 12.5f;
        LimitOn = on ? 0 : 1;
        test::setReadings({5.0f, 12.5f, 13.0f});
        view->RedrawAll();

        LimitOn = on ? 1 : 0;
        view->ShowPage(DataRec.PageEnd);
        for (int k = 1; k <= DataRec.Count; ++k)
            view->ColorBar(static_cast<quint16>(k));

        for (int k = 1; k <= 3; ++k) {
            QCOMPARE(view->Chart1->barColor(k - 1), bars[k - 1]);
            QCOMPARE(view->SegDisplays[static_cast<std::size_t>(6 + k)]->segmentColor(),
                     segments[k - 1]);
        }
        QCOMPARE(DataRec.PageEnd, 3);
        QCOMPARE(view->lblMax->text(), QStringLiteral("3"));
    }

    void redDisplayStaysRedWhenEmptied()
    {
        LimitOn = 1;
        UpperLimit = 10.0f;
        LowerLimit = 2.0f;
        test::setReadings({50.0f});
        view->RedrawAll();
        QCOMPARE(view->SegDisplays[9]->segmentColor(), Red);
        test::setReadings({5.0f, 6.0f});
        view->RedrawAll();
        QCOMPARE(view->SegDisplays[9]->segmentColor(), Lime); // shows reading 2 now
        QCOMPARE(view->SegDisplays[8]->segmentColor(), Lime);
        view->ShowPage(1); // the top display now shows reading 1; the one below is empty
        QCOMPARE(display(9), 0.0);
        view->ClearView();
        QCOMPARE(display(10), 0.0);
        QCOMPARE(view->SegDisplays[9]->segmentColor(), Lime);

        test::setReadings({50.0f});
        view->RedrawAll();
        view->ClearView();
        QCOMPARE(display(10), 0.0);
        QCOMPARE(view->SegDisplays[9]->segmentColor(), Red);
    }

    void redrawOfAnEmptySetLeavesTheView()
    {
        test::setAscendingReadings(12);
        view->RedrawAll();
        view->PageForward();
        DataRec.Count = 0;
        view->RedrawAll();
        QCOMPARE(view->Chart1->barCount(), 12);
        QCOMPARE(DataRec.PageEnd, 11);
        QCOMPARE(view->lblMax->text(), QStringLiteral("11"));
    }

    void clearViewEmptiesChartDisplaysAndFigures()
    {
        test::setAscendingReadings(25);
        view->RedrawAll();
        view->PageForward();
        view->ClearView();
        QCOMPARE(view->Chart1->barCount(), 0);
        expectWindow(0.5, 10.5);
        for (int i = 1; i <= 10; ++i)
            QCOMPARE(display(i), 0.0);
        expectFiguresCleared();
    }

    // Emptied while measuring: the next reading is reading 1 again, on a bar of its own.
    void readingAfterClearingStartsAtBarOne()
    {
        test::setAscendingReadings(25);
        view->RedrawAll();
        ClearDataSet();
        view->ClearView();
        appendReading(700);
        QCOMPARE(view->Chart1->barCount(), 1);
        QCOMPARE(view->Chart1->barX(0), 1.0);
        QCOMPARE(view->Chart1->barValue(0), 7.0);
        expectWindow(0.5, 10.5);
        QCOMPARE(display(10), 7.0);
        QCOMPARE(display(9), 0.0);
        QCOMPARE(view->lblMax->text(), QStringLiteral("1"));
        QCOMPARE(view->ledCounter->value(), 1.0);
    }

    void clearFiguresKeepsChartAndDisplays()
    {
        test::setAscendingReadings(25);
        view->RedrawAll();
        view->PageForward();
        view->ClearFigures();
        expectFiguresCleared();
        QCOMPARE(view->Chart1->barCount(), 25);
        expectWindow(1.5, 11.5);
        QCOMPARE(display(10), 11.0);
        QCOMPARE(DataRec.PageEnd, 11);
    }

    // Readings no instrument sends, as another tool's file may hold them: every display, figure
    // and bar shows a finite value in a form that fits, and none is cut short.
    void readingsBeyondTheInstrumentsRange_data()
    {
        QTest::addColumn<QList<float>>("readings");
        const float largest = std::numeric_limits<float>::max();
        // 1e-300 is 0 once kept in single precision.
        QTest::newRow("large, negative, vanishing") << QList<float>{-3.0f, 0.0f, 3.4e38f, 12.5f};
        QTest::newRow("largest and lowest") << QList<float>{largest, -largest, 12.5f};
    }

    void readingsBeyondTheInstrumentsRange()
    {
        QFETCH(QList<float>, readings);
        for (int k = 1; k <= readings.size(); ++k)
            DataRec.Readings[k] = readings[k - 1];
        DataRec.Count = static_cast<quint16>(readings.size());
        view->resize(800, 500);
        view->RedrawAll();

        for (int k = 1; k <= readings.size(); ++k) {
            const ui::SevenSegment* shown =
                view->SegDisplays[static_cast<std::size_t>(10 - readings.size() + k - 1)];
            const double value = readings[k - 1];
            const bool fits = value > -1000.0 && value < 10000.0;
            QCOMPARE(shown->segmentText(),
                     fits ? QString::number(value, 'f', 2) : QStringLiteral("------"));
            // A screen reader hears the value itself, to the digits a reading holds.
            QCOMPARE(static_cast<float>(shown->text().toDouble()), readings[k - 1]);
        }

        const Statistics s = CalcStatistics();
        const std::pair<ui::NumericFigure*, float> figures[] = {
            {view->ledAverage, s.average},
            {view->ledSDEV, s.standardDeviation},
            {view->ledMax, s.maximum},
            {view->ledMin, s.minimum},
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
            QVERIFY2(std::abs(shown - statistic) <= std::abs(statistic) * 0.05 + 0.005,
                     qPrintable(text));
        }

        QCOMPARE(view->Chart1->barCount(), readings.size());
        QVERIFY(std::isfinite(view->Chart1->valueAxisMaximum()));
        QVERIFY(std::isfinite(view->Chart1->valueAxisMinimum()));
        for (const float reading : readings) {
            QVERIFY(view->Chart1->valueAxisMinimum() <= reading);
            QVERIFY(reading <= view->Chart1->valueAxisMaximum());
            QVERIFY(ui::BarChart::markText(reading).size() <= 7);
        }
    }

private:
    double display(int i) const
    {
        return view->SegDisplays[static_cast<std::size_t>(i - 1)]->value();
    }

    void expectWindow(double minimum, double maximum) const
    {
        QCOMPARE(view->Chart1->axisMinimum(), minimum);
        QCOMPARE(view->Chart1->axisMaximum(), maximum);
    }

    void expectFiguresCleared() const
    {
        QVERIFY(view->lblMax->text().isEmpty());
        QVERIFY(view->lblMin->text().isEmpty());
        for (ui::NumericFigure* f :
             {view->ledAverage, view->ledSDEV, view->ledMax, view->ledMin, view->ledCounter})
            QCOMPARE(f->value(), 0.0);
    }

    // A live reading as the measurement stores and shows it.
    void appendReading(quint16 hundredths)
    {
        storeLiveReading(DataRec, hundredths);
        view->AppendReading();
    }

    std::unique_ptr<readings::ReadingsView> view;
};

QTEST_MAIN(TestReadingsView)
#include "ReadingsViewTest.moc"
