// The Trend window, real, on Qt's offscreen platform: what it shows of a small trend worked out by
// hand, the inputs, sorting, the chart and what a screen reader reads of it, copy, the CSV file,
// the report's pages and its preview, Escape; and a window of 65 535 points.

#include "trend/TrendWindow.h"
#include "platform/ui/MessageRecorder.h"
#include "platform/ui/TrendChart.h"
#include "support/Controls.h"
#include "support/ModalDriver.h"
#include "trend/TableExport.h"
#include "trend/TrendReport.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

using namespace sonmetra;
using namespace sonmetra::trend;

namespace {

// Builds one survey at 09:00 on the given day. The surveys table shows that time. Velocity, sensor
// and material are the same for every survey. The comments read "riser N" after the group, and
// reportPages expects "riser 9" as the component, which is the latest group.
Survey survey(qint64 group, QDate date, std::vector<float> readings)
{
    Survey s;
    s.group = group;
    s.time = QDateTime(date, QTime(9, 0));
    s.velocity = 5920;
    s.sensor = QStringLiteral("5MHz");
    s.material = QStringLiteral("steel");
    s.comments = QStringLiteral("riser %1").arg(group);
    s.readings = std::move(readings);
    return s;
}

// Three surveys, handed over out of time order, 4 years apart (1461 days each), of four points:
//   1: 10.00 9.60 9.00  long 0.125, short 0.150, used 0.150
//   2:  8.00 7.50 7.00  long 0.125, short 0.125
//   3: 12.00 12.00 12.00  no loss
//   4:  9.00 9.10 9.20  thicker, rate 0
std::vector<Survey> fourPoints()
{
    // The 2020 survey comes first, so any test that sees groups 3, 7, 9 or dates 2016, 2020, 2024
    // in that order is checking that the window puts the surveys in time order itself.
    return {survey(7, QDate(2020, 1, 1), {9.60f, 7.50f, 12.00f, 9.10f}),
            survey(3, QDate(2016, 1, 1), {10.00f, 8.00f, 12.00f, 9.00f}),
            survey(9, QDate(2024, 1, 1), {9.00f, 7.00f, 12.00f, 9.20f})};
}

// Reads the display text of one column in the row order of the model the view holds. A sort in the
// view therefore shows up in the list, which is what sortByRemainingLife relies on.
QStringList column(const QAbstractItemModel& model, int column)
{
    QStringList cells;
    for (int row = 0; row < model.rowCount(); ++row)
        cells << model.index(row, column).data().toString();
    return cells;
}

// Every visible control lies inside its parent and shows its text whole.
void expectNothingClipped(const QWidget& window)
{
    // findChildren searches recursively, so each nested control is checked against its own parent,
    // not against the window.
    for (const QWidget* control : window.findChildren<QWidget*>()) {
        // Hidden controls are skipped. So are children that are windows of their own, since they
        // have no parent area to fit inside.
        if (!control->isVisible() || control->isWindow())
            continue;
        const QWidget* parent = control->parentWidget();
        // geometry() is in the parent's coordinates, so containment in parent->rect() means the
        // control does not stick out on any side.
        QVERIFY2(parent->rect().contains(control->geometry()),
                 qPrintable(control->objectName() + QLatin1Char(' ') +
                            control->metaObject()->className()));
        // A word-wrapping label may be narrower than its one-line size hint, so only labels that
        // do not wrap are held to it.
        if (auto* label = qobject_cast<const QLabel*>(control); label && !label->wordWrap())
            QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->text()));
        if (auto* button = qobject_cast<const QAbstractButton*>(control))
            QVERIFY2(button->width() >= button->sizeHint().width(), qPrintable(button->text()));
        // A group box is checked only against the advance of its title text, not against a size
        // hint.
        if (auto* box = qobject_cast<const QGroupBox*>(control))
            QVERIFY2(box->width() >= box->fontMetrics().horizontalAdvance(box->title()),
                     qPrintable(box->title()));
    }
}

// Export CSV… with the file chosen in its file dialog, as the dialog's own Save button ends it.
void exportCsvTo(TrendWindow& window, const QString& path)
{
    // The handler is set up before the click so it is in place when the file dialog appears.
    test::whenModalOpens([&path](QWidget& modal) {
        auto* chooser = qobject_cast<QFileDialog*>(&modal);
        QVERIFY(chooser);
        chooser->selectFile(path);
        // accept() is virtual, so the file dialog's own accept takes the selected file, just as
        // its Save button would.
        static_cast<QDialog*>(chooser)->accept();
    });
    test::control<QAbstractButton>(window, "btnCsv")->click();
}

} // namespace

