/*
 * Tests the read-only display widgets. These are a six-position seven-segment readout, a numeric
 * figure that fits its text with decimals and units to its box, an index label, a status light and
 * a status bar. Most checks read the accessible interface: its Name and Value texts, and its text
 * interface, read whole by textOf. makeDisplay builds each DisplayKind and showValue sets a value
 * on it; the two must agree on the concrete class for each kind, because showValue casts without
 * checking. Painting checks grab images and count exact colours with pixelsOf.
 */
#include "platform/ui/IndexLabel.h"
#include "platform/ui/NumericFigure.h"
#include "platform/ui/SevenSegment.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/StatusLight.h"

#include <QAccessible>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <cmath>
#include <limits>
#include <memory>

using sonmetra::ui::IndexLabel;
using sonmetra::ui::NumericFigure;
using sonmetra::ui::SevenSegment;
using sonmetra::ui::StatusBar;
using sonmetra::ui::StatusLight;

namespace {

// lime is the segments' default colour. red is used to recolour the segments and as the lit status
// light's colour, and green as the dark status light's colour.
const QColor lime(0x00, 0xFF, 0x00);
const QColor red(0xFF, 0x00, 0x00);
const QColor green(0x00, 0x80, 0x00);

// Selects the widget makeDisplay builds. Figure and Counter are both NumericFigure: two decimals
// with " mm", or no decimals and no units.
enum class DisplayKind
{
    Segments,
    Figure,
    Counter,
    Index
};

// Returns an empty pointer only for a value outside the four enumerators.
std::unique_ptr<QWidget> makeDisplay(DisplayKind kind)
{
    switch (kind) {
    case DisplayKind::Segments:
        return std::make_unique<SevenSegment>();
    case DisplayKind::Figure:
        return std::make_unique<NumericFigure>(2, QStringLiteral(" mm"));
    case DisplayKind::Counter:
        return std::make_unique<NumericFigure>(0, QString());
    case DisplayKind::Index:
        return std::make_unique<IndexLabel>();
    }
    return {};
}

// Casts the display to the class makeDisplay built for the same kind. For Index the value is
// truncated to int, so 65535.0 becomes 65535.
void showValue(QWidget* display, DisplayKind kind, double value)
{
    switch (kind) {
    case DisplayKind::Segments:
        static_cast<SevenSegment*>(display)->setValue(value);
        break;
    case DisplayKind::Figure:
    case DisplayKind::Counter:
        static_cast<NumericFigure*>(display)->setValue(value);
        break;
    case DisplayKind::Index:
        static_cast<IndexLabel*>(display)->setNum(int(value));
        break;
    }
}

// The whole text as Linux's AT-SPI bridge reads it.
QString textOf(QAccessibleTextInterface* text)
{
    // Reads the text from 0 to characterCount, the whole text in one call.
    return text->text(0, text->characterCount());
}

// Counts pixels that match the colour exactly; anti-aliased edges of other shades are not counted.
int pixelsOf(const QImage& image, const QColor& colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) == colour)
                ++count;
        }
    }
    return count;
}

} // namespace

// Registers DisplayKind so it can be a data column in displaysGiveTheirTextToScreenReaders.
Q_DECLARE_METATYPE(DisplayKind)

class DisplaysTest : public QObject
{
    Q_OBJECT

private slots:
    void segmentsShowTwoDecimals_data();
    void segmentsShowTwoDecimals();
    void segmentsShowOverflowAsDashes();
    void segmentsPaintInTheirColour();
    void segmentsReadOutWhatTheyShow();
    void figureShowsDecimalsAndUnits_data();
    void figureShowsDecimalsAndUnits();
    void figureTextFitsItsBox_data();
    void figureTextFitsItsBox();
    void figureOfTheStatisticsRowFitsAnyValue_data();
    void figureOfTheStatisticsRowFitsAnyValue();
    void figureIsBoldAquaOnBlack();
    void statusLightShowsAndReportsItsState();
    void displaysGiveTheirTextToScreenReaders_data();
    void displaysGiveTheirTextToScreenReaders();
    void displayTextRanges_data();
    void displayTextRanges();
    void indexLabelLooksAsTheLabelItReplaces();
    void statusBarIsAStatusBarWithItsPanels();
};

