/*
 * Builds the thickness report of a data set, prepares its pages and writes them as PDF into the
 * given device.
 */
#include "ReportPdf.h"

#include "readings/data/DataSet.h"
#include "report/ThicknessReport.h"

namespace sonmetra::exporter {

void writeReportPdf(const TDataRec& rec, const QDateTime& printed, QIODevice& device)
{
    reportengine::Report report = report::thicknessReport(rec, printed);
    report.prepare();
    report.writePdf(device);
}

} // namespace sonmetra::exporter