// QTEST_MAIN runs each private slot below as a separate test case, on a fresh window built inside
// it.
class TrendWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void layoutNothingClipped();
    void showsSurveysSummaryAndTable();
    void inputsChangeTheFigures();
    void sortByRemainingLife();
    void chartReadsTheSelectedPoints();
    void copyAndCsv();
    void csvThatCannotBeWritten();
    void reportPages();
    void printShowsThePreview();
    void escapeCloses();
    void fullGroupsOfPoints();

private:
    // Minimum thickness 7.00 mm and maximum interval 10 years. Every worked figure in the comments
    // below assumes these inputs unless a test changes them.
    Inputs given{7.0, 10.0};
};

// The window is shown and exposed first, so its layout has given every control real geometry
// before it is checked.
void TrendWindowTest::layoutNothingClipped()
{
    TrendWindow window(Trend(fourPoints(), given));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    expectNothingClipped(window);
    // A QVERIFY inside the helper only returns from the helper, so a failure there has to be
    // checked for here.
    if (QTest::currentTestFailed())
        return;
    // Every control a person can reach has a name a screen reader says.
    for (const char* name : {"edMinimum", "edInterval", "tblPoints", "tblSurveys", "chartTrend",
                             "btnCopy", "btnCsv", "btnPrint", "btnClose"}) {
        QAccessibleInterface* control =
            QAccessible::queryAccessibleInterface(test::findControl(window, name));
        QVERIFY2(control && !control->text(QAccessible::Name).isEmpty(), name);
    }
    // Focus starts in the minimum thickness field.
    QCOMPARE(QApplication::focusWidget(), test::findControl(window, "edMinimum"));
}

void TrendWindowTest::showsSurveysSummaryAndTable()
{
    TrendWindow window(Trend(fourPoints(), given));
    const auto* surveys = test::control<QTableView>(window, "tblSurveys");
    QCOMPARE(column(*surveys->model(), 0),
             (QStringList{"2016-01-01 09:00", "2020-01-01 09:00", "2024-01-01 09:00"}));
    // The groups follow time order (3, 7, 9), not the order in which they were handed over.
    QCOMPARE(column(*surveys->model(), 1), (QStringList{"3", "7", "9"}));
    // No survey is left out, because the surveys are four years apart.
    QCOMPARE(column(*surveys->model(), 2), (QStringList{"used", "used", "used"}));

    const auto* points = test::control<QTableView>(window, "tblPoints");
    const QAbstractItemModel& model = *points->model();
    QCOMPARE(model.rowCount(), 4);
    // In the table the header breaks onto two lines. The copied text and the CSV put a space there
    // instead.
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(),
             QStringLiteral("2016-01-01\ngroup 3 (mm)"));
    // Rate used 0.150, 0.125, 0, 0; remaining life (9.00 - 7.00) / 0.15 = 13.3 and
    // (7.00 - 7.00) / 0.125 = 0; next inspection 2024-01-01 + 6.67 years = 2030-09-01 and the
    // day of the last survey for point 2.
    QCOMPARE(column(model, 7), (QStringList{"0.150", "0.125", "0.000", "0.000"}));
    // Empty cells are points 3 and 4, whose rate of 0 gives no remaining life.
    QCOMPARE(column(model, 8), (QStringList{"13.3", "0.0", "", ""}));
    // Points 3 and 4 fall back to the 10-year interval: 2024-01-01 plus 3652 days is 2033-12-31.
    QCOMPARE(column(model, 9),
             (QStringList{"2030-09-01", "2024-01-01", "2033-12-31", "2033-12-31"}));
    // Point 4 is thicker: (9.20 - 9.00) / 9.00 is 2.2 %.
    QCOMPARE(column(model, 10).at(3), QStringLiteral("thicker 2.2 %"));
    // Point 2 is the worst: its row is red, the others not.
    QVERIFY(model.index(1, 0).data(Qt::BackgroundRole).isValid());
    QVERIFY(!model.index(0, 0).data(Qt::BackgroundRole).isValid());
    QVERIFY(!model.index(3, 0).data(Qt::BackgroundRole).isValid());

    const QString summary = test::control<QLabel>(window, "lblSummary")->text();
    QVERIFY2(summary.contains(
                 QStringLiteral("Worst point: 2, 0.125 mm/year, remaining life 0.0 years.")),
             qPrintable(summary));
    QVERIFY(summary.contains(QStringLiteral("Earliest next inspection: 2024-01-01 (point 2).")));
}

