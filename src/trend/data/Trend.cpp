/*
 * Builds the trend of a component from its surveys. The constructor refuses untimed surveys and
 * fewer than two, sorts them by time, marks surveys too close to a later kept one, computes each
 * point's rates once, then assesses the points against the operator's inputs. setInputs reruns
 * only the assessment, which resets and recomputes the figures and counts that depend on the
 * inputs; rates and left-out surveys stay as first computed. Readings are compared in whole
 * hundredths of a millimetre so that flags do not hang on float noise. summaryLines turns the
 * totals and the worst point's figures into translated lines.
 */
#include "trend/data/Trend.h"

#include "platform/error/PlatformError.h"

#include <QCoreApplication>
#include <algorithm>
#include <optional>
#include <tuple>

namespace sonmetra::trend {

namespace {

// Milliseconds in a day, used to turn a time of day into a fraction of a day.
constexpr qint64 MSecsPerDay = 86'400'000;

// A reading in hundredths of a millimetre, the gauge's resolution, so that comparisons between
// readings are exact; 0 or less is a reading the gauge failed to take.
qint64 hundredths(float reading)
{
    // Rounds to the nearest hundredth: 4.56f, stored as about 4.5599999, gives 455.99999 and
    // rounds to 456.
    return std::llround(double(reading) * 100.0);
}

// The day alone in ISO form; the time of day is dropped.
QString dayText(const QDateTime& time)
{
    return time.date().toString(Qt::ISODate);
}

// Joins group numbers with a comma and a space, as "3, 7".
QString groupList(const std::vector<qint64>& groups)
{
    QStringList numbers;
    for (const qint64 group : groups)
        numbers << QString::number(group);
    return numbers.join(QStringLiteral(", "));
}

// The full stop after a summary line built of parts.
QString sentenceEnd()
{
    // Translated on its own so that a language can end a sentence with another mark.
    return QCoreApplication::translate("sonmetra::trend", ".", "the end of a summary line");
}

// Count 1 takes its own singular text rather than "%1 points".
QString pointsText(int count)
{
    return count == 1 ? QCoreApplication::translate("sonmetra::trend", "1 point")
                      : QCoreApplication::translate("sonmetra::trend", "%1 points").arg(count);
}

// Thicker than `earlier` by more than the warning fraction, in whole hundredths.
bool muchThicker(qint64 earlier, qint64 last)
{
    // Compared in doubles of hundredths: earlier 500 and last 551 give 51 > 50, true; last 550
    // gives 50 > 50, false, so exactly 10 % thicker stays a warning.
    return double(last - earlier) > ThickerWarningFraction * double(earlier);
}

} // namespace

double yearsBetween(const QDateTime& from, const QDateTime& to)
{
    // Calendar days and clock time, so a change to or from summer time moves nothing.
    const qint64 days = from.date().daysTo(to.date());
    // The clock part may be negative: from 18:00 to 06:00 the next day gives 1 day minus 0.5 day,
    // so half a day.
    const qint64 clock =
        qint64(to.time().msecsSinceStartOfDay()) - from.time().msecsSinceStartOfDay();
    // For example, 365 calendar days give 365 / 365.25, about 0.9993 years.
    return (double(days) + double(clock) / MSecsPerDay) / DaysPerYear;
}

QDate dateAfter(const QDateTime& from, double years)
{
    // Adds the start's time of day so that fractions carry across midnight: from 18:00 (0.75 day),
    // 0.5 day more gives 1.25 and lands on the next day.
    const double days =
        years * DaysPerYear + double(from.time().msecsSinceStartOfDay()) / MSecsPerDay;
    // The figures come from hundredths through divisions: 16 years may come out as 15.999...,
    // which must not move the date a day earlier.
    return from.date().addDays(qint64(std::floor(days + 1e-6)));
}

Trend::Trend(std::vector<Survey> surveys, const Inputs& inputs)
    : ordered(std::move(surveys)), given(inputs)
{
    // Collected before anything throws, so that the error names every untimed group.
    std::vector<qint64> untimed;
    for (const Survey& survey : ordered) {
        if (!survey.time.isValid())
            untimed.push_back(survey.group);
    }
    // One untimed group and several take different sentences.
    if (untimed.size() == 1) {
        throw PlatformError(
            QCoreApplication::translate("sonmetra::trend",
                                        "Group %1 has no test time, so it cannot be placed "
                                        "among the surveys.")
                .arg(untimed.front()));
    }
    if (!untimed.empty()) {
        throw PlatformError(
            QCoreApplication::translate("sonmetra::trend",
                                        "Groups %1 have no test time, so they cannot be placed "
                                        "among the surveys.")
                .arg(groupList(untimed)));
    }
    // Checked after the times, so a missing time is reported even when too few surveys are given.
    if (ordered.size() < 2) {
        throw PlatformError(
            ordered.size() == 1
                ? QCoreApplication::translate("sonmetra::trend",
                                              "A trend needs at least two surveys; 1 was given.")
                : QCoreApplication::translate("sonmetra::trend",
                                              "A trend needs at least two surveys; %1 were given.")
                      .arg(ordered.size()));
    }
    // A stable sort keeps surveys of equal time in the order given; the later of them is then the
    // one kept.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const Survey& a, const Survey& b) { return a.time < b.time; });
    // The order matters: computeRates reads the used marks, and assess reads the figures
    // computeRates leaves.
    leaveOutCloseSurveys();
    computeRates();
    assess();
}

void Trend::setInputs(const Inputs& inputs)
{
    // Rates do not depend on the inputs, so only assess is rerun.
    given = inputs;
    assess();
}

double Trend::thickness(int survey, int index) const
{
    const std::vector<float>& readings = ordered[std::size_t(survey)].readings;
    // An index past a survey's readings gives NaN, since surveys may hold different numbers of
    // points.
    if (index < 0 || std::size_t(index) >= readings.size() ||
        !std::isfinite(readings[std::size_t(index)]))
        return NoValue;
    const qint64 h = hundredths(readings[std::size_t(index)]);
    // A reading of 0.00 or less gives NaN, so a failed reading counts as missing everywhere.
    return h > 0 ? double(h) / 100.0 : NoValue;
}

void Trend::leaveOutCloseSurveys()
{
    // From the newest back: a survey within six months of the next one kept is left out, so the
    // newer reading of a close pair always counts and the kept surveys stand well apart.
    used.assign(ordered.size(), true);
    // The newest survey is always kept.
    int kept = int(ordered.size()) - 1;
    for (int s = kept - 1; s >= 0; --s) {
        // Compared with the last survey kept, not the next one: at months 0, 4 and 8, month 8 is
        // kept, 4 is left out (4 + 6 > 8), and 0 is kept (0 + 6 is not after 8).
        if (ordered[std::size_t(s)].time.addMonths(CloseSurveyMonths) >
            ordered[std::size_t(kept)].time) {
            used[std::size_t(s)] = false;
            // Inserted at the front so that, walking backwards, the list ends in time order.
            totals.leftOut.insert(totals.leftOut.begin(), LeftOutSurvey{s, kept});
        } else {
            kept = s;
        }
    }
    totals.surveysUsed = int(std::count(used.begin(), used.end(), true));
}

void Trend::computeRates()
{
    // The point count is the longest readings vector of any survey.
    std::size_t points = 0;
    for (const Survey& survey : ordered) {
        points = std::max(points, survey.readings.size());
        for (const float reading : survey.readings) {
            // Counts zero readings in every survey, used or left out.
            if (std::isfinite(reading) && hundredths(reading) <= 0)
                ++totals.zeroReadings;
        }
    }
    figures.assign(points, PointFigures{});
    totals.points = int(points);
    const int surveys = int(ordered.size());
    for (int p = 0; p < int(points); ++p) {
        PointFigures& f = figures[std::size_t(p)];
        for (int s = 0; s < surveys; ++s) {
            // A missing reading neither counts nor sets the close-survey flag.
            if (std::isnan(thickness(s, p)))
                continue;
            if (!used[std::size_t(s)]) {
                // The flag records a reading that was held but not used.
                f.flags |= CloseSurveyLeftOut;
                continue;
            }
            if (f.firstSurvey < 0)
                f.firstSurvey = s;
            // After the loop, previousSurvey is the second-to-last used survey holding the point.
            f.previousSurvey = f.lastSurvey;
            f.lastSurvey = s;
        }
        // No used reading: every figure of the point stays NaN.
        if (f.lastSurvey < 0)
            continue;
        f.first = thickness(f.firstSurvey, p);
        f.last = thickness(f.lastSurvey, p);
        // One used reading: first and last are the same and there is no rate.
        if (f.previousSurvey < 0) {
            ++totals.pointsWithoutRate;
            continue;
        }
        const double previous = thickness(f.previousSurvey, p);
        const QDateTime& lastTime = ordered[std::size_t(f.lastSurvey)].time;
        f.loss = f.first - f.last;
        f.longTerm =
            (f.first - f.last) / yearsBetween(ordered[std::size_t(f.firstSurvey)].time, lastTime);
        // With 6.00 read a year before a last reading of 5.80, the short-term rate is 0.20
        // mm/year.
        f.shortTerm = (previous - f.last) /
                      yearsBetween(ordered[std::size_t(f.previousSurvey)].time, lastTime);
        // The thicknesses came from hundredths divided by 100, so this recovers the same whole
        // hundredths.
        const qint64 firstH = hundredths(float(f.first));
        const qint64 previousH = hundredths(float(previous));
        const qint64 lastH = hundredths(float(f.last));
        if (lastH > firstH || lastH > previousH) {
            // First 500, previous 520, last 530: max(30/500, 10/520) is 0.06, and neither is over
            // 10 %, so a warning.
            f.thicker = std::max(double(lastH - firstH) / double(firstH),
                                 double(lastH - previousH) / double(previousH));
            f.flags |= (muchThicker(firstH, lastH) || muchThicker(previousH, lastH))
                           ? ThickerError
                           : ThickerWarning;
        }
        // A wall does not grow back: a thicker reading is scatter, and its rate is none.
        f.longTerm = std::max(f.longTerm, 0.0);
        f.shortTerm = std::max(f.shortTerm, 0.0);
        // The faster of the two rates decides the remaining life.
        f.rate = std::max(f.longTerm, f.shortTerm);
    }
}

void Trend::assess()
{
    const std::optional<double> minimum = given.minimumThickness;
    Summary& t = totals;
    // Reset because assess runs again on each change of inputs.
    t.worstPoint = 0;
    t.earliestNextInspection = QDate();
    t.earliestPoint = 0;
    t.belowMinimum = t.thickerWarnings = t.thickerErrors = t.flagged = 0;
    // The worst point: below the minimum (most below first), then the shortest remaining life,
    // then the fastest rate.
    using Rank = std::tuple<int, double, double>;
    std::optional<Rank> worstRank;
    for (int p = 0; p < int(figures.size()); ++p) {
        PointFigures& f = figures[std::size_t(p)];
        // Only BelowMinimum depends on the inputs; the thicker and close-survey flags from
        // computeRates stay.
        f.flags &= ~unsigned(BelowMinimum);
        f.worst = false;
        f.remainingLife = NoValue;
        f.nextInspection = QDate();
        if (f.lastSurvey < 0)
            continue;
        const QDateTime& lastTime = ordered[std::size_t(f.lastSurvey)].time;
        // Strictly below: a last reading equal to the minimum gets a remaining life of 0 but falls
        // under the rate branch.
        const bool below = minimum && f.last < *minimum;
        if (below) {
            f.flags |= BelowMinimum;
            f.remainingLife = 0;
            f.nextInspection = lastTime.date();
        } else if (minimum && f.hasRate() && f.rate > 0) {
            // Last 6.00, minimum 4.00 and rate 0.25 give 8 years; half of that, 4, is under a
            // 10-year interval, so the next inspection is 4 years after the last survey.
            f.remainingLife = (f.last - *minimum) / f.rate;
            f.nextInspection =
                dateAfter(lastTime, std::min(f.remainingLife / 2, given.maximumInterval));
        } else {
            // No minimum, or no thinning: the next inspection comes a full maximum interval later.
            f.nextInspection = dateAfter(lastTime, given.maximumInterval);
        }
        // The strict comparison keeps the lowest point number when dates tie.
        if (!t.earliestNextInspection.isValid() || f.nextInspection < t.earliestNextInspection) {
            t.earliestNextInspection = f.nextInspection;
            t.earliestPoint = p + 1;
        }
        t.belowMinimum += below ? 1 : 0;
        t.thickerWarnings += (f.flags & ThickerWarning) ? 1 : 0;
        t.thickerErrors += (f.flags & ThickerError) ? 1 : 0;
        t.flagged += (f.flags & (ThickerWarning | ThickerError | BelowMinimum)) ? 1 : 0;
        // Only points below the minimum or thinning compete for worst.
        if (!below && !(f.hasRate() && f.rate > 0))
            continue;
        // Tuples compare in order: below comes first, ranked by how far below (most negative
        // first); the others by the shortest life, infinite without a minimum; then by the larger
        // rate, through its negation.
        const Rank rank{below ? 0 : 1,
                        below
                            ? f.last - *minimum
                            : (std::isnan(f.remainingLife) ? std::numeric_limits<double>::infinity()
                                                           : f.remainingLife),
                        -f.rate};
        if (!worstRank || rank < *worstRank) {
            worstRank = rank;
            t.worstPoint = p + 1;
        }
    }
    // A second pass, since the worst point and earliest date are known only after the first.
    for (int p = 0; p < int(figures.size()); ++p) {
        PointFigures& f = figures[std::size_t(p)];
        // Sharing the earliest date counts only for points with a remaining life, so points on the
        // maximum interval alone are not marked.
        f.worst = (f.flags & BelowMinimum) || p + 1 == t.worstPoint ||
                  (!std::isnan(f.remainingLife) && f.nextInspection == t.earliestNextInspection);
    }
}

QStringList Trend::summaryLines() const
{
    const Summary& t = totals;
    QStringList lines;
    // The newest survey is always used, so a used survey is always found.
    const auto firstUsed = std::find(used.begin(), used.end(), true) - used.begin();
    lines << QCoreApplication::translate("sonmetra::trend",
                                         "Surveys: %1 used of %2, from %3 to %4.")
                 .arg(t.surveysUsed)
                 .arg(ordered.size())
                 .arg(dayText(ordered[std::size_t(firstUsed)].time), dayText(ordered.back().time));
    for (const LeftOutSurvey& out : t.leftOut) {
        const Survey& survey = ordered[std::size_t(out.survey)];
        const Survey& later = ordered[std::size_t(out.closeTo)];
        lines << QCoreApplication::translate(
                     "sonmetra::trend",
                     "Group %1 (%2) left out of the rates: less than six months before "
                     "group %3 (%4).")
                     .arg(survey.group)
                     .arg(dayText(survey.time))
                     .arg(later.group)
                     .arg(dayText(later.time));
    }
    // When every earlier survey is left out, no point can have a rate.
    if (t.surveysUsed < 2)
        lines << QCoreApplication::translate("sonmetra::trend",
                                             "One survey left in use: no rates.");
    QString points = QCoreApplication::translate("sonmetra::trend", "Points: %1").arg(t.points);
    if (t.pointsWithoutRate > 0)
        points += QCoreApplication::translate(
                      "sonmetra::trend", ", %1 without a rate (read in fewer than two surveys)")
                      .arg(t.pointsWithoutRate);
    lines << points + sentenceEnd();
    if (t.zeroReadings > 0) {
        lines << QCoreApplication::translate(
                     "sonmetra::trend",
                     "Readings of 0.00 (failed on the gauge) taken as missing: %1.")
                     .arg(t.zeroReadings);
    }
    // worstPoint 0 means no point is below the minimum or thinning.
    if (t.worstPoint == 0) {
        lines << QCoreApplication::translate("sonmetra::trend",
                                             "Worst point: none; no point thins.");
    } else {
        const PointFigures& w = figures[std::size_t(t.worstPoint - 1)];
        QString worst =
            QCoreApplication::translate("sonmetra::trend", "Worst point: %1, %2 mm/year")
                .arg(t.worstPoint)
                .arg(QString::number(w.rate, 'f', 3));
        // Below the minimum is shown in place of the remaining life.
        if (w.flags & BelowMinimum)
            worst += QCoreApplication::translate("sonmetra::trend", ", below minimum at %1 mm")
                         .arg(QString::number(w.last, 'f', 2));
        else if (!std::isnan(w.remainingLife))
            worst += QCoreApplication::translate("sonmetra::trend", ", remaining life %1 years")
                         .arg(QString::number(w.remainingLife, 'f', 1));
        lines << worst + sentenceEnd();
    }
    if (t.earliestNextInspection.isValid()) {
        lines << QCoreApplication::translate("sonmetra::trend",
                                             "Earliest next inspection: %1 (point %2).")
                     .arg(t.earliestNextInspection.toString(Qt::ISODate))
                     .arg(t.earliestPoint);
    }
    // The below-minimum count is shown only when a minimum was given.
    if (given.minimumThickness) {
        lines << QCoreApplication::translate("sonmetra::trend", "Below minimum (%1 mm): %2.")
                     .arg(QString::number(*given.minimumThickness, 'f', 2),
                          pointsText(t.belowMinimum));
    } else {
        lines << QCoreApplication::translate("sonmetra::trend",
                                             "No minimum thickness given: no remaining life.");
    }
    if (t.flagged > 0)
        lines
            << QCoreApplication::translate("sonmetra::trend", "Points flagged: %1.").arg(t.flagged);
    // Warnings and errors are counted together, then errors named apart.
    if (t.thickerWarnings + t.thickerErrors > 0) {
        QString thicker = QCoreApplication::translate("sonmetra::trend", "Thicker than before: %1")
                              .arg(pointsText(t.thickerWarnings + t.thickerErrors));
        if (t.thickerErrors > 0)
            thicker += QCoreApplication::translate("sonmetra::trend",
                                                   ", %1 by more than 10 % (measure again)")
                           .arg(t.thickerErrors);
        lines << thicker + sentenceEnd();
    }
    return lines;
}

} // namespace sonmetra::trend
