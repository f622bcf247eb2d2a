#pragma once

#include "platform/db/Connection.h"
#include "platform/db/Table.h"
#include "trend/data/Survey.h"

#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

namespace sonmetra {

struct TDataRec;

namespace exporter {

// One row of [group] as the Data Management grid holds it, with the number of its readings.
struct GroupSummary
{
    qint64 gid = 0;
    QVariant time;
    QVariant velocity;
    QVariant sensor;
    QVariant material;
    QVariant comments;
    qint64 readings = 0;
};

// A measurement database opened for reading only: it is never created, written or given a
// journal, and it is read as it stood when it was opened. Every failure throws PlatformError with
// the text the user reads.
class MeasurementFile
{
public:
    // Refuses a missing file, a file that is no SQLite database (an Access file told apart), one
    // another program holds (the viewer while its Data Management is open), and an SQLite file
    // without the measurement tables.
    explicit MeasurementFile(const QString& path);

    // Every group in the order of its number, its values as stored.
    std::vector<GroupSummary> groups();
    // The stored values of a group's readings, in the order of their numbers, as the file holds
    // them. Refuses a group that does not exist.
    std::vector<QVariant> storedReadings(qint64 gid);
    // The group made a data set exactly as the viewer loads it, through the group table as the
    // viewer opens it. Refuses a group that does not exist, a NULL the report would need, and
    // whatever the viewer refuses.
    std::unique_ptr<TDataRec> loadedDataSet(qint64 gid);
    // The groups as surveys of a trend, read as Data Management reads them. Refuses a group that
    // does not exist.
    std::vector<trend::Survey> surveys(const std::vector<qint64>& gids);

private:
    db::Connection connection;
    db::Table groupTable;

    // Makes the group the current row of the group table; refuses one that does not exist.
    void selectGroupRow(qint64 gid);
};

} // namespace exporter
} // namespace sonmetra
