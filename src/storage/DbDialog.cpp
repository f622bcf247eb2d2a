/*
 * Runs the Data Management dialog over the data module it owns. The constructor lays out the grid
 * and buttons at fixed places and wires each command, then FormCreate connects the database and
 * opens the group table. The grid's model dsGroup reads dm.tblGroup directly, so each change to
 * the table is followed by refreshGrid. The table's current row, which the commands act on, is
 * kept in step with the grid by gdGroupRowChange. Import lets go of the file for a child process
 * and takes it up again, and done closes the table and drops the connection however the dialog
 * ends.
 */
#include "storage/DbDialog.h"

#include "platform/db/Values.h"
#include "platform/ui/ErrorGuard.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/TableText.h"
#include "storage/GroupGrid.h"
#include "storage/ImportRun.h"
#include "storage/UpdateDialog.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QShowEvent>
#include <QTableView>

#include <algorithm>

namespace sonmetra {

namespace {

// The grid is never narrower than this, in all, once its columns are stretched.
constexpr int LeastGridWidth = 480;

} // namespace

TfrmDb::TfrmDb(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), dm(this)
{
    setObjectName(QStringLiteral("frmDb"));
    setWindowTitle(tr("Data Management"));
    setFixedSize(586, 362);
    // Centres the fixed-size window on the screen's available area; rect() already has its fixed
    // size here.
    move(screen()->availableGeometry().center() - rect().center());

    // The model holds a reference to dm.tblGroup, which is constructed before this body runs and
    // lives as long as the dialog.
    dsGroup = new storage::GroupGrid(dm.tblGroup, this);
    gdGroup = new QTableView(this);
    gdGroup->setObjectName(QStringLiteral("gdGroup"));
    gdGroup->setAccessibleName(tr("Saved groups"));
    gdGroup->setGeometry(18, 16, 550, 240);
    gdGroup->setModel(dsGroup);
    gdGroup->setItemDelegate(new storage::CutOffTips(gdGroup));
    gdGroup->setSelectionBehavior(QAbstractItemView::SelectRows);
    gdGroup->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Cells are never edited in place; values change only through Modify Parameters.
    gdGroup->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gdGroup->setWordWrap(false);
    // The vertical scroll bar is always there, so the columns are fitted to a width that stays.
    gdGroup->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QHeaderView* indicator = gdGroup->verticalHeader();
    // Rows of one fixed default height: nothing measures the rows' contents.
    indicator->setDefaultSectionSize(fontMetrics().height() + 6);
    // Wide enough for the same character GroupGrid shows as the current row's mark, plus margins.
    indicator->setFixedWidth(fontMetrics().horizontalAdvance(QChar(0x25B6)) + 10);
    // eventFilter watches the viewport for left double-clicks, which load the group.
    gdGroup->viewport()->installEventFilter(this);

    const auto button = [this](const char* name, const char* caption, int left) {
        auto* b = new QPushButton(tr(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(left, 278, 130, 27);
        // No button becomes the default on focus, so Enter does not press one.
        b->setAutoDefault(false);
        return b;
    };
    btnLoad = button("btnLoad", QT_TR_NOOP("Load Data"), 18);
    btnUpdate = button("btnUpdate", QT_TR_NOOP("Modify Parameters"), 158);
    btnDel = button("btnDel", QT_TR_NOOP("Delete Data"), 298);
    btnClose = button("btnClose", QT_TR_NOOP("Quit"), 438);
    // A row of its own below the four, so that their fixed places stay as they are: Import…, which
    // does not act on the selected group, and Trend, which acts on several.
    btnImport = button("btnImport", QT_TR_NOOP("Import…"), 18);
    btnImport->move(18, 315);
    btnImport->setAccessibleDescription(
        tr("Adds the groups of an old Access database or another Sonmetra database"));
    // Load, Modify and Delete stay off until FormCreate finds the table open; Import is left
    // usable.
    for (QPushButton* command : {btnLoad, btnUpdate, btnDel})
        command->setEnabled(false);
    btnTrend = button("btnTrend", QT_TR_NOOP("Trend..."), 158);
    btnTrend->move(158, 315);
    btnTrend->setToolTip(tr("Select two or more surveys of the same points"));
    // Trend stays off until the selection handler below sees two or more rows on an open table.
    btnTrend->setEnabled(false);

    // Focus moves from the grid to Delete, Modify, Quit, Load, Import and Trend, which is not the
    // order the buttons are placed in.
    setTabOrder(gdGroup, btnDel);
    setTabOrder(btnDel, btnUpdate);
    setTabOrder(btnUpdate, btnClose);
    setTabOrder(btnClose, btnLoad);
    setTabOrder(btnLoad, btnImport);
    setTabOrder(btnImport, btnTrend);
    gdGroup->setFocus();

    connect(btnLoad, &QPushButton::clicked, this, ui::guarded([this] { btnLoadClick(); }));
    connect(btnUpdate, &QPushButton::clicked, this, ui::guarded([this] { btnUpdateClick(); }));
    connect(btnDel, &QPushButton::clicked, this, ui::guarded([this] { btnDelClick(); }));
    connect(btnClose, &QPushButton::clicked, this, ui::guarded([this] { btnCloseClick(); }));
    connect(btnTrend, &QPushButton::clicked, this, ui::guarded([this] { btnTrendClick(); }));
    connect(gdGroup->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        // Checked again on each selection change, since the table may be closed while rows were
        // selected.
        btnTrend->setEnabled(this->dm.tblGroup.isOpen() && selectedRows().size() >= 2);
    });
    connect(btnImport, &QPushButton::clicked, this, ui::guarded([this] { btnImportClick(); }));
    connect(gdGroup->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            ui::guarded([this] { gdGroupRowChange(); }));
    // Ctrl+Delete deletes at once, without the question btnDelClick asks, and only while the grid
    // has the focus.
    auto* deleteKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete), gdGroup);
    deleteKey->setContext(Qt::WidgetShortcut);
    connect(deleteKey, &QShortcut::activated, this, ui::guarded([this] { deleteSelectedGroup(); }));
    // Within the dialog only, and a text field with the focus keeps Ctrl+C for its own text.
    auto* copyKey = new QShortcut(QKeySequence::Copy, this);
    copyKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(copyKey, &QShortcut::activated, this, ui::guarded([this] { copySelectedGroup(); }));

