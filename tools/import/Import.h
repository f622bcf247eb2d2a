#pragma once

#include "Source.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace sonmetra::importer {

// A kind of source row that the measurement database cannot hold, left out of the import.
struct LeftOut
{
    QString what; // "readings of no group", ...
    qint64 count = 0;
    QStringList examples; // the first few, by group and reading number
};

// The groups and readings to import and what is left out, before any number is given.
struct Plan
{
    struct Group
    {
        SourceGroup row;
        // (DID, reading) in DID order; a NULL reading is kept as NULL.
        std::vector<std::pair<int, std::optional<double>>> readings;
    };
    std::vector<Group> groups; // in the order of their source numbers
    qint64 readingCount = 0;
    std::vector<LeftOut> leftOut; // only the kinds that occur
};

// Sorts the source's rows into the plan. A value the database cannot hold in a row it keeps (a
// sensor outside 0 to 255, a velocity outside -32768 to 32767, a text longer than 50
// characters) throws PlatformError naming the group and the column.
Plan planImport(const SourceData& source, const QString& sourceName);

// The numbers the groups got, in the plan's order.
struct Outcome
{
    std::vector<qint64> numbers;
    bool kept = true; // the source's numbers were kept
};

// Writes the plan into the measurement database at `destination` in one transaction, numbering
// the groups: their own numbers into a database without groups, on after the largest one
// otherwise. A missing destination is created from the schema, and only a finished import takes
// its name. With `dryRun` nothing is created or written and the numbers are those a real run
// would give. Every refusal throws PlatformError and leaves the destination as it was. `progress`
// hears the fraction of readings written now and then.
Outcome writeImport(const Plan& plan, const QString& destination, bool dryRun,
                    const Progress& progress);

// The summary on standard output.
QString summaryText(const Plan& plan, const Outcome& outcome, const QString& sourceName,
                    const QString& destinationName, bool dryRun);

} // namespace sonmetra::importer
