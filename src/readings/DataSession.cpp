/*
 * Holds the readings of one run and changes them only through its methods, each of which emits a
 * signal afterwards so that views can redraw. Live readings, file blocks and loaded groups are
 * handed to free functions that fill dataRec or fileSlots. Replacing the data set resets its page
 * to the start before the signal goes out.
 */
#include "readings/DataSession.h"

#include "readings/data/LiveReadings.h"

namespace sonmetra::readings {

DataSession::DataSession(int storedFiles, QObject* parent) : QObject(parent), fileSlots(storedFiles)
{
    setObjectName(QStringLiteral("session"));
    // Nothing can be connected yet during construction, so clearing here emits no signal.
    ClearDataSet(dataRec);
}

void DataSession::startUp()
{
    ClearDataSet(dataRec);
    limitState = TLimitState{};
    emit cleared();
    emit limitsChanged();
}

void DataSession::clear()
{
    ClearDataSet(dataRec);
    emit cleared();
}

void DataSession::startLiveReadings()
{
    dataRec.Source = dsInstrument;
    emit sourceChanged();
}

void DataSession::appendLiveReading(float millimetres)
{
    storeLiveReading(dataRec, millimetres);
    emit readingAppended();
}

void DataSession::clearFileSlots()
{
    ClearFileSlots(fileSlots);
    emit fileSlotsChanged();
}

void DataSession::storeFileBlock(int file, const QList<float>& millimetres)
{
    sonmetra::storeFileBlock(fileSlots, file, millimetres);
    emit fileSlotsChanged();
}

void DataSession::takeFileSlot(int slot)
{
    copySlotToDataSet(fileSlots[slot], dataRec);
    dataRec.Source = dsInstrument;
    // The page is reset before the signal, so listeners already see the first page.
    toFirstPage();
    emit dataSetReplaced();
}

void DataSession::takeLoadedGroup(const LoadedGroup& group)
{
    sonmetra::takeLoadedGroup(group, dataRec);
    dataRec.Source = dsDatabase;
    toFirstPage();
    emit dataSetReplaced();
}

void DataSession::keepSaveParameters(quint16 velocity, quint8 sensor, const QString& material)
{
    dataRec.Velocity = velocity;
    dataRec.Sensor = sensor;
    dataRec.Material = material;
    emit parametersChanged();
}

void DataSession::setLimits(const TLimitState& limits)
{
    limitState = limits;
    emit limitsChanged();
}

void DataSession::pageBack()
{
    // PageEnd never drops below PageSize, so a full page stays in view; with 25 readings it moves
    // between 10 and 25.
    if (dataRec.PageEnd <= PageSize)
        return;
    --dataRec.PageEnd;
    emit pageMoved(-1);
}

void DataSession::pageForward()
{
    if (dataRec.PageEnd >= dataRec.Count)
        return;
    ++dataRec.PageEnd;
    emit pageMoved(1);
}

void DataSession::toFirstPage()
{
    // Example: 25 readings give a PageEnd of 10, and 4 readings give 4.
    dataRec.PageEnd = dataRec.Count > PageSize ? PageSize : dataRec.Count;
}

} // namespace sonmetra::readings