    // Runs last, because it enables the buttons and refreshes the grid, which must exist by then.
    FormCreate();
}

// Called at construction and again after each import, so that the connection, the table, the
// buttons and the grid are rebuilt together.
void TfrmDb::FormCreate()
{
    ui::runGuarded([this] {
        dm.cnSm.connect();
        dm.tblGroup.open(QStringLiteral("tblGroup"));
    });
    // Whether connect or open failed or not, the buttons follow only whether the table ended up
    // open.
    const bool open = dm.tblGroup.isOpen();
    for (QPushButton* command : {btnLoad, btnUpdate, btnDel})
        command->setEnabled(open);
    refreshGrid();
}

// accept() is reached only if LoadGroup returns; the caller then reads the result through
// loaded().
void TfrmDb::btnLoadClick()
{
    LoadGroup();
    accept();
}

void TfrmDb::gdGroupDblClick()
{
    // Without an open table a double click does nothing, just as the disabled Load button would.
    if (dm.tblGroup.isOpen())
        btnLoadClick();
}

void TfrmDb::LoadGroup()
{
    // Reads through the connection and the table, whose current row gdGroupRowChange keeps on the
    // grid's current row.
    loadedGroup = storage::loadGroup(dm.cnSm, dm.tblGroup);
}

void TfrmDb::gdGroupRowChange()
{
    // Taken before the move, so currentRowMoved can repaint both indicator sections, for example
    // rows 2 and 5 when the current row goes from 2 to 5; a row below zero is skipped there.
    const int previous = dm.tblGroup.currentRow();
    dm.tblGroup.setCurrentRow(gdGroup->selectionModel()->currentIndex().row());
    dsGroup->currentRowMoved(previous);
}

void TfrmDb::btnDelClick()
{
    const QString gid = db::fieldAsText(dm.tblGroup.value(QStringLiteral("GID")));
    // No GID on the current row, as with an empty table, means nothing is asked and nothing
    // deleted.
    if (gid.isEmpty())
        return;
    const ui::MessageAnswer answer = ui::showMessage(
        tr("The No. ") + gid + tr(" data group will be deleted.\r\n") + tr("Are you sure?"),
        tr("Delete Confirm"), ui::MessageIcon::Question, ui::MessageButtons::YesNo);
    if (answer == ui::MessageAnswer::Yes)
        deleteSelectedGroup();
}

void TfrmDb::btnUpdateClick()
{
    // Without rows there is no group to modify, so no dialog opens.
    if (dm.tblGroup.rowCount() == 0)
        return;
    TfrmUpdate update(dm.tblGroup, this);
    update.exec();
    // Refreshed whether the update dialog was accepted or not, so the grid shows whatever the
    // table now holds.
    refreshGrid();
}

void TfrmDb::btnCloseClick()
{
    reject();
}

