// The program-wide date-time text.

#include "readings/data/DateText.h"

#include <QTest>

using namespace sonmetra;

// Checks dateTimeText: a date with no leading zeros, plus a time only when the moment is not
// exactly midnight.
class TestDateText : public QObject
{
    Q_OBJECT

private slots:
    void dateTimeText_data()
    {
        QTest::addColumn<QDateTime>("dateTime");
        QTest::addColumn<QString>("datePart");
        QTest::addColumn<bool>("withTime");
        QTest::newRow("midnight: date alone")
            << QDateTime(QDate(2024, 3, 7), QTime(0, 0)) << "2024-3-7" << false;
        QTest::newRow("no leading zeros")
            << QDateTime(QDate(2024, 3, 7), QTime(14, 5, 9)) << "2024-3-7" << true;
        QTest::newRow("two-digit month and day")
            << QDateTime(QDate(2026, 12, 11), QTime(9, 30)) << "2026-12-11" << true;
        QTest::newRow("one second past midnight")
            << QDateTime(QDate(2025, 1, 1), QTime(0, 0, 1)) << "2025-1-1" << true;
        // Even one millisecond after midnight counts as a time and must be shown.
        QTest::newRow("one millisecond past midnight")
            << QDateTime(QDate(2025, 1, 1), QTime(0, 0, 0, 1)) << "2025-1-1" << true;
    }

    void dateTimeText()
    {
        QFETCH(QDateTime, dateTime);
        QFETCH(QString, datePart);
        QFETCH(bool, withTime);
        const QString text = sonmetra::dateTimeText(dateTime);
        if (!withTime) {
            QCOMPARE(text, datePart);
            return;
        }
        // Only the date prefix and its space, a two-digit minute and the absence of "UTC" are
        // pinned down; the rest of the time's form is left open.
        QVERIFY2(text.startsWith(datePart + QLatin1Char(' ')), qPrintable(text));
        const QString time = text.mid(datePart.size() + 1);
        QVERIFY2(time.contains(QString::number(dateTime.time().minute()).rightJustified(2, u'0')),
                 qPrintable(text));
        QVERIFY2(!time.contains(QStringLiteral("UTC")), qPrintable(text));
    }
};

// A core application only, as no widgets are involved.
QTEST_GUILESS_MAIN(TestDateText)
#include "DateTextTest.moc"
