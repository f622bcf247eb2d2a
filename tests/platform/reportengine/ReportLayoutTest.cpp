/*
 * Checks the report engine's template loading and page layout, using a four-column fixture and
 * small templates built in code. Template tests load JSON and compare each parsed value, or
 * compare the error message. Layout tests attach a Rows model as data source and value callback,
 * call prepare(), then inspect the texts and lines placed on each page. Rows records every cursor
 * move and every value question, so tests can check that the engine walks the rows twice. Layout
 * tests set every field the template shows before prepare, because a field shown without a value
 * makes prepare throw.
 */
#include "platform/error/PlatformError.h"
#include "platform/reportengine/Report.h"

#include <QDir>
#include <QFile>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

using sonmetra::PlatformError;
using namespace sonmetra::reportengine;

namespace {

// Joins the SONMETRA_REPORT_DATA literal and the name at compile and run time; the file need not
// exist, which missingTemplateFile relies on.
QString fixture(const QString& name)
{
    return QStringLiteral(SONMETRA_REPORT_DATA "/") + name;
}

// Rows kept as the program keeps them: the engine moves the cursor, the value callback reads the
// row under it. Each row's text is its own number, so a text shows which row it came from.
struct Rows
{
    // The 1-based row under the engine's cursor; 0 until the first-row callback has run.
    int cursor = 0;
    // Counts the first-row moves; cursorAndValueCalls expects one per pass and none when there are
    // no rows.
    int firstCalls = 0;
    // Counts next-row moves; a pass over n rows makes n - 1 of them.
    int nextCalls = 0;
    // Counts backward moves; cursorAndValueCalls expects none.
    int priorCalls = 0;
    QList<int> asked;       // the cursor at each question
    QStringList askedNames; // the names asked for
    // An optional hook, run on each question before it is answered and given the current cursor;
    // progressWindow uses it to watch and cancel the progress dialog partway through a pass.
    std::function<void(int)> onRow;

    // Installs the data source (row count, then first, next and prior moves) and the value
    // callback on the report, replacing earlier ones; the counters and records are not reset, so a
    // second attach keeps adding to them.
    void attach(Report& report, int count)
    {
        report.setDataSource({count,
                              [this] {
                                  // Starts at 1 rather than 0, so row texts run "1".."n".
                                  cursor = 1;
                                  ++firstCalls;
                              },
                              [this] {
                                  ++cursor;
                                  ++nextCalls;
                              },
                              [this] {
                                  --cursor;
                                  ++priorCalls;
                              }});
        report.setValueCallback([this](const QString& name, QString& value) {
            asked << cursor;
            askedNames << name;
            if (onRow)
                onRow(cursor);
            // Only the exact, case-sensitive name "Data" is answered; returning false makes the
            // engine fall back to a field set with setField, as dataFields checks.
            if (name != QLatin1String("Data"))
                return false;
            // For example, cursor 7 answers "7".
            value = QString::number(cursor);
            return true;
        });
    }
};

// The header fields the four-column fixture shows.
void setHeaderFields(Report& report)
{
    // Gives each header field its own name as value, so the Sensor text shows "Describ2"; leaving
    // one out would make prepare throw.
    for (const char* name :
         {"Title", "Describ1", "Describ2", "Describ6", "Describ7", "Describ4", "Describ5"})
        report.setField(QLatin1String(name), QLatin1String(name));
}

// Returns the first placed text with this name and, when text is given, that exact text; the
// default null QString matches any text. The pointer points into page.texts and is valid while the
// page is. Returns nullptr when nothing matches.
const PlacedText* findText(const Page& page, const QString& name, const QString& text = {})
{
    for (const PlacedText& placed : page.texts) {
        if (placed.name == name && (text.isNull() || placed.text == text))
            return &placed;
    }
    return nullptr;
}

// Counts placed texts of one name, for example every data row named "Row".
int countTexts(const Page& page, const QString& name)
{
    return int(std::count_if(page.texts.begin(), page.texts.end(),
                             [&](const PlacedText& text) { return text.name == name; }));
}

// A page with one header text and one data text in code, for the field tests.
Template oneOfEach(const QString& headerText, const QString& dataText)
{
    // Both texts sit at their band's origin, 100 wide and 18 high, in 10-point Courier New. The
    // header band is 40 high and each row 20; margins and columns keep the Template defaults.
    Template layout;
    layout.paper = QSizeF(200, 300);
    layout.pageHeaderHeight = 40;
    layout.dataBandHeight = 20;
    layout.texts.push_back({QStringLiteral("Head"),
                            Band::PageHeader,
                            0,
                            0,
                            100,
                            18,
                            headerText,
                            {QStringLiteral("Courier New"), 10, false}});
    layout.texts.push_back({QStringLiteral("Cell"),
                            Band::Data,
                            0,
                            0,
                            100,
                            18,
                            dataText,
                            {QStringLiteral("Courier New"), 10, false}});
    return layout;
}

// A small valid template on one line, so that each faulty case is one replacement in it.
const QString validTemplate = QStringLiteral(
    R"({"paper": {"width": 200, "height": 300}, )"
    R"("margins": {"left": 10, "top": 10, "right": 10, "bottom": 10}, "columns": 2, )"
    R"("bands": {"pageHeader": 50, "data": 20}, )"
    R"("texts": [{"name": "A", "band": "data", "left": 0, "top": 0, "width": 50, "height": 10, )"
    R"("text": "[X]", "font": {"family": "Courier New", "size": 10}}], )"
    R"("lines": [{"name": "L", "band": "pageHeader", "left": 0, "top": 40, "length": 100}]})");

} // namespace

