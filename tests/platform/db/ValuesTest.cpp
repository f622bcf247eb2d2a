#include "platform/db/Values.h"
#include "platform/error/PlatformError.h"

#include <QHash>
#include <QTest>

#include <cmath>
#include <functional>

using namespace sonmetra::db;
using sonmetra::PlatformError;

namespace {

// What Qt SQL hands over for a NULL in a text column: null, yet typed.
QVariant typedNull()
{
    // A QVariant built from a metatype alone is null but still reports QString as its type, so the
    // rows using it check that the readers test for nullness and not for an invalid type.
    return QVariant(QMetaType::fromType<QString>());
}

// Hour, minute and second default to zero, so at(2010, 3, 5) is midnight at the start of that day.
QDateTime at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second));
}

// One way of reading a value, its result shown as text so that one table holds them all.
std::function<QString(const QVariant&)> reader(const QString& name)
{
    // Built once on the first call and shared by every later one. Integers go through
    // QString::number, and doubles are printed with 15 significant digits, so 40242 + 50709/86400
    // shows as 40242.5869097222.
    static const QHash<QString, std::function<QString(const QVariant&)>> readers = {
        {QStringLiteral("fieldAsInteger"),
         [](const QVariant& v) { return QString::number(fieldAsInteger(v)); }},
        {QStringLiteral("fieldAsText"), [](const QVariant& v) { return fieldAsText(v); }},
        {QStringLiteral("toInteger"),
         [](const QVariant& v) { return QString::number(toInteger(v)); }},
        {QStringLiteral("toDouble"),
         [](const QVariant& v) { return QString::number(toDouble(v), 'g', 15); }},
        {QStringLiteral("toText"), [](const QVariant& v) { return toText(v); }},
    };
    // A name missing from the table yields an empty std::function, and calling that throws
    // std::bad_function_call, which readFails does not catch as a PlatformError.
    return readers.value(name);
}

} // namespace

class ValuesTest : public QObject
{
    Q_OBJECT

private slots:
    void reads_data();
    void reads();
    void readFails_data();
    void readFails();
    void dateTimeFromText_data();
    void dateTimeFromText();
    void oleDates_data();
    void oleDates();
    void oleDateRoundsToWholeSeconds_data();
    void oleDateRoundsToWholeSeconds();
};

// Each row names a reader by its key in reader() and gives the text it should produce. The fieldAs
// rows turn NULL into 0 or the empty text, while the to rows read numbers, texts and dates.
void ValuesTest::reads_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("read");
    QTest::addColumn<QString>("expected");

    QTest::newRow("NULL as field integer") << QVariant() << "fieldAsInteger"
                                           << "0";
    QTest::newRow("NULL as field text") << QVariant() << "fieldAsText"
                                        << "";
    QTest::newRow("typed NULL as field integer") << typedNull() << "fieldAsInteger"
                                                 << "0";
    QTest::newRow("typed NULL as field text") << typedNull() << "fieldAsText"
                                              << "";
    QTest::newRow("integer as field text") << QVariant(qint64(-305)) << "fieldAsText"
                                           << "-305";
    // 5000000000 is above the 32-bit range, so this row checks that the integer is carried as 64
    // bits.
    QTest::newRow("integer as field integer") << QVariant(qint64(5000000000)) << "fieldAsInteger"
                                              << "5000000000";
    QTest::newRow("empty text as field text") << QVariant(QString()) << "fieldAsText"
                                              << "";

    QTest::newRow("integer to integer") << QVariant(qint64(42)) << "toInteger"
                                        << "42";
    QTest::newRow("int to text") << QVariant(7) << "toText"
                                 << "7";
    QTest::newRow("integer to double") << QVariant(qint64(42)) << "toDouble"
                                       << "42";
    QTest::newRow("double to text") << QVariant(5.25) << "toText"
                                    << "5.25";
    // 0.1 + 0.2 is 0.30000000000000004 as a double; toText is expected to give 15 significant
    // digits, which prints as 0.3.
    QTest::newRow("double to text, 15 digits") << QVariant(0.1 + 0.2) << "toText"
                                               << "0.3";
    // Halves round away from zero: 5.5 gives 6 and -5.5 gives -6, not -5.
    QTest::newRow("double rounds to integer") << QVariant(5.5) << "toInteger"
                                              << "6";
    QTest::newRow("negative double rounds to integer") << QVariant(-5.5) << "toInteger"
                                                       << "-6";
    // Blanks around a number are expected to be ignored, and a fraction in text is rounded like a
    // double, so "3.75" gives 4.
    QTest::newRow("number text to integer") << QVariant(" 17 ") << "toInteger"
                                            << "17";
    QTest::newRow("fraction text to integer") << QVariant("3.75") << "toInteger"
                                              << "4";
    QTest::newRow("number text to double") << QVariant("3.75") << "toDouble"
                                           << "3.75";
    QTest::newRow("text to text") << QVariant("Steel") << "toText"
                                  << "Steel";
    // A date-time text reads as its day count since 1899-12-30. 14:05:09 is 50709 seconds, and
    // 40242 + 50709/86400 is 40242.5869097222 to 15 digits.
    QTest::newRow("time text to double") << QVariant("2010-03-05 14:05:09") << "toDouble"
                                         << "40242.5869097222";
    QTest::newRow("unpadded time text to double") << QVariant("2010-3-5 14:05:09") << "toDouble"
                                                  << "40242.5869097222";
    QTest::newRow("date text to double") << QVariant("2010-03-05") << "toDouble"
                                         << "40242";
    // The text of a date-time pads every field to two digits, so 4:05:09 becomes 04:05:09.
    QTest::newRow("date-time to text") << QVariant(at(2010, 3, 5, 4, 5, 9)) << "toText"
                                       << "2010-03-05 04:05:09";
}

