// Downloading the instrument's stored files, and picking one of them.

#include "app/MainWindow.h"

#include "link/InstrumentLink.h"
#include "platform/ui/MessageService.h"
#include "readings/DataSession.h"
#include "readings/FilePicker.h"

namespace sonmetra {

// Does nothing unless the link reports it is idle.
void TfrmMain::btnReadFileClick()
{
    if (!link->CheckIdle())
        return;
    setStatusPanel(1, QStringLiteral("  Downloading The measurement data file..."));
    enterSituation(Situation::Downloading);
    // Emptied before the download starts, so the slots hold only the blocks of this run.
    dataSession->clearFileSlots();
    link->downloadFiles();
}

// Called once for each fileBlock signal, with that block's readings already in millimetres.
void TfrmMain::AddFileBlock(int file, const QList<float>& millimetres)
{
    dataSession->storeFileBlock(file, millimetres);
}

void TfrmMain::FinishDownload()
{
    enterSituation(Situation::DownloadFinished);
    setStatusPanel(1, QString());
    ui::showMessage(QStringLiteral("The measurement data file stored in the instrument is "
                                   "downloaded successfully"),
                    QStringLiteral("File Download"), ui::MessageIcon::Information);
}

void TfrmMain::btnFilesClick()
{
    // Zero means no file was chosen, and the picker is cancelled that way too.
    int slot = 0;
    {
        // The dialog closes at the end of this block, before the chosen slot becomes the data set.
        TfrmFiles picker(dataSession->FileSlots(), this);
        if (picker.exec() == QDialog::Accepted)
            slot = picker.chosenSlot();
    }
    if (slot == 0)
        return;
    // DataSetShown turns PRINT on outright, so the stale hasData used here does not matter.
    enterSituation(Situation::DataSetShown);
    dataSession->takeFileSlot(slot);
}

} // namespace sonmetra