// What the six positions show, and what a screen reader reads: the same while the value fits;
// past the positions the overflow sign, and the value itself read out.
void DisplaysTest::segmentsShowTwoDecimals_data()
{
    // segments is what the six positions show, read through segmentText. text is what text() and
    // the accessible Value give.
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("segments");
    QTest::addColumn<QString>("text");

    // Six dashes, one per position.
    const QString overflow = QStringLiteral("------");
    QTest::newRow("zero") << 0.0 << "0.00"
                          << "0.00";
    QTest::newRow("reading") << 12.34 << "12.34"
                             << "12.34";
    QTest::newRow("trailing zero kept") << 12.3 << "12.30"
                                        << "12.30";
    QTest::newRow("largest reading") << 655.35 << "655.35"
                                     << "655.35";
    QTest::newRow("single-precision reading") << double(1.99f) << "1.99"
                                              << "1.99";
    // The decimal point takes no position. "3000.00" uses all six digits, and 9999.99 is the
    // largest value that fits.
    QTest::newRow("all six digits") << 3000.0 << "3000.00"
                                    << "3000.00";
    QTest::newRow("largest that fits") << 9999.99 << "9999.99"
                                       << "9999.99";
    // The minus sign takes a position, so -999.99 is the lowest value that fits.
    QTest::newRow("negative, the minus in a position") << -3.0 << "-3.00"
                                                       << "-3.00";
    QTest::newRow("lowest that fits") << -999.99 << "-999.99"
                                      << "-999.99";
    QTest::newRow("tiny") << 1e-300 << "0.00"
                          << "0.00";
    // 10000 needs seven digit positions, so it overflows, while its text still reads "10000".
    // 9999.996 rounds to 10000.00, which also overflows, and its text keeps "9999.996".
    QTest::newRow("seven digits") << 10000.0 << overflow << "10000";
    QTest::newRow("rounds up to seven digits") << 9999.996 << overflow << "9999.996";
    QTest::newRow("minus and four digits") << -1000.0 << overflow << "-1000";
    // Overflowing values are read in a short exponent form, for example "3.4e+38". Infinity and
    // NaN are read as words.
    QTest::newRow("largest single") << double(3.4e38f) << overflow << "3.4e+38";
    QTest::newRow("a single's every digit")
        << double(std::numeric_limits<float>::max()) << overflow << "3.4028235e+38";
    QTest::newRow("a single's decimals") << double(-12345.5f) << overflow << "-12345.5";
    QTest::newRow("beyond single") << 1e308 << overflow << "1e+308";
    QTest::newRow("below the lowest single") << double(-3.4e38f) << overflow << "-3.4e+38";
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << overflow << "infinite";
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << overflow
                                  << "not a number";
}

void DisplaysTest::segmentsShowTwoDecimals()
{
    QFETCH(double, value);
    QFETCH(QString, segments);
    QFETCH(QString, text);

    SevenSegment display;
    // A fresh display shows 0.00 before any value is set.
    QCOMPARE(display.text(), QStringLiteral("0.00"));
    display.setValue(value);
    QCOMPARE(display.segmentText(), segments);
    QCOMPARE(display.text(), text);
    QCOMPARE(QAccessible::queryAccessibleInterface(&display)->text(QAccessible::Value), text);
    // NaN never compares equal to itself, so value() is checked only for other inputs.
    if (!std::isnan(value))
        QCOMPARE(display.value(), value);
}

