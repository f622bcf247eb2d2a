/*
 * Assembles the thickness report: it loads the template, translates its English captions, sets the
 * header fields and title, and ties the engine's cursor and value callbacks to one shared
 * ReadingRows. The cursor moves change PrintIndex, and the value callback reads it to make each
 * row's Data text.
 */
#include "report/ThicknessReport.h"

#include "readings/data/DataSet.h"
#include "report/ReportFields.h"

#include <QCoreApplication>

#include <memory>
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
    // The rows live as long as the report's callbacks that walk them.
    const auto rows = std::make_shared<ReadingRows>(rec);
    // There are rec.Count rows. First sets the index to 1 and Next and Prior step it, so row k
    // prints reading k.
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
    // The index is used unchecked, so the engine's cursor must stay within 1..rec.Count.
    value = dataText(PrintIndex, rec.Readings[PrintIndex]);
    return true;
}

} // namespace sonmetra::report
