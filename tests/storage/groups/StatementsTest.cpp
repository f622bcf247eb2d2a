// The statement texts the program issues to the database, character for character.

#include "storage/groups/Statements.h"

#include <QTest>

#include <cmath>

using namespace sonmetra;
using storage::GroupRow;

namespace {

// The fields in order are gid, velocity, sensor, material, time and comments: gid 7, velocity
// 5920, sensor 1, steel, 5 March 2010 at `time`, no comments. The rows built from it differ only
// in time.
GroupRow steelAt(const QTime& time)
{
    return GroupRow{7, 5920, 1, QStringLiteral("steel"), QDateTime(QDate(2010, 3, 5), time), {}};
}

} // namespace

class TestStatements : public QObject
{
    Q_OBJECT

private slots:
    void statementTexts_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("expected");

        QTest::newRow("next group number")
            << storage::groupNumberStatement()
            << QStringLiteral("select max(GID) as max_gid from [group]");

        QTest::newRow("group row")
            << storage::groupInsertStatement(steelAt(QTime(14, 5, 9)))
            << QStringLiteral("Insert into [group] ([GID],[Vel],[Sen],[Mat],[Time],[Rem]) values "
                              "(7,5920,1,'steel','2010-3-5 14:05:09','')");
        // The hour has no leading zero, but minutes and seconds are padded: 9:00:07.
        QTest::newRow("group row, morning hour without leading zero")
            << storage::groupInsertStatement(steelAt(QTime(9, 0, 7)))
            << QStringLiteral("Insert into [group] ([GID],[Vel],[Sen],[Mat],[Time],[Rem]) values "
                              "(7,5920,1,'steel','2010-3-5 9:00:07','')");
        // At exactly midnight the time part is dropped and only the date is written.
        QTest::newRow("group row, midnight: date alone")
            << storage::groupInsertStatement(steelAt(QTime(0, 0)))
            << QStringLiteral("Insert into [group] ([GID],[Vel],[Sen],[Mat],[Time],[Rem]) values "
                              "(7,5920,1,'steel','2010-3-5','')");
        // Milliseconds do not count, so 00:00:00.999 is still written as the date alone.
        QTest::newRow("group row, milliseconds past midnight: date alone")
            << storage::groupInsertStatement(steelAt(QTime(0, 0, 0, 999)))
            << QStringLiteral("Insert into [group] ([GID],[Vel],[Sen],[Mat],[Time],[Rem]) values "
                              "(7,5920,1,'steel','2010-3-5','')");
        // Milliseconds are dropped, not rounded, so 23:59:59.999 stays 23:59:59 instead of moving
        // to the next day.
        QTest::newRow("group row, milliseconds never written")
            << storage::groupInsertStatement(steelAt(QTime(23, 59, 59, 999)))
            << QStringLiteral("Insert into [group] ([GID],[Vel],[Sen],[Mat],[Time],[Rem]) values "
                              "(7,5920,1,'steel','2010-3-5 23:59:59','')");

        // Every field is changed from the defaults, so each one is shown to reach its own place in
        // the text, including sensor 0.
        GroupRow quoted = steelAt(QTime(14, 5, 9));
        quoted.gid = 12;
        quoted.velocity = 1000;
        quoted.sensor = 0;
        quoted.material = QStringLiteral("O'Brien");
        quoted.comments = QStringLiteral("'weld' 3");
        // A single quote inside text is doubled. O'Brien becomes 'O''Brien', and 'weld' 3 becomes
        // '''weld'' 3'.
        QTest::newRow("group row, quotes written twice")
            << storage::groupInsertStatement(quoted)
            << QStringLiteral("Insert into [group] ([GID],[Vel],[Sen],[Mat],[Time],[Rem]) values "
                              "(12,1000,0,'O''Brien','2010-3-5 14:05:09','''weld'' 3')");

