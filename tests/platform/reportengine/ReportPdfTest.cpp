/*
 * Renders the four-column template once, with fixed header fields and three rows, to a PDF. It
 * then reads the file back with poppler's pdftotext -bbox and checks where words land, the page
 * count and size, and the error for a path that cannot be written. initTestCase stores the PDF
 * path and the parsed words in members that the later tests read, so it runs before them. readBack
 * turns the tool's points into millimetres, and the tests turn layout units into millimetres, so
 * both sides are compared in one unit.
 */
#include "platform/error/PlatformError.h"
#include "platform/reportengine/Report.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using sonmetra::PlatformError;
using namespace sonmetra::reportengine;

namespace {

QString fixture(const QString& name)
{
    return QStringLiteral(SONMETRA_REPORT_DATA "/") + name;
}

// Converts layout units to millimetres: 25.4 mm per inch over the engine's UnitsPerInch.
constexpr double MillimetresPerUnit = 25.4 / UnitsPerInch;
// PDF points are 1/72 inch.
constexpr double MillimetresPerPoint = 25.4 / 72;

struct Word
{
    QString text;
    // Taken from the tool's xMin, yMin, xMax and yMax, converted from points.
    QRectF box; // millimetres from the paper's top-left corner
};

struct PdfText
{
    int pages = 0;
    QSizeF pageSize; // millimetres
    QList<Word> words;
};

// The words of a PDF where poppler finds them.
PdfText readBack(const QString& pdf)
{
    // A missing tool stops the whole run with qFatal rather than failing one test.
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        qFatal("pdftotext (poppler-utils, installed by scripts/setup) is needed");
    QProcess process;
    // -bbox lists each page and word with its box in points, and "-" sends the listing to standard
    // output.
    process.start(pdftotext, {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    process.waitForFinished();
    const QString html = QString::fromUtf8(process.readAllStandardOutput());

    PdfText text;
    static const QRegularExpression page(
        QStringLiteral(R"re(<page width="([\d.]+)" height="([\d.]+)">)re"));
    for (const QRegularExpressionMatch& match : page.globalMatch(html)) {
        // Counts every page tag; pageSize keeps the size of the last one.
        ++text.pages;
        text.pageSize = QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble()) *
                        MillimetresPerPoint;
    }
    static const QRegularExpression word(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    for (const QRegularExpressionMatch& match : word.globalMatch(html)) {
        const QPointF topLeft(match.captured(1).toDouble(), match.captured(2).toDouble());
        const QPointF bottomRight(match.captured(3).toDouble(), match.captured(4).toDouble());
        // Converts both corners from points to millimetres.
        text.words.push_back({match.captured(5), QRectF(topLeft * MillimetresPerPoint,
                                                        bottomRight * MillimetresPerPoint)});
    }
    return text;
}

} // namespace

class ReportPdfTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void wordsStandWhereTheLayoutPutsThem_data();
    void wordsStandWhereTheLayoutPutsThem();
    void onePageOfA4();
    void unwritableFile();

private:
    // Lives as long as the test object, so the PDF stays on disk for every test.
    QTemporaryDir dir;
    QString pdf;
    PdfText text;
};

void ReportPdfTest::initTestCase()
{
    Report report(loadTemplate(fixture(QStringLiteral("four-columns.json"))));
    report.setField(QStringLiteral("Title"), QStringLiteral("Data Report"));
    report.setField(QStringLiteral("Describ1"), QStringLiteral("Sonmetra for THICKNESS GUAGE"));
    report.setField(QStringLiteral("Describ2"), QStringLiteral("Sensor: 5MHz"));
    report.setField(QStringLiteral("Describ6"), QStringLiteral("Velocity: 5900 m/s"));
    report.setField(QStringLiteral("Describ7"), QStringLiteral("Material: Steel"));
    report.setField(QStringLiteral("Describ4"), QStringLiteral("Comments: Pipe A"));
    report.setField(QStringLiteral("Describ5"), QStringLiteral("Time: 2010-3-5 14:05:09"));
    report.setTitle(QStringLiteral("Thickness Data Report"));
    const QStringList rows{QStringLiteral("[1]    12.3 mm"), QStringLiteral("[2]     5.0 mm"),
                           QStringLiteral("[3]   655.3 mm")};
    int cursor = 0;
    // The cursor here is a 0-based index into rows; first resets it, next advances it, and no
    // backward move is given.
    report.setDataSource({int(rows.size()), [&] { cursor = 0; }, [&] { ++cursor; }, {}});
    // Ignores the field name and answers every question with the current row's text.
    report.setValueCallback([&](const QString&, QString& value) {
        value = rows[cursor];
        return true;
    });
    QVERIFY(report.prepare());

    pdf = dir.filePath(QStringLiteral("report.pdf"));
    // Written after prepare, from the prepared pages.
    report.writePdf(pdf);
    text = readBack(pdf);
}

void ReportPdfTest::wordsStandWhereTheLayoutPutsThem_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("occurrence"); // from 0, in reading order
    QTest::addColumn<bool>("rightEdge"); // the word's right edge rather than its left
    QTest::addColumn<QPointF>("at");     // layout units: an edge and the top of the text

