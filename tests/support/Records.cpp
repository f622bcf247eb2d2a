#include "support/Records.h"

#include "readings/data/DataSet.h"
#include "readings/data/FileSlots.h"
#include "readings/data/LimitState.h"

namespace sonmetra::test {

void resetRecords()
{
    DataRec = TDataRec{};
    FileSlots = TFileSlots{};
    LimitOn = 0;
    UpperLimit = 0;
    LowerLimit = 0;
}

void setReadings(std::initializer_list<float> values)
{
    int k = 0;
    for (float v : values)
        DataRec.Readings[++k] = v;
    DataRec.Count = static_cast<quint16>(k);
}

void setReadings(int count, float value)
{
    for (int k = 1; k <= count; ++k)
        DataRec.Readings[k] = value;
    DataRec.Count = static_cast<quint16>(count);
}

void setAscendingReadings(int count)
{
    for (int k = 1; k <= count; ++k)
        DataRec.Readings[k] = static_cast<float>(k);
    DataRec.Count = static_cast<quint16>(count);
}

} // namespace sonmetra::test
