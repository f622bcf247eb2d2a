/*
 * Produces one simulated reading at a time: the nominal thickness, doubled or cut to 0.6 of itself
 * for an outlier, plus normal noise, then rounded to counts and clamped to the model's range.
 */
#include "ReadingGenerator.h"

#include <algorithm>
#include <cmath>

namespace sonmetra::sim {

ReadingGenerator::ReadingGenerator(double nominalMm, quint32 seed, const link::GaugeModel& model)
    : nominal(nominalMm), gauge(model), random(seed)
{
}

quint32 ReadingGenerator::next()
{
    double mm = nominal;
    if (chance(random) < OutlierChance)
        mm *= chance(random) < 0.5 ? 2.0 : 0.6;
    mm += noise(random);
    const long long count = std::llround(mm * gauge.countsPerMillimetre);
    return static_cast<quint32>(std::clamp<long long>(count, 0, gauge.largestCount()));
}

} // namespace sonmetra::sim
