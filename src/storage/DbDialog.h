#pragma once

#include "storage/DataModule.h"
#include "storage/groups/GroupStore.h"
#include "trend/data/Survey.h"

#include <QDialog>

#include <vector>

class QPushButton;
class QTableView;

namespace sonmetra {

namespace storage {
class GroupGrid;
} // namespace storage

// "Data Management": the saved groups of Sm.mdb, one grid line each, and the commands on the
// current one: load it, modify its parameters, delete it, or quit. Ctrl+C copies the selected
// groups' lines as the grid shows them, for a spreadsheet. Several groups may be selected; with
// two or more, Trend reads them as surveys and hands them on by trendRequested.
class TfrmDb : public QDialog
{
    Q_OBJECT

public:
    // Connects its data module's cnSm and opens its tblGroup at once; a failure is shown and the
    // dialog opens with only Quit usable. Whenever the dialog ends, the table is closed and the
    // connection dropped.
    explicit TfrmDb(QWidget* parent = nullptr);

    // The group read by Load Data or a double click; empty until one was read whole.
    const LoadedGroup& loaded() const { return loadedGroup; }

    void done(int result) override;

signals:
    // Trend was pressed: the selected groups, read whole, in the grid's order. Whoever shows the
    // trend does so while the dialog stays open beneath it.
    void trendRequested(const std::vector<sonmetra::trend::Survey>& surveys);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
    void btnLoadClick();
    void gdGroupDblClick();
    // The grid's selection moved: the table's current row follows it.
    void gdGroupRowChange();
    void btnDelClick();
    void btnUpdateClick();
    void btnCloseClick();
    // Appends the groups of another Access or Sonmetra database, letting go of the file meanwhile.
    void btnImportClick();
    // Reads the selected group whole; only a complete read becomes loaded().
    void LoadGroup();

    // Its own data module, the database connected only while the dialog is open; a child by
    // name, as the program's parts are found.
    Tdm dm;
    storage::GroupGrid* dsGroup = nullptr;
    LoadedGroup loadedGroup;
    QTableView* gdGroup = nullptr;
    QPushButton* btnLoad = nullptr;
    QPushButton* btnUpdate = nullptr;
    QPushButton* btnDel = nullptr;
    QPushButton* btnClose = nullptr;
    QPushButton* btnImport = nullptr;
    QPushButton* btnTrend = nullptr;

    // Deletes the selected group, from [group] alone.
    void deleteSelectedGroup();
    // Puts the selected groups' lines on the clipboard as tab-separated text under the captions.
    void copySelectedGroup();
    // The selected rows in the grid's order.
    QList<int> selectedRows() const;
    void btnTrendClick();
    // Shows the table's rows again, the selection on its current row.
    void refreshGrid();
    void fitColumns();
};

} // namespace sonmetra