// A value past the positions lights the middle segment of every position and nothing else: no
// digit of a number cut short. What is lit is the same for any such value.
void DisplaysTest::segmentsShowOverflowAsDashes()
{
    // On a 138-pixel-wide display, advance = (138 - 4) / 6 = 22 and left = (138 - 6 * 22) / 2 = 3.
    // The positions therefore start at columns 3, 25, 47 and so on. Each position's middle row
    // must light more than 22 / 3 = 7 columns.
    SevenSegment display;
    display.resize(138, 40);
    display.setValue(double(3.4e38f));
    const QImage image = display.grab().toImage();
    // Lit columns of row y within [from, to).
    const auto litColumns = [&](int y, int from, int to) {
        int columns = 0;
        for (int x = from; x < to; ++x) {
            if (image.pixelColor(x, y) == lime)
                ++columns;
        }
        return columns;
    };
    // The rows at a quarter and three quarters of the height cross only the upper and lower
    // vertical segments. No lime there means no digit shape is lit.
    QCOMPARE(litColumns(image.height() / 4, 0, image.width()), 0);
    QCOMPARE(litColumns(image.height() * 3 / 4, 0, image.width()), 0);
    const int advance = (display.width() - 4) / SevenSegment::Positions;
    const int left = (display.width() - SevenSegment::Positions * advance) / 2;
    for (int i = 0; i < SevenSegment::Positions; ++i) {
        const int from = left + i * advance;
        QVERIFY(litColumns(image.height() / 2, from, from + advance) > advance / 3);
    }

    // -12345 overflows too and must give an identical image. The value 1.0 must change it.
    display.setValue(-12345.0);
    QCOMPARE(display.grab().toImage(), image);
    display.setValue(1.0);
    QVERIFY(display.grab().toImage() != image);
}

void DisplaysTest::segmentsPaintInTheirColour()
{
    SevenSegment display;
    display.resize(138, 40);
    display.setValue(88.88);
    QCOMPARE(display.segmentColor(), lime);
    const QImage limeImage = display.grab().toImage();
    QVERIFY(pixelsOf(limeImage, lime) > 0);
    // Corner pixel (0, 0) shows that the background is black.
    QCOMPARE(limeImage.pixelColor(0, 0), QColor(Qt::black));

    display.setSegmentColor(red);
    QCOMPARE(display.segmentColor(), red);
    const QImage redImage = display.grab().toImage();
    // After recolouring, no lime pixel may remain anywhere.
    QCOMPARE(pixelsOf(redImage, lime), 0);
    QVERIFY(pixelsOf(redImage, red) > 0);

    // A display that turned red keeps its colour when it is set to 0.
    display.setValue(0.0);
    QCOMPARE(display.segmentColor(), red);
}

void DisplaysTest::segmentsReadOutWhatTheyShow()
{
    SevenSegment display;
    display.setValue(12.3);
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&display);
    QVERIFY(face);
    // Without an accessible name, the Name is the shown text.
    QCOMPARE(face->text(QAccessible::Name), QStringLiteral("12.30"));
    QCOMPARE(face->text(QAccessible::Value), QStringLiteral("12.30"));

    display.setAccessibleName(QStringLiteral("Reading 10"));
    display.setValue(7.0);
    // Once a name is set it stays fixed, while Value follows each new reading.
    QCOMPARE(face->text(QAccessible::Name), QStringLiteral("Reading 10"));
    QCOMPARE(face->text(QAccessible::Value), QStringLiteral("7.00"));
}

void DisplaysTest::figureShowsDecimalsAndUnits_data()
{
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("units");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("average") << 2 << " mm" << 12.34 << "12.34 mm";
    QTest::newRow("zero") << 2 << " mm" << 0.0 << "0.00 mm";
    // 2/3 with two decimals rounds to 0.67.
    QTest::newRow("rounded") << 2 << " mm" << 2.0 / 3.0 << "0.67 mm";
    QTest::newRow("counter") << 0 << "" << 37.0 << "37";
    QTest::newRow("counter at the cap") << 0 << "" << 65530.0 << "65530";
}

void DisplaysTest::figureShowsDecimalsAndUnits()
{
    QFETCH(int, decimals);
    QFETCH(QString, units);
    QFETCH(double, value);
    QFETCH(QString, text);

    NumericFigure figure(decimals, units);
    figure.setValue(value);
    QCOMPARE(figure.text(), text);
    // value() gives back the value as set, not the rounded text.
    QCOMPARE(figure.value(), value);
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&figure);
    QVERIFY(face);
    QCOMPARE(face->text(QAccessible::Name), text);
    QCOMPARE(face->text(QAccessible::Value), text);
}