// Fetches the row, looks up the reader by its name and compares the text it produced.
void ValuesTest::reads()
{
    QFETCH(QVariant, value);
    QFETCH(QString, read);
    QFETCH(QString, expected);

    QCOMPARE(reader(read)(value), expected);
}

// Each row gives a value, a reader and the exact PlatformError message expected, which names the
// variant's type and the type wanted.
void ValuesTest::readFails_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("read");
    QTest::addColumn<QString>("message");

    const QString fromNull =
        QStringLiteral("Could not convert variant of type (Null) into type (%1)");
    const QString fromString =
        QStringLiteral("Could not convert variant of type (String) into type (%1)");

    QTest::newRow("NULL to integer") << QVariant() << "toInteger" << fromNull.arg("Integer");
    QTest::newRow("NULL to double") << QVariant() << "toDouble" << fromNull.arg("Double");
    QTest::newRow("NULL to text") << QVariant() << "toText" << fromNull.arg("String");
    // Typed NULLs are refused like plain ones and reported as (Null), although their metatype is
    // QString.
    QTest::newRow("typed NULL to integer") << typedNull() << "toInteger" << fromNull.arg("Integer");
    QTest::newRow("typed NULL to text") << typedNull() << "toText" << fromNull.arg("String");
    QTest::newRow("word to integer") << QVariant("abc") << "toInteger" << fromString.arg("Integer");
    QTest::newRow("word to double") << QVariant("abc") << "toDouble" << fromString.arg("Double");
    // toInteger refuses the empty text instead of reading it as 0.
    QTest::newRow("empty text to integer")
        << QVariant(QString()) << "toInteger" << fromString.arg("Integer");
    QTest::newRow("word as field integer")
        << QVariant("12 mm") << "fieldAsInteger" << fromString.arg("Integer");
    // A date-time text converts to a double but not to an integer.
    QTest::newRow("time text to integer")
        << QVariant("2010-03-05 14:05:09") << "toInteger" << fromString.arg("Integer");
    // February 30 is no date, so the text is refused as a String and not read as a day count.
    QTest::newRow("impossible date to double")
        << QVariant("2010-02-30") << "toDouble" << fromString.arg("Double");
    // 1e19 lies beyond the largest qint64, about 9.22e18, so no integer can hold it.
    QTest::newRow("double beyond integers")
        << QVariant(1e19) << "toInteger"
        << "Could not convert variant of type (Double) into type (Integer)";
}

void ValuesTest::readFails()
{
    QFETCH(QVariant, value);
    QFETCH(QString, read);
    QFETCH(QString, message);

    // If the reader returns, QFAIL ends the row and shows what was read. Only a PlatformError
    // counts as the expected outcome, and its message must match word for word.
    try {
        const QString result = reader(read)(value);
        QFAIL(qPrintable("read as " + result));
    } catch (const PlatformError& error) {
        QCOMPARE(error.message(), message);
    }
}

