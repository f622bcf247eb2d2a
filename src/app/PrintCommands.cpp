// PRINT: the current data set as the thickness report, in the preview.

#include "app/MainWindow.h"

#include "readings/DataSession.h"
#include "report/ThicknessReport.h"

namespace sonmetra {

void TfrmMain::btnPrintClick()
{
    // The print time is read once, for the whole report.
    reportengine::Report Report =
        report::thicknessReport(dataSession->DataRec(), QDateTime::currentDateTime());
    if (Report.prepare(this))
        Report.showPreview(this);
}

} // namespace sonmetra
