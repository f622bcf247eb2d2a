#pragma once

#include "platform/reportengine/Report.h"

#include <QDateTime>

namespace sonmetra {

struct TDataRec;

namespace report {

// The thickness report of a data set from the stored template, with its title and every text
// field filled, `printed` being the print time. Its rows are the caller's: the data source's
// cursor, and the value callback that gives the "Data" field of row k as dataText(k, reading k).
reportengine::Report thicknessReport(const TDataRec& rec, const QDateTime& printed);

// The field of a data band row that holds the reading's text.
inline constexpr char ReadingField[] = "Data";

} // namespace report
} // namespace sonmetra