// Accepted texts give the local date-time; all others give a null QDateTime. By these rows, a
// four-digit year comes first, month, day and hour may have one digit, a time needs seconds after
// a single space, and blanks around the text are ignored.
void ValuesTest::dateTimeFromText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("expected");

    const QDateTime afternoon = at(2010, 3, 5, 14, 5, 9);
    QTest::newRow("padded") << "2010-03-05 14:05:09" << afternoon;
    QTest::newRow("unpadded") << "2010-3-5 14:05:09" << afternoon;
    QTest::newRow("unpadded hour") << "2010-3-5 4:05:09" << at(2010, 3, 5, 4, 5, 9);
    QTest::newRow("date alone") << "2010-03-05" << at(2010, 3, 5);
    QTest::newRow("unpadded date alone") << "2010-3-5" << at(2010, 3, 5);
    QTest::newRow("surrounding blanks") << " 2010-03-05 14:05:09 " << afternoon;
    QTest::newRow("leap day") << "2008-02-29 23:59:59" << at(2008, 2, 29, 23, 59, 59);

    QTest::newRow("no leap day") << "2010-02-29 00:00:00" << QDateTime();
    // Hour 24 is out of range even at zero minutes, so it is refused and not rolled over to the
    // next day.
    QTest::newRow("hour 24") << "2010-03-05 24:00:00" << QDateTime();
    QTest::newRow("ISO separator") << "2010-03-05T14:05:09" << QDateTime();
    QTest::newRow("day first") << "05.03.2010" << QDateTime();
    QTest::newRow("two-digit year") << "10-03-05" << QDateTime();
    QTest::newRow("time without seconds") << "2010-03-05 14:05" << QDateTime();
    QTest::newRow("empty") << "" << QDateTime();
}

void ValuesTest::dateTimeFromText()
{
    QFETCH(QString, text);
    QFETCH(QDateTime, expected);

    QCOMPARE(sonmetra::db::dateTimeFromText(text), expected);
}

// Each row ties one date-time to its day count and its text, and oleDates checks five conversions
// among the three.
void ValuesTest::oleDates_data()
{
    QTest::addColumn<QDateTime>("dateTime");
    QTest::addColumn<double>("days");
    QTest::addColumn<QString>("text");

    QTest::newRow("epoch") << at(1899, 12, 30) << 0.0 << "1899-12-30 00:00:00";
    // Day 2 is 1900-01-01 because the count starts on 1899-12-30: the 30th is day 0 and the 31st
    // is day 1.
    QTest::newRow("1900") << at(1900, 1, 1) << 2.0 << "1900-01-01 00:00:00";
    QTest::newRow("afternoon") << at(2010, 3, 5, 14, 5, 9) << 40242 + 50709 / 86400.0
                               << "2010-03-05 14:05:09";
    QTest::newRow("last second of a leap day")
        << at(2024, 2, 29, 23, 59, 59) << 45351 + 86399 / 86400.0 << "2024-02-29 23:59:59";
    // Before the epoch the time of day still counts forward from the day.
    QTest::newRow("before the epoch") << at(1899, 12, 29, 6) << -1.25 << "1899-12-29 06:00:00";
}

void ValuesTest::oleDates()
{
    QFETCH(QDateTime, dateTime);
    QFETCH(double, days);
    QFETCH(QString, text);

    // Doubles are compared within 1e-9 days, about 86 microseconds, far below the one-second step
    // of the texts; the date-time itself must match exactly.
    QVERIFY(std::abs(oleDateFromDateTime(dateTime) - days) < 1e-9);
    QCOMPARE(dateTimeFromOleDate(days), dateTime);
    QCOMPARE(dateTimeToText(dateTime), text);
    QVERIFY(std::abs(toDouble(text) - days) < 1e-9);
    QVERIFY(std::abs(toDouble(dateTime) - days) < 1e-9);
}

// Day counts a fraction of a second off must land on the nearest whole second, even when that
// rolls over midnight. NaN and infinity give a null QDateTime.
void ValuesTest::oleDateRoundsToWholeSeconds_data()
{
    QTest::addColumn<double>("days");
    QTest::addColumn<QDateTime>("expected");

    const double afternoon = 40242 + 50709 / 86400.0;
    QTest::newRow("0.4 s later") << afternoon + 0.4 / 86400 << at(2010, 3, 5, 14, 5, 9);
    QTest::newRow("0.6 s later") << afternoon + 0.6 / 86400 << at(2010, 3, 5, 14, 5, 10);
    // 0.9999999 of a day is 8.64 ms short of midnight, so it rounds to 00:00 of the next day.
    QTest::newRow("just before midnight") << 40242.9999999 << at(2010, 3, 6);
    // -1.9999999 is day -1, 1899-12-29, plus 0.9999999 counted forward, so rounding lands on
    // 1899-12-30 00:00.
    QTest::newRow("just before midnight, before the epoch") << -1.9999999 << at(1899, 12, 30);
    QTest::newRow("not a number") << std::nan("") << QDateTime();
    QTest::newRow("infinite") << HUGE_VAL << QDateTime();
}

void ValuesTest::oleDateRoundsToWholeSeconds()
{
    QFETCH(double, days);
    QFETCH(QDateTime, expected);

    QCOMPARE(dateTimeFromOleDate(days), expected);
}

// Creates a QCoreApplication without a GUI and runs each private slot, with each _data slot
// filling the rows for its test.
QTEST_GUILESS_MAIN(ValuesTest)
#include "ValuesTest.moc"