void TrendWindowTest::inputsChangeTheFigures()
{
    // Declared outside the block so the window's last inputs are still available after the window
    // is destroyed.
    Inputs inputs;
    {
        TrendWindow window(Trend(fourPoints(), given));
        auto* minimum = test::control<QLineEdit>(window, "edMinimum");
        auto* interval = test::control<QDoubleSpinBox>(window, "edInterval");
        const QAbstractItemModel& model = *test::control<QTableView>(window, "tblPoints")->model();
        auto* summary = test::control<QLabel>(window, "lblSummary");
        QCOMPARE(minimum->text(), QStringLiteral("7.00"));
        QCOMPARE(interval->value(), 10.0);

        // A letter is not taken; 8.5 is: point 1's life (9.00 - 8.50) / 0.15 = 3.3, point 2
        // below the minimum.
        minimum->clear();
        // The field refuses the leading "x" and keeps "8.5". Typing the keys, rather than calling
        // setText, exercises that input filtering.
        QTest::keyClicks(minimum, QStringLiteral("x8.5"));
        QCOMPARE(minimum->text(), QStringLiteral("8.5"));
        QCOMPARE(column(model, 8).first(2), (QStringList{"3.3", "0.0"}));
        QCOMPARE(column(model, 10).at(1), QStringLiteral("below minimum"));
        // Point 2 at 7.00 mm is under 8.50 mm. Point 1 at 9.00 mm is not.
        QVERIFY(summary->text().contains(QStringLiteral("Below minimum (8.50 mm): 1 point.")));
        // The chart's limit line follows the minimum as it is typed.
        QCOMPARE(test::control<ui::TrendChart>(window, "chartTrend")->limit(), 8.5);

        // Emptied: no remaining life; next inspection by the maximum interval, here 2 years
        // (730.5 days) on: 2025-12-31.
        minimum->clear();
        interval->setValue(2.0);
        QCOMPARE(column(model, 8), (QStringList{"", "", "", ""}));
        QCOMPARE(column(model, 9).at(0), QStringLiteral("2025-12-31"));
        QVERIFY(summary->text().contains(QStringLiteral("No minimum thickness given")));
        // Read while the window still exists; the block then destroys it.
        inputs = window.inputs();
    }
    QVERIFY(!inputs.minimumThickness);
    QCOMPARE(inputs.maximumInterval, 2.0);
    // The next window starts from them.
    TrendWindow next(Trend(fourPoints(), inputs));
    QCOMPARE(test::control<QLineEdit>(next, "edMinimum")->text(), QString());
    QCOMPARE(test::control<QDoubleSpinBox>(next, "edInterval")->value(), 2.0);
}

void TrendWindowTest::sortByRemainingLife()
{
    TrendWindow window(Trend(fourPoints(), given));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* points = test::control<QTableView>(window, "tblPoints");
    QHeaderView* header = points->horizontalHeader();
    // Points at the middle of column 8's caption, in header viewport coordinates, which is where
    // the mouse click is delivered.
    const QPoint lifeCaption(header->sectionViewportPosition(8) + header->sectionSize(8) / 2,
                             header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, lifeCaption);
    // Shortest life first; points without one last.
    QCOMPARE(column(*points->model(), 0), (QStringList{"2", "1", "3", "4"}));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, lifeCaption);
    // The second click reverses the order: point 1 (13.3) comes before point 2 (0.0). Points 3 and
    // 4 have no life and stay last in both directions.
    QCOMPARE(column(*points->model(), 0), (QStringList{"1", "2", "3", "4"}));
    // A new minimum re-sorts by the lives it gives, still longest first: 3.00 gives point 1
    // (9.00 - 3.00) / 0.15 = 40 and point 2 (7.00 - 3.00) / 0.125 = 32.
    auto* minimum = test::control<QLineEdit>(window, "edMinimum");
    // setText changes the text programmatically, and the figures and sort still follow it.
    minimum->setText(QStringLiteral("3"));
    QCOMPARE(column(*points->model(), 8).first(2), (QStringList{"40.0", "32.0"}));
    // The selection stays with its point through a sort.
    points->selectRow(points->model()->rowCount() - 1);
    const QString selected = points->selectionModel()->selectedRows().front().data().toString();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, lifeCaption);
    QCOMPARE(points->selectionModel()->selectedRows().front().data().toString(), selected);
}

