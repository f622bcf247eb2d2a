#pragma once

#include "readings/data/DataSet.h"

namespace sonmetra {

// Appends one live reading and makes it the page end. Once the set holds MaxReadings, the newest
// replaces the last one. Returns true when the set grew.
bool storeLiveReading(TDataRec& rec, float millimetres);

} // namespace sonmetra
