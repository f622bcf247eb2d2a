#include "report/ThicknessReport.h"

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

} // namespace sonmetra::report
