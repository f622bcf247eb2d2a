#pragma once

#include "platform/db/Connection.h"
#include "storage/ParameterFields.h"

#include <QDialog>
#include <QString>
#include <QtGlobal>

namespace sonmetra {

struct TDataRec;

// What a completed save wrote, for the data set to offer at the next save.
struct SavedParameters
{
    quint16 velocity = 0;
    quint8 sensor = 0;
    QString material;
};

// "Save Data": the test parameters of the data set, filled in from it and the clock; Save stores
// the data set as a new group in Sm.mdb.
class TfrmSave : public QDialog
{
    Q_OBJECT

public:
    // `rec` is read when the dialog opens and when Save is pressed; it is not written.
    explicit TfrmSave(const TDataRec& rec, QWidget* parent = nullptr);

    // The velocity, sensor and material of the completed save; zero and empty until one completes.
    const SavedParameters& saved() const { return savedParameters; }

private:
    void FormCreate();
    void btnSaveClick();
    void btnQuitClick();

    storage::ParameterForm form;
    const TDataRec& rec;
    // qrySave's own connection: made by the first save, dropped with the dialog.
    db::Connection saveConnection{QStringLiteral("Sm.mdb")};
    SavedParameters savedParameters;
};

} // namespace sonmetra
