// PRINT: the current data set as the thickness report, in the preview.

#include "app/MainWindow.h"

#include "platform/reportengine/Report.h"
#include "readings/DataSession.h"
#include "report/ReportFields.h"

namespace sonmetra {

void TfrmMain::btnPrintClick()
{
    const TDataRec& DataRec = dataSession->DataRec();
    reportengine::Report Report(reportengine::loadTemplate(report::templatePath()));
    Report.setDataSource(
        {DataRec.Count, [this] { spDsFirst(); }, [this] { spDsNext(); }, [this] { spDsPrior(); }});
    PrintIndex = 1;
    // The print time is read once, for the whole report.
    for (const auto& [name, value] : report::fieldValues(DataRec, QDateTime::currentDateTime()))
        Report.setField(name, value);
    Report.setTitle(QString::fromLatin1(report::ReportTitle));
    Report.setValueCallback(
        [this](const QString& name, QString& value) { return ReportGetValue(name, value); });
    if (Report.prepare(this))
        Report.showPreview(this);
}

void TfrmMain::spDsFirst()
{
    PrintIndex = 1;
}

void TfrmMain::spDsNext()
{
    ++PrintIndex;
}

void TfrmMain::spDsPrior()
{
    --PrintIndex;
}

bool TfrmMain::ReportGetValue(const QString& name, QString& value) const
{
    if (name != QLatin1String("Data"))
        return false;
    value = report::dataText(PrintIndex, dataSession->DataRec().Readings[PrintIndex]);
    return true;
}

} // namespace sonmetra
