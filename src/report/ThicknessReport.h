#pragma once

#include "platform/reportengine/Report.h"

#include <QDateTime>

namespace sonmetra {

struct TDataRec;

namespace report {

// The report's rows, one a reading of the data set: the engine walks them with the cursor moves,
// and asks the row text of the reading the cursor stands on.
class ReadingRows
{
public:
    explicit ReadingRows(const TDataRec& rec) : rec(rec) {}

    void spDsFirst() { PrintIndex = 1; }
    void spDsNext() { ++PrintIndex; }
    void spDsPrior() { --PrintIndex; }
    // The "Data" field of row PrintIndex is dataText(PrintIndex, its reading); any other field
    // keeps its set value (false, `value` untouched).
    bool ReportGetValue(const QString& name, QString& value) const;

private:
    const TDataRec& rec;
    int PrintIndex = 1;
};

// The thickness report of a data set from the stored template, with its title and every text
// field filled, `printed` being the print time, and its rows: the data set's readings. The data
// set must outlive the report.
reportengine::Report thicknessReport(const TDataRec& rec, const QDateTime& printed);

} // namespace report
} // namespace sonmetra
