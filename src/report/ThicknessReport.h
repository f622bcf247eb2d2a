#pragma once

#include "platform/reportengine/Report.h"

#include <QDateTime>

namespace sonmetra {

struct TDataRec;

namespace report {

// The thickness report of a data set from the stored template, with its title and every text
// field filled, `printed` being the print time. Its rows are the caller's: the data source's
// cursor, and the value callback, which answers through readingFieldValue.
reportengine::Report thicknessReport(const TDataRec& rec, const QDateTime& printed);

// The value callback's answer for data band row `row`: its "Data" field is dataText(row,
// reading row); any other field keeps its set value (false, `value` untouched).
bool readingFieldValue(const TDataRec& rec, int row, const QString& name, QString& value);

} // namespace report
} // namespace sonmetra
