/*
 * Tests the bar chart widget with Qt Test. It covers the list of bars (position, value and
 * colour), the axis window that pages along bar positions, and the value axis scaled to the
 * extreme bar values. It also covers mark and bottom-label text, painting, and the accessible
 * summary. Each `_data` slot adds columns and rows, and its partner slot runs once per row after
 * fetching them. Painting checks grab or render the widget to an image and scan its pixels, with
 * red as the colour only a red bar may produce. A paint-event counter and a
 * compare-against-a-fresh-chart test check that every state change reaches the screen.
 */
#include "platform/ui/BarChart.h"
#include "platform/error/PlatformError.h"

#include <QAccessible>
#include <QImage>
#include <QTest>

#include <limits>

using sonmetra::PlatformError;
using sonmetra::ui::BarChart;

namespace {

// green is the colour a newly added bar is expected to carry, and a colour that can never trip
// showsRed. red is the colour showsRed looks for.
const QColor green(0x00, 0x80, 0x00);
const QColor red(0xFF, 0x00, 0x00);

// Adds bars at positions 1..count whose value equals their position, so index k-1 sits at x = k
// with height k. A count of 0 adds nothing.
void addBars(BarChart& chart, int count)
{
    for (int k = 1; k <= count; ++k)
        chart.addBar(k, k);
}

// Only red bars paint pixels this red: the background runs grey to orange, marks are pale yellow.
bool showsRed(const QImage& image)
{
    // Stops at the first matching pixel. An image with no pixels, or with none of this strong red,
    // returns false.
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 200 && c.green() < 40 && c.blue() < 40)
                return true;
        }
    }
    return false;
}

} // namespace

// Registers BarRange with Qt's metatype system so it can be a data column and be read back with
// QFETCH in visibleBars.
Q_DECLARE_METATYPE(BarChart::BarRange)

class BarChartTest : public QObject
{
    Q_OBJECT

private slots:
    void startsEmptyWithTheStartWindow();
    void barsKeepPositionValueAndColour();
    void badIndexFailsLikeTheList_data();
    void badIndexFailsLikeTheList();
    void axisWindowOperations();
    void visibleBars_data();
    void visibleBars();
    void valueAxisRisesAboveTheLargestBar_data();
    void valueAxisRisesAboveTheLargestBar();
    void keepsAxisAndBarsForAnyFiniteRange_data();
    void keepsAxisAndBarsForAnyFiniteRange();
    void bottomLabelsAreWholeNumbersInTheWindow_data();
    void bottomLabelsAreWholeNumbersInTheWindow();
    void wideWindowThinsTheLabels();
    void markText_data();
    void markText();
    void paintsOnlyBarsInTheWindow();
    void everyPixelIsPainted_data();
    void everyPixelIsPainted();
    void picturesKeptFollowTheChart_data();
    void picturesKeptFollowTheChart();
    void everyChangeRepaints_data();
    void everyChangeRepaints();
    void accessibleSummary_data();
    void accessibleSummary();
};

// A new chart has no bars, and its window runs from 0.5 to 10.5. The whole positions 1 to 10 lie
// strictly inside that window, so a page holds ten bars.
void BarChartTest::startsEmptyWithTheStartWindow()
{
    const BarChart chart;
    QCOMPARE(chart.barCount(), 0);
    QCOMPARE(chart.axisMinimum(), 0.5);
    QCOMPARE(chart.axisMaximum(), 10.5);
    QCOMPARE(chart.title(), QStringLiteral("Sonmetra"));
}

