#pragma once

#include "readings/data/DataSet.h"

#include <initializer_list>

namespace sonmetra::test {

// A loaded group holding the given readings, with no other parameters.
LoadedGroup groupOf(std::initializer_list<float> values);

// Readings 1..count all equal to value.
LoadedGroup groupOf(int count, float value);

// Readings 1..count equal to 1, 2, 3, ... mm.
LoadedGroup ascendingGroup(int count);

// Makes readings 1..n of `rec` the group's readings (Count = n); nothing else changes.
void setReadings(TDataRec& rec, const LoadedGroup& group);

} // namespace sonmetra::test
