#pragma once

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace sonmetra::trend {

// One survey of a component: a stored group's test parameters and its readings by point number.
// Reading k of every survey is measurement point k of the component.
struct Survey
{
    qint64 group = 0;
    QDateTime time; // invalid when the group holds no test time
    int velocity = 0;
    QString sensor;
    QString material;
    QString comments;
    std::vector<float> readings; // readings[k - 1] is point k; NaN where the group holds none
};

// What the operator gives besides the surveys.
struct Inputs
{
    std::optional<double> minimumThickness; // mm; none given, no remaining life
    double maximumInterval = 10.0;          // years between inspections at most

    friend bool operator==(const Inputs&, const Inputs&) = default;
};

} // namespace sonmetra::trend