void TfrmDb::btnImportClick()
{
    const QString source = storage::chooseImportSource(this);
    // An empty path means the chooser was cancelled.
    if (source.isEmpty())
        return;
    // The import writes to the file from another process: the dialog lets go of it meanwhile and
    // takes it up again, with the new groups, however the import ended.
    dm.tblGroup.close();
    dm.cnSm.disconnect();
    const storage::ImportOutcome outcome =
        storage::runImport(this, storage::importProgram(), source, dm.cnSm.fileName());
    // Takes the file up again whatever the outcome. A failed or cancelled import has already told
    // why, so only a success shows its summary.
    FormCreate();
    if (outcome.imported)
        storage::showImportSummary(outcome.summary);
}

void TfrmDb::done(int result)
{
    // Every ending passes here: Load's accept, Quit's reject and Escape.
    dm.tblGroup.close();
    dm.cnSm.disconnect();
    // With the table closed the model reports no rows, so the view no longer reads a closed table.
    refreshGrid();
    QDialog::done(result);
}

void TfrmDb::deleteSelectedGroup()
{
    // Removes the table's current row; refreshGrid then selects whatever row the table makes
    // current.
    dm.tblGroup.deleteCurrent();
    refreshGrid();
}

void TfrmDb::copySelectedGroup()
{
    const QList<int> rows = selectedRows();
    if (rows.isEmpty())
        return;
    // A caption line first, then one line per selected row in ascending order, each cell as the
    // grid shows it, for example formatted times and sensor names.
    QStringList captions;
    for (int column = 0; column < dsGroup->columnCount(); ++column)
        captions << dsGroup->headerData(column, Qt::Horizontal).toString();
    QString text = ui::tabSeparatedRow(captions);
    for (const int row : rows) {
        QStringList cells;
        for (int column = 0; column < dsGroup->columnCount(); ++column)
            cells << dsGroup->index(row, column).data().toString();
        text += ui::tabSeparatedRow(cells);
    }
    QGuiApplication::clipboard()->setText(text);
}

QList<int> TfrmDb::selectedRows() const
{
    QList<int> rows;
    for (const QModelIndex& index : gdGroup->selectionModel()->selectedRows())
        rows << index.row();
    // The selection model returns rows in the order they were selected; sorting puts them in grid
    // order, so selecting row 5 and then row 2 gives [2, 5].
    std::sort(rows.begin(), rows.end());
    return rows;
}

void TfrmDb::btnTrendClick()
{
    std::vector<trend::Survey> surveys;
    for (const int row : selectedRows())
        surveys.push_back(storage::loadSurvey(dm.cnSm, dm.tblGroup, row));
    // Emitted only with at least two surveys; the dialog stays open meanwhile.
    if (surveys.size() >= 2)
        emit trendRequested(surveys);
}

void TfrmDb::refreshGrid()
{
    // A model reset loses the view's current index and selection, so both are set again from the
    // table.
    dsGroup->refresh();
    const int row = dm.tblGroup.currentRow();
    if (row >= 0) {
        // ClearAndSelect drops any selection of several rows. The currentRowChanged this raises
        // sets the table to the row it already has. When there is no current row, nothing is
        // selected.
        gdGroup->selectionModel()->setCurrentIndex(dsGroup->index(row, 0),
                                                   QItemSelectionModel::ClearAndSelect |
                                                       QItemSelectionModel::Rows);
    }
}

bool TfrmDb::eventFilter(QObject* watched, QEvent* event)
{
    // Any left double click on the viewport counts, even below the last row.
    if (watched == gdGroup->viewport() && event->type() == QEvent::MouseButtonDblClick &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        ui::runGuarded([this] { gdGroupDblClick(); });
    // The event is not consumed, so the view still handles the double click itself.
    return QDialog::eventFilter(watched, event);
}

void TfrmDb::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A show the program asks for, as exec() does, fits the columns. A window-system show such as
    // a restore does not, so the widths are set once the viewport has its real width beside the
    // always-on scroll bar.
    if (!event->spontaneous())
        fitColumns();
}

void TfrmDb::fitColumns()
{
    QHeaderView* titles = gdGroup->horizontalHeader();
    const auto widths =
        storage::GroupGrid::columnWidths(std::max(gdGroup->viewport()->width(), LeastGridWidth),
                                         gdGroup->fontMetrics(), titles->fontMetrics());
    // One width per GroupGrid column, applied to the matching header section.
    for (int column = 0; column < int(widths.size()); ++column)
        titles->resizeSection(column, widths[std::size_t(column)]);
}

} // namespace sonmetra