void BarChartTest::barsKeepPositionValueAndColour()
{
    BarChart chart;
    chart.addBar(1, 12.34);
    chart.addBar(2, 0.0);
    chart.addBar(3, 655.35);
    chart.setBarColor(1, red);

    QCOMPARE(chart.barCount(), 3);
    // barX takes a list index, so index 2 is the third bar, added at position 3.
    QCOMPARE(chart.barX(2), 3.0);
    QCOMPARE(chart.barValue(0), 12.34);
    // Only index 1 was recoloured; the other two keep the default green.
    QCOMPARE(chart.barColor(0), green);
    QCOMPARE(chart.barColor(1), red);
    QCOMPARE(chart.barColor(2), green);

    // After clearBars, a new bar at index 0 gets the default colour again, not the red that index
    // 1 had. The value axis is rescaled from that one bar: its top 2.5 is above 2.0, as in the
    // "small readings" row further down.
    chart.clearBars();
    QCOMPARE(chart.barCount(), 0);
    chart.addBar(1, 2.0);
    QCOMPARE(chart.barColor(0), green);
    QCOMPARE(chart.valueAxisMaximum(), 2.5);
}

// For a chart of three bars the valid indices are 0 to 2, so -1 and 3 are the nearest indices
// outside that range on each side.
void BarChartTest::badIndexFailsLikeTheList_data()
{
    QTest::addColumn<int>("index");
    QTest::newRow("below") << -1;
    QTest::newRow("one past the end") << 3;
}

void BarChartTest::badIndexFailsLikeTheList()
{
    QFETCH(int, index);
    BarChart chart;
    addBars(chart, 3);
    // The expected message embeds the bad index, for example "List index out of bounds (3)".
    const QString expected = QStringLiteral("List index out of bounds (%1)").arg(index);
    // A try/catch is used here instead of QVERIFY_THROWS_EXCEPTION so that the message can be
    // compared, not just the exception type.
    try {
        chart.setBarColor(index, red);
        QFAIL("no failure for a bar that does not exist");
    } catch (const PlatformError& error) {
        QCOMPARE(error.message(), expected);
    }
    // The three getters must fail with the same exception type; only the type is checked for them.
    QVERIFY_THROWS_EXCEPTION(PlatformError, chart.barX(index));
    QVERIFY_THROWS_EXCEPTION(PlatformError, chart.barValue(index));
    QVERIFY_THROWS_EXCEPTION(PlatformError, chart.barColor(index));
}

void BarChartTest::axisWindowOperations()
{
    BarChart chart;
    // Setting only the maximum leaves the minimum at its start value of 0.5.
    chart.setAxisMaximum(31.5);
    QCOMPARE(chart.axisMinimum(), 0.5);
    QCOMPARE(chart.axisMaximum(), 31.5);
    chart.setAxisMinimum(21.5);
    QCOMPARE(chart.axisMinimum(), 21.5);

    // shiftAxis moves both ends by the same amount and keeps the width: 21.5..31.5 shifted by +1
    // becomes 22.5..32.5.
    chart.shiftAxis(+1);
    QCOMPARE(chart.axisMinimum(), 22.5);
    QCOMPARE(chart.axisMaximum(), 32.5);

    // No limit check: the window may leave the bars and go below zero.
    chart.shiftAxis(-30);
    // 22.5 - 30 = -7.5 and 32.5 - 30 = 2.5. The window now starts below zero with no clamping.
    QCOMPARE(chart.axisMinimum(), -7.5);
    QCOMPARE(chart.axisMaximum(), 2.5);
}

