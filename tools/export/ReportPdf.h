#pragma once

#include <QDateTime>

class QIODevice;

namespace sonmetra {

struct TDataRec;

namespace exporter {

// The thickness report of a data set as PRINT gives it, all pages, as a PDF into `device`, with
// no window. `printed` is the report's print time.
void writeReportPdf(const TDataRec& rec, const QDateTime& printed, QIODevice& device);

} // namespace exporter
} // namespace sonmetra
