/*
 * Shows the Save Data dialog on the shared parameter form, filled in from the data set and the
 * current second. Save checks the fields, writes the group through saveGroup on the dialog's own
 * connection, and records the parameters it wrote before it accepts. Quit, or an empty data set,
 * rejects the dialog and writes nothing.
 */
#include "storage/SaveDialog.h"

#include "platform/ui/ErrorGuard.h"
#include "platform/ui/SpinField.h"
#include "readings/data/DataSet.h"
#include "storage/ParameterFields.h"
#include "storage/TimeEdit.h"
#include "storage/groups/GroupStore.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace sonmetra {

namespace {

// Both buttons are 80 pixels wide, at 40 and 150, inside the 270-pixel-wide dialog.
const storage::ParameterLayout Layout{
    .captions = {QT_TRANSLATE_NOOP("sonmetra::storage", "Test Time :"),
                 QT_TRANSLATE_NOOP("sonmetra::storage", "Velocity(m/s)："),
                 QT_TRANSLATE_NOOP("sonmetra::storage", "Sensor Type:"),
                 QT_TRANSLATE_NOOP("sonmetra::storage", "Material:"),
                 QT_TRANSLATE_NOOP("sonmetra::storage", "Comments:")},
    .labelLeft = 12,
    .fieldLeft = 104,
    .fieldWidth = 156,
    .saveLeft = 40,
    .quitLeft = 150};

// The current local time to the second, as the picker shows it and the statement writes it.
QDateTime currentSecond()
{
    const QDateTime now = QDateTime::currentDateTime();
    // Example: 14:05:09.734 loses 734 ms and becomes 14:05:09.000.
    return now.addMSecs(-now.time().msec());
}

} // namespace

TfrmSave::TfrmSave(const TDataRec& rec, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), rec(rec)
{
    setObjectName(QStringLiteral("frmSave"));
    setWindowTitle(tr("Save Data"));
    setFixedSize(270, 250);

    form = storage::buildParameterForm(*this, Layout);

    connect(form.btnSave, &QPushButton::clicked, this, ui::guarded([this] { btnSaveClick(); }));
    connect(form.btnQuit, &QPushButton::clicked, this, ui::guarded([this] { btnQuitClick(); }));

    // This runs after the form is built, because it writes into its controls.
    FormCreate();
}

void TfrmSave::FormCreate()
{
    form.edtTime->setDateTime(currentSecond());
    form.edtVel->setValue(rec.Velocity);
    storage::showSensor(*form.edtSen, rec.Sensor);
    form.edtMat->setText(rec.Material);
    // A long material shows from its start, as it reads.
    form.edtMat->home(false);
    form.edtRem->clear();
}

void TfrmSave::btnSaveClick()
{
    if (!storage::fieldsComplete(form))
        return;
    // The fields are checked first. An empty data set then closes the dialog as rejected, so
    // saved() stays zero and empty.
    if (rec.Count == 0) {
        reject();
        return;
    }
    storage::GroupRow row;
    row.velocity = form.edtVel->value();
    row.sensor = storage::sensorCode(*form.edtSen);
    row.material = form.edtMat->text();
    row.time = form.edtTime->dateTime();
    row.comments = form.edtRem->text();
    // saveGroup throws on a refused statement. The parameters are then not recorded, accept is not
    // reached, and the dialog stays open.
    storage::saveGroup(saveConnection, row, rec);
    savedParameters = {quint16(row.velocity), quint8(row.sensor), row.material};
    accept();
}

void TfrmSave::btnQuitClick()
{
    reject();
}

} // namespace sonmetra