// BarRange holds the list index of the first bar at or past the window's minimum, and the count of
// bars whose positions lie inside the window with both edges included.
void BarChartTest::visibleBars_data()
{
    QTest::addColumn<QList<double>>("xs");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<BarChart::BarRange>("expected");

    QList<double> twentyFive;
    for (int k = 1; k <= 25; ++k)
        twentyFive << k;
    QTest::newRow("no bars") << QList<double>{} << 0.5 << 10.5 << BarChart::BarRange{0, 0};
    QTest::newRow("three bars, start window")
        << QList<double>{1, 2, 3} << 0.5 << 10.5 << BarChart::BarRange{0, 3};
    // Bars at 1..25 with the start window show positions 1..10, that is indices 0..9.
    QTest::newRow("first page") << twentyFive << 0.5 << 10.5 << BarChart::BarRange{0, 10};
    QTest::newRow("paged forward once") << twentyFive << 1.5 << 11.5 << BarChart::BarRange{1, 10};
    QTest::newRow("last page") << twentyFive << 15.5 << 25.5 << BarChart::BarRange{15, 10};
    // A window of 20.5..30.5 takes positions 21..25. That gives first index 20 and a count cut to
    // the 5 bars that exist.
    QTest::newRow("window past the end") << twentyFive << 20.5 << 30.5 << BarChart::BarRange{20, 5};
    // When no bar reaches the window, first equals the bar count (25) and count is 0.
    QTest::newRow("window beyond all bars")
        << twentyFive << 30.5 << 40.5 << BarChart::BarRange{25, 0};
    QTest::newRow("window before all bars")
        << twentyFive << -20.5 << -10.5 << BarChart::BarRange{0, 0};
    // A window of 3.0..7.0 lands exactly on positions 3 and 7 and counts both. So first is index
    // 2, and the count is 5 (positions 3, 4, 5, 6, 7).
    QTest::newRow("ends on bars count them")
        << twentyFive << 3.0 << 7.0 << BarChart::BarRange{2, 5};
    // Three bars at position 5 are each counted, so all seven bars are visible.
    QTest::newRow("bars sharing the last position")
        << QList<double>{1, 2, 3, 4, 5, 5, 5} << 0.5 << 10.5 << BarChart::BarRange{0, 7};
    // With the minimum above the maximum, first is still the first bar at or past 10.5 (position
    // 11, index 10), but nothing is counted.
    QTest::newRow("inverted window shows nothing")
        << twentyFive << 10.5 << 0.5 << BarChart::BarRange{10, 0};
}

void BarChartTest::visibleBars()
{
    QFETCH(QList<double>, xs);
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(BarChart::BarRange, expected);

    BarChart chart;
    // Every bar gets the value 1.0, because only positions affect the visible range.
    for (const double x : xs)
        chart.addBar(x, 1.0);
    chart.setAxisMinimum(minimum);
    chart.setAxisMaximum(maximum);
    const BarChart::BarRange range = chart.visibleBars();
    QCOMPARE(range.first, expected.first);
    QCOMPARE(range.count, expected.count);
}

// Expected step, top and bottom of the value axis for the bars listed. In every row the step is 1,
// 2 or 5 times a power of ten. The top is the first step multiple strictly above the largest
// value: 12.34 with step 2 gives 14, and 14 gives 16. A negative bottom falls to the nearest
// multiple at or below the smallest value, so -3 gives -4 and -4 stays -4. With no bars, or only
// zeros, the axis falls back to step 2 over 0..10.
void BarChartTest::valueAxisRisesAboveTheLargestBar_data()
{
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<double>("step");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<double>("minimum");

    // float's largest value widened to double, to check that a single-precision extreme does not
    // break the step arithmetic.
    const double single = std::numeric_limits<float>::max();
    const double largest = std::numeric_limits<double>::max();
    QTest::newRow("no bars") << QList<double>{} << 2.0 << 10.0 << 0.0;
    QTest::newRow("only zeros") << QList<double>{0.0, 0.0} << 2.0 << 10.0 << 0.0;
    QTest::newRow("largest first") << QList<double>{12.34, 1.0, 3.0} << 2.0 << 14.0 << 0.0;
    QTest::newRow("largest last") << QList<double>{1.0, 3.0, 12.34} << 2.0 << 14.0 << 0.0;
    QTest::newRow("largest on a step") << QList<double>{14.0} << 2.0 << 16.0 << 0.0;
    QTest::newRow("small readings") << QList<double>{3.0} << 0.5 << 3.5 << 0.0;
    QTest::newRow("tiny readings") << QList<double>{0.3} << 0.05 << 0.35 << 0.0;
    QTest::newRow("largest reading") << QList<double>{655.35} << 100.0 << 700.0 << 0.0;
    QTest::newRow("a negative one") << QList<double>{12.5, -3.0} << 2.0 << 14.0 << -4.0;
    QTest::newRow("negative on a step") << QList<double>{12.0, -4.0} << 2.0 << 14.0 << -4.0;
    // With only negative values the top stays at 0 rather than dropping below it, and the bottom
    // is -3.0, itself a multiple of 0.5.
    QTest::newRow("only negative") << QList<double>{-3.0, -1.0} << 0.5 << 0.0 << -3.0;
    QTest::newRow("largest single")
        << QList<double>{12.5, double(3.4e38f)} << 5e37 << 3.5e38 << 0.0;
    QTest::newRow("small negative beside the largest single")
        << QList<double>{-3.0, 0.0, double(3.4e38f), 12.5} << 5e37 << 3.5e38 << -5e37;
    QTest::newRow("largest singles of both signs")
        << QList<double>{single, -single} << 1e38 << 4e38 << -4e38;
    // Here the next step multiple would exceed what a double can hold, so the expected ends are
    // the largest double and its negative themselves.
    QTest::newRow("largest doubles of both signs")
        << QList<double>{largest, -largest} << 5e307 << largest << -largest;
    QTest::newRow("subnormal single") << QList<double>{double(1e-40f)} << 2e-41 << 1e-40 << 0.0;
}

