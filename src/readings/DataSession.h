#pragma once

#include "readings/data/DataSet.h"
#include "readings/data/FileSlots.h"
#include "readings/data/LimitState.h"

#include <QList>
#include <QObject>

namespace sonmetra::readings {

// The readings of one run of the program: the data set `DataRec` with its page, the limit state
// and the downloaded `FileSlots`. They change only through the operations below, and each
// operation announces itself by a signal, so whoever shows them listens instead of being told.
class DataSession : public QObject
{
    Q_OBJECT

public:
    // The session keeps a file slot for each of the `storedFiles` files of the gauge.
    explicit DataSession(int storedFiles, QObject* parent = nullptr);

    const TDataRec& DataRec() const { return dataRec; }
    const TLimitState& limits() const { return limitState; }
    const TFileSlots& FileSlots() const { return fileSlots; }
    bool OutOfBounds(float v) const { return sonmetra::OutOfBounds(limitState, v); }

    // The start-up state: an empty data set and the default limits with the prompt off.
    void startUp();
    // Empties the data set (ClearDataSet).
    void clear();
    // A live measurement begins: the data set's readings come from the instrument.
    void startLiveReadings();
    // One live reading (mm) appended, or at the cap put in the last place.
    void appendLiveReading(float millimetres);
    // A download begins: the slots are emptied.
    void clearFileSlots();
    // A block of the instrument's file `file` (0-based), its readings in mm.
    void storeFileBlock(int file, const QList<float>& millimetres);
    // The downloaded file in `slot` (1..the number of slots) becomes the data set, shown from its
    // first page.
    void takeFileSlot(int slot);
    // A stored group becomes the data set, shown from its first page.
    void takeLoadedGroup(const LoadedGroup& group);
    // The parameters of a completed save become the defaults of the next one.
    void keepSaveParameters(quint16 velocity, quint8 sensor, const QString& material);
    void setLimits(const TLimitState& limits);
    // The page moves by one reading; nothing happens at either end.
    void pageBack();
    void pageForward();

signals:
    // The data set is empty now.
    void cleared();
    // A live reading was stored; the page ends with it.
    void readingAppended();
    // The data set holds other readings now, its page at the start.
    void dataSetReplaced();
    void sourceChanged();
    void fileSlotsChanged();
    void parametersChanged();
    void limitsChanged();
    // The page moved by `step` readings (+1 forward, -1 back).
    void pageMoved(int step);

private:
    // The first page of the data set: readings 1 to 10, or as many as there are.
    void toFirstPage();

    TDataRec dataRec;
    TLimitState limitState;
    TFileSlots fileSlots;
};

} // namespace sonmetra::readings