void TrendWindowTest::chartReadsTheSelectedPoints()
{
    TrendWindow window(Trend(fourPoints(), given));
    auto* chart = test::control<ui::TrendChart>(window, "chartTrend");
    // The worst point is charted at first.
    QCOMPARE(int(chart->series().size()), 1);
    QCOMPARE(chart->series().front().name, QStringLiteral("Point 2"));
    auto* points = test::control<QTableView>(window, "tblPoints");
    // Selecting all four rows puts all four points on the chart.
    points->selectionModel()->select(
        QItemSelection(points->model()->index(0, 0), points->model()->index(3, 0)),
        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QCOMPARE(int(chart->series().size()), 4);
    // A screen reader reads each point's values through the text interface.
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(chart);
    QVERIFY(read && read->textInterface());
    QCOMPARE(read->text(QAccessible::Name), QStringLiteral("Thickness over time"));
    // The whole text is read, from offset 0 to the character count.
    const QString said = read->textInterface()->text(0, read->textInterface()->characterCount());
    QVERIFY2(said.startsWith(QStringLiteral(
                 "Point 1: 2016-01-01 10.00 mm, 2020-01-01 9.60 mm, 2024-01-01 9.00 mm. Point 2:")),
             qPrintable(said));
    QVERIFY(said.endsWith(QStringLiteral("Minimum 7.00 mm.")));
    points->clearSelection();
    QCOMPARE(read->textInterface()->text(0, -1),
             QStringLiteral("No points selected. Minimum 7.00 mm."));
}

void TrendWindowTest::copyAndCsv()
{
    // Built separately from the same surveys, so the expected CSV does not come from the window
    // itself.
    const Trend expected(fourPoints(), given);
    TrendWindow window(Trend(fourPoints(), given));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Ctrl+C from the table: its header and rows, tab-separated.
    auto* points = test::control<QTableView>(window, "tblPoints");
    // Focus is given to the table so Ctrl+C goes to it.
    points->setFocus();
    QTest::keyClick(points, Qt::Key_C, Qt::ControlModifier);
    // SkipEmptyParts drops the empty piece after the final newline, leaving the header plus four
    // point rows.
    const QStringList lines = QGuiApplication::clipboard()->text().split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 5);
    QVERIFY(lines[0].startsWith(QStringLiteral("Point\t2016-01-01 group 3 (mm)\t")));
    // Point 1 loses 10.00 - 9.00 = 1.00 mm. The trailing tab is its empty Flag cell.
    QCOMPARE(lines[1],
             QStringLiteral("1\t10.00\t9.60\t9.00\t1.00\t0.125\t0.150\t0.150\t13.3\t2030-09-01\t"));

    // Export CSV: the file chosen in the dialog gets the table, RFC 4180.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("riser.csv"));
    exportCsvTo(window, path);
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray csv = written.readAll();
    // The file must match csvTable byte for byte.
    QCOMPARE(csv, csvTable(expected));
    QVERIFY(csv.startsWith("Point,2016-01-01 group 3 (mm),"));
    // Point 4 shows a loss of -0.20 and an empty remaining life. Lines end in CRLF.
    QVERIFY(
        csv.contains("\r\n4,9.00,9.10,9.20,-0.20,0.000,0.000,0.000,,2033-12-31,thicker 2.2 %\r\n"));
}

void TrendWindowTest::csvThatCannotBeWritten()
{
    TrendWindow window(Trend(fourPoints(), given));
    // The recorder collects the messages the window reports, so their count and text can be
    // checked.
    ui::MessageRecorder recorder;
    QTemporaryDir folder;
    // The folder "missing" is never created, so the file cannot be opened for writing.
    const QString path = folder.filePath(QStringLiteral("missing/riser.csv"));
    exportCsvTo(window, path);
    QCOMPARE(int(recorder.messages().size()), 1);
    QVERIFY2(recorder.messages().front().text.startsWith(QStringLiteral("Could not write ") +
                                                         QDir::toNativeSeparators(path)),
             qPrintable(recorder.messages().front().text));
    // A failed export leaves no file behind.
    QVERIFY(!QFile::exists(path));
}

