#include "trend/data/Trend.h"
#include "platform/error/PlatformError.h"
#include "trend/data/TrendTable.h"

#include <QTest>

#include <cmath>

using namespace sonmetra;
using namespace sonmetra::trend;

namespace {

constexpr double none = NoValue;

QDateTime day(const char* iso)
{
    return QDateTime(QDate::fromString(QString::fromLatin1(iso), Qt::ISODate), QTime(0, 0));
}

Survey survey(qint64 group, const char* iso, std::vector<float> readings)
{
    Survey s;
    s.group = group;
    s.time = iso ? day(iso) : QDateTime();
    s.readings = std::move(readings);
    return s;
}

Inputs inputs(double minimum, double maximumInterval = 10.0)
{
    Inputs given;
    if (!std::isnan(minimum))
        given.minimumThickness = minimum;
    given.maximumInterval = maximumInterval;
    return given;
}

bool same(double actual, double expected)
{
    if (std::isnan(expected))
        return std::isnan(actual);
    return std::abs(actual - expected) < 1e-9;
}

#define COMPARE_FIGURE(actual, expected)                                                           \
    QVERIFY2(same(actual, expected), qPrintable(QStringLiteral("%1 is %2, expected %3")            \
                                                    .arg(QLatin1String(#actual))                   \
                                                    .arg(actual, 0, 'g', 12)                       \
                                                    .arg(expected, 0, 'g', 12)))

} // namespace

class TrendTest : public QObject
{
    Q_OBJECT

private slots:
    void workedExamples_data();
    void workedExamples();
    void pointsMissingAndSizesDiffering();
    void refused_data();
    void refused();
    void closeSurveysLeftOut_data();
    void closeSurveysLeftOut();
    void zeroReadingsAreMissing();
    void summaryAndWorstPoint();
    void inputsChangedAfterwards();
    void fullGroupsOfPoints();
    void tableText();
};

void TrendTest::workedExamples_data()
{
    QTest::addColumn<QStringList>("dates");
    QTest::addColumn<QList<double>>("readings");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximumInterval");
    QTest::addColumn<double>("longTerm");
    QTest::addColumn<double>("shortTerm");
    QTest::addColumn<double>("rate");
    QTest::addColumn<double>("life");
    QTest::addColumn<QDate>("next");
    QTest::addColumn<uint>("flags");

    // 2016-01-01 -> 2020-01-01 -> 2024-01-01 are 1461 days each (one leap day in each), so
    // exactly 4.0 years of 365.25 days apart; 2020-01-01 -> 2024-01-01 likewise.
    const QStringList three{"2016-01-01", "2020-01-01", "2024-01-01"};
    const QStringList two{"2020-01-01", "2024-01-01"};

    // long = (10.00 - 9.00) / 8 = 0.125; short = (9.60 - 9.00) / 4 = 0.150; used 0.150.
    // life = (9.00 - 7.00) / 0.150 = 13.333..; half 6.666.. years < 10 = 2435 days
    // (6.666.. * 365.25 = 2435.0); 2024-01-01 + 2435 days = 2030-09-01.
    QTest::newRow("three surveys, short-term faster")
        << three << QList<double>{10.00, 9.60, 9.00} << 7.0 << 10.0 << 0.125 << 0.15 << 0.15
        << 40.0 / 3.0 << QDate(2030, 9, 1) << uint(NoFlag);
    // Two surveys: both rates (8.00 - 7.60) / 4 = 0.1; life (7.60 - 6.00) / 0.1 = 16; half 8
    // years = 2922 days; 2024-01-01 + 2922 days = 2032-01-01.
    QTest::newRow("two surveys, short-term is long-term")
        << two << QList<double>{8.00, 7.60} << 6.0 << 10.0 << 0.1 << 0.1 << 0.1 << 16.0
        << QDate(2032, 1, 1) << uint(NoFlag);
    // Rate 0: no remaining life; next inspection 10 years = 3652.5 days on, the day dropped:
    // 2024-01-01 + 3652 days = 2033-12-31 (three leap days before 2034).
    QTest::newRow("no loss, next by the maximum interval")
        << two << QList<double>{8.00, 8.00} << 6.0 << 10.0 << 0.0 << 0.0 << 0.0 << none
        << QDate(2033, 12, 31) << uint(NoFlag);
    // rate (10.00 - 9.96) / 4 = 0.01; life 3.96 / 0.01 = 396; half 198 > 5: next 5 years =
    // 1826.25 days on: 2024-01-01 + 1826 = 2028-12-31.
    QTest::newRow("half the life beyond the maximum interval")
        << two << QList<double>{10.00, 9.96} << 6.0 << 5.0 << 0.01 << 0.01 << 0.01 << 396.0
        << QDate(2028, 12, 31) << uint(NoFlag);
    // 10.50 is 5 % above 10.00: rates (10.00 - 10.50) / 4 = -0.125, taken as 0; warning.
    QTest::newRow("thicker by 5 %")
        << two << QList<double>{10.00, 10.50} << 6.0 << 10.0 << 0.0 << 0.0 << 0.0 << none
        << QDate(2033, 12, 31) << uint(ThickerWarning);
    // 11.00 is exactly 10 % above 10.00: still a warning; 11.01 is more: an error.
    QTest::newRow("thicker by exactly 10 %")
        << two << QList<double>{10.00, 11.00} << 6.0 << 10.0 << 0.0 << 0.0 << 0.0 << none
        << QDate(2033, 12, 31) << uint(ThickerWarning);
    QTest::newRow("thicker by more than 10 %")
        << two << QList<double>{10.00, 11.01} << 6.0 << 10.0 << 0.0 << 0.0 << 0.0 << none
        << QDate(2033, 12, 31) << uint(ThickerError);
    // Thicker than the previous survey only (9.20 against 9.00, 2.2 %): short (9.00 - 9.20) / 4
    // < 0, taken as 0; long (10.00 - 9.20) / 8 = 0.1 is used; life (9.20 - 7.00) / 0.1 = 22,
    // half 11 > 10: next by the maximum interval, 2033-12-31.
    QTest::newRow("thicker than the previous survey only")
        << three << QList<double>{10.00, 9.00, 9.20} << 7.0 << 10.0 << 0.1 << 0.0 << 0.1 << 22.0
        << QDate(2033, 12, 31) << uint(ThickerWarning);
    // (8.00 - 6.80) / 4 = 0.3; 6.80 < 7.00: below minimum, no life left, due at the last survey.
    QTest::newRow("below minimum") << two << QList<double>{8.00, 6.80} << 7.0 << 10.0 << 0.3 << 0.3
                                   << 0.3 << 0.0 << QDate(2024, 1, 1) << uint(BelowMinimum);
    // At the minimum exactly: life (7.00 - 7.00) / 0.25 = 0, due at once, but not below it.
    QTest::newRow("at the minimum") << two << QList<double>{8.00, 7.00} << 7.0 << 10.0 << 0.25
                                    << 0.25 << 0.25 << 0.0 << QDate(2024, 1, 1) << uint(NoFlag);
    // No minimum given: rates as in the first row, no life, next by the maximum interval.
    QTest::newRow("no minimum given")
        << three << QList<double>{10.00, 9.60, 9.00} << none << 10.0 << 0.125 << 0.15 << 0.15
        << none << QDate(2033, 12, 31) << uint(NoFlag);
}

void TrendTest::workedExamples()
{
    QFETCH(QStringList, dates);
    QFETCH(QList<double>, readings);
    QFETCH(double, minimum);
    QFETCH(double, maximumInterval);
    QFETCH(double, longTerm);
    QFETCH(double, shortTerm);
    QFETCH(double, rate);
    QFETCH(double, life);
    QFETCH(QDate, next);
    QFETCH(uint, flags);

    std::vector<Survey> surveys;
    for (int s = 0; s < dates.size(); ++s)
        surveys.push_back(survey(s + 1, qPrintable(dates[s]), {float(readings[s])}));
    const Trend trend(surveys, inputs(minimum, maximumInterval));

    QCOMPARE(trend.pointCount(), 1);
    const PointFigures& f = trend.point(0);
    COMPARE_FIGURE(f.loss, readings.front() - readings.back());
    COMPARE_FIGURE(f.longTerm, longTerm);
    COMPARE_FIGURE(f.shortTerm, shortTerm);
    COMPARE_FIGURE(f.rate, rate);
    COMPARE_FIGURE(f.remainingLife, life);
    QCOMPARE(f.nextInspection, next);
    QCOMPARE(f.flags, flags);
}

void TrendTest::pointsMissingAndSizesDiffering()
{
    // Point 1 in every survey; point 2 not in 2020 (NaN); point 3 not in 2024 (the survey is
    // shorter); point 4 only in 2020 (the middle survey is the longest).
    const std::vector<Survey> surveys{
        survey(1, "2016-01-01", {10.00f, 10.00f, 10.00f}),
        survey(2, "2020-01-01", {9.60f, none, 9.20f, 9.50f}),
        survey(3, "2024-01-01", {9.00f, 9.00f}),
    };
    const Trend trend(surveys, inputs(7.0));
    QCOMPARE(trend.pointCount(), 4);
    QCOMPARE(trend.summary().pointsWithoutRate, 1);

    // Point 2 skips 2020: first and previous are both 2016: (10.00 - 9.00) / 8 = 0.125.
    const PointFigures& p2 = trend.point(1);
    QCOMPARE(p2.previousSurvey, 0);
    COMPARE_FIGURE(p2.longTerm, 0.125);
    COMPARE_FIGURE(p2.shortTerm, 0.125);
    // Point 3 ends in 2020: (10.00 - 9.20) / 4 = 0.2; life (9.20 - 7.00) / 0.2 = 11, half 5.5
    // years = 2008.875 days from 2020-01-01, the day begun: 2008 days on is 2025-07-01.
    const PointFigures& p3 = trend.point(2);
    QCOMPARE(p3.lastSurvey, 1);
    COMPARE_FIGURE(p3.rate, 0.2);
    COMPARE_FIGURE(p3.remainingLife, 11.0);
    QCOMPARE(p3.nextInspection, QDate(2025, 7, 1));
    // Point 4 has one reading: no rate, no life; next by the maximum interval from its survey.
    const PointFigures& p4 = trend.point(3);
    QVERIFY(!p4.hasRate());
    QVERIFY(std::isnan(p4.loss));
    QCOMPARE(p4.nextInspection, QDate(2029, 12, 31));
    QCOMPARE(tableCell(trend, 3, 3), QString());
    QCOMPARE(tableCell(trend, 3, 2), QStringLiteral("9.50"));
}

void TrendTest::refused_data()
{
    QTest::addColumn<std::vector<Survey>>("surveys");
    QTest::addColumn<QString>("message");

    QTest::newRow("one survey") << std::vector<Survey>{survey(4, "2020-01-01", {9.0f})}
                                << QStringLiteral(
                                       "A trend needs at least two surveys; 1 was given.");
    QTest::newRow("no time") << std::vector<Survey>{survey(4, "2020-01-01", {9.0f}),
                                                    survey(7, nullptr, {9.0f})}
                             << QStringLiteral("Group 7 has no test time, so it cannot be placed "
                                               "among the surveys.");
    QTest::newRow("two without time")
        << std::vector<Survey>{survey(4, nullptr, {9.0f}), survey(7, nullptr, {9.0f}),
                               survey(9, "2020-01-01", {9.0f})}
        << QStringLiteral("Groups 4, 7 have no test time, so they cannot be placed among the "
                          "surveys.");
}

void TrendTest::refused()
{
    QFETCH(std::vector<Survey>, surveys);
    QFETCH(QString, message);
    try {
        const Trend trend(surveys, Inputs{});
        QFAIL("refusal expected");
    } catch (const PlatformError& refusal) {
        QCOMPARE(refusal.message(), message);
    }
}

void TrendTest::closeSurveysLeftOut_data()
{
    QTest::addColumn<std::vector<Survey>>("surveys");
    QTest::addColumn<QList<int>>("leftOut");
    QTest::addColumn<double>("rate");
    QTest::addColumn<QString>("line");

    // 2024-01-01 and 2024-06-30 are under six months apart: 2024-01-01 is left out, and the rate
    // is (10.00 - 9.40) / (1642 / 365.25) between 2020-01-01 and 2024-06-30.
    QTest::newRow("under six months")
        << std::vector<Survey>{survey(1, "2020-01-01", {10.00f}), survey(2, "2024-01-01", {9.50f}),
                               survey(3, "2024-06-30", {9.40f})}
        << QList<int>{1} << 0.6 / (1642 / 365.25)
        << QStringLiteral("Group 2 (2024-01-01) left out of the rates: less than six months "
                          "before group 3 (2024-06-30).");
    // Exactly six months is far enough apart: nothing left out; short (9.50 - 9.40) / (182/365.25).
    QTest::newRow("six months exactly")
        << std::vector<Survey>{survey(1, "2020-01-01", {10.00f}), survey(2, "2024-01-01", {9.50f}),
                               survey(3, "2024-07-01", {9.40f})}
        << QList<int>{} << 0.1 / (182 / 365.25) << QString();
    // A chain: March is within six months of May, January of March: both go, May stays.
    QTest::newRow("a chain of close surveys")
        << std::vector<Survey>{survey(1, "2020-01-01", {10.00f}), survey(5, "2024-05-01", {9.00f}),
                               survey(3, "2024-01-01", {8.00f}), survey(4, "2024-03-01", {8.50f})}
        << QList<int>{1, 2} << 1.0 / (1582 / 365.25)
        << QStringLiteral("Group 4 (2024-03-01) left out of the rates: less than six months "
                          "before group 5 (2024-05-01).");
    // The same day twice: one survey is left in use, so there is no rate.
    QTest::newRow("same day") << std::vector<Survey>{survey(1, "2024-01-01", {10.00f}),
                                                     survey(2, "2024-01-01", {9.00f})}
                              << QList<int>{0} << none
                              << QStringLiteral("One survey left in use: no rates.");
}

void TrendTest::closeSurveysLeftOut()
{
    QFETCH(std::vector<Survey>, surveys);
    QFETCH(QList<int>, leftOut);
    QFETCH(double, rate);
    QFETCH(QString, line);

    const Trend trend(surveys, inputs(5.0));
    QList<int> actual;
    for (const LeftOutSurvey& out : trend.summary().leftOut) {
        actual << out.survey;
        QVERIFY(!trend.isUsed(out.survey));
    }
    QCOMPARE(actual, leftOut);
    COMPARE_FIGURE(trend.point(0).rate, rate);
    QCOMPARE(bool(trend.point(0).flags & CloseSurveyLeftOut), !leftOut.isEmpty());
    if (!line.isEmpty())
        QVERIFY2(trend.summaryLines().contains(line), qPrintable(trend.summaryLines().join('\n')));
}

void TrendTest::zeroReadingsAreMissing()
{
    // Point 1 failed (0.00) in 2020: its rates come from 2016 and 2024 alone, (10.00 - 9.00) / 8.
    const Trend trend({survey(1, "2016-01-01", {10.00f, 0.00f}),
                       survey(2, "2020-01-01", {0.0f, 9.0f}),
                       survey(3, "2024-01-01", {9.00f, 8.5f})},
                      inputs(6.0));
    QCOMPARE(trend.summary().zeroReadings, 2);
    QVERIFY(std::isnan(trend.thickness(1, 0)));
    COMPARE_FIGURE(trend.point(0).shortTerm, 0.125);
    COMPARE_FIGURE(trend.point(1).longTerm, 0.125);
    QVERIFY(trend.summaryLines().contains(
        QStringLiteral("Readings of 0.00 (failed on the gauge) taken as missing: 2.")));
}

void TrendTest::summaryAndWorstPoint()
{
    // Four points over 2020-01-01 -> 2024-01-01 (4 years), minimum 6.00:
    //   1: 10.00 -> 9.00, rate 0.25, life 12, next in 6 years = 2191.5 days: 2029-12-31 (2024
    //      and 2028 are leap years, so 2030-01-01 is 2192 days on);
    //   2: 8.00 -> 7.00, rate 0.25, life 4, next in 2 years = 730.5 days: 2025-12-31;
    //   3: 7.00 -> 5.80, below minimum, due 2024-01-01;
    //   4: 9.00 -> 9.40, thicker (4.4 %), rate 0, next 2033-12-31.
    const Trend trend({survey(1, "2020-01-01", {10.00f, 8.00f, 7.00f, 9.00f}),
                       survey(2, "2024-01-01", {9.00f, 7.00f, 5.80f, 9.40f})},
                      inputs(6.0));
    const Summary& s = trend.summary();
    QCOMPARE(trend.point(0).nextInspection, QDate(2029, 12, 31));
    QCOMPARE(trend.point(1).nextInspection, QDate(2025, 12, 31));
    QCOMPARE(s.worstPoint, 3);
    QCOMPARE(s.earliestNextInspection, QDate(2024, 1, 1));
    QCOMPARE(s.earliestPoint, 3);
    QCOMPARE(s.belowMinimum, 1);
    QCOMPARE(s.thickerWarnings, 1);
    QCOMPARE(s.flagged, 2);
    QList<bool> worst;
    for (int p = 0; p < trend.pointCount(); ++p)
        worst << trend.point(p).worst;
    QCOMPARE(worst, (QList<bool>{false, false, true, false}));
    const QStringList lines = trend.summaryLines();
    QVERIFY2(
        lines.contains(QStringLiteral("Worst point: 3, 0.300 mm/year, below minimum at 5.80 mm.")),
        qPrintable(lines.join('\n')));
    QVERIFY(lines.contains(QStringLiteral("Below minimum (6.00 mm): 1 point.")));
    QVERIFY(lines.contains(QStringLiteral("Earliest next inspection: 2024-01-01 (point 3).")));
    QVERIFY(lines.contains(QStringLiteral("Points flagged: 2.")));
    QVERIFY(lines.contains(QStringLiteral("Thicker than before: 1 point.")));
}

void TrendTest::inputsChangedAfterwards()
{
    // Same points without point 3 below: at minimum 5.00 point 2 (life 8, next 2028-01-01) is
    // worst; with no minimum, the fastest rate decides (points 1 and 2 tie at 0.25: the first).
    Trend trend({survey(1, "2020-01-01", {10.00f, 8.00f}), survey(2, "2024-01-01", {9.00f, 7.00f})},
                inputs(5.0));
    QCOMPARE(trend.summary().worstPoint, 2);
    QCOMPARE(trend.point(1).nextInspection, QDate(2028, 1, 1));
    trend.setInputs(inputs(7.5));
    QCOMPARE(trend.summary().worstPoint, 2);
    QCOMPARE(trend.summary().belowMinimum, 1);
    QVERIFY(trend.point(1).flags & BelowMinimum);
    trend.setInputs(inputs(none, 4.0));
    QCOMPARE(trend.summary().belowMinimum, 0);
    QCOMPARE(trend.point(1).flags, uint(NoFlag));
    QCOMPARE(trend.summary().worstPoint, 1);
    // 4 years = 1461 days from 2024-01-01.
    QCOMPARE(trend.summary().earliestNextInspection, QDate(2028, 1, 1));
}

void TrendTest::fullGroupsOfPoints()
{
    // Three surveys of 65 535 points, the last point thinning 0.05 mm in each 4 years.
    std::vector<float> a(65535, 12.00f), b(65535, 12.00f), c(65535, 12.00f);
    b.back() = 11.95f;
    c.back() = 11.90f;
    const Trend trend(
        {survey(1, "2016-01-01", a), survey(2, "2020-01-01", b), survey(3, "2024-01-01", c)},
        inputs(10.0));
    QCOMPARE(trend.pointCount(), 65535);
    // (12.00 - 11.90) / 8 = 0.0125; short (11.95 - 11.90) / 4 = 0.0125; life 1.90 / 0.0125 = 152.
    COMPARE_FIGURE(trend.point(65534).rate, 0.0125);
    COMPARE_FIGURE(trend.point(65534).remainingLife, 152.0);
    QCOMPARE(trend.summary().worstPoint, 65535);
    QCOMPARE(tableCell(trend, 65534, 0), QStringLiteral("65535"));
}

void TrendTest::tableText()
{
    const Trend trend({survey(3, "2024-01-01", {9.00f}), survey(1, "2020-01-01", {10.00f}),
                       survey(2, "2023-10-01", {9.20f})},
                      inputs(8.0));
    QCOMPARE(tableHeader(trend),
             (QStringList{"Point", "2020-01-01 group 1 (mm)", "2023-10-01 group 2 (mm, left out)",
                          "2024-01-01 group 3 (mm)", "Loss (mm)", "Long-term rate (mm/year)",
                          "Short-term rate (mm/year)", "Rate used (mm/year)",
                          "Remaining life (years)", "Next inspection", "Flag"}));
    // (10.00 - 9.00) / 4 = 0.25; life 1.00 / 0.25 = 4, next in 2 years = 730.5 days: 2025-12-31.
    QCOMPARE(tableRow(trend, 0),
             (QStringList{"1", "10.00", "9.20", "9.00", "1.00", "0.250", "0.250", "0.250", "4.0",
                          "2025-12-31", "close survey left out"}));
    QCOMPARE(flagText(ThickerError | BelowMinimum, 0.125),
             QStringLiteral("thicker 12.5 %: measure again; below minimum"));
}

QTEST_GUILESS_MAIN(TrendTest)
#include "TrendTest.moc"
