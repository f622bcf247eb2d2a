/*
 * Renders a report template onto an image and into a print preview, then checks where the ink
 * lands and how the dialog and printer are set up. textAndLinesOnAnImage draws page 0 either
 * straight onto the image or through a painter into a scaled, moved rectangle. It then takes the
 * bounding box of the dark pixels in windows around each expected mark and compares it with the
 * template's units mapped to device pixels. previewWindow queues a zero-delay timer before opening
 * the preview, so the timer runs inside the modal dialog's event loop. It records what the checks
 * need there and closes the dialog so showPreview can return.
 */
#include "platform/reportengine/Report.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTest>
#include <QTimer>
#include <QToolBar>

using namespace sonmetra::reportengine;

namespace {

QString fixture(const QString& name)
{
    return QStringLiteral(SONMETRA_REPORT_DATA "/") + name;
}

// The bounding box of the dark pixels inside `region`.
QRect ink(const QImage& image, const QRect& region)
{
    QRect found;
    // The window is clipped to the image, so a window reaching past the page edge never reads
    // outside the pixel buffer.
    const QRect inside = region & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            // Only pixels darker than mid-grey count, so pale anti-aliased edges are left out;
            // this is why every tolerance below adds one pixel.
            if (qGray(image.pixel(x, y)) < 128)
                found |= QRect(x, y, 1, 1);
        }
    }
    // Stays a null, empty rectangle when no pixel qualifies, which the callers test with isEmpty.
    return found;
}

bool near(double actual, double expected, double allowed)
{
    return qAbs(actual - expected) <= allowed;
}

QString differs(const char* what, double actual, double expected)
{
    return QStringLiteral("%1: %2 instead of %3")
        .arg(QLatin1String(what))
        .arg(actual)
        .arg(expected);
}

} // namespace

class ReportRenderTest : public QObject
{
    Q_OBJECT

private slots:
    void textAndLinesOnAnImage_data();
    void textAndLinesOnAnImage();
    void previewWindow();
};

void ReportRenderTest::textAndLinesOnAnImage_data()
{
    QTest::addColumn<int>("dpi");
    QTest::addColumn<double>("scale"); // 1: the whole device as the paper
    QTest::addColumn<QPointF>("offset");

    QTest::newRow("300 dpi") << 300 << 1.0 << QPointF();
    QTest::newRow("150 dpi") << 150 << 1.0 << QPointF();
    // Draws at half size with the page's top-left moved 200 px right and 100 px down, so the
    // offset and scale paths of the painter overload are both exercised.
    QTest::newRow("half size, moved, at 300 dpi") << 300 << 0.5 << QPointF(200, 100);
}

void ReportRenderTest::textAndLinesOnAnImage()
{
    QFETCH(int, dpi);
    QFETCH(double, scale);
    QFETCH(QPointF, offset);

    Report report(loadTemplate(fixture(QStringLiteral("marks.json"))));
    QVERIFY(report.prepare());

    const double dotsPerUnit = dpi / UnitsPerInch;
    // The image is the page in device pixels, rounded up so a fractional last column or row is
    // still covered.
    QImage image(qCeil(758 * dotsPerUnit), qCeil(1071 * dotsPerUnit), QImage::Format_RGB32);
    // Converts dots per inch to dots per metre with 0.0254 m to the inch, e.g. 300 / 0.0254 ≈
    // 11811, so the image's stated resolution matches its pixel size.
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    image.fill(Qt::white);
    // A scale of 1 uses the overload that takes the whole image as the page; other rows go through
    // a painter and an explicit target rectangle.
    if (scale == 1) {
        report.renderPage(0, image);
    } else {
        QPainter painter(&image);
        report.renderPage(0, painter, QRectF(offset, QSizeF(758, 1071) * dotsPerUnit * scale));
    }

    // Maps template units to device pixels with the same offset and scale the page was drawn with.
    auto x = [&](double units) { return offset.x() + units * dotsPerUnit * scale; };
    auto y = [&](double units) { return offset.y() + units * dotsPerUnit * scale; };
    auto area = [&](double left, double top, double right, double bottom) {
        // Left and top are floored and right and bottom are ceiled, so a search window never cuts
        // off ink that starts or ends between pixels.
        return QRect(QPoint(qFloor(x(left)), qFloor(y(top))),
                     QPoint(qCeil(x(right)), qCeil(y(bottom))));
    };
    // Liberation Serif, standing in for Times New Roman: capitals 1341/2048 em high, 1825/2048
    // em from the top of the line to the baseline. A painter scaled to the device would draw the
    // 10 pt text several times this size.
    const double em = 10.0 / 72 * dpi * scale;
    const double capHeight = 1341.0 / 2048 * em;
    const double capTop = (1825.0 - 1341.0) / 2048 * em;
    const double onePixel = 1.0;

    // "HHHH" at 2 units from its box's left and 1 below its top; the box is at (100, 100).
    const QRect left = ink(image, area(96, 96, 200, 150));
    QVERIFY2(!left.isEmpty(), "no text drawn");
    QVERIFY2(near(left.height(), capHeight, 0.08 * capHeight + onePixel),
             qPrintable(differs("height", left.height(), capHeight)));
    QVERIFY2(near(left.left(), x(102), 0.02 * em + onePixel),
             qPrintable(differs("left", left.left(), x(102))));
    QVERIFY2(near(left.top(), y(101) + capTop, 0.03 * em + onePixel),
             qPrintable(differs("top", left.top(), y(101) + capTop)));

    // "HH" ends 2 units inside its box's right edge at 428.
    const QRect right = ink(image, area(296, 96, 440, 115));
    // QRect::right() is the last inked column, so adding 1 gives the edge just past it, which is
    // what the box's inner edge at 426 units is compared with.
    QVERIFY2(near(right.right() + 1, x(426), 0.02 * em + onePixel),
             qPrintable(differs("right", right.right() + 1, x(426))));
    QVERIFY2(near(right.height(), capHeight, 0.08 * capHeight + onePixel),
             qPrintable(differs("height", right.height(), capHeight)));

    // Lines as thick as they are meant to be: the text's bottom line, 1 unit along the bottom of
    // its box (300, 100, 128 x 18), and the rule, 2 units at (100, 200), 300 long.
    auto sameRect = [&](const QRect& actual, double l, double t, double r, double b) {
        return near(actual.left(), x(l), onePixel) && near(actual.right() + 1, x(r), onePixel) &&
               near(actual.top(), y(t), onePixel) && near(actual.bottom() + 1, y(b), onePixel);
    };
    const QRect bottomLine = ink(image, area(290, 116, 440, 125));
    // The box spans 100 to 118 units vertically, so a one-unit line along its bottom covers 117 to
    // 118.
    QVERIFY2(sameRect(bottomLine, 300, 117, 428, 118),
             qPrintable(QStringLiteral("bottom line at %1,%2 %3x%4")
                            .arg(bottomLine.x())
                            .arg(bottomLine.y())
                            .arg(bottomLine.width())
                            .arg(bottomLine.height())));
    const QRect rule = ink(image, area(90, 190, 410, 210));
    QVERIFY2(sameRect(rule, 100, 200, 400, 202), qPrintable(QStringLiteral("rule at %1,%2 %3x%4")
                                                                .arg(rule.x())
                                                                .arg(rule.y())
                                                                .arg(rule.width())
                                                                .arg(rule.height())));
}