        const QString reading =
            QStringLiteral("Insert into [data] ([GID],[DID],[Data]) values (%1)");
        // Readings are written with exactly two decimals, so 12.3 becomes 12.30.
        QTest::newRow("reading 12.3") << storage::readingInsertStatement(7, 1, 12.3f)
                                      << reading.arg(QStringLiteral("7,1,12.30"));
        QTest::newRow("reading 8.05") << storage::readingInsertStatement(7, 2, 8.05f)
                                      << reading.arg(QStringLiteral("7,2,8.05"));
        QTest::newRow("reading 655.35") << storage::readingInsertStatement(7, 65530, 655.35f)
                                        << reading.arg(QStringLiteral("7,65530,655.35"));
        QTest::newRow("reading 0") << storage::readingInsertStatement(7, 3, 0.0f)
                                   << reading.arg(QStringLiteral("7,3,0.00"));
        // No group separator is written, so 1000 becomes 1000.00, not 1,000.00.
        QTest::newRow("reading 1000, no thousands separator")
            << storage::readingInsertStatement(7, 4, 1000.0f)
            << reading.arg(QStringLiteral("7,4,1000.00"));

        QTest::newRow("load group 7")
            << storage::loadStatement(7)
            << QStringLiteral("Select [Data] from Data where [GID]=7 order by [DID]");
    }

    void statementTexts()
    {
        // Each row of statementTexts_data is compared whole, character for character.
        QFETCH(QString, statement);
        QFETCH(QString, expected);
        QCOMPARE(statement, expected);
    }

    // A German or French system writes a decimal comma; the statement must keep the point.
    // The number bound for a reading is the one its written text stands for: every hundredth a
    // reading can hold, the floats next to each, and values half way between two hundredths.
    void writtenReadingIsTheTextsNumber()
    {
        // The bound value must equal exactly the double read back from the two-decimal text. On a
        // mismatch, all three values are printed with 17 significant digits.
        const auto check = [](float reading) {
            const double fromText = QString::number(double(reading), 'f', 2).toDouble();
            if (storage::writtenReading(reading) != fromText) {
                QFAIL(qPrintable(QStringLiteral("%1: bound %2, written %3")
                                     .arg(double(reading), 0, 'g', 17)
                                     .arg(storage::writtenReading(reading), 0, 'g', 17)
                                     .arg(fromText, 0, 'g', 17)));
            }
        };
        // Covers -655.35 to 655.35 in steps of one hundredth, each value with its float neighbours
        // one step up and one step down.
        for (int hundredths = -65535; hundredths <= 65535; ++hundredths) {
            const float reading = float(hundredths) / 100.0f;
            check(reading);
            check(std::nextafter(reading, 1e9f));
            check(std::nextafter(reading, -1e9f));
            // QFAIL inside the lambda only leaves the lambda, so the loop stops here at the first
            // failure instead of reporting thousands more.
            if (QTest::currentTestFailed())
                return;
        }
        // Adds exact halves such as 0.125, large values and both signed zeros.
        for (float tie : {0.125f, 0.375f, 0.625f, 0.875f, -0.125f, 2.5f / 8, 1000.125f, 1e10f,
                          3e38f, 0.0f, -0.0f})
            check(tie);
        // The exact tie 0.125 is written as 0.13.
        QCOMPARE(storage::readingInsertStatement(7, 1, 0.125f),
                 QStringLiteral("Insert into [data] ([GID],[DID],[Data]) values (7,1,0.13)"));
    }

    void readingsKeepThePointInAnyLocale()
    {
        // A default-constructed QLocale holds the current default locale, so it can be set back
        // afterwards.
        const QLocale previous;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const QString statement = storage::readingInsertStatement(7, 1, 1234.5f);
        // The locale is restored before comparing, because a failing QCOMPARE returns at once and
        // would otherwise leave German as the default for later tests.
        QLocale::setDefault(previous);
        // Under a German locale, 1234.5 would read 1.234,50; the statement must still say 1234.50.
        QCOMPARE(statement,
                 QStringLiteral("Insert into [data] ([GID],[DID],[Data]) values (7,1,1234.50)"));
    }
};

QTEST_GUILESS_MAIN(TestStatements)
#include "StatementsTest.moc"
