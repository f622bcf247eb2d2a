#pragma once

#include "storage/ParameterFields.h"
#include <QDateTime>

#include <QDialog>
#include <QString>

namespace sonmetra {

namespace db {
class Table;
} // namespace db

// "Modify Parameters": edits the test parameters of the group table's current row.
class TfrmUpdate : public QDialog
{
    Q_OBJECT

public:
    // Begins an edit of the current row of `groups` and shows its values. Save posts the edit,
    // Quit (or any other ending) cancels it.
    explicit TfrmUpdate(db::Table& groups, QWidget* parent = nullptr);

    void done(int result) override;

private:
    void FormCreate();
    void btnSaveClick();
    void btnQuitClick();

    storage::ParameterForm form;
    db::Table& groups;
    // What the controls showed when the dialog opened: only what the operator changed is written,
    // so a value the controls cannot show (a NULL, a code without an entry) stays as it is.
    struct Shown
    {
        QDateTime time;
        QString velocity;
        QString sensor;
        QString material;
        QString comments;
    } shown;
};

} // namespace sonmetra