void BarChartTest::valueAxisRisesAboveTheLargestBar()
{
    QFETCH(QList<double>, values);
    QFETCH(double, step);
    QFETCH(double, maximum);
    QFETCH(double, minimum);

    BarChart chart;
    // Bars go in at positions 1, 2, 3... in list order. That is why "largest first" and "largest
    // last" check that the order of the bars does not change the scale.
    double x = 1;
    for (const double value : values)
        chart.addBar(x++, value);
    QCOMPARE(chart.valueAxisStep(), step);
    QCOMPARE(chart.valueAxisMaximum(), maximum);
    QCOMPARE(chart.valueAxisMinimum(), minimum);
}

// For any finite values the chart keeps its plot: the axis, the bars and their marks. A tall bar,
// coloured red, must show; so must the labels of the value axis, left of the plot's face.
void BarChartTest::keepsAxisAndBarsForAnyFiniteRange_data()
{
    // Bar values for the row, in order; bars are placed at positions 1, 2, 3...
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<int>("tall"); // index of a bar at least half the plot high

    const double single = std::numeric_limits<float>::max();
    const double largest = std::numeric_limits<double>::max();
    QTest::newRow("readings") << QList<double>{12.34, 5.0, 655.35} << 2;
    QTest::newRow("hanging down") << QList<double>{-12.34, 5.0} << 0;
    QTest::newRow("largest single") << QList<double>{-3.0, 0.0, double(3.4e38f), 12.5} << 2;
    QTest::newRow("lowest single") << QList<double>{-single, 12.5} << 0;
    QTest::newRow("largest doubles of both signs") << QList<double>{largest, -largest} << 1;
    QTest::newRow("subnormal single") << QList<double>{double(1e-40f)} << 0;
}

void BarChartTest::keepsAxisAndBarsForAnyFiniteRange()
{
    QFETCH(QList<double>, values);
    QFETCH(int, tall);
    BarChart chart;
    // The chart is sized to its size hint so that grab paints a real plot rather than an empty
    // widget.
    chart.resize(chart.sizeHint());
    double x = 1;
    for (const double value : values)
        chart.addBar(x++, value);
    // The bar named by the row is recoloured red. showsRed then proves it was painted, even when
    // the values are at the ends of the double range.
    chart.setBarColor(tall, red);
    const QImage image = chart.grab().toImage();
    QVERIFY(showsRed(image));

    // The plot's silver face starts right of the value axis's labels, well inside the chart. A
    // row may be a grid line: the first silver pixel of a few rows.
    const QColor silver(0xC0, 0xC0, 0xC0);
    // face starts at the image width and shrinks to the leftmost silver pixel over seven rows
    // around the middle. Narrowing the inner loop's bound keeps only the smallest column found. If
    // no silver pixel appears, face stays at the width and the check below fails.
    int face = image.width();
    for (int y = image.height() / 2 - 3; y <= image.height() / 2 + 3; ++y) {
        for (int x = 0; x < face; ++x) {
            if (image.pixelColor(x, y) == silver)
                face = x;
        }
    }
    // The face must sit more than 20 pixels in, leaving room for the value labels, and within the
    // left quarter. On failure the column found is printed.
    QVERIFY2(face > 20 && face < image.width() / 4, qPrintable(QString::number(face)));
}

