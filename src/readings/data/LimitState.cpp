/*
 * Checks readings against the prompt's limits; when it is on, a NaN is out.
 */
#include "readings/data/LimitState.h"

namespace sonmetra {

bool OutOfBounds(const TLimitState& limits, float v)
{
    return limits.LimitOn && (v > limits.UpperLimit || !(v >= limits.LowerLimit));
}

} // namespace sonmetra
