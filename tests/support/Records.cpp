/*
 * Builds LoadedGroup values for tests: from a list, from one repeated value, or counting up from
 * 1. setReadings then copies a group's readings into a TDataRec, starting at index 1.
 */
#include "support/Records.h"

namespace sonmetra::test {

LoadedGroup groupOf(std::initializer_list<float> values)
{
    LoadedGroup group;
    group.readings.assign(values);
    return group;
}

LoadedGroup groupOf(int count, float value)
{
    LoadedGroup group;
    group.readings.assign(static_cast<std::size_t>(count), value);
    return group;
}

LoadedGroup ascendingGroup(int count)
{
    LoadedGroup group;
    for (int k = 1; k <= count; ++k)
        group.readings.push_back(static_cast<float>(k));
    return group;
}

void setReadings(TDataRec& rec, const LoadedGroup& group)
{
    int k = 0;
    // Index 0 of Readings is left untouched, because readings are numbered from 1.
    for (float v : group.readings)
        rec.Readings[++k] = v;
    // The count is stored as a quint16, matching the record's Count.
    rec.Count = static_cast<quint16>(k);
}

} // namespace sonmetra::test
