// Downloading the instrument's stored files, and picking one of them.

#include "app/MainWindow.h"

#include "link/InstrumentLink.h"
#include "link/codec/PacketCodec.h"
#include "platform/ui/MessageService.h"
#include "readings/FilePicker.h"
#include "readings/ReadingsView.h"
#include "readings/data/DataSet.h"
#include "readings/data/FileSlots.h"

namespace sonmetra {

void TfrmMain::btnReadFileClick()
{
    if (!link->CheckIdle())
        return;
    setStatusPanel(1, QStringLiteral("  Downloading The measurement data file..."));
    enterSituation(Situation::Downloading);
    ClearFileSlots();
    link->SendCommand('F');
}

void TfrmMain::AddFileBlock(const link::TCommPacket& packet)
{
    storeFileBlock(FileSlots, packet.Address, packet.Data, packet.DataCount);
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
    int slot = 0;
    {
        TfrmFiles picker(FileSlots, this);
        if (picker.exec() == QDialog::Accepted)
            slot = picker.chosenSlot();
    }
    if (slot == 0)
        return;
    copySlotToDataSet(FileSlots[slot], DataRec);
    DataRec.Source = dsInstrument;
    enterSituation(Situation::DataSetShown);
    view->RedrawAll();
}

} // namespace sonmetra
