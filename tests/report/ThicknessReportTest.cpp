// The thickness report as the program prepares it: the stored template with the field values and
// the row text, laid out by the report engine.

#include "platform/db/Values.h"
#include "platform/reportengine/Report.h"
#include "readings/data/DataSet.h"
#include "readings/data/DateText.h"
#include "report/ReportFields.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <algorithm>
#include <limits>
#include <memory>

using namespace sonmetra;

namespace {

// A fixed print time keeps the header's print text the same on every run.
const QDateTime PrintTime(QDate(2026, 12, 12), QTime(15, 4, 5));

// The report of readings 1..count of `rec`, prepared as PRINT prepares it.
reportengine::Report prepared(const TDataRec& rec)
{
    // Wires the report as PRINT does: a data source with the reading count and three cursor
    // callbacks, the header fields from fieldValues, and a value callback that answers "Data" for
    // the current row.
    reportengine::Report report(reportengine::loadTemplate(report::templatePath()));
    // The callbacks are stored in the report that is returned, so the index they share must
    // outlive this function; the shared_ptr keeps it alive for as long as any callback holds it.
    auto index = std::make_shared<int>(0);
    report.setDataSource(
        {rec.Count, [index] { *index = 1; }, [index] { ++*index; }, [index] { --*index; }});
    for (const auto& [name, value] : report::fieldValues(rec, PrintTime))
        report.setField(name, value);
    // rec is captured by reference, so the record has to stay alive while the report can still
    // call back; liveSet's static record does.
    report.setValueCallback([&rec, index](const QString& name, QString& value) {
        if (name != QLatin1String("Data"))
            return false;
        // The first-row callback sets the index to 1, matching the 1-based Readings array, so row
        // n prints reading n.
        value = report::dataText(*index, rec.Readings[*index]);
        return true;
    });
    report.setTitle(QString::fromLatin1(report::ReportTitle));
    // qFatal ends the whole run instead of failing one case, since this helper must return a
    // prepared report.
    if (!report.prepare())
        qFatal("the report was not prepared");
    return report;
}

// Returns the nth text of that name in the page's order, counting from 0; nth is decremented only
// on a name match, so other texts do not use up the count, and nullptr comes back when there are
// fewer matches.
const reportengine::PlacedText* find(const reportengine::Page& page, const QString& name,
                                     int nth = 0)
{
    for (const reportengine::PlacedText& t : page.texts)
        if (t.name == name && nth-- == 0)
            return &t;
    return nullptr;
}

// One static record is reused: each call clears and refills it and returns the same reference, so
// a later call overwrites what an earlier caller holds.
TDataRec& liveSet(int count)
{
    static TDataRec rec;
    rec = TDataRec{};
    rec.Source = dsInstrument;
    for (int k = 1; k <= count; ++k)
        rec.Readings[k] = 10.0f + static_cast<float>(k % 100) / 100.0f;
    rec.Count = static_cast<quint16>(count);
    return rec;
}

} // namespace