// Each private slot is one test run by QTEST_MAIN; a slot ending in _data fills the rows its
// partner reads with QFETCH.
class ReportLayoutTest : public QObject
{
    Q_OBJECT

private slots:
    void readsEveryPartOfATemplate();
    void faultyTemplate_data();
    void faultyTemplate();
    void missingTemplateFile();
    void faultyLayoutBuiltInCode();

    void rowPositions_data();
    void rowPositions();
    void pageCount_data();
    void pageCount();
    void headerOnEveryPage();
    void cursorAndValueCalls_data();
    void cursorAndValueCalls();
    void preparingAgainStartsOver();
    void pageNumbering();
    void headerFields_data();
    void headerFields();
    void dataFields_data();
    void dataFields();
    void fieldWithoutValue_data();
    void fieldWithoutValue();
    void growsToText_data();
    void growsToText();
    void progressWindow_data();
    void progressWindow();
};

void ReportLayoutTest::readsEveryPartOfATemplate()
{
    // Every value below is what the four-column fixture file holds.
    const Template layout = loadTemplate(fixture(QStringLiteral("four-columns.json")));
    QCOMPARE(layout.paper, QSizeF(758, 1071));
    QCOMPARE(layout.margins, QMarginsF(36, 54, 36, 54));
    QCOMPARE(layout.columns, 4);
    QCOMPARE(layout.pageHeaderHeight, 170.0);
    QCOMPARE(layout.dataBandHeight, 38.0);
    QCOMPARE(int(layout.texts.size()), 9);

    // The texts keep the file's order, so the title comes first and the row text last.
    const TextObject& title = layout.texts.front();
    QCOMPARE(title.name, QStringLiteral("Title"));
    QCOMPARE(title.band, Band::PageHeader);
    // Compares position and size as one QRectF, so a mismatch prints all four values.
    QCOMPARE(QRectF(title.left, title.top, title.width, title.height), QRectF(36, 4, 160, 25));
    QCOMPARE(title.text, QStringLiteral("[Title]"));
    QCOMPARE(title.font.family, QStringLiteral("黑体"));
    QCOMPARE(title.font.pointSize, 18.0);
    QVERIFY(title.font.bold);
    QVERIFY(!title.alignRight);
    QVERIFY(title.growsToText);
    QCOMPARE(title.bottomLine, 0.0);

    // Everything left out takes its default: not bold, left, fixed width, no line.
    const TextObject& row = layout.texts.back();
    // The row text is the only one in the data band; layout tests find it by the name "Row".
    QCOMPARE(row.band, Band::Data);
    QCOMPARE(QRectF(row.left, row.top, row.width, row.height), QRectF(40, 8, 128, 18));
    QCOMPARE(row.font.family, QStringLiteral("Courier New"));
    QVERIFY(!row.font.bold);
    QVERIFY(row.alignRight);
    QVERIFY(!row.growsToText);
    QCOMPARE(row.bottomLine, 1.0);

    QCOMPARE(int(layout.lines.size()), 1);
    const LineObject& rule = layout.lines.front();
    QCOMPARE(rule.name, QStringLiteral("Rule"));
    QCOMPARE(rule.band, Band::PageHeader);
    // The line's thickness takes the height slot of the rectangle.
    QCOMPARE(QRectF(rule.left, rule.top, rule.length, rule.thickness), QRectF(36, 154, 686, 2));
}

