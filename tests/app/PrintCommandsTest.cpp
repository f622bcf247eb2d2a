// PRINT through the main window: the row source and row text, the preview it opens, and the
// thickness report as it leaves the preview for paper, read back from the PDF that the print
// dialog's "Print to File" writes. The date and time texts are those of the C locale
// (LC_ALL=C), whose long time format is HH:mm:ss.

#include "app/MainWindow.h"
#include "platform/db/Connection.h"
#include "platform/db/Table.h"
#include "platform/db/Values.h"
#include "platform/serial/Clock.h"
#include "platform/ui/SwitchLight.h"
#include "readings/DataSession.h"
#include "readings/data/DataSet.h"
#include "report/ReportFields.h"
#include "storage/groups/GroupStore.h"
#include "storage/groups/Schema.h"
#include "support/ModalDriver.h"
#include "support/Records.h"
#include "support/WindowFixture.h"

#include <QAction>
#include <QDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>

using namespace sonmetra;

namespace {

// Layout units (1/91.6256 inch) per PDF point (1/72 inch).
constexpr double UnitsPerPoint = 91.6256 / 72;

struct Word
{
    QString text;
    QRectF box; // layout units from the paper's top-left corner
};

using Page = QList<Word>;

// The words of each page of a PDF where poppler finds them.
QList<Page> readBack(const QString& pdf)
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        qFatal("pdftotext (poppler-utils, installed by scripts/setup) is needed");
    QProcess process;
    process.start(pdftotext, {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    process.waitForFinished(60000);
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    static const QRegularExpression word(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    QList<Page> pages;
    const QStringList pageTexts = html.split(QStringLiteral("<page "));
    for (qsizetype k = 1; k < pageTexts.size(); ++k) {
        Page page;
        for (const QRegularExpressionMatch& m : word.globalMatch(pageTexts[k])) {
            const QPointF topLeft(m.captured(1).toDouble(), m.captured(2).toDouble());
            const QPointF bottomRight(m.captured(3).toDouble(), m.captured(4).toDouble());
            page.push_back({m.captured(5).replace(QStringLiteral("&amp;"), QStringLiteral("&")),
                            QRectF(topLeft * UnitsPerPoint, bottomRight * UnitsPerPoint)});
        }
        pages.push_back(page);
    }
    return pages;
}

// The words inside `area`, left to right, joined by single blanks.
QString textIn(const Page& page, const QRectF& area)
{
    QList<Word> inside;
    for (const Word& w : page) {
        if (area.contains(w.box))
            inside.push_back(w);
    }
    std::sort(inside.begin(), inside.end(),
              [](const Word& a, const Word& b) { return a.box.left() < b.box.left(); });
    QStringList texts;
    for (const Word& w : inside)
        texts << w.text;
    return texts.join(QLatin1Char(' '));
}

// The header line of a text box at `left`, `top` in the page header, as wide as the paper allows.
QString headerLine(const Page& page, double left, double top)
{
    return textIn(page, QRectF(left - 1, 54 + top - 2, 722 - left, 18 + 4));
}

// The row box of the `row`-th reading of a page (from 0): 20 rows a column, four columns.
QRectF rowBox(int row)
{
    return QRectF(40 + 171 * (row / 20) - 1, 224 + 38 * (row % 20) + 8 - 2, 128 + 2, 18 + 4);
}

struct Printed
{
    int previewPages = 0;
    QList<Page> pages; // empty unless printed to a file
    QStringList actions;
    bool closedByItsButton = false;
};

// PRINT pressed; in the preview it opens, the pages are printed to a PDF file as the print
// dialog's "Print to File" prints them (when `pdf` is given), and the preview is closed with the
// Close button of its toolbar.
Printed print(TfrmMain& window, const QString& pdf = QString())
{
    Printed printed;
    std::function<void(QWidget&)> drive = [&](QWidget& modal) {
        auto* dialog = qobject_cast<QPrintPreviewDialog*>(&modal);
        if (!dialog) {
            // The progress window of a long report comes first.
            test::whenModalOpens(drive);
            return;
        }
        auto* preview = dialog->findChild<QPrintPreviewWidget*>();
        printed.previewPages = preview->pageCount();
        if (!pdf.isEmpty()) {
            dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
            dialog->printer()->setOutputFileName(pdf);
            preview->print();
        }
        QAction* close = nullptr;
        for (QAction* action : dialog->findChild<QToolBar*>()->actions()) {
            printed.actions << (action->isSeparator() ? QStringLiteral("|") : action->text());
            if (action->text() == QLatin1String("Close"))
                close = action;
        }
        QVERIFY(close);
        close->trigger();
        printed.closedByItsButton = !dialog->isVisible() && dialog->result() == QDialog::Rejected;
    };
    test::whenModalOpens(drive);
    auto* btnPrint = test::control<ui::SwitchLight>(window, "btnPrint");
    btnPrint->setEnabled(true);
    btnPrint->click();
    if (!pdf.isEmpty())
        printed.pages = readBack(pdf);
    return printed;
}

// The words of each page with their boxes rounded to a unit, the print time left out: it is the
// time of each printing.
QList<QStringList> withoutPrintTime(const QList<Page>& pages)
{
    QList<QStringList> kept;
    for (const Page& page : pages) {
        const auto print = std::find_if(page.begin(), page.end(), [](const Word& w) {
            return w.text == QLatin1String("Print");
        });
        QStringList words;
        for (const Word& w : page) {
            const bool isPrintTime = print != page.end() && w.box.left() > print->box.left() &&
                                     std::abs(w.box.top() - print->box.top()) < 2;
            if (!isPrintTime)
                words << QStringLiteral("%1 @%2,%3")
                             .arg(w.text)
                             .arg(qRound(w.box.left()))
                             .arg(qRound(w.box.top()));
        }
        words.sort();
        kept << words;
    }
    return kept;
}

// `count` readings of 10.01 to 10.99 mm.
LoadedGroup readingsOf(int count)
{
    LoadedGroup group;
    for (int k = 1; k <= count; ++k)
        group.readings.push_back(10.0f + static_cast<float>(k % 100) / 100.0f);
    return group;
}

} // namespace

class TestPrintCommands : public QObject
{
    Q_OBJECT

private slots:
    void init() { window = std::make_unique<TfrmMain>(clock); }
    void cleanup() { window.reset(); }

    void printOpensThePreview_data()
    {
        QTest::addColumn<int>("readings");
        QTest::newRow("three readings") << 3;
        QTest::newRow("no readings: the header alone") << 0;
    }

    void printOpensThePreview()
    {
        QFETCH(int, readings);
        test::sessionOf(*window).takeLoadedGroup(test::groupOf(readings, 12.34f));
        QString caption;
        test::whenModalOpens([&caption](QWidget& modal) {
            caption = modal.windowTitle();
            if (auto* dialog = qobject_cast<QDialog*>(&modal))
                dialog->reject();
        });
        test::control<ui::SwitchLight>(*window, "btnPrint")->setEnabled(true);
        test::control<ui::SwitchLight>(*window, "btnPrint")->click();
        QCOMPARE(caption, QStringLiteral("Preview - Thickness Data Report"));
    }

    // The preview's toolbar ends with Close, which closes it: PRINT then returns.
    void previewClosesWithItsButton()
    {
        show(readingsOf(3));
        const Printed printed = print(*window);
        QVERIFY(printed.closedByItsButton);
        QCOMPARE(printed.actions.back(), QStringLiteral("Close"));
        for (const char* wanted : {"Zoom in", "Zoom out", "Page setup", "Print"})
            QVERIFY2(printed.actions.contains(QLatin1String(wanted)), wanted);
    }

    // max(1, ceil(Count / 80)) pages, counted by the preview.
    void pages_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("pages");
        QTest::newRow("none: the header alone") << 0 << 1;
        QTest::newRow("80 fill one page") << 80 << 1;
        QTest::newRow("81") << 81 << 2;
        QTest::newRow("65 530") << int(MaxReadings) << 820;
    }

    void pages()
    {
        QFETCH(int, count);
        show(readingsOf(count));
        QTEST(print(*window).previewPages, "pages");
    }

    // 81 readings as printed: twenty a column down four columns under the header; page 2 holds
    // reading 81 alone, and both pages count two.
    void eightyOneReadingsPrinted()
    {
        const LoadedGroup group = readingsOf(81);
        show(group);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QList<Page> pages = print(*window, dir.filePath(QStringLiteral("report.pdf"))).pages;
        QCOMPARE(pages.size(), qsizetype(2));
        for (int k = 1; k <= 81; ++k) {
            const Page& page = pages[(k - 1) / 80];
            const QString expected =
                QStringLiteral("[%1] %2 mm").arg(k).arg(double(group.readings[k - 1]), 0, 'f', 1);
            QCOMPARE(textIn(page, rowBox((k - 1) % 80)), expected);
        }
        QStringList rowsOnPage2;
        for (const Word& w : pages[1]) {
            if (w.text.startsWith(QLatin1Char('[')))
                rowsOnPage2 << w.text;
        }
        QCOMPARE(rowsOnPage2, QStringList{QStringLiteral("[81]")});
        for (qsizetype p = 0; p < 2; ++p) {
            QCOMPARE(headerLine(pages[p], 36, 36),
                     QStringLiteral("Page: %1 Total Page: 2").arg(p + 1));
        }
    }

    // The header of a live set and of a loaded group; the print time is PRINT's own clock.
    void header_data()
    {
        QTest::addColumn<int>("source");
        QTest::addColumn<QStringList>("lines"); // title, product, sensor, velocity, material,
                                                // comments, time up to the print time
        QTest::newRow("live readings")
            << int(dsInstrument) << QStringList{"Data Report", "Sonmetra for THICKNESS GUAGE",
                                                "Sensor:",     "Velocity:",
                                                "Material:",   "Comments:",
                                                "Time: Print:"};
        QTest::newRow("loaded group") << int(dsDatabase)
                                      << QStringList{"Data Report",
                                                     "Sonmetra for THICKNESS GUAGE",
                                                     "Sensor: 5MHz",
                                                     "Velocity: 5900 m/s",
                                                     "Material: Steel",
                                                     "Comments: Pipe A",
                                                     "Time: 2010-3-5 14:05:09 Print Time:"};
        QTest::newRow("loaded group tested at midnight")
            << int(dsDatabase)
            << QStringList{"Data Report",
                           "Sonmetra for THICKNESS GUAGE",
                           "Sensor: 5MHz",
                           "Velocity: 5900 m/s",
                           "Material: Steel",
                           "Comments: Pipe A",
                           "Time: 2010-3-5 Print Time:"};
    }

    void header()
    {
        QFETCH(int, source);
        QFETCH(QStringList, lines);
        LoadedGroup group = readingsOf(3);
        group.sensor = 1;
        group.velocity = 5900;
        group.material = QStringLiteral("Steel");
        group.comments = QStringLiteral("Pipe A");
        const bool midnight = QByteArray(QTest::currentDataTag()).contains("midnight");
        group.testTime = db::oleDateFromDateTime(
            QDateTime(QDate(2010, 3, 5), midnight ? QTime(0, 0) : QTime(14, 5, 9)));
        show(group, source);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QDateTime before = QDateTime::currentDateTime();
        const QList<Page> pages = print(*window, dir.filePath(QStringLiteral("report.pdf"))).pages;
        const QDateTime after = QDateTime::currentDateTime();
        QCOMPARE(pages.size(), qsizetype(1));
        const Page& page = pages.front();
        // The title and the product line share the top of the header.
        QCOMPARE(textIn(page, QRectF(35, 54, 170, 34)), lines[0]);
        QCOMPARE(textIn(page, QRectF(205, 54 + 11, 500, 24)), lines[1]);
        QCOMPARE(textIn(page, QRectF(35, 54 + 69, 170, 22)), lines[2]);
        QCOMPARE(textIn(page, QRectF(207, 54 + 69, 170, 22)), lines[3]);
        QCOMPARE(headerLine(page, 380, 71), lines[4]);
        QCOMPARE(headerLine(page, 36, 96), lines[5]);
        // The print time is the clock's when PRINT was pressed, to the second.
        const QString time = headerLine(page, 36, 121);
        QVERIFY2(time.startsWith(lines[6] + QLatin1Char(' ')), qPrintable(time));
        const QDateTime printed = QDateTime::fromString(time.mid(lines[6].size() + 1),
                                                        QStringLiteral("yyyy-M-d HH:mm:ss"));
        QVERIFY2(printed.isValid(), qPrintable(time));
        QVERIFY(printed >= before.addMSecs(-before.time().msec()) && printed <= after);
    }

    // Row texts: one decimal, right-aligned in a field of eight, " mm"; from reading 1000 on the
    // text runs out of its box to the left.
    void rowTexts()
    {
        LoadedGroup group = readingsOf(1000);
        group.readings[0] = 12.34f;
        group.readings[1] = 5.0f;
        group.readings[2] = 655.35f;
        group.readings[999] = 12.35f;
        show(group);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QList<Page> pages = print(*window, dir.filePath(QStringLiteral("report.pdf"))).pages;
        QCOMPARE(pages.size(), qsizetype(13));
        QCOMPARE(textIn(pages[0], rowBox(0)), QStringLiteral("[1] 12.3 mm"));
        QCOMPARE(textIn(pages[0], rowBox(1)), QStringLiteral("[2] 5.0 mm"));
        QCOMPARE(textIn(pages[0], rowBox(2)), QStringLiteral("[3] 655.3 mm"));
        // Reading 1000 is the 40th row of page 13: column 2, last row.
        QCOMPARE(textIn(pages[12], rowBox(39).adjusted(-20, 0, 0, 0)),
                 QStringLiteral("[1000] 12.4 mm"));
    }

    // A reading from another tool's file may print forty digits and more. Its row keeps the row
    // format and stays in its column, set smaller where it would otherwise run into the column
    // before it or off the paper: it overdraws no other text of the page.
    void hugeReadingStaysInItsColumn_data()
    {
        QTest::addColumn<int>("reading");
        QTest::addColumn<float>("value");
        const float largest = std::numeric_limits<float>::max();
        QTest::newRow("column 1, largest single") << 1 << largest;
        QTest::newRow("column 2, lowest single") << 21 << -largest;
        QTest::newRow("column 4, last row") << 80 << 3.4e38f;
        QTest::newRow("column 3, nine digits") << 45 << 123456789.0f;
    }

    void hugeReadingStaysInItsColumn()
    {
        QFETCH(int, reading);
        QFETCH(float, value);
        LoadedGroup group = readingsOf(80);
        group.readings[static_cast<std::size_t>(reading - 1)] = value;
        show(group);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QList<Page> pages = print(*window, dir.filePath(QStringLiteral("report.pdf"))).pages;
        QCOMPARE(pages.size(), qsizetype(1));
        const Page& page = pages.front();

        const QString number = report::dataText(reading, value).chopped(3).simplified();
        const auto start = std::find_if(page.begin(), page.end(),
                                        [&number](const Word& w) { return w.text == number; });
        QVERIFY2(start != page.end(), qPrintable(number));
        const auto unit = std::find_if(page.begin(), page.end(), [&start](const Word& w) {
            return w.text == QLatin1String("mm") && w.box.left() >= start->box.right() &&
                   std::abs(w.box.center().y() - start->box.center().y()) < 5;
        });
        QVERIFY(unit != page.end());
        const QRectF ink = start->box | unit->box;
        const QString where = QStringLiteral("ink at %1,%2 %3x%4")
                                  .arg(ink.left())
                                  .arg(ink.top())
                                  .arg(ink.width())
                                  .arg(ink.height());
        // Right-aligned in its own column, and no further left than the half of the margin next
        // to the page's content (18 units), where printers print; poppler's word boxes reach a
        // unit beyond the ink, as rowBox allows too.
        QVERIFY2(ink.right() <= rowBox(reading - 1).right(), qPrintable(where));
        QVERIFY2(ink.left() >= 18 - 1, qPrintable(where));
        for (const Word& other : page) {
            if (&other != &*start && &other != &*unit)
                QVERIFY2(!other.box.intersects(ink), qPrintable(where + " over " + other.text));
        }
    }

    // sonmetra-export's PDF of a stored group holds the pages PRINT gives once the group is loaded.
    void exportGivesThePagesPrintGives()
    {
        QTemporaryDir folder;
        const QString database = folder.filePath(QStringLiteral("Sm.mdb"));
        storage::createDatabase(database);
        auto rec = std::make_unique<TDataRec>();
        test::setReadings(*rec, readingsOf(81));
        storage::GroupRow row;
        row.velocity = 5920;
        row.sensor = 2;
        row.material = QStringLiteral("钢管 \"A\"");
        row.comments = QStringLiteral("north, 3 m");
        row.time = QDateTime(QDate(2010, 3, 5), QTime(14, 5, 9));
        db::Connection connection(database);
        const qint64 gid = storage::saveGroup(connection, row, *rec);
        db::Table groups(connection, QStringLiteral("group"), storage::groupTableFields());
        groups.open(QStringLiteral("tblGroup"));
        test::sessionOf(*window).takeLoadedGroup(storage::loadGroup(connection, groups));
        groups.close();
        connection.disconnect();

        const QString printedPdf = folder.filePath(QStringLiteral("printed.pdf"));
        const Printed printed = print(*window, printedPdf);
        const QString exportedPdf = folder.filePath(QStringLiteral("exported.pdf"));
        QProcess exporter;
        exporter.start(QStringLiteral(EXPORT_PROGRAM),
                       {QStringLiteral("pdf"), QString::number(gid), QStringLiteral("--db"),
                        database, QStringLiteral("-o"), exportedPdf});
        QVERIFY(exporter.waitForFinished(60000));
        QCOMPARE(exporter.readAllStandardError(), QByteArray());
        QCOMPARE(exporter.exitCode(), 0);

        const QList<Page> exported = readBack(exportedPdf);
        QCOMPARE(exported.size(), 2);
        QCOMPARE(withoutPrintTime(exported), withoutPrintTime(printed.pages));
    }

private:
    // Makes the group the window's data set, as live readings or as a group loaded from the file.
    void show(const LoadedGroup& group, int source = dsInstrument)
    {
        readings::DataSession& session = test::sessionOf(*window);
        session.takeLoadedGroup(group);
        if (source == dsInstrument)
            session.startLiveReadings();
    }

    serial::VirtualClock clock;
    std::unique_ptr<TfrmMain> window;
};

QTEST_MAIN(TestPrintCommands)
#include "PrintCommandsTest.moc"
