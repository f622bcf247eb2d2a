#include "report/ThicknessReport.h"

#include "readings/data/DataSet.h"
#include "report/ReportFields.h"

#include <memory>

namespace sonmetra::report {

reportengine::Report thicknessReport(const TDataRec& rec, const QDateTime& printed)
{
    reportengine::Report report(reportengine::loadTemplate(templatePath()));
    for (const auto& [name, value] : fieldValues(rec, printed))
        report.setField(name, value);
    report.setTitle(QString::fromLatin1(ReportTitle));
    // The rows live as long as the report's callbacks that walk them.
    const auto rows = std::make_shared<ReadingRows>(rec);
    report.setDataSource({rec.Count, [rows] { rows->spDsFirst(); }, [rows] { rows->spDsNext(); },
                          [rows] { rows->spDsPrior(); }});
    report.setValueCallback(
        [rows](const QString& name, QString& value) { return rows->ReportGetValue(name, value); });
    return report;
}

bool ReadingRows::ReportGetValue(const QString& name, QString& value) const
{
    if (name != QLatin1String("Data"))
        return false;
    value = dataText(PrintIndex, rec.Readings[PrintIndex]);
    return true;
}

} // namespace sonmetra::report