void ReportLayoutTest::faultyTemplate_data()
{
    // An empty replace makes `with` the whole file rather than a change to validTemplate.
    QTest::addColumn<QString>("replace"); // nothing: the whole file is `with`
    QTest::addColumn<QString>("with");
    QTest::addColumn<QString>("fault"); // the message's end, after the file's name

    // Converts the UTF-8 literals so each row stays one call.
    auto row = [](const char* tag, const char* replace, const char* with, const char* fault) {
        QTest::newRow(tag) << QString::fromUtf8(replace) << QString::fromUtf8(with)
                           << QString::fromUtf8(fault);
    };
    row("not JSON", R"("columns": 2, )", "\"columns\": 2,\n,", "is not valid JSON: ");
    row("where the JSON breaks", R"("columns": 2, )", "\"columns\": 2,\n,", " at line 2, column ");
    // A file with no bytes at all counts as invalid JSON.
    row("empty file", "", "", "is not valid JSON: ");
    row("not an object", "", "[1, 2]", "is faulty: the template must be a JSON object.");
    row("no paper", R"("paper": {"width": 200, "height": 300}, )", "",
        R"(is faulty: the template has no "paper".)");
    row("width as text", R"("width": 200)", R"("width": "200")",
        R"(is faulty: "width" of the paper must be a number.)");
    row("fractional columns", R"("columns": 2)", R"("columns": 1.5)",
        R"(is faulty: "columns" of the template must be a whole number.)");
    row("misspelt key", R"("text": "[X]")", R"("text": "[X]", "growToText": true)",
        R"(is faulty: text "A" has an unknown key "growToText".)");
    row("unknown band", R"("band": "data")", R"("band": "footer")",
        R"(is faulty: "band" of text "A" must be "pageHeader" or "data".)");
    row("unknown alignment", R"("text": "[X]")", R"("text": "[X]", "align": "centre")",
        R"(is faulty: "align" of text "A" must be "left" or "right".)");
    row("bold as text", R"("size": 10)", R"("size": 10, "bold": "yes")",
        R"(is faulty: "bold" of the font of text "A" must be true or false.)");
    row("no font size", R"(, "size": 10)", "", R"(is faulty: the font of text "A" has no "size".)");
    row("no name", R"("name": "A", )", "", R"(is faulty: texts[0] has no "name".)");
    row("empty name", R"("name": "A")", R"("name": "")",
        R"(is faulty: texts[0] has an empty "name".)");
    row("lines not a list",
        R"([{"name": "L", "band": "pageHeader", "left": 0, "top": 40, "length": 100}])",
        R"({"name": "L"})", R"(is faulty: "lines" of the template must be a list.)");
    // Paper 300 less top and bottom margins of 10 leaves 280, and the 50 header leaves 230, so a
    // 231 row cannot fit but a 230 row could.
    row("row taller than the page", R"("data": 20)", R"("data": 231)",
        "is faulty: a data band 231 high does not fit below the page header.");
    row("no columns", R"("columns": 2)", R"("columns": 0)",
        "is faulty: the number of columns must be 1 or more.");
    // A left margin of 190 plus a right of 10 uses all 200 of the paper's width.
    row("margins fill the paper", R"("left": 10, "top": 10)", R"("left": 190, "top": 10)",
        "is faulty: the margins leave no room on the paper.");
    // Renaming the line to "A" clashes with the text, so names are checked across texts and lines
    // together.
    row("two objects of one name", R"("name": "L")", R"("name": "A")",
        R"(is faulty: two objects are named "A".)");
    row("line of no thickness", R"("length": 100)", R"("length": 100, "thickness": 0)",
        R"(is faulty: line "L" must be more than 0 thick.)");
    // One negative value is enough for this message, which covers all four geometry keys.
    row("negative width", R"("width": 50)", R"("width": -50)",
        R"(is faulty: text "A" has a left, top, width or height less than 0.)");
}