class TestThicknessReport : public QObject
{
    Q_OBJECT

private slots:
    void pages_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("pages");
        // Eighty rows fill a page: 0 readings still print the header page, 81 spill onto a second,
        // and 65 530 need 820 pages, since 819 pages hold 65 520 and ten remain.
        QTest::newRow("none: the header alone") << 0 << 1;
        QTest::newRow("80 fill one page") << 80 << 1;
        QTest::newRow("81") << 81 << 2;
        QTest::newRow("65 530") << int(MaxReadings) << 820;
    }

    void pages()
    {
        QFETCH(int, count);
        const reportengine::Report report = prepared(liveSet(count));
        QTEST(int(report.pages().size()), "pages");
        const int total = int(report.pages().size());
        // The last page's Memo8 carries the numbering; on that page the page number and the total
        // are the same.
        const reportengine::PlacedText* numbering = find(report.pages().back(), "Memo8");
        QVERIFY(numbering);
        QCOMPARE(numbering->text,
                 QStringLiteral("Page: %1     Total Page: %2 ").arg(total).arg(total));
    }

    // Rows flow down four columns of twenty, right under the header.
    void rowPositions_data()
    {
        QTest::addColumn<int>("reading");
        QTest::addColumn<int>("page");
        QTest::addColumn<QPointF>("topLeft");
        // Rows start 40 from the left and 8 below 224; each row lies 38 lower and each column 171
        // further right, so reading 20 stands at y = 224 + 19 × 38 + 8 = 962.
        QTest::newRow("1") << 1 << 0 << QPointF(40, 224 + 8);
        QTest::newRow("20") << 20 << 0 << QPointF(40, 224 + 19 * 38 + 8);
        QTest::newRow("21") << 21 << 0 << QPointF(40 + 171, 224 + 8);
        QTest::newRow("41") << 41 << 0 << QPointF(40 + 2 * 171, 224 + 8);
        QTest::newRow("61") << 61 << 0 << QPointF(40 + 3 * 171, 224 + 8);
        QTest::newRow("80") << 80 << 0 << QPointF(40 + 3 * 171, 224 + 19 * 38 + 8);
        QTest::newRow("81") << 81 << 1 << QPointF(40, 224 + 8);
    }

    void rowPositions()
    {
        QFETCH(int, reading);
        QFETCH(int, page);
        const reportengine::Report report = prepared(liveSet(81));
        // Each page holds 80 Memo2 texts, so reading r is match (r − 1) mod 80 on its page;
        // reading 81 is match 0 on page index 1.
        const reportengine::PlacedText* row =
            find(report.pages().at(std::size_t(page)), "Memo2", (reading - 1) % 80);
        QVERIFY(row);
        QTEST(row->box.topLeft(), "topLeft");
        // Every row box keeps the same 128 × 18 size; only its place changes.
        QCOMPARE(row->box.size(), QSizeF(128, 18));
        QVERIFY(row->text.startsWith(QStringLiteral("[%1]").arg(reading)));
    }

    void header_data()
    {
        QTest::addColumn<int>("source");
        QTest::addColumn<QStringList>("texts"); // Memo1, Memo3, Memo4, Memo5, Memo9, Memo6, Memo7
        // The expected print text comes from the same dateTimeText helper, so it follows whatever
        // format that helper gives.
        const QString printed = dateTimeText(PrintTime);
        QTest::newRow("live readings")
            << int(dsInstrument) << QStringList{"Data Report",
                                                "Sonmetra for THICKNESS GUAGE",
                                                "Sensor: ",
                                                "Velocity: ",
                                                "Material:",
                                                "Comments: ",
                                                "Time:    Print: " + printed};
        QTest::newRow("loaded group") << int(dsDatabase)
                                      << QStringList{"Data Report",
                                                     "Sonmetra for THICKNESS GUAGE",
                                                     "Sensor: 5MHz",
                                                     "Velocity: 5900 m/s",
                                                     "Material: Steel",
                                                     "Comments: Pipe A",
                                                     "Time: 2010-3-5    Print Time: " + printed};
    }

    void header()
    {
        QFETCH(int, source);
        QFETCH(QStringList, texts);
        TDataRec& rec = liveSet(3);
        rec.Source = static_cast<quint8>(source);
        rec.Sensor = 1;
        rec.Velocity = 5900;
        rec.Material = QStringLiteral("Steel");
        rec.Comments = QStringLiteral("Pipe A");
        // The time falls on midnight, so the loaded header shows the date alone.
        rec.TestTime = db::oleDateFromDateTime(QDateTime(QDate(2010, 3, 5), QTime(0, 0)));
        const reportengine::Report report = prepared(rec);
        const reportengine::Page& page = report.pages().front();
        const QStringList names{"Memo1", "Memo3", "Memo4", "Memo5", "Memo9", "Memo6", "Memo7"};
        for (int i = 0; i < names.size(); ++i) {
            const reportengine::PlacedText* t = find(page, names[i]);
            QVERIFY2(t, qPrintable(names[i]));
            QCOMPARE(t->text, texts[i]);
        }
        // Header texts stand on one line, their boxes widened to the text.
        const reportengine::PlacedText* time = find(page, "Memo7");
        // The header time text is widened past 96 units to fit its text on one line.
        QVERIFY(time->box.width() > 96);
        QCOMPARE(time->box.topLeft(), QPointF(36, 54 + 121));
    }

    void rowTexts()
    {
        TDataRec& rec = liveSet(1000);
        rec.Readings[1] = 12.34f;
        rec.Readings[2] = 5.0f;
        rec.Readings[3] = 655.35f;
        rec.Readings[1000] = 12.35f;
        const reportengine::Report report = prepared(rec);
        const reportengine::Page& first = report.pages().front();
        QCOMPARE(find(first, "Memo2", 0)->text, QStringLiteral("[1]    12.3 mm"));
        QCOMPARE(find(first, "Memo2", 1)->text, QStringLiteral("[2]     5.0 mm"));
        QCOMPARE(find(first, "Memo2", 2)->text, QStringLiteral("[3]   655.3 mm"));
        // Reading 1000 is the 40th row of page 13: column 2, last row.
        const reportengine::PlacedText* row = find(report.pages().at(12), "Memo2", 39);
        QCOMPARE(row->text, QStringLiteral("[1000]    12.4 mm"));
        // Column index 1 from 40 + 171, row index 19 from 224 + 19 × 38 + 8.
        QCOMPARE(row->box.topLeft(), QPointF(40 + 171, 224 + 19 * 38 + 8));
        // Rows are right-aligned and carry a bottom line one unit thick.
        QVERIFY(row->alignRight);
        QCOMPARE(row->bottomLine, 1.0);
    }

    // A reading from another tool's file may print forty digits and more. Its row keeps the row
    // format and its place, set smaller where it would otherwise run into the next column or off
    // the paper: nothing of the neighbouring rows, columns or the header is overdrawn.
    void hugeReadingStaysInItsColumn_data()
    {
        QTest::addColumn<int>("reading");
        QTest::addColumn<float>("value");
        QTest::addColumn<bool>("smaller");
        const float largest = std::numeric_limits<float>::max();
        QTest::newRow("column 1, largest single") << 1 << largest << true;
        QTest::newRow("column 2, lowest single") << 21 << -largest << true;
        QTest::newRow("column 4, last row") << 80 << 3.4e38f << true;
        QTest::newRow("column 3, nine digits: only into the gap") << 45 << 123456789.0f << false;
        QTest::newRow("column 1, nine digits") << 1 << -123456789.0f << false;
    }

    void hugeReadingStaysInItsColumn()
    {
        QFETCH(int, reading);
        QFETCH(float, value);
        QFETCH(bool, smaller);
        // The plain page is rendered from a report prepared and used up before liveSet refills the
        // one static record for the changed report.
        const QImage plain = renderedFirstPage(prepared(liveSet(80)));
        TDataRec& rec = liveSet(80);
        rec.Readings[reading] = value;
        const reportengine::Report report = prepared(rec);
        const reportengine::Page& page = report.pages().front();
        const reportengine::PlacedText* row = find(page, "Memo2", reading - 1);
        QCOMPARE(row->text, report::dataText(reading, value));
        // Within the first page, column = (r − 1) / 20 and row = (r − 1) mod 20, so reading 45 is
        // in column 2, row 4.
        const int column = (reading - 1) / 20;
        QCOMPARE(row->box, QRectF(40 + 171 * column, 224 + (reading - 1) % 20 * 38 + 8, 128, 18));
        // Only a text too wide for its place gets a font below 10 points; the next row, match
        // reading mod 80 (reading 80 wraps to the first row), must keep 10.
        QCOMPARE(row->font.pointSize < 10, smaller);
        QCOMPARE(find(page, "Memo2", reading % 80)->font.pointSize, 10.0);

        const QImage huge = renderedFirstPage(report);
        QRect changed;
        // Every pixel that differs between the two renders is added to one bounding rectangle of
        // new ink.
        for (int y = 0; y < plain.height(); ++y) {
            for (int x = 0; x < plain.width(); ++x) {
                if (plain.pixel(x, y) != huge.pixel(x, y))
                    changed |= QRect(x, y, 1, 1);
            }
        }
        QVERIFY(!changed.isEmpty());
        // The render is two pixels per layout unit, so scale is 1516 / 758 = 2, and the ink
        // rectangle is turned back into layout units.
        const double scale = plain.width() / 758.0;
        const QRectF ink(changed.left() / scale, changed.top() / scale,
                         (changed.width() + 1) / scale, (changed.height() + 1) / scale);
        const QString where = QStringLiteral("ink at %1,%2 %3x%4")
                                  .arg(ink.left())
                                  .arg(ink.top())
                                  .arg(ink.width())
                                  .arg(ink.height());
        // Inside the half of the margin next to the page's content, where printers print.
        QVERIFY2(ink.left() >= 18, qPrintable(where));
        // No other text box may touch the ink; the row's own box is the only one skipped.
        for (const reportengine::PlacedText& other : page.texts) {
            if (&other != row)
                QVERIFY2(!other.box.intersects(ink), qPrintable(where + " over " + other.text));
        }
        for (const reportengine::PlacedLine& line : page.lines) {
            // A line counts as the row's own when its top lies within the row box's height and its
            // left within its width, as the row's bottom line does; every other line must stay
            // clear of the ink.
            const bool own = line.box.top() >= row->box.top() && line.box.top() < row->box.bottom();
            if (!own || line.box.left() < row->box.left() || line.box.left() > row->box.right())
                QVERIFY2(!line.box.intersects(ink), qPrintable(where + " over " + line.name));
        }
    }

private:
    // The first page as the preview shows it, at two pixels per layout unit.
    static QImage renderedFirstPage(const reportengine::Report& report)
    {
        // 758 by 1071 layout units at two pixels each, filled white first, so any pixel the
        // painter changes shows up as a difference.
        QImage image(758 * 2, 1071 * 2, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        report.renderPage(0, painter, QRectF(image.rect()));
        return image;
    }
};

QTEST_MAIN(TestThicknessReport)
#include "ThicknessReportTest.moc"
