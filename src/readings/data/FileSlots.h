#pragma once

#include "readings/data/DataSet.h"

#include <QList>

#include <vector>

namespace sonmetra {

inline constexpr int FileSlotCapacity = 100;

// One file downloaded from the instrument.
struct TFileSlot
{
    quint8 Count = 0;
    OneBasedReadings<FileSlotCapacity> Readings;
};

// Slot k (1..count()) holds the instrument's file k - 1; there is one slot for each file the
// gauge stores.
struct TFileSlots
{
    explicit TFileSlots(int count) : items(static_cast<std::size_t>(count)) {}

    std::vector<TFileSlot> items;

    int count() const { return static_cast<int>(items.size()); }
    TFileSlot& operator[](int k) { return items[static_cast<std::size_t>(k - 1)]; }
    const TFileSlot& operator[](int k) const { return items[static_cast<std::size_t>(k - 1)]; }
};

void ClearFileSlots(TFileSlots& files);

// Appends the block's readings (mm) to the slot of the instrument's file `file` (0-based); a file
// without a slot is no file of this gauge, and nothing is stored. A full slot keeps its 100th
// reading replaced by the newest.
void storeFileBlock(TFileSlots& files, int file, const QList<float>& millimetres);

// Makes the slot's readings the readings of the data set; the rest of the set is left as it is.
void copySlotToDataSet(const TFileSlot& slot, TDataRec& rec);

} // namespace sonmetra