void ReportLayoutTest::faultyTemplate()
{
    QFETCH(QString, replace);
    QFETCH(QString, with);
    QFETCH(QString, fault);
    // Guards the table: a replace string absent from validTemplate would leave it unchanged, and
    // the case would test nothing.
    QVERIFY2(replace.isEmpty() || validTemplate.contains(replace), qPrintable(replace));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.json"));
    auto write = [&path](const QString& text) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    };
    write(validTemplate);
    // Loads the untouched template first, so a throw here fails the test and each case's error can
    // come only from its replacement.
    loadTemplate(path); // the case's fault is its only one

    // Copies validTemplate first, because QString::replace changes its string in place and
    // validTemplate is const.
    write(replace.isEmpty() ? with : QString(validTemplate).replace(replace, with));
    try {
        loadTemplate(path);
        QFAIL("a faulty template was loaded");
    } catch (const PlatformError& e) {
        // The message starts with the path in native separators. The fault is only checked as
        // contained, because the JSON cases have parser text after it.
        const QString start =
            QStringLiteral("The report template %1 ").arg(QDir::toNativeSeparators(path));
        QVERIFY2(e.message().startsWith(start), qPrintable(e.message()));
        QVERIFY2(e.message().contains(fault), qPrintable(e.message()));
    }
}

void ReportLayoutTest::missingTemplateFile()
{
    // The file is absent from the fixture directory, so the read fails with the system's own
    // reason.
    const QString path = fixture(QStringLiteral("no-such-template.json"));
    try {
        loadTemplate(path);
        QFAIL("a missing template was loaded");
    } catch (const PlatformError& e) {
        QCOMPARE(e.message(),
                 QStringLiteral("The report template %1 cannot be read: No such file or directory.")
                     .arg(QDir::toNativeSeparators(path)));
    }
}

void ReportLayoutTest::faultyLayoutBuiltInCode()
{
    Template layout = oneOfEach(QStringLiteral("a"), QStringLiteral("b"));
    // A zero data band is rejected by the Report constructor itself, not only by loadTemplate.
    layout.dataBandHeight = 0;
    try {
        Report report(layout);
        QFAIL("a layout that could never place a row was taken");
    } catch (const PlatformError& e) {
        QCOMPARE(e.message(), QStringLiteral("The report layout is faulty: the data band's height "
                                             "must be more than 0."));
    }
}

void ReportLayoutTest::rowPositions_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("line"); // from 0, down the column

    // The fixture's page has 1071 - 54 - 54 - 170 = 793 units below the header, which holds 20
    // rows of 38. Rows fill a column downward before moving to the next, 80 to a page.
    QTest::newRow("1 heads column 1") << 1 << 0 << 0 << 0;
    QTest::newRow("20 ends column 1") << 20 << 0 << 0 << 19;
    QTest::newRow("21 heads column 2") << 21 << 0 << 1 << 0;
    QTest::newRow("41 heads column 3") << 41 << 0 << 2 << 0;
    QTest::newRow("61 heads column 4") << 61 << 0 << 3 << 0;
    QTest::newRow("80 ends the page") << 80 << 0 << 3 << 19;
    QTest::newRow("81 heads page 2") << 81 << 1 << 0 << 0;
}

