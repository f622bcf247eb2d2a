#include "readings/data/LiveReadings.h"

namespace sonmetra {

bool storeLiveReading(TDataRec& rec, float millimetres)
{
    const bool grows = rec.Count < MaxReadings;
    if (grows)
        ++rec.Count;
    // Also at the cap: the view shows the page ending with the newest reading, and paging must
    // start from the page it shows.
    rec.PageEnd = rec.Count;
    rec.Readings[rec.Count] = millimetres;
    return grows;
}

} // namespace sonmetra