void ReportRenderTest::previewWindow()
{
    Report report(loadTemplate(fixture(QStringLiteral("marks.json"))));
    report.setTitle(QStringLiteral("Thickness Data Report"));
    // With 20 rows to a page, the 21 rows give exactly one extra page, which is what makes the
    // count of 2 below meaningful.
    report.setDataSource({21, {}, {}, {}}); // 20 rows a page
    QVERIFY(report.prepare());

    QWidget window;
    QString caption;
    QWidget* dialogParent = nullptr;
    int pageCount = 0;
    QStringList actions;
    QPageLayout pageLayout;
    bool fullPage = false;
    int resolution = 0;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        // When no preview is the active modal widget, every recorded value keeps its default and
        // the comparisons below fail.
        if (!dialog)
            return;
        caption = dialog->windowTitle();
        dialogParent = dialog->parentWidget();
        pageCount = dialog->findChild<QPrintPreviewWidget*>()->pageCount();
        for (const QAction* action : dialog->findChild<QToolBar*>()->actions())
            actions << (action->isSeparator() ? QStringLiteral("|") : action->text());
        const QPrinter* printer = dialog->printer();
        pageLayout = printer->pageLayout();
        fullPage = printer->fullPage();
        resolution = printer->resolution();
        // Closing ends the dialog's modal loop, so showPreview returns and the recorded values can
        // be checked.
        dialog->close();
    });
    report.showPreview(&window);

    QCOMPARE(caption, QStringLiteral("Preview - Thickness Data Report"));
    QCOMPARE(dialogParent, &window);
    // Every page was drawn, one printer page each.
    QCOMPARE(pageCount, 2);

    for (const char* wanted :
         {"Fit width", "Fit page", "Zoom in", "Zoom out", "Page setup", "Print"})
        QVERIFY2(actions.contains(QLatin1String(wanted)), wanted);
    // The layout has its own orientation; turning the page would cut it off.
    QVERIFY(!actions.contains(QStringLiteral("Portrait")));
    QVERIFY(!actions.contains(QStringLiteral("Landscape")));
    const QString row = actions.join(QLatin1Char(','));
    // Joined with commas, a doubled separator shows up as "|,|"; the checks reject that and a
    // separator at either end.
    QVERIFY2(!row.contains(QStringLiteral("|,|")) && !row.startsWith(QLatin1Char('|')) &&
                 !row.endsWith(QLatin1Char('|')),
             qPrintable(row));

    // The whole sheet is the layout's: the template holds its margins.
    QVERIFY(fullPage);
    QCOMPARE(pageLayout.pageSize().id(), QPageSize::A4);
    QCOMPARE(pageLayout.orientation(), QPageLayout::Portrait);
    QCOMPARE(pageLayout.margins(), QMarginsF());
    // The preview's printer is expected at 1200 dpi, A4 portrait and zero margins, so the
    // template's own margins are the only ones applied.
    QCOMPARE(resolution, 1200);
}

QTEST_MAIN(ReportRenderTest)
#include "ReportRenderTest.moc"