void ReportLayoutTest::rowPositions()
{
    QFETCH(int, row);
    QFETCH(int, page);
    QFETCH(int, column);
    QFETCH(int, line);

    Report report(loadTemplate(fixture(QStringLiteral("four-columns.json"))));
    setHeaderFields(report);
    Rows rows;
    // 81 rows, so the last case has a second page to look at.
    rows.attach(report, 81);
    // prepare returns true when it was not cancelled.
    QVERIFY(report.prepare());

    const PlacedText* placed =
        findText(report.pages().at(page), QStringLiteral("Row"), QString::number(row));
    QVERIFY(placed);
    // The data area starts right below the header, at 54 + 170; the columns are
    // (758 - 36 - 36) / 4 = 171 wide in whole units.
    QCOMPARE(placed->box, QRectF(40 + 171 * column, 224 + 38 * line + 8, 128, 18));
    QVERIFY(placed->alignRight);
    QCOMPARE(placed->bottomLine, 1.0);
    QCOMPARE(placed->font.family, QStringLiteral("Courier New"));
}

void ReportLayoutTest::pageCount_data()
{
    QTest::addColumn<int>("rowCount");
    QTest::addColumn<int>("pageCount");

    // Even with no rows, a page is made to carry the header.
    QTest::newRow("no rows: the header alone") << 0 << 1;
    QTest::newRow("1") << 1 << 1;
    QTest::newRow("80: one full page") << 80 << 1;
    QTest::newRow("81") << 81 << 2;
    QTest::newRow("160") << 160 << 2;
    QTest::newRow("161") << 161 << 3;
    // 65530 / 80 = 819.125, rounded up to 820 pages.
    QTest::newRow("65530") << 65530 << 820;
}

void ReportLayoutTest::pageCount()
{
    QFETCH(int, rowCount);
    QFETCH(int, pageCount);

    Report report(loadTemplate(fixture(QStringLiteral("four-columns.json"))));
    setHeaderFields(report);
    Rows rows;
    rows.attach(report, rowCount);
    QVERIFY(report.prepare());

    QCOMPARE(int(report.pages().size()), pageCount);
    for (int k = 0; k < pageCount; ++k) {
        // Every page but the last holds 80 rows, and the last holds the rest; 161 rows gives 80,
        // 80 and 1.
        const int expected = k + 1 < pageCount ? 80 : rowCount - 80 * k;
        QCOMPARE(countTexts(report.pages()[k], QStringLiteral("Row")), expected);
    }
}

void ReportLayoutTest::headerOnEveryPage()
{
    Report report(loadTemplate(fixture(QStringLiteral("four-columns.json"))));
    setHeaderFields(report);
    Rows rows;
    rows.attach(report, 161);
    QVERIFY(report.prepare());

    QCOMPARE(int(report.pages().size()), 3);
    for (const Page& page : report.pages()) {
        // The fixture has 9 texts, and only "Row" is in the data band, so each page repeats the
        // other 8.
        QCOMPARE(int(page.texts.size()) - countTexts(page, QStringLiteral("Row")), 8);
        // At the top margin, 54: the header's own tops are measured from there.
        const PlacedText* sensor = findText(page, QStringLiteral("Sensor"));
        QVERIFY(sensor);
        // The Sensor text's top in the template is 71, measured from the top margin.
        QCOMPARE(sensor->box.topLeft(), QPointF(36, 54 + 71));
        QCOMPARE(sensor->text, QStringLiteral("Describ2"));
        QCOMPARE(int(page.lines.size()), 1);
        QCOMPARE(page.lines[0].name, QStringLiteral("Rule"));
        // The rule keeps its template top of 154, also measured from the top margin.
        QCOMPARE(page.lines[0].box, QRectF(36, 54 + 154, 686, 2));
    }
}

void ReportLayoutTest::cursorAndValueCalls_data()
{
    QTest::addColumn<int>("rowCount");

    // Zero rows checks that no cursor call and no question are made at all.
    QTest::newRow("none") << 0;
    QTest::newRow("one") << 1;
    QTest::newRow("three") << 3;
    // 81 rows checks that the walk carries on across a page break.
    QTest::newRow("81, over a page") << 81;
}