// The rule alone, with a box that holds a number of characters.
void DisplaysTest::figureTextFitsItsBox_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("units");
    QTest::addColumn<int>("room");
    QTest::addColumn<QString>("text");

    const double largest = std::numeric_limits<float>::max();
    // Room is a character count. "12.34 mm" has 8 characters and fits in 11. "123456.78 mm" has
    // 12, so in 11 it turns to "1.23e+05 mm". Exponent form drops trailing zeros ("3.4e+38", not
    // "3.40e+38") and uses at most seven significant digits even in a box of 20. When even that
    // fails, one digit is kept. Infinities become "overflow" and NaN "no value", without units.
    QTest::newRow("fits") << 12.34 << 2 << " mm" << 11 << "12.34 mm";
    QTest::newRow("fits exactly") << 123456.78 << 2 << " mm" << 12 << "123456.78 mm";
    QTest::newRow("one too many: as many digits as fit")
        << 123456.78 << 2 << " mm" << 11 << "1.23e+05 mm";
    QTest::newRow("no trailing zeros") << double(3.4e38f) << 2 << " mm" << 11 << "3.4e+38 mm";
    QTest::newRow("all digits a single holds")
        << largest << 2 << " mm" << 45 << "340282346638528859811704183484516925440.00 mm";
    QTest::newRow("largest single, seven digits")
        << largest << 2 << " mm" << 20 << "3.402823e+38 mm";
    QTest::newRow("largest single, box of 11") << largest << 2 << " mm" << 11 << "3.4e+38 mm";
    QTest::newRow("negative") << -largest << 2 << " mm" << 11 << "-3.4e+38 mm";
    QTest::newRow("tiny") << 1e-300 << 2 << " mm" << 11 << "0.00 mm";
    QTest::newRow("one digit when nothing fits") << largest << 2 << " mm" << 3 << "3e+38 mm";
    QTest::newRow("counter") << 65535.0 << 0 << "" << 5 << "65535";
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << 2 << " mm" << 11
                              << "overflow";
    QTest::newRow("minus infinite")
        << -std::numeric_limits<double>::infinity() << 2 << " mm" << 11 << "overflow";
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 2 << " mm" << 11
                                  << "no value";
}

void DisplaysTest::figureTextFitsItsBox()
{
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(QString, units);
    QFETCH(int, room);
    QFETCH(QString, text);
    // textFor takes a fits predicate; here it accepts any text of at most room characters.
    QCOMPARE(NumericFigure::textFor(value, decimals, units,
                                    [room](const QString& t) { return t.size() <= room; }),
             text);
}

// A figure of the size the statistics row gives it: whatever finite value, the text fits the
// box, and the screen reader reads what is shown.
void DisplaysTest::figureOfTheStatisticsRowFitsAnyValue_data()
{
    // An empty text means the row checks only that the text fits, not its exact wording.
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("reading") << 655.35 << "655.35 mm";
    QTest::newRow("largest single") << double(3.4e38f) << "3.4e+38 mm";
    QTest::newRow("lowest single") << -double(std::numeric_limits<float>::max()) << "";
    QTest::newRow("largest double") << std::numeric_limits<double>::max() << "";
    QTest::newRow("seven digits") << 1234567.0 << "";
    QTest::newRow("standard deviation beyond single")
        << double(std::numeric_limits<float>::infinity()) << "overflow";
}

void DisplaysTest::figureOfTheStatisticsRowFitsAnyValue()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    NumericFigure figure(2, QStringLiteral(" mm"));
    // 90 by 24 pixels is the size the statistics row gives a figure.
    figure.resize(90, 24);
    figure.setValue(value);
    if (!text.isEmpty())
        QCOMPARE(figure.text(), text);
    // The rendered width of the text, measured with the figure's own font, must fit the contents
    // rectangle.
    QVERIFY2(figure.fontMetrics().horizontalAdvance(figure.text()) <= figure.contentsRect().width(),
             qPrintable(figure.text()));
    // No raw spelling of infinity or NaN may reach the screen.
    QVERIFY(!figure.text().contains(QLatin1String("inf")));
    QVERIFY(!figure.text().contains(QLatin1String("nan")));
    QAccessibleTextInterface* read =
        QAccessible::queryAccessibleInterface(&figure)->textInterface();
    QCOMPARE(textOf(read), figure.text());

    // A narrower box takes fewer digits, a wider one more.
    const QString inNinety = figure.text();
    // Resizing fits the text again from the kept value, so value() is unchanged afterwards.
    figure.resize(40, 24);
    QVERIFY(figure.text().size() <= inNinety.size());
    figure.resize(400, 24);
    QVERIFY(figure.text().size() >= inNinety.size());
    QCOMPARE(figure.value(), value);
}

