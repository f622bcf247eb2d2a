#include "report/ThicknessReport.h"

#include "readings/data/DataSet.h"
#include "report/ReportFields.h"

#include <QCoreApplication>

#include <utility>

namespace sonmetra::report {

reportengine::Report thicknessReport(const TDataRec& rec, const QDateTime& printed)
{
    reportengine::Template layout = reportengine::loadTemplate(templatePath());
    // Fields are filled in by name; only the captions written into the template are translated.
    for (reportengine::TextObject& object : layout.texts) {
        for (const char* caption : TemplateCaptions) {
            if (object.text == QLatin1String(caption))
                object.text = QCoreApplication::translate("sonmetra::report", caption);
        }
    }
    reportengine::Report report(std::move(layout));
    for (const auto& [name, value] : fieldValues(rec, printed))
        report.setField(name, value);
    report.setTitle(QCoreApplication::translate("sonmetra::report", ReportTitle));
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