    // Texts stand 2 units inside their box's aligned side and 1 unit below its top; the header
    // starts at the top margin, 54, and the rows at 224 + 8, 38 apart.
    QTest::newRow("title") << "Data" << 0 << false << QPointF(38, 59);
    QTest::newRow("product line") << "Sonmetra" << 0 << false << QPointF(208, 68);
    QTest::newRow("paging") << "Page:" << 0 << false << QPointF(38, 91);
    QTest::newRow("sensor") << "Sensor:" << 0 << false << QPointF(38, 126);
    QTest::newRow("velocity") << "Velocity:" << 0 << false << QPointF(210, 126);
    QTest::newRow("material") << "Material:" << 0 << false << QPointF(382, 126);
    QTest::newRow("comments") << "Comments:" << 0 << false << QPointF(38, 151);
    QTest::newRow("time") << "Time:" << 0 << false << QPointF(38, 176);
    // The row box spans 40 to 168, so its right-aligned text ends at 166, and its top sits at 224
    // + 8 + 1 = 233; each later row is 38 lower.
    QTest::newRow("row 1, right-aligned") << "mm" << 0 << true << QPointF(166, 233);
    QTest::newRow("row 2") << "mm" << 1 << true << QPointF(166, 271);
    QTest::newRow("row 3") << "mm" << 2 << true << QPointF(166, 309);
    // 14 characters of Liberation Mono, 1229/2048 em each at 10 pt, to the left of that edge.
    QTest::newRow("row 3, its start")
        << "[3]" << 0 << false << QPointF(166 - 14 * 1229.0 / 2048 * 10 / 72 * UnitsPerInch, 309);
}

void ReportPdfTest::wordsStandWhereTheLayoutPutsThem()
{
    QFETCH(QString, word);
    QFETCH(int, occurrence);
    QFETCH(bool, rightEdge);
    QFETCH(QPointF, at);

    QList<Word> found;
    for (const Word& w : std::as_const(text.words)) {
        if (w.text == word)
            found << w;
    }
    // Fails with the word's name when fewer matches exist than the occurrence asks for.
    QVERIFY2(found.size() > occurrence, qPrintable(word));
    const QRectF box = found[occurrence].box;
    const QPointF actual(rightEdge ? box.right() : box.left(), box.top());
    const QPointF expected = at * MillimetresPerUnit;
    // Accepts half a millimetre in each direction.
    QVERIFY2(qAbs(actual.x() - expected.x()) <= 0.5 && qAbs(actual.y() - expected.y()) <= 0.5,
             qPrintable(QStringLiteral("at (%1, %2) mm instead of (%3, %4) mm")
                            .arg(actual.x())
                            .arg(actual.y())
                            .arg(expected.x())
                            .arg(expected.y())));
}

void ReportPdfTest::onePageOfA4()
{
    QCOMPARE(text.pages, 1);
    // The page must measure A4, 210 by 297 mm, within 0.1 mm.
    QVERIFY2(
        qAbs(text.pageSize.width() - 210) < 0.1 && qAbs(text.pageSize.height() - 297) < 0.1,
        qPrintable(
            QStringLiteral("%1 x %2 mm").arg(text.pageSize.width()).arg(text.pageSize.height())));
    // Poppler gives the words in the order they were drawn, the rows' after the header's.
    QStringList words;
    for (const Word& w : std::as_const(text.words))
        words << w.text;
    // Joining with single spaces turns runs of spaces in a row, such as "[2]     5.0 mm", into
    // "[2] 5.0 mm".
    const QString all = words.join(QLatin1Char(' '));
    for (const char* shown :
         {"Page: 1", "Total Page: 1", "[1] 12.3 mm", "[2] 5.0 mm", "[3] 655.3 mm"})
        QVERIFY2(all.contains(QLatin1String(shown)), qPrintable(all));
}

void ReportPdfTest::unwritableFile()
{
    Report report(loadTemplate(fixture(QStringLiteral("marks.json"))));
    QVERIFY(report.prepare());
    const QString path = dir.filePath(QStringLiteral("no-such-folder/report.pdf"));
    // Declares the warning QPainter gives when the file cannot be opened, so it is expected rather
    // than reported.
    QTest::ignoreMessage(QtWarningMsg, "QPainter::begin(): Returned false");
    try {
        report.writePdf(path);
        QFAIL("a PDF was written where there is no folder");
    } catch (const PlatformError& e) {
        QCOMPARE(e.message(), QStringLiteral("The PDF file %1 cannot be written.")
                                  .arg(QDir::toNativeSeparators(path)));
    }
}

QTEST_MAIN(ReportPdfTest)
#include "ReportPdfTest.moc"
