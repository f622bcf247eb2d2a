#pragma once

#include "trend/data/Survey.h"

#include <QDate>
#include <QStringList>

#include <cmath>
#include <limits>
#include <vector>

namespace sonmetra::trend {

inline constexpr double DaysPerYear = 365.25;
// Surveys closer than this give rates that measurement scatter dominates.
inline constexpr int CloseSurveyMonths = 6;
// Up to this much thicker than before is scatter worth a look; more asks for a re-measurement.
inline constexpr double ThickerWarningFraction = 0.10;

enum PointFlag : unsigned
{
    NoFlag = 0,
    ThickerWarning = 1,     // thicker than before by up to 10 %
    ThickerError = 2,       // thicker than before by more than 10 %: measure again
    BelowMinimum = 4,       // the last reading is below the minimum thickness
    CloseSurveyLeftOut = 8, // a reading of the point was in a survey left out as too close
};

inline constexpr double NoValue = std::numeric_limits<double>::quiet_NaN();

// The figures of one measurement point. A figure that cannot be had is NaN (or an invalid date).
struct PointFigures
{
    int firstSurvey = -1; // surveys (in time order) of the first, previous and last reading used
    int previousSurvey = -1;
    int lastSurvey = -1;
    double first = NoValue; // mm
    double last = NoValue;
    double loss = NoValue;      // first - last, mm
    double longTerm = NoValue;  // mm/year, 0 when thicker
    double shortTerm = NoValue; // mm/year, 0 when thicker
    double rate = NoValue;      // the larger of the two
    double thicker = 0;         // the largest fraction by which the last reading exceeds one before
    double remainingLife = NoValue; // years
    QDate nextInspection;
    unsigned flags = NoFlag;
    bool worst = false; // among the points that decide how soon the component is looked at

    bool hasRate() const { return !std::isnan(rate); }
};

struct LeftOutSurvey
{
    int survey = -1;  // index in time order
    int closeTo = -1; // the later survey it is too close to
};

struct Summary
{
    int surveysUsed = 0;
    std::vector<LeftOutSurvey> leftOut;
    int points = 0;
    int pointsWithoutRate = 0; // fewer than two readings in the surveys used
    int worstPoint = 0;        // point number; 0 when no point thins or is below the minimum
    QDate earliestNextInspection;
    int earliestPoint = 0;
    int belowMinimum = 0;
    int thickerWarnings = 0;
    int thickerErrors = 0;
    int flagged = 0;      // points with a thicker or below-minimum flag
    int zeroReadings = 0; // readings of 0.00 (failed on the gauge), taken as missing
};

// The trend of a component across its surveys. The rates come from the surveys alone; the
// remaining lives, inspection dates, flags against the minimum and the summary from the operator's
// inputs as well, so a change of inputs costs one pass over the points.
class Trend
{
public:
    // Refuses, with PlatformError naming the group, fewer than two surveys and a survey without a
    // test time (it cannot be placed in time). The surveys are put in time order.
    Trend(std::vector<Survey> surveys, const Inputs& inputs);

    void setInputs(const Inputs& inputs);
    const Inputs& inputs() const { return given; }

    const std::vector<Survey>& surveys() const { return ordered; }
    bool isUsed(int survey) const { return used[std::size_t(survey)]; }
    int pointCount() const { return int(figures.size()); }
    // Point k is figures(k - 1).
    const PointFigures& point(int index) const { return figures[std::size_t(index)]; }
    // Survey `survey`'s reading of point index `index` in mm, NaN when it holds none (or 0.00).
    double thickness(int survey, int index) const;
    const Summary& summary() const { return totals; }
    // The summary as the window and the report show it, one line per fact.
    QStringList summaryLines() const;

private:
    std::vector<Survey> ordered;
    std::vector<bool> used;
    std::vector<PointFigures> figures;
    Inputs given;
    Summary totals;

    void leaveOutCloseSurveys();
    void computeRates();
    void assess();
};

// Years between two times, a year being 365.25 days.
double yearsBetween(const QDateTime& from, const QDateTime& to);
// The day `years` after `from` (365.25 days each), the time of day dropped.
QDate dateAfter(const QDateTime& from, double years);

} // namespace sonmetra::trend
