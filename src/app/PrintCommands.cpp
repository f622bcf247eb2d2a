// PRINT: the current data set as the thickness report, in the preview.

#include "app/MainWindow.h"

#include "readings/DataSession.h"
#include "report/ThicknessReport.h"

namespace sonmetra {

void TfrmMain::btnPrintClick()
{
    const TDataRec& DataRec = dataSession->DataRec();
    // The print time is read once, for the whole report.
    reportengine::Report Report = report::thicknessReport(DataRec, QDateTime::currentDateTime());
    Report.setDataSource(
        {DataRec.Count, [this] { spDsFirst(); }, [this] { spDsNext(); }, [this] { spDsPrior(); }});
    PrintIndex = 1;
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
    return report::readingFieldValue(dataSession->DataRec(), PrintIndex, name, value);
}

} // namespace sonmetra