// Bottom labels are the whole numbers inside the window, with both edges included. For example
// 0.5..10.5 gives 1..10, 0.0..10.0 gives 0..10, and -4.5..5.5 gives -4..5.
void BarChartTest::bottomLabelsAreWholeNumbersInTheWindow_data()
{
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");

    QTest::newRow("start window") << 0.5 << 10.5 << 1 << 10;
    QTest::newRow("paged forward") << 1.5 << 11.5 << 2 << 11;
    QTest::newRow("ends on whole numbers") << 0.0 << 10.0 << 0 << 10;
    QTest::newRow("below zero") << -4.5 << 5.5 << -4 << 5;
    QTest::newRow("at the reading cap") << 65520.5 << 65530.5 << 65521 << 65530;
}

void BarChartTest::bottomLabelsAreWholeNumbersInTheWindow()
{
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(int, first);
    QFETCH(int, last);

    BarChart chart;
    chart.resize(chart.sizeHint());
    chart.setAxisMinimum(minimum);
    chart.setAxisMaximum(maximum);
    // The expected list is every whole number from first to last. The chart returns a
    // std::vector<int>, so the whole sequence is compared at once.
    std::vector<int> expected;
    for (int n = first; n <= last; ++n)
        expected.push_back(n);
    QCOMPARE(chart.bottomAxisLabels(), expected);
}

// A window over 65530 positions cannot label every whole number. The labels must be thinned to
// between 2 and 20, evenly spaced, and all inside the window.
void BarChartTest::wideWindowThinsTheLabels()
{
    BarChart chart;
    chart.resize(chart.sizeHint());
    chart.setAxisMinimum(0.5);
    chart.setAxisMaximum(65530.5);
    const std::vector<int> labels = chart.bottomAxisLabels();
    QVERIFY(labels.size() >= 2);
    QVERIFY(labels.size() <= 20);
    // The spacing is taken from the first pair, and every later gap must match it.
    const int step = labels[1] - labels[0];
    for (std::size_t i = 1; i < labels.size(); ++i)
        QCOMPARE(labels[i] - labels[i - 1], step);
    QVERIFY(labels.front() >= 0.5);
    QVERIFY(labels.back() <= 65530.5);
}

// Marks show two decimals while the text stays within seven characters, as with 9999.99 and
// -999.99. Wider values switch to exponent form with no plus sign or padding in the exponent, for
// example 12345.678 gives "1.23e4" and -1000 gives "-1e3". Values too small for two decimals show
// "0.00".
void BarChartTest::markText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("zero") << 0.0 << "0.00";
    QTest::newRow("one decimal") << 12.3 << "12.30";
    QTest::newRow("two decimals") << 12.34 << "12.34";
    QTest::newRow("whole") << 3000.0 << "3000.00";
    QTest::newRow("largest reading") << 655.35 << "655.35";
    // Readings are single precision; widened they must not show their binary tail.
    QTest::newRow("single-precision reading") << double(12.34f) << "12.34";
    QTest::newRow("single-precision hundredth") << double(0.07f) << "0.07";
    QTest::newRow("negative") << -3.0 << "-3.00";
    QTest::newRow("widest plain") << 9999.99 << "9999.99";
    QTest::newRow("lowest plain") << -999.99 << "-999.99";
    QTest::newRow("too wide for a bar's place") << 12345.678 << "1.23e4";
    QTest::newRow("negative, too wide") << -1000.0 << "-1e3";
    QTest::newRow("largest single") << double(3.4e38f) << "3.4e38";
    QTest::newRow("lowest single") << -double(std::numeric_limits<float>::max()) << "-3.4e38";
    QTest::newRow("largest double") << std::numeric_limits<double>::max() << "1.8e308";
    QTest::newRow("tiny") << 1e-300 << "0.00";
}