void TrendWindowTest::reportPages()
{
    // 100 points, 41 rows to a page: 3 pages, each headed with the inputs and summary.
    std::vector<Survey> surveys = fourPoints();
    // Resizing keeps each survey's four readings and pads it with that survey's first reading.
    // Points 5 to 100 therefore repeat point 1: 10.00, 9.60, 9.00.
    for (Survey& s : surveys)
        s.readings.resize(100, s.readings.front());
    const Trend figures(surveys, given);
    // A fixed print time, so the page text does not depend on when the test runs.
    TrendReport report(figures, QDateTime(QDate(2024, 2, 1), QTime(10, 0)));
    // Pages exist only after prepare() has succeeded.
    QVERIFY(report.report().prepare());
    const auto& pages = report.report().pages();
    QCOMPARE(int(pages.size()), 3);
    QStringList header;
    QStringList firstRow;
    // Texts named "Row…" are table cells, and the first ten on page 1 make up point 1's row. Every
    // other text counts as header.
    for (const auto& text : pages.front().texts) {
        if (text.name.startsWith(QLatin1String("Row")) && firstRow.size() < 10)
            firstRow << text.text;
        else if (!text.name.startsWith(QLatin1String("Row")))
            header << text.text;
    }
    QVERIFY(header.contains(QStringLiteral("Trend Report")));
    QVERIFY(header.contains(QStringLiteral("Page: 1     Total Page: 3 ")));
    QVERIFY(header.contains(
        QStringLiteral("Minimum thickness: 7.00 mm    Maximum interval: 10 years")));
    QVERIFY(header.contains(
        QStringLiteral("Component: riser 9    Material: steel    Groups: 3, 7, 9")));
    // The first summary line appears on the page header.
    QVERIFY(header.contains(figures.summaryLines().front()));
    // Ten cells where the window shows eleven columns: only the first and last survey thicknesses
    // (10.00, 9.00) are printed, not the middle 9.60.
    QCOMPARE(firstRow, (QStringList{"1", "10.00", "9.00", "1.00", "0.125", "0.150", "0.150", "13.3",
                                    "2030-09-01", ""}));
}

void TrendWindowTest::printShowsThePreview()
{
    TrendWindow window(Trend(fourPoints(), given));
    QString caption;
    int pages = 0;
    // The handler records the preview's caption and page count, then closes it so the click can
    // return.
    test::whenModalOpens([&](QWidget& modal) {
        caption = modal.windowTitle();
        auto* preview = qobject_cast<QPrintPreviewDialog*>(&modal);
        QVERIFY(preview);
        pages = preview->findChild<QPrintPreviewWidget*>()->pageCount();
        preview->reject();
    });
    test::control<QAbstractButton>(window, "btnPrint")->click();
    QCOMPARE(caption, QStringLiteral("Preview - Trend Report"));
    // Four points fit on one page.
    QCOMPARE(pages, 1);
}

void TrendWindowTest::escapeCloses()
{
    TrendWindow window(Trend(fourPoints(), given));
    test::whenModalOpens([](QWidget& modal) {
        // Escape goes to the focused control, or to the window itself if nothing has focus.
        QTest::keyClick(modal.focusWidget() ? modal.focusWidget() : &modal, Qt::Key_Escape);
    });
    // exec() runs the window modally. Escape ends it as rejected.
    QCOMPARE(window.exec(), int(QDialog::Rejected));
}

void TrendWindowTest::fullGroupsOfPoints()
{
    std::vector<Survey> surveys;
    // Every reading in survey s is 12.0 - 0.1 × s, so each point thins evenly by 0.1 mm per four
    // years.
    for (int s = 0; s < 3; ++s)
        surveys.push_back(survey(s + 1, QDate(2016 + 4 * s, 1, 1),
                                 std::vector<float>(65535, 12.0f - 0.1f * float(s))));
    TrendWindow window(Trend(surveys, given));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* points = test::control<QTableView>(window, "tblPoints");
    QCOMPARE(points->model()->rowCount(), 65535);
    // Scrolling to the bottom makes the view lay out its last rows.
    points->scrollToBottom();
    // Row 65534 shows point number 65535, because points are numbered from 1.
    QCOMPARE(points->model()->index(65534, 0).data().toString(), QStringLiteral("65535"));
}

// QTEST_MAIN creates the QApplication the widgets need, then runs every test slot.
QTEST_MAIN(TrendWindowTest)
#include "TrendWindowTest.moc"