void DisplaysTest::figureIsBoldAquaOnBlack()
{
    NumericFigure figure(2, QStringLiteral(" mm"));
    QCOMPARE(figure.text(), QStringLiteral("0.00 mm"));
    QVERIFY(figure.font().bold());
    QVERIFY(figure.alignment() & Qt::AlignLeft);
    // Aqua text on a filled black background, bold and left-aligned.
    QCOMPARE(figure.palette().color(QPalette::WindowText), QColor(0x00, 0xFF, 0xFF));
    QCOMPARE(figure.palette().color(QPalette::Window), QColor(Qt::black));
    QVERIFY(figure.autoFillBackground());
}

void DisplaysTest::statusLightShowsAndReportsItsState()
{
    StatusLight light;
    light.setAccessibleName(QStringLiteral("RX"));
    // The light has a fixed 10 by 10 size, so pixel (5, 5) is its centre.
    QCOMPARE(light.size(), QSize(10, 10));
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&light);
    QVERIFY(face);
    QCOMPARE(face->text(QAccessible::Name), QStringLiteral("RX"));

    // Through the text interface too, which is what a Linux screen reader reads.
    QAccessibleTextInterface* text = face->textInterface();
    QVERIFY(text);

    QVERIFY(!light.isLit());
    QCOMPARE(face->text(QAccessible::Value), QStringLiteral("dark"));
    QCOMPARE(text->text(0, text->characterCount()), QStringLiteral("dark"));
    // The centre pixel is green while dark and red while lit.
    QCOMPARE(light.grab().toImage().pixelColor(5, 5), green);

    light.setLit(true);
    QVERIFY(light.isLit());
    QCOMPARE(face->text(QAccessible::Value), QStringLiteral("lit"));
    QCOMPARE(text->text(0, text->characterCount()), QStringLiteral("lit"));
    QCOMPARE(light.grab().toImage().pixelColor(5, 5), red);
}

void DisplaysTest::displaysGiveTheirTextToScreenReaders_data()
{
    // before is the text ahead of any value: "0.00" for segments, "0.00 mm" for the figure, "0"
    // for the counter, and an empty string for the index label.
    QTest::addColumn<DisplayKind>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("before");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("after");

    QTest::newRow("segments") << DisplayKind::Segments << ""
                              << "0.00" << 12.34 << "12.34";
    QTest::newRow("named segments") << DisplayKind::Segments << "Reading display 1"
                                    << "0.00" << 655.35 << "655.35";
    QTest::newRow("segments, all six digits") << DisplayKind::Segments << "Reading display 10"
                                              << "0.00" << 3000.0 << "3000.00";
    QTest::newRow("segments past their digits") << DisplayKind::Segments << "Reading display 3"
                                                << "0.00" << double(3.4e38f) << "3.4e+38";
    QTest::newRow("figure") << DisplayKind::Figure << "Average"
                            << "0.00 mm" << 7.94 << "7.94 mm";
    QTest::newRow("unnamed figure") << DisplayKind::Figure << ""
                                    << "0.00 mm" << 12.3 << "12.30 mm";
    QTest::newRow("counter") << DisplayKind::Counter << "Number"
                             << "0" << 37.0 << "37";
    QTest::newRow("index label") << DisplayKind::Index << "Newest reading on the page"
                                 << "" << 10.0 << "10";
    QTest::newRow("unnamed index label") << DisplayKind::Index << ""
                                         << "" << 65535.0 << "65535";
}