void BarChartTest::markText()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(BarChart::markText(value), text);
}

// Index 14 is the bar at position 15. It lies outside the start window 0.5..10.5 and inside
// 10.5..20.5 after shifting by 10. Turning it green again must remove every red pixel.
void BarChartTest::paintsOnlyBarsInTheWindow()
{
    BarChart chart;
    chart.resize(chart.sizeHint());
    addBars(chart, 25);
    chart.setBarColor(14, red);

    QVERIFY(!showsRed(chart.grab().toImage()));
    chart.shiftAxis(+10);
    QVERIFY(showsRed(chart.grab().toImage()));
    chart.setBarColor(14, green);
    QVERIFY(!showsRed(chart.grab().toImage()));
}

// The window 3.2..12.9 cuts the bars at positions 3 and 13 at each edge. With 3000 bars in a
// 3000-wide window, the bars are narrower than a pixel and overlap.
void BarChartTest::everyPixelIsPainted_data()
{
    QTest::addColumn<int>("bars");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");

    QTest::newRow("empty") << 0 << 0.5 << 10.5;
    QTest::newRow("a page") << 10 << 0.5 << 10.5;
    QTest::newRow("partly filled") << 3 << 0.5 << 10.5;
    QTest::newRow("cut by both edges") << 20 << 3.2 << 12.9;
    QTest::newRow("bars overlapping in a wide window") << 3000 << 0.5 << 3000.5;
}

// The chart declares itself opaque, so whatever it leaves unpainted shows what was there before.
void BarChartTest::everyPixelIsPainted()
{
    QFETCH(int, bars);
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    BarChart chart;
    chart.resize(chart.sizeHint());
    // The values 5 + (7k mod 11) vary between 5 and 15, for example 12 for k = 1 and 8 for k = 2.
    // This gives bars of many heights.
    for (int k = 1; k <= bars; ++k)
        chart.addBar(k, 5.0 + (k * 7) % 11);
    chart.setAxisMinimum(minimum);
    chart.setAxisMaximum(maximum);

    // Magenta is used as the fill because no part of the chart is expected to paint it.
    const QColor unpainted(0xFF, 0x00, 0xFF);
    QImage image(chart.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(unpainted);
    // The empty RenderFlags leave out DrawWindowBackground, so Qt does not clear the area first.
    // Only the chart's own painting can cover the magenta.
    chart.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // The test fails at the first unpainted pixel and reports its coordinates.
            if (image.pixelColor(x, y) == unpainted)
                QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) not painted").arg(x).arg(y)));
        }
    }
}

void BarChartTest::picturesKeptFollowTheChart_data()
{
    // Each number picks one case of the apply lambda in the test below.
    QTest::addColumn<int>("change");
    QTest::newRow("scale raised by a tall bar") << 0;
    QTest::newRow("title changed") << 1;
    QTest::newRow("resized") << 2;
    QTest::newRow("font changed") << 3;
    QTest::newRow("bar recoloured and lowered") << 4;
}

// A chart that has painted before and then changes shows what a chart drawn afresh in the same
// state shows: nothing of an earlier picture is left behind.
void BarChartTest::picturesKeptFollowTheChart()
{
    QFETCH(int, change);
    // The same change is applied to both charts, so any difference in their images can only come
    // from leftovers of the earlier paint.
    const auto apply = [change](BarChart& chart) {
        switch (change) {
        case 0:
            // A bar of 250 among bars of height 1 to 3 forces the value axis to rescale.
            chart.addBar(4, 250.0);
            break;
        case 1:
            chart.setTitle(QStringLiteral("Thickness"));
            break;
        case 2:
            chart.resize(400, 300);
            break;
        case 3:
            chart.setFont(QFont(QStringLiteral("Arial"), 14));
            break;
        case 4:
            chart.setBarColor(1, red);
            chart.setBarValue(2, 0.5);
            break;
        }
    };
    BarChart used;
    used.resize(used.sizeHint());
    addBars(used, 3);
    // Grabbing once makes the chart paint before the change; the image itself is discarded.
    static_cast<void>(used.grab());
    apply(used);

    BarChart fresh;
    fresh.resize(fresh.sizeHint());
    addBars(fresh, 3);
    apply(fresh);
    // Image equality compares every pixel, so any stale region left by the earlier paint fails the
    // test.
    QCOMPARE(used.grab().toImage(), fresh.grab().toImage());
}

