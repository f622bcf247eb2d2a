/*
 * Fills and empties the instrument's file slots and copies one slot into the data set; slots count
 * from 1, instrument files from 0.
 */
#include "readings/data/FileSlots.h"

namespace sonmetra {

void ClearFileSlots(TFileSlots& files)
{
    for (TFileSlot& slot : files.items)
        slot.Count = 0;
}

void storeFileBlock(TFileSlots& files, int file, const QList<float>& millimetres)
{
    if (file < 0 || file >= files.count())
        return;
    TFileSlot& slot = files[file + 1];
    for (const float reading : millimetres) {
        // At 100 readings the count stops growing, so each further reading overwrites reading 100.
        if (slot.Count < FileSlotCapacity)
            ++slot.Count;
        slot.Readings[slot.Count] = reading;
    }
}

void copySlotToDataSet(const TFileSlot& slot, TDataRec& rec)
{
    for (int k = 1; k <= slot.Count; ++k)
        rec.Readings[k] = slot.Readings[k];
    rec.Count = slot.Count;
}

} // namespace sonmetra