void ReportLayoutTest::cursorAndValueCalls()
{
    QFETCH(int, rowCount);

    Report report(loadTemplate(fixture(QStringLiteral("four-columns.json"))));
    setHeaderFields(report);
    Rows rows;
    rows.attach(report, rowCount);
    QVERIFY(report.prepare());

    // Each of the two passes goes to the first row and then to each next one, never past the
    // last, and asks for the row's field once with the cursor on that row.
    QList<int> onePass;
    for (int row = 1; row <= rowCount; ++row)
        onePass << row;
    QCOMPARE(rows.asked, onePass + onePass);
    QCOMPARE(rows.askedNames, QStringList(2 * rowCount, QStringLiteral("Data")));
    // With no rows the first-row move is never made, not even once.
    QCOMPARE(rows.firstCalls, rowCount > 0 ? 2 : 0);
    // Each pass moves next rowCount - 1 times, so the cursor never goes past the last row.
    QCOMPARE(rows.nextCalls, rowCount > 0 ? 2 * (rowCount - 1) : 0);
    QCOMPARE(rows.priorCalls, 0);

    // Gathers the row texts in page order, then text order, to check each row is placed once and
    // in order.
    QStringList shown;
    for (const Page& page : report.pages()) {
        for (const PlacedText& text : page.texts) {
            if (text.name == QLatin1String("Row"))
                shown << text.text;
        }
    }
    QStringList expected;
    for (int row : onePass)
        expected << QString::number(row);
    QCOMPARE(shown, expected);
}

void ReportLayoutTest::preparingAgainStartsOver()
{
    Report report(loadTemplate(fixture(QStringLiteral("four-columns.json"))));
    setHeaderFields(report);
    Rows rows;
    rows.attach(report, 81);
    QVERIFY(report.prepare());
    // Attaches 3 rows over the 81; the counters keep counting but are not checked here.
    rows.attach(report, 3);
    // The lower-case name updates the field set as "Describ2", since field names match in any
    // case.
    report.setField(QStringLiteral("describ2"), QStringLiteral("Sensor: 5MHz"));
    QVERIFY(report.prepare());

    // The second prepare drops the 81-row pages rather than adding to them.
    QCOMPARE(int(report.pages().size()), 1);
    const Page& page = report.pages()[0];
    QCOMPARE(countTexts(page, QStringLiteral("Row")), 3);
    QCOMPARE(findText(page, QStringLiteral("Sensor"))->text, QStringLiteral("Sensor: 5MHz"));
    QCOMPARE(findText(page, QStringLiteral("Paging"))->text,
             QStringLiteral("Page: 1     Total Page: 1 "));
}

void ReportLayoutTest::pageNumbering()
{
    Report report(loadTemplate(fixture(QStringLiteral("four-columns.json"))));
    setHeaderFields(report);
    Rows rows;
    rows.attach(report, 81);
    QVERIFY(report.prepare());

    QCOMPARE(int(report.pages().size()), 2);
    QCOMPARE(findText(report.pages()[0], QStringLiteral("Paging"))->text,
             QStringLiteral("Page: 1     Total Page: 2 "));
    QCOMPARE(findText(report.pages()[1], QStringLiteral("Paging"))->text,
             QStringLiteral("Page: 2     Total Page: 2 "));
}