void BarChartTest::everyChangeRepaints_data()
{
    QTest::addColumn<int>("change");
    QTest::newRow("clearBars") << 0;
    QTest::newRow("addBar") << 1;
    QTest::newRow("setBarColor") << 2;
    QTest::newRow("setAxisMinimum") << 3;
    QTest::newRow("setAxisMaximum") << 4;
    QTest::newRow("shiftAxis") << 5;
    QTest::newRow("setTitle") << 6;
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject
{
public:
    // Public so the test can reset the count after the initial paints and read it after the
    // change.
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // Returning false lets the paint event still reach the chart, so counting does not stop it
        // drawing.
        return false;
    }
};

void BarChartTest::everyChangeRepaints()
{
    QFETCH(int, change);
    BarChart chart;
    addBars(chart, 3);
    // The chart is shown and the test waits for exposure, because only a visible, exposed widget
    // receives paint events.
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    PaintCounter counter;
    chart.installEventFilter(&counter);
    // Pending paints from showing are handled first, then the count is reset. Only paints caused
    // by the change below are counted.
    QCoreApplication::processEvents();
    counter.paints = 0;

    switch (change) {
    case 0:
        chart.clearBars();
        break;
    case 1:
        chart.addBar(4, 4.0);
        break;
    case 2:
        chart.setBarColor(0, red);
        break;
    case 3:
        chart.setAxisMinimum(1.5);
        break;
    case 4:
        chart.setAxisMaximum(11.5);
        break;
    case 5:
        chart.shiftAxis(1);
        break;
    case 6:
        chart.setTitle(QStringLiteral("Thickness"));
        break;
    }
    // QTRY_VERIFY keeps running the event loop until a paint arrives or its timeout (5 seconds by
    // default) expires. This allows for repaints that are scheduled rather than immediate.
    QTRY_VERIFY(counter.paints > 0);
}

// In the summary text, bars are numbered from 1. A shift of 1 moves the window to 1.5..11.5 and
// shows bars 2 to 11. Five bars shifted by 10 leave nothing in view, which the text reports
// separately from a chart with no bars.
void BarChartTest::accessibleSummary_data()
{
    QTest::addColumn<int>("bars");
    QTest::addColumn<double>("shift");
    QTest::addColumn<QString>("summary");

    QTest::newRow("empty") << 0 << 0.0 << "Window 0.5 to 10.5, no bars";
    QTest::newRow("first page") << 25 << 0.0 << "Window 0.5 to 10.5, bars 1 to 10 of 25";
    QTest::newRow("paged forward") << 25 << 1.0 << "Window 1.5 to 11.5, bars 2 to 11 of 25";
    QTest::newRow("partly filled") << 3 << 0.0 << "Window 0.5 to 10.5, bars 1 to 3 of 3";
    QTest::newRow("nothing in view") << 5 << 10.0 << "Window 10.5 to 20.5, no bars in view of 5";
}

void BarChartTest::accessibleSummary()
{
    QFETCH(int, bars);
    QFETCH(double, shift);
    QFETCH(QString, summary);

    BarChart chart;
    addBars(chart, bars);
    chart.shiftAxis(shift);
    // The interface must report the Chart role and a fixed name, and must carry the same summary
    // in both Value and Description.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&chart);
    QVERIFY(face);
    QCOMPARE(face->role(), QAccessible::Chart);
    QCOMPARE(face->text(QAccessible::Name), QStringLiteral("Readings chart"));
    QCOMPARE(face->text(QAccessible::Value), summary);
    QCOMPARE(face->text(QAccessible::Description), summary);
}

// QTEST_MAIN supplies main and the application object and runs each private slot. The moc include
// is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(BarChartTest)
#include "BarChartTest.moc"
