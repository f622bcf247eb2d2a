#include "storage/UpdateDialog.h"

#include "platform/db/Table.h"
#include "platform/db/Values.h"
#include "platform/ui/ErrorGuard.h"
#include "platform/ui/SpinField.h"
#include "storage/ParameterFields.h"
#include "storage/TimeEdit.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace sonmetra {

namespace {

const storage::ParameterLayout Layout{
    .captions = {QT_TRANSLATE_NOOP("sonmetra::storage", "Test Time:"),
                 QT_TRANSLATE_NOOP("sonmetra::storage", "velocity(m/s):"),
                 QT_TRANSLATE_NOOP("sonmetra::storage", "Sensor Type:"),
                 QT_TRANSLATE_NOOP("sonmetra::storage", "Material:"),
                 QT_TRANSLATE_NOOP("sonmetra::storage", "Comments:")},
    .labelLeft = 8,
    .fieldLeft = 97,
    .fieldWidth = 139,
    .saveLeft = 28,
    .quitLeft = 136};

// The main window: the outermost of the windows the dialog opens over.
const QWidget* mainWindow(const QWidget* parent)
{
    const QWidget* window = parent ? parent->window() : nullptr;
    while (window && window->parentWidget())
        window = window->parentWidget()->window();
    return window;
}

} // namespace

TfrmUpdate::TfrmUpdate(db::Table& groups, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), groups(groups)
{
    setObjectName(QStringLiteral("frmUpdate"));
    setWindowTitle(tr("Modify Parameters"));
    setFixedSize(244, 250);
    // Centred over the main window, not over the Data Management dialog it opens from.
    if (const QWidget* main = mainWindow(parent)) {
        QRect placed = rect();
        placed.moveCenter(main->geometry().center());
        setGeometry(placed);
    }

    form = storage::buildParameterForm(*this, Layout);

    connect(form.btnSave, &QPushButton::clicked, this, ui::guarded([this] { btnSaveClick(); }));
    connect(form.btnQuit, &QPushButton::clicked, this, ui::guarded([this] { btnQuitClick(); }));

    FormCreate();
}

void TfrmUpdate::FormCreate()
{
    const QDateTime time = db::dateTimeFromText(groups.value(QStringLiteral("Time")).toString());
    if (time.isValid())
        form.edtTime->setDateTime(time);
    form.edtVel->setValue(
        int(std::clamp<qint64>(db::fieldAsInteger(groups.value(QStringLiteral("Vel"))),
                               ui::SpinField::Minimum, ui::SpinField::Maximum)));
    storage::showSensor(*form.edtSen, int(db::fieldAsInteger(groups.value(QStringLiteral("Sen")))));
    form.edtMat->setText(db::fieldAsText(groups.value(QStringLiteral("Mat"))));
    form.edtRem->setText(db::fieldAsText(groups.value(QStringLiteral("Rem"))));
    // A long text shows from its start, as it reads.
    form.edtMat->home(false);
    form.edtRem->home(false);
    shown = {form.edtTime->dateTime(), form.edtVel->text(), form.edtSen->currentText(),
             form.edtMat->text(), form.edtRem->text()};
    // Begun only once the row was read: a row that cannot be shown leaves no edit open.
    groups.edit();
}

void TfrmUpdate::btnSaveClick()
{
    if (!storage::fieldsComplete(form))
        return;
    if (form.edtTime->dateTime() != shown.time)
        groups.setValue(QStringLiteral("Time"), form.edtTime->dateTime());
    if (form.edtVel->text() != shown.velocity)
        groups.setValue(QStringLiteral("Vel"), form.edtVel->value());
    if (form.edtSen->currentText() != shown.sensor)
        groups.setValue(QStringLiteral("Sen"), storage::sensorCode(*form.edtSen));
    if (form.edtMat->text() != shown.material)
        groups.setValue(QStringLiteral("Mat"), form.edtMat->text());
    if (form.edtRem->text() != shown.comments)
        groups.setValue(QStringLiteral("Rem"), form.edtRem->text());
    groups.post();
    accept();
}

void TfrmUpdate::btnQuitClick()
{
    groups.cancel();
    reject();
}

void TfrmUpdate::done(int result)
{
    // Ended other than by Save (the window closed, Escape): the changes are dropped as by Quit.
    if (groups.isEditing())
        groups.cancel();
    QDialog::done(result);
}

} // namespace sonmetra
