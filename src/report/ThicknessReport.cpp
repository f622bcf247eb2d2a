#include "report/ThicknessReport.h"

#include "readings/data/DataSet.h"
#include "report/ReportFields.h"

namespace sonmetra::report {

reportengine::Report thicknessReport(const TDataRec& rec, const QDateTime& printed)
{
    reportengine::Report report(reportengine::loadTemplate(templatePath()));
    for (const auto& [name, value] : fieldValues(rec, printed))
        report.setField(name, value);
    report.setTitle(QString::fromLatin1(ReportTitle));
    return report;
}

bool readingFieldValue(const TDataRec& rec, int row, const QString& name, QString& value)
{
    if (name != QLatin1String("Data"))
        return false;
    value = dataText(row, rec.Readings[row]);
    return true;
}

} // namespace sonmetra::report
