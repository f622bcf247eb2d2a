// SAVE and LOAD: the current data set stored as a group, and a stored group made the data set.

#include "app/MainWindow.h"

#include "platform/db/Connection.h"
#include "platform/ui/ErrorGuard.h"
#include "platform/ui/SwitchLight.h"
#include "readings/DataSession.h"
#include "storage/AccessConversion.h"
#include "storage/DataModule.h"
#include "storage/DbDialog.h"
#include "storage/ImportRun.h"
#include "storage/SaveDialog.h"
#include "trend/TrendWindow.h"

#include <optional>

namespace sonmetra {

namespace {

// SAVE and LOAD meeting an old Access database where the measurement database should be: the
// operator may have it converted, and the command goes on only with a database it can use.
bool usableDatabase(QWidget* window, const QString& path)
{
    return !db::isAccessDatabase(path) ||
           storage::offerConversion(window, path, storage::importProgram());
}

} // namespace

void TfrmMain::btnSaveClick()
{
    btnSave->setLit(true);
    if (!usableDatabase(this, QString::fromLatin1(DatabaseFile))) {
        btnSave->setLit(false);
        return;
    }
    std::optional<SavedParameters> saved;
    {
        TfrmSave dialog(dataSession->DataRec(), this);
        if (dialog.exec() == QDialog::Accepted)
            saved = dialog.saved();
    }
    // The parameters of a completed save are the defaults of the next one.
    if (saved)
        dataSession->keepSaveParameters(saved->velocity, saved->sensor, saved->material);
    btnSave->setLit(false);
}

void TfrmMain::btnDbClick()
{
    btnDb->setLit(true);
    if (!usableDatabase(this, QString::fromLatin1(DatabaseFile))) {
        btnDb->setLit(false);
        return;
    }
    std::optional<LoadedGroup> loaded;
    {
        TfrmDb dialog(this);
        connect(&dialog, &TfrmDb::trendRequested, &dialog,
                [this, &dialog](const std::vector<trend::Survey>& surveys) {
                    ui::runGuarded([&] { showTrend(surveys, &dialog); });
                });
        if (dialog.exec() == QDialog::Accepted)
            loaded = dialog.loaded();
    }
    btnDb->setLit(false);
    if (!loaded)
        return;
    enterSituation(Situation::DataSetShown);
    dataSession->takeLoadedGroup(*loaded);
}

void TfrmMain::showTrend(const std::vector<trend::Survey>& surveys, QWidget* over)
{
    // A refused set of surveys (one without a time) leaves as a failure before any window opens.
    trend::TrendWindow window(trend::Trend(surveys, trendInputs), over);
    window.exec();
    trendInputs = window.inputs();
}

} // namespace sonmetra
