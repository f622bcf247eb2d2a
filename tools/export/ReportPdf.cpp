#include "ReportPdf.h"

#include "readings/data/DataSet.h"
#include "report/ThicknessReport.h"

namespace sonmetra::exporter {

void writeReportPdf(const TDataRec& rec, const QDateTime& printed, QIODevice& device)
{
    reportengine::Report report = report::thicknessReport(rec, printed);
    int row = 1;
    report.setDataSource({rec.Count, [&row] { row = 1; }, [&row] { ++row; }, [&row] { --row; }});
    report.setValueCallback([&rec, &row](const QString& name, QString& value) {
        return report::readingFieldValue(rec, row, name, value);
    });
    report.prepare();
    report.writePdf(device);
}

} // namespace sonmetra::exporter