void ReportLayoutTest::headerFields_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");

    // Field names match whatever their case in the text or in setField.
    QTest::newRow("name as set") << "[Describ1]"
                                 << "Sonmetra";
    QTest::newRow("lower case") << "[describ1]"
                                << "Sonmetra";
    QTest::newRow("upper case") << "[DESCRIB1]"
                                << "Sonmetra";
    QTest::newRow("fields side by side") << "[describ1][unit]"
                                         << "Sonmetramm";
    // The page number and total are fields too, in any case.
    QTest::newRow("page numbers, any case") << "Page [page#] of [TotalPages]"
                                            << "Page 1 of 1";
    // Only the inner bracket pair is a field, so the outer brackets stay as text.
    QTest::newRow("brackets round a field") << "[[Describ1]]"
                                            << "[Sonmetra]";
    // An empty pair and an unclosed bracket stay as written.
    QTest::newRow("empty and open brackets") << "[] and [open"
                                             << "[] and [open";
    QTest::newRow("plain text") << "Thickness"
                                << "Thickness";
    // A substituted value is not scanned again, so its brackets stay literal.
    QTest::newRow("a value is not read again") << "[bracketed]"
                                               << "[Unit]";
    // A field set to an empty value shows nothing and does not throw.
    QTest::newRow("empty value") << "<[empty]>"
                                 << "<>";
}

void ReportLayoutTest::headerFields()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);

    Report report(oneOfEach(text, QStringLiteral("x")));
    report.setField(QStringLiteral("Describ1"), QStringLiteral("Sonmetra"));
    report.setField(QStringLiteral("UNIT"), QStringLiteral("mm"));
    report.setField(QStringLiteral("Bracketed"), QStringLiteral("[Unit]"));
    // Set to a null QString, which still counts as set, as the empty value case shows.
    report.setField(QStringLiteral("Empty"), QString());
    QVERIFY(report.prepare());

    QCOMPARE(findText(report.pages()[0], QStringLiteral("Head"))->text, shown);
}

void ReportLayoutTest::dataFields_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QStringList>("asked");

    // The callback answers "Data" only, exactly as written; anything else is the set field.
    QTest::newRow("answered") << "[Data] mm"
                              << "7 mm" << QStringList{"Data"};
    // The callback answers "Data", and "UNIT" falls back to the field set as "unit".
    QTest::newRow("set field, any case") << "[Data] [UNIT]"
                                         << "7 mm" << QStringList{"Data", "UNIT"};
    // The callback declines "data" because it is not exact, so the field set as "Data" is used.
    QTest::newRow("other case falls back") << "[data]"
                                           << "set data" << QStringList{"data"};
    // Page numbers can be shown in data rows too.
    QTest::newRow("row on its page") << "[Data] of [PAGE#]/[TOTALPAGES]"
                                     << "7 of 1/1" << QStringList{"Data"};
}

void ReportLayoutTest::dataFields()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QFETCH(QStringList, asked);

    Report report(oneOfEach(QStringLiteral("head"), text));
    report.setField(QStringLiteral("unit"), QStringLiteral("mm"));
    report.setField(QStringLiteral("Data"), QStringLiteral("set data"));
    Rows rows;
    // 7 rows on one page; the last placed text is row 7, because row texts follow the header's in
    // page.texts.
    rows.attach(report, 7);
    QVERIFY(report.prepare());

    const Page& page = report.pages()[0];
    QCOMPARE(page.texts.back().text, shown);
    // Only the start of askedNames is compared: it holds every question from both passes, and the
    // first row's come first, in the order the text names them.
    QCOMPARE(rows.askedNames.mid(0, asked.size()), asked);
}

void ReportLayoutTest::fieldWithoutValue_data()
{
    QTest::addColumn<QString>("headerText");
    QTest::addColumn<QString>("dataText");
    QTest::addColumn<QString>("message");

    QTest::newRow("in the header")
        << "[Describ9]"
        << "[Data]"
        << "The report text Head shows the field \"Describ9\", which has no value.";
    // The message names the field as written in the text; "[Data]" is answered, so "Unit" is the
    // first field without a value.
    QTest::newRow("in a row")
        << "head"
        << "[Data] [Unit]"
        << "The report text Cell shows the field \"Unit\", which has no value.";
}

void ReportLayoutTest::fieldWithoutValue()
{
    QFETCH(QString, headerText);
    QFETCH(QString, dataText);
    QFETCH(QString, message);

    Report report(oneOfEach(headerText, dataText));
    Rows rows;
    rows.attach(report, 3);
    try {
        report.prepare();
        QFAIL("a field without a value was shown");
    } catch (const PlatformError& e) {
        QCOMPARE(e.message(), message);
    }
    // No pages are kept from a prepare that threw.
    QVERIFY(report.pages().empty());
}

