#include "readings/data/FileSlots.h"

#include "readings/data/LiveReadings.h"

namespace sonmetra {

void ClearFileSlots(TFileSlots& files)
{
    for (TFileSlot& slot : files.items)
        slot.Count = 0;
}

int slotForAddress(quint8 address)
{
    const int slot = static_cast<quint8>(address + 1);
    return slot >= 1 && slot <= FileSlotCount ? slot : 1;
}

void storeFileBlock(TFileSlots& files, quint8 address, const QList<quint16>& hundredths)
{
    TFileSlot& slot = files[slotForAddress(address)];
    for (const quint16 raw : hundredths) {
        if (slot.Count < FileSlotCapacity)
            ++slot.Count;
        slot.Readings[slot.Count] = readingFromRaw(raw);
    }
}

void copySlotToDataSet(const TFileSlot& slot, TDataRec& rec)
{
    for (int k = 1; k <= slot.Count; ++k)
        rec.Readings[k] = slot.Readings[k];
    rec.Count = slot.Count;
}

} // namespace sonmetra
