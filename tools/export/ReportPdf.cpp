#include "ReportPdf.h"

#include "readings/data/DataSet.h"
#include "report/ReportFields.h"
#include "report/ThicknessReport.h"

namespace sonmetra::exporter {

void writeReportPdf(const TDataRec& rec, const QDateTime& printed, QIODevice& device)
{
    reportengine::Report report = report::thicknessReport(rec, printed);
    int row = 1;
    report.setDataSource({rec.Count, [&row] { row = 1; }, [&row] { ++row; }, [&row] { --row; }});
    report.setValueCallback([&rec, &row](const QString& name, QString& value) {
        if (name != QLatin1String(report::ReadingField))
            return false;
        value = report::dataText(row, rec.Readings[row]);
        return true;
    });
    report.prepare();
    report.writePdf(device);
}

} // namespace sonmetra::exporter
