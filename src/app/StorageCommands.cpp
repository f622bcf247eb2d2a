// SAVE and LOAD: the current data set stored as a group, and a stored group made the data set.

#include "app/MainWindow.h"

#include "platform/ui/SwitchLight.h"
#include "readings/ReadingsView.h"
#include "readings/data/DataSet.h"
#include "storage/DataModule.h"
#include "storage/DbDialog.h"
#include "storage/SaveDialog.h"

#include <optional>

namespace sonmetra {

void TfrmMain::btnSaveClick()
{
    btnSave->setLit(true);
    std::optional<SavedParameters> saved;
    {
        TfrmSave dialog(DataRec, this);
        if (dialog.exec() == QDialog::Accepted)
            saved = dialog.saved();
    }
    // The parameters of a completed save are the defaults of the next one.
    if (saved) {
        DataRec.Velocity = saved->velocity;
        DataRec.Sensor = saved->sensor;
        DataRec.Material = saved->material;
    }
    btnSave->setLit(false);
}

void TfrmMain::btnDbClick()
{
    btnDb->setLit(true);
    std::optional<storage::LoadedGroup> loaded;
    {
        TfrmDb dialog(*dm, this);
        if (dialog.exec() == QDialog::Accepted)
            loaded = dialog.loaded();
    }
    btnDb->setLit(false);
    if (!loaded)
        return;
    storage::takeLoadedGroup(*loaded, DataRec);
    DataRec.Source = dsDatabase;
    enterSituation(Situation::DataSetShown);
    if (DataRec.Count > 0) {
        view->RedrawAll();
        return;
    }
    // A group without readings: the view shows none, and paging has nothing to walk.
    DataRec.PageEnd = 0;
    view->ClearView();
}

} // namespace sonmetra
