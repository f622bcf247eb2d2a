/*
 * Tests the simulator's readings-file parser and its reading generator. The parse rows feed file
 * text to parseReadings and expect either counts in hundredths of a millimetre or a PlatformError
 * whose message holds the file name, line number and offending text. fileOnDisk and unreadableFile
 * go through readReadingsFile instead. The generator tests check how 2000 readings spread around a
 * nominal value, and that equal seeds repeat a sequence.
 */
#include "gauge-sim/ReadingGenerator.h"
#include "gauge-sim/ReadingsFile.h"

#include "platform/error/PlatformError.h"

#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>

using namespace sonmetra;
using namespace sonmetra::sim;

class GaugeReadingsTest : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void unreadableFile();
    void fileOnDisk();
    void generatorStaysNearNominal();
    void generatorRepeatsBySeed();
};

void GaugeReadingsTest::parse_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QVector<quint32>>("expected");
    QTest::addColumn<QString>("error"); // part of the failure text; empty when it parses

    // Values are read as hundredths: 12.34 becomes 1234, and 655.35 becomes 65535, the largest
    // accepted.
    QTest::newRow("range ends") << QByteArray("12.34\n0\n655.35\n")
                                << QVector<quint32>{1234, 0, 65535} << QString();
    QTest::newRow("blanks, comments, CR LF")
        << QByteArray("# wall 3\r\n\r\n  1.5 \r\n7\r\n") << QVector<quint32>{150, 700} << QString();
    QTest::newRow("no final newline") << QByteArray("0.01") << QVector<quint32>{1} << QString();
    QTest::newRow("empty") << QByteArray() << QVector<quint32>{} << QString();
    QTest::newRow("above 655.35") << QByteArray("1\n655.36\n") << QVector<quint32>{}
                                  << QStringLiteral("walls.txt, line 2: \"655.36\"");
    QTest::newRow("negative") << QByteArray("-1") << QVector<quint32>{}
                              << QStringLiteral("line 1: \"-1\"");
    QTest::newRow("decimal comma")
        << QByteArray("12,34") << QVector<quint32>{} << QStringLiteral("line 1: \"12,34\"");
    QTest::newRow("words") << QByteArray("\n\nthick") << QVector<quint32>{}
                           << QStringLiteral("line 3: \"thick\"");
}

void GaugeReadingsTest::parse()
{
    QFETCH(QByteArray, text);
    QFETCH(QVector<quint32>, expected);
    QFETCH(QString, error);
    try {
        const QVector<quint32> readings = parseReadings(text, QStringLiteral("walls.txt"));
        // Getting here with an error text in the row means a line was accepted that should have
        // thrown.
        QVERIFY2(error.isEmpty(), "accepted a line that is not a thickness");
        QCOMPARE(readings, expected);
    } catch (const PlatformError& failure) {
        // A throw is right only for rows with an error text; otherwise the message is shown as the
        // failure.
        QVERIFY2(!error.isEmpty(), qPrintable(failure.message()));
        QVERIFY2(failure.message().contains(error), qPrintable(failure.message()));
    }
}

void GaugeReadingsTest::unreadableFile()
{
    const QString path = QStringLiteral("/nonexistent/readings.txt");
    try {
        readReadingsFile(path);
        QFAIL("read a file that does not exist");
    } catch (const PlatformError& failure) {
        QVERIFY2(failure.message().contains(path), qPrintable(failure.message()));
    }
}

void GaugeReadingsTest::fileOnDisk()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QFile file(folder.filePath(QStringLiteral("readings.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("12.34\n10.00\n");
    file.close();
    QCOMPARE(readReadingsFile(file.fileName()), (QVector<quint32>{1234, 1000}));
}

void GaugeReadingsTest::generatorStaysNearNominal()
{
    ReadingGenerator generator(12.5, 3);
    int near = 0;
    int outliers = 0;
    const int count = 2000;
    for (int i = 0; i < count; ++i) {
        // The nominal 12.5 mm is 1250 hundredths; the offset is the distance from it.
        const int offset = std::abs(int(generator.next()) - 1250);
        near += offset <= 10 ? 1 : 0;      // within 0.1 mm
        outliers += offset >= 400 ? 1 : 0; // 4 mm off and more
    }
    QVERIFY2(near >= count * 95 / 100, qPrintable(QString::number(near)));
    QVERIFY2(outliers > 0 && outliers <= count * 5 / 100, qPrintable(QString::number(outliers)));
    // Every reading must fall in one of two bands: within 10 of nominal, or 400 and more away.
    QCOMPARE(near + outliers, count); // nothing in between: noise is small, outliers are far
}

void GaugeReadingsTest::generatorRepeatsBySeed()
{
    ReadingGenerator first(8.0, 11);
    ReadingGenerator second(8.0, 11);
    ReadingGenerator other(8.0, 12);
    QVector<quint32> a, b, c;
    for (int i = 0; i < 50; ++i) {
        a.append(first.next());
        b.append(second.next());
        c.append(other.next());
    }
    QCOMPARE(a, b);
    // A different seed must change at least one of the 50 readings.
    QVERIFY(a != c);
}

QTEST_APPLESS_MAIN(GaugeReadingsTest)
#include "GaugeReadingsTest.moc"