void DisplaysTest::displaysGiveTheirTextToScreenReaders()
{
    QFETCH(DisplayKind, kind);
    QFETCH(QString, name);
    QFETCH(QString, before);
    QFETCH(double, value);
    QFETCH(QString, after);

    const std::unique_ptr<QWidget> display = makeDisplay(kind);
    display->setAccessibleName(name);
    // Every kind must report the StaticText role and offer a text interface.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(display.get());
    QVERIFY(face);
    QCOMPARE(face->role(), QAccessible::StaticText);
    QAccessibleTextInterface* text = face->textInterface();
    QVERIFY(text);
    QCOMPARE(textOf(text), before);
    // characterCount must match the text length, because textOf relies on it.
    QCOMPARE(text->characterCount(), before.size());

    showValue(display.get(), kind, value);
    QCOMPARE(textOf(text), after);
    QCOMPARE(text->characterCount(), after.size());
    QCOMPARE(face->text(QAccessible::Value), after);
    // An empty accessible name makes the Name fall back to the shown text.
    QCOMPARE(face->text(QAccessible::Name), name.isEmpty() ? after : name);
    // A display is read, never edited: no selection to report.
    QCOMPARE(text->selectionCount(), 0);
}

void DisplaysTest::displayTextRanges_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("text");

    // Ranges read from "12.34". An end of -1 means the end of the text. Ends outside the text are
    // clamped. Empty or reversed ranges give "".
    QTest::newRow("whole") << 0 << 5 << "12.34";
    QTest::newRow("integer part") << 0 << 2 << "12";
    QTest::newRow("inner") << 1 << 4 << "2.3";
    QTest::newRow("to the end") << 3 << -1 << "34";
    QTest::newRow("past the end") << 3 << 99 << "34";
    QTest::newRow("before the start") << -2 << 2 << "12";
    QTest::newRow("empty") << 5 << 5 << "";
    QTest::newRow("reversed") << 4 << 1 << "";
}

void DisplaysTest::displayTextRanges()
{
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(QString, text);

    SevenSegment display;
    display.setValue(12.34);
    QAccessibleTextInterface* face =
        QAccessible::queryAccessibleInterface(&display)->textInterface();
    QVERIFY(face);
    QCOMPARE(face->text(start, end), text);
}

void DisplaysTest::indexLabelLooksAsTheLabelItReplaces()
{
    // Both on the black panel of the readings column, whose palette they start from.
    QFrame panel;
    QPalette black = panel.palette();
    black.setColor(QPalette::Window, Qt::black);
    panel.setPalette(black);

    // Builds the plain label that IndexLabel stands in for: centred, filled with the tooltip-base
    // colour, blue text, 38 by 21.
    auto* before = new QLabel(QStringLiteral("65535"), &panel);
    before->setAlignment(Qt::AlignCenter);
    before->setAutoFillBackground(true);
    QPalette palette = before->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::ToolTipBase));
    palette.setColor(QPalette::WindowText, Qt::blue);
    before->setPalette(palette);
    before->setGeometry(171, 16, 38, 21);

    auto* label = new IndexLabel(&panel);
    label->setText(QStringLiteral("65535"));
    // The two labels sit at different positions, but grab paints each widget at its own origin, so
    // the images can still match.
    label->setGeometry(172, 410, 38, 21);

    const QImage expected = before->grab().toImage();
    QCOMPARE(label->grab().toImage(), expected);
    // Blue pixels prove that text was drawn, so the match is not simply two blank images.
    QVERIFY(pixelsOf(expected, QColor(Qt::blue)) > 0);
}

void DisplaysTest::statusBarIsAStatusBarWithItsPanels()
{
    StatusBar bar;
    auto* panel = new QLabel(QStringLiteral("Connected to COM3"), &bar);
    // A plain QLabel child must be exposed as the bar's only accessible child. Its text is the
    // child's name, and the bar itself has the StatusBar role.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&bar);
    QVERIFY(face);
    QCOMPARE(face->role(), QAccessible::StatusBar);
    QCOMPARE(face->childCount(), 1);
    QAccessibleInterface* child = face->child(0);
    QVERIFY(child);
    QCOMPARE(child->object(), panel);
    QCOMPARE(child->text(QAccessible::Name), QStringLiteral("Connected to COM3"));
}

QTEST_MAIN(DisplaysTest)
#include "DisplaysTest.moc"