void ReportLayoutTest::growsToText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("grows");
    QTest::addColumn<double>("width");

    // Courier New stands in as Liberation Mono, whose every glyph advances 1229/2048 em; 10 pt is
    // 10/72 inch of 91.6256 units. A grown box holds the text and the inset of 2 on each side.
    const double advance = 1229.0 / 2048 * 10 / 72 * 91.6256;
    const QString forty(40, QLatin1Char('8'));
    // Five characters take 5 × about 7.64 + 4 ≈ 42, under 100, so the box keeps its width.
    QTest::newRow("short text keeps the box") << "12345" << true << 100.0;
    // Forty characters need about 40 × 7.64 + 4 ≈ 309.5, more than the box's 100.
    QTest::newRow("long text widens it") << forty << true << 40 * advance + 4;
    QTest::newRow("a fixed box stays") << forty << false << 100.0;
}

void ReportLayoutTest::growsToText()
{
    QFETCH(QString, text);
    QFETCH(bool, grows);
    QFETCH(double, width);

    Template layout = oneOfEach(text, QStringLiteral("x"));
    // The header text is texts[0], since oneOfEach pushes it first.
    layout.texts[0].growsToText = grows;
    layout.texts[0].left = 10;
    Report report(layout);
    QVERIFY(report.prepare());

    const QRectF box = findText(report.pages()[0], QStringLiteral("Head"))->box;
    // A grown box keeps its left and top and widens only to the right; its height stays 18.
    QCOMPARE(box.topLeft(), QPointF(10, 0));
    QCOMPARE(box.height(), 18.0);
    // Allows 0.3 units for differences in font metrics.
    QVERIFY2(qAbs(box.width() - width) < 0.3,
             qPrintable(QStringLiteral("%1 instead of %2").arg(box.width()).arg(width)));
}

void ReportLayoutTest::progressWindow_data()
{
    QTest::addColumn<int>("rowCount");
    QTest::addColumn<int>("cancelAtRow"); // 0: never
    QTest::addColumn<bool>("shown");

    // 800 rows, 10 pages, finishes without showing the dialog.
    QTest::newRow("small report: none") << 800 << 0 << false;
    QTest::newRow("large report") << 65530 << 0 << true;
    // Row 30010 is on page 376, which covers rows 30001 to 30080.
    QTest::newRow("cancelled") << 65530 << 30010 << true;
}

void ReportLayoutTest::progressWindow()
{
    QFETCH(int, rowCount);
    QFETCH(int, cancelAtRow);
    QFETCH(bool, shown);

    // The progress dialog is looked up as a child of this shown window, so it can become visible.
    QWidget window;
    window.show();
    Report report(loadTemplate(fixture(QStringLiteral("four-columns.json"))));
    setHeaderFields(report);
    Rows rows;
    rows.attach(report, rowCount);
    bool seen = false;
    rows.onRow = [&](int row) {
        auto* progress = window.findChild<QProgressDialog*>();
        // Latches true once the dialog was seen visible at any question.
        seen = seen || (progress && progress->isVisible());
        if (row == cancelAtRow && progress)
            progress->cancel();
    };

    // prepare returns false when it was cancelled.
    QCOMPARE(report.prepare(&window), cancelAtRow == 0);
    QCOMPARE(seen, shown);
    // No progress dialog is left under the window after prepare, cancelled or not.
    QVERIFY(!window.findChild<QProgressDialog*>());
    if (cancelAtRow) {
        QVERIFY(report.pages().empty());
        // It stops within the page where the operator cancelled.
        QCOMPARE(rows.asked.size(), (cancelAtRow - 1) / 80 * 80 + 80);
    } else {
        // Adding 79 rounds up; 65530 rows gives 820 pages.
        QCOMPARE(int(report.pages().size()), (rowCount + 79) / 80);
    }
}

// QTEST_MAIN supplies main(); the moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(ReportLayoutTest)
#include "ReportLayoutTest.moc"
