// The Data Management and Modify Parameters dialogs against a real Sm.mdb in a fresh working
// folder: what the grid shows, which commands open, load, delete and modify, and every failure
// shown by the default error box with the dialog left open.

#include "StorageFixture.h"

#include "platform/db/Table.h"
#include "platform/db/Values.h"
#include "platform/ui/ErrorGuard.h"
#include "platform/ui/MessageRecorder.h"
#include "platform/ui/SpinField.h"
#include "readings/data/DataSet.h"
#include "storage/DataModule.h"
#include "storage/DbDialog.h"
#include "storage/SaveDialog.h"
#include "storage/TimeEdit.h"
#include "storage/UpdateDialog.h"
#include "support/Controls.h"
#include "support/ModalDriver.h"
#include "support/Records.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFile>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <cmath>
#include <memory>

using namespace sonmetra;

namespace {

// The data set these cases save and load; each case starts from an empty one.
TDataRec DataRec;

// Both queries read back in key order so test::rows gives a stable text; DataRows yields
// "GID,DID,Data" lines joined by "|", as deleteAsks compares.
const QString GroupRows =
    QStringLiteral("select GID, Time, Vel, Sen, Mat, Rem from [group] order by GID");
const QString DataRows = QStringLiteral("select GID, DID, Data from [data] order by GID, DID");

// Three groups, written out of their order; group 2 has its readings out of DID order.
const QStringList ThreeGroups = {
    QStringLiteral("insert into [group] (GID, Time, Vel, Sen, Mat, Rem) values "
                   "(3, '2011-01-02 00:00:00', 3230, 3, 'brass', 'third')"),
    QStringLiteral("insert into [group] (GID, Time, Vel, Sen, Mat, Rem) values "
                   "(1, '2010-03-05 14:05:09', 5920, 1, 'steel', 'first')"),
    QStringLiteral("insert into [group] (GID, Time, Vel, Sen, Mat, Rem) values "
                   "(2, '2010-12-25 08:30:00', 6320, 2, 'aluminium', 'second')"),
    QStringLiteral("insert into [data] (GID, DID, Data) values (2, 2, 8.05)"),
    QStringLiteral("insert into [data] (GID, DID, Data) values (2, 1, 12.3)"),
    QStringLiteral("insert into [data] (GID, DID, Data) values (2, 3, 0.5)"),
    QStringLiteral("insert into [data] (GID, DID, Data) values (1, 1, 99.99)"),
};

// [group] as another program may have made it: every column may be NULL, no trigger.
const QString LooseGroupTable =
    QStringLiteral("create table [group] (GID INTEGER, Time DATETIME, Sen TINYINT, "
                   "Rem NVARCHAR(50), Vel SMALLINT, Mat NVARCHAR(50))");
// [data] in the same loose form; loadWithNull uses both, and opening uses this one alone to leave
// [group] missing.
const QString LooseDataTable = QStringLiteral("create table [data] (GID INTEGER, DID INTEGER, "
                                              "Data REAL)");

// The default error box for a failure, its text with the handler's full-stop rule.
ui::Message errorBox(const QString& failure)
{
    // Caption, icon and buttons are fixed and only the text varies, passed through
    // defaultErrorText; comparing a recorded box with errorBox(box.text) checks everything but the
    // text.
    return {ui::defaultErrorText(failure), QStringLiteral("Sonmetra_EN"), ui::MessageIcon::Error,
            ui::MessageButtons::Ok};
}

// Reads the display text from the grid's model, not from the table, so the cases check what the
// operator sees.
QString cell(const TfrmDb& dialog, int row, int column)
{
    return test::control<QTableView>(dialog, "gdGroup")
        ->model()
        ->index(row, column)
        .data()
        .toString();
}

// Clicks the centre of the row's column 1 cell in the viewport, so the selection and current row
// change through the view as an operator's click would change them.
void selectRow(TfrmDb& dialog, int row)
{
    const QRect place =
        test::control<QTableView>(dialog, "gdGroup")
            ->visualRect(test::control<QTableView>(dialog, "gdGroup")->model()->index(row, 1));
    QTest::mouseClick(test::control<QTableView>(dialog, "gdGroup")->viewport(), Qt::LeftButton, {},
                      place.center());
}

// at is in viewport coordinates, not dialog ones.
void doubleClick(TfrmDb& dialog, QPoint at)
{
    QTest::mouseDClick(test::control<QTableView>(dialog, "gdGroup")->viewport(), Qt::LeftButton, {},
                       at);
}

// Answers a Modify Parameters dialog, should one open while `run` runs, with Quit.
bool opensModifyParameters(const std::function<void()>& run)
{
    // A 5 ms timer polls while run() sits in a nested modal loop; when a TfrmUpdate is the active
    // modal widget it is marked and closed with Quit, so run() can return. If none opens, opened
    // stays false, and the timer stops when watch goes out of scope.
    bool opened = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&opened] {
        if (auto* update = qobject_cast<TfrmUpdate*>(QApplication::activeModalWidget())) {
            opened = true;
            test::control<QPushButton>(*update, "btnQuit")->click();
        }
    });
    watch.start(5);
    run();
    return opened;
}

// The data module Data Management connects while it is open, found by name.
Tdm& dmOf(const TfrmDb& dialog)
{
    // Found by object name each call, so every call reaches the same child of the dialog.
    return *test::control<Tdm>(dialog, "dm");
}

} // namespace

class TestDbDialog : public QObject
{
    Q_OBJECT

private slots:
    // Each case gets a fresh data set, a fresh working folder with its Sm.mdb and a new recorder,
    // so no box or row carries over between cases.
    void init()
    {
        DataRec = TDataRec{};
        folder = std::make_unique<test::DatabaseFolder>();
        QVERIFY(folder->isValid());
        recorder = std::make_unique<ui::MessageRecorder>();
    }

    // The recorder is dropped first, then the folder.
    void cleanup()
    {
        recorder.reset();
        folder.reset();
    }

    void layoutAndTabOrder()
    {
        TfrmDb dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Data Management"));
        // Minimum and maximum size equal the size, so the dialog cannot be resized, and it has no
        // close button.
        QCOMPARE(dialog.size(), QSize(586, 362));
        QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
        QVERIFY(!(dialog.windowFlags() & Qt::WindowCloseButtonHint));
        QCOMPARE(test::control<QTableView>(dialog, "gdGroup")->size(), QSize(550, 240));
        const QList<QPushButton*> buttons{test::control<QPushButton>(dialog, "btnLoad"),
                                          test::control<QPushButton>(dialog, "btnUpdate"),
                                          test::control<QPushButton>(dialog, "btnDel"),
                                          test::control<QPushButton>(dialog, "btnClose")};
        const QStringList captions{QStringLiteral("Load Data"), QStringLiteral("Modify Parameters"),
                                   QStringLiteral("Delete Data"), QStringLiteral("Quit")};
        for (qsizetype i = 0; i < buttons.size(); ++i) {
            QCOMPARE(buttons[i]->text(), captions[i]);
            // Left to right, below the grid, each caption whole.
            QVERIFY(buttons[i]->y() >
                    test::control<QTableView>(dialog, "gdGroup")->geometry().bottom());
            QVERIFY(buttons[i]->width() >= buttons[i]->sizeHint().width());
            if (i > 0)
                QVERIFY(buttons[i]->x() > buttons[i - 1]->geometry().right());
        }
        // Trend has a row of its own below the four, its caption whole, inside the dialog.
        auto* trend = dialog.findChild<QPushButton*>(QStringLiteral("btnTrend"));
        QVERIFY(trend);
        QCOMPARE(trend->text(), QStringLiteral("Trend..."));
        QVERIFY(trend->y() > test::control<QPushButton>(dialog, "btnLoad")->geometry().bottom());
        QVERIFY(trend->width() >= trend->sizeHint().width());
        QVERIFY(dialog.rect().contains(trend->geometry()));
        // Tab order starts at the grid and runs Delete, Modify, Quit, Load, Import, then Trend,
        // which is not the buttons' left-to-right order.
        const QList<QWidget*> expected{test::control<QTableView>(dialog, "gdGroup"),
                                       test::control<QPushButton>(dialog, "btnDel"),
                                       test::control<QPushButton>(dialog, "btnUpdate"),
                                       test::control<QPushButton>(dialog, "btnClose"),
                                       test::control<QPushButton>(dialog, "btnLoad"),
                                       test::control<QPushButton>(dialog, "btnImport"),
                                       trend};
        QCOMPARE(test::tabOrder(test::control<QTableView>(dialog, "gdGroup")), expected);
        QCOMPARE(test::control<QTableView>(dialog, "gdGroup")->selectionBehavior(),
                 QAbstractItemView::SelectRows);
        QCOMPARE(test::control<QTableView>(dialog, "gdGroup")->selectionMode(),
                 QAbstractItemView::ExtendedSelection);
        QCOMPARE(test::control<QTableView>(dialog, "gdGroup")->editTriggers(),
                 QAbstractItemView::NoEditTriggers);
        QVERIFY(test::control<QTableView>(dialog, "gdGroup")->showGrid());
        QVERIFY(!test::control<QTableView>(dialog, "gdGroup")->horizontalHeader()->isHidden());
        QVERIFY(!test::control<QTableView>(dialog, "gdGroup")->verticalHeader()->isHidden());
        // Column titles in the grid's order, including lower-case "velocity".
        const QStringList titles{"ID", "Time", "velocity", "Sensor", "Material", "Comments"};
        for (int column = 0; column < titles.size(); ++column)
            QCOMPARE(test::control<QTableView>(dialog, "gdGroup")
                         ->model()
                         ->headerData(column, Qt::Horizontal)
                         .toString(),
                     titles[column]);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        // Once shown and active, the grid has the keyboard focus.
        QCOMPARE(QApplication::focusWidget(), test::control<QTableView>(dialog, "gdGroup"));
    }

    // The columns fill the grid; the time column is the widest of the short ones.
    void columnsFillTheGrid()
    {
        QCOMPARE(test::execute(ThreeGroups), QString());
        TfrmDb dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QHeaderView* titles =
            test::control<QTableView>(dialog, "gdGroup")->horizontalHeader();
        // The columns stretch to fill the viewport exactly, yet stay Interactive so the operator
        // can still drag them.
        QCOMPARE(titles->length(),
                 test::control<QTableView>(dialog, "gdGroup")->viewport()->width());
        QVERIFY(titles->length() >= 480);
        QVERIFY(titles->sectionSize(1) > titles->sectionSize(0));
        // The time column fits cell (1, 1), the second group's time with its seconds.
        QVERIFY(titles->sectionSize(1) >= test::control<QTableView>(dialog, "gdGroup")
                                              ->fontMetrics()
                                              .horizontalAdvance(cell(dialog, 1, 1)));
        QCOMPARE(titles->sectionResizeMode(0), QHeaderView::Interactive);
        QCOMPARE(
            test::control<QTableView>(dialog, "gdGroup")->verticalHeader()->sectionResizeMode(0),
            QHeaderView::Interactive);
    }

    void gridShowsTheGroupsInNumberOrder()
    {
        // Groups 4 and 5 add NULL columns and sensor codes 0 and 9, none of which have a name.
        QCOMPARE(test::execute(ThreeGroups +
                               QStringList{
                                   QStringLiteral("insert into [group] (GID, Sen) values (4, 0)"),
                                   QStringLiteral("insert into [group] (GID, Sen, Vel, Mat) "
                                                  "values (5, 9, 5000, 'it''s')"),
                               }),
                 QString());
        TfrmDb dialog;
        QVERIFY(recorder->messages().empty());
        // The C locale's long time format (LC_ALL=C): HH:mm:ss.
        const QList<QStringList> expected{
            {"1", "2010-3-5 14:05:09", "5920", "5MHz", "steel", "first"},
            {"2", "2010-12-25 08:30:00", "6320", "2MHz", "aluminium", "second"},
            {"3", "2011-1-2", "3230", "10MHz", "brass", "third"},
            {"4", "", "", "", "", ""},
            {"5", "", "5000", "", "it's", ""},
        };
        // Month and day show without leading zeros, midnight drops the time, sensor codes 1, 2 and
        // 3 show as 5MHz, 2MHz and 10MHz, and codes 0 and 9, like NULLs, show empty.
        QCOMPARE(test::control<QTableView>(dialog, "gdGroup")->model()->rowCount(),
                 int(expected.size()));
        for (int row = 0; row < expected.size(); ++row) {
            for (int column = 0; column < 6; ++column)
                QCOMPARE(cell(dialog, row, column), expected[row][column]);
        }
        // The first group is current, selected and marked in the row indicator.
        QCOMPARE(dmOf(dialog).tblGroup.currentRow(), 0);
        QCOMPARE(
            test::control<QTableView>(dialog, "gdGroup")->selectionModel()->selectedRows().size(),
            1);
        QCOMPARE(test::control<QTableView>(dialog, "gdGroup")
                     ->selectionModel()
                     ->selectedRows()
                     .front()
                     .row(),
                 0);
        // Only the current row's vertical header has text, the row mark; the rows below have none.
        QVERIFY(!test::control<QTableView>(dialog, "gdGroup")
                     ->model()
                     ->headerData(0, Qt::Vertical)
                     .toString()
                     .isEmpty());
        QVERIFY(test::control<QTableView>(dialog, "gdGroup")
                    ->model()
                    ->headerData(1, Qt::Vertical)
                    .toString()
                    .isEmpty());
    }

    void selectingARowMakesItCurrent()
    {
        QCOMPARE(test::execute(ThreeGroups), QString());
        TfrmDb dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Row 2 holds group 3, so the table's current row becomes 2 and its GID reads 3.
        selectRow(dialog, 2);
        QCOMPARE(dmOf(dialog).tblGroup.currentRow(), 2);
        QCOMPARE(db::fieldAsText(dmOf(dialog).tblGroup.value(QStringLiteral("GID"))),
                 QStringLiteral("3"));
        const QAbstractItemModel* model = test::control<QTableView>(dialog, "gdGroup")->model();
        // The row mark follows the current row: row 0 loses its text, row 2 gains it.
        QVERIFY(model->headerData(0, Qt::Vertical).toString().isEmpty());
        QVERIFY(!model->headerData(2, Qt::Vertical).toString().isEmpty());
        // The Up key moves the table's current row as well, from 2 to 1.
        QTest::keyClick(test::control<QTableView>(dialog, "gdGroup"), Qt::Key_Up);
        QCOMPARE(dmOf(dialog).tblGroup.currentRow(), 1);
    }

    // Cells of ID, Time, Sensor and Comments show their whole text as a tip when cut off;
    // Material and velocity do not, and a text that fits shows none.
    void tipsForCutOffCells_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("tip");
        // Fifty W's are cut off in both Material and Comments, yet only Comments shows a tip; "ok"
        // and a sensor name fit and show none.
        const QString longComments(50, u'W');
        QTest::newRow("long comments") << 0 << 5 << longComments;
        QTest::newRow("short comments") << 1 << 5 << "";
        QTest::newRow("long material") << 0 << 4 << "";
        QTest::newRow("sensor that fits") << 0 << 3 << "";
    }

    void tipsForCutOffCells()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, tip);
        // %1 fills the material and %2 the comments, both 50 W's, in group 1; group 2 has the
        // short comment "ok".
        QCOMPARE(test::execute({QStringLiteral("insert into [group] (GID, Sen, Mat, Rem) values "
                                               "(1, 1, '%1', '%2')")
                                    .arg(QString(50, u'W'), QString(50, u'W')),
                                QStringLiteral("insert into [group] (GID, Rem) values (2, 'ok')")}),
                 QString());
        TfrmDb dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Any tip still up from before is hidden, so isVisible afterwards reflects this event
        // alone.
        QToolTip::hideText();
        const QRect place =
            test::control<QTableView>(dialog, "gdGroup")
                ->visualRect(
                    test::control<QTableView>(dialog, "gdGroup")->model()->index(row, column));
        QWidget* viewport = test::control<QTableView>(dialog, "gdGroup")->viewport();
        // A ToolTip help event at the cell centre, sent straight to the viewport, does what
        // hovering there would do.
        QHelpEvent help(QEvent::ToolTip, place.center(), viewport->mapToGlobal(place.center()));
        QApplication::sendEvent(viewport, &help);
        // With no tip showing the result is the empty string, which the rows without a tip expect.
        QCOMPARE(QToolTip::isVisible() ? QToolTip::text() : QString(), tip);
        QToolTip::hideText();
    }

    // Whether the three data commands can be used once the dialog has opened, and the one error
    // box a failed opening shows.
    void opening_data()
    {
        // The statements run after Sm.mdb is removed, when removeFile is set, to leave a file the
        // program did not make.
        QTest::addColumn<QStringList>("foreignFile"); // empty: the program's own schema
        QTest::addColumn<bool>("removeFile");
        QTest::addColumn<QString>("failure"); // empty: no box; "*": any text
        QTest::newRow("empty [group]") << QStringList() << false << "";
        QTest::newRow("no Sm.mdb") << QStringList() << true << "*";
        QTest::newRow("column missing")
            << QStringList{QStringLiteral("create table [group] (GID INTEGER, Time DATETIME, "
                                          "Sen TINYINT, Rem NVARCHAR(50), Vel SMALLINT)")}
            << true << "tblGroup: Field 'Mat' not found.";
        QTest::newRow("column of another kind")
            << QStringList{QStringLiteral("create table [group] (GID TEXT, Time DATETIME, "
                                          "Sen TINYINT, Rem NVARCHAR(50), Vel SMALLINT, "
                                          "Mat NVARCHAR(50))")}
            << true
            << QStringLiteral("tblGroup: Type mismatch for field '\u5E8F\u53F7', expecting: "
                              "Integer actual: TEXT.");
        QTest::newRow("no [group] table") << QStringList{LooseDataTable} << true << "*";
    }

    void opening()
    {
        QFETCH(QStringList, foreignFile);
        QFETCH(bool, removeFile);
        QFETCH(QString, failure);
        if (removeFile)
            QVERIFY(QFile::remove(QStringLiteral("Sm.mdb")));
        if (!foreignFile.isEmpty())
            QCOMPARE(test::execute(foreignFile), QString());

        TfrmDb dialog;
        // An empty failure means the dialog opened; "*" accepts any text but still checks caption,
        // icon and buttons through errorBox.
        const bool opened = failure.isEmpty();
        if (opened) {
            QVERIFY(recorder->messages().empty());
        } else {
            QCOMPARE(recorder->messages().size(), std::size_t(1));
            const ui::Message& box = recorder->messages().front();
            if (failure != QLatin1String("*"))
                QCOMPARE(box.text, failure);
            QVERIFY(box == errorBox(box.text));
        }
        // When opening fails, Load, Modify and Delete are disabled and the grid is empty; Quit
        // stays enabled in both cases.
        QCOMPARE(dmOf(dialog).tblGroup.isOpen(), opened);
        QCOMPARE(test::control<QPushButton>(dialog, "btnLoad")->isEnabled(), opened);
        QCOMPARE(test::control<QPushButton>(dialog, "btnUpdate")->isEnabled(), opened);
        QCOMPARE(test::control<QPushButton>(dialog, "btnDel")->isEnabled(), opened);
        QVERIFY(test::control<QPushButton>(dialog, "btnClose")->isEnabled());
        QCOMPARE(test::control<QTableView>(dialog, "gdGroup")->model()->rowCount(), 0);

        // A double click in the empty grid loads only from an open table.
        bool ended = false;
        // whenModalOpens runs this once the dialog's exec loop is running; the double click at
        // (20, 20) lands in the empty grid, and ended records whether that closed the dialog,
        // which it must not.
        test::whenModalOpens([&](QWidget&) {
            doubleClick(dialog, QPoint(20, 20));
            ended = !dialog.isVisible();
            if (!ended)
                test::control<QPushButton>(dialog, "btnClose")->click();
        });
        dialog.exec();
        QVERIFY(!ended);
        // Opened: the box is the double click's failed load; not opened: the opening's alone.
        QCOMPARE(recorder->messages().size(), std::size_t(1));
        // With the table open but empty, the double click tries to load and fails converting a
        // NULL into an Integer, so one box is recorded either way.
        if (opened) {
            QVERIFY(recorder->messages().back() ==
                    errorBox(QStringLiteral(
                        "Could not convert variant of type (Null) into type (Integer)")));
        }
        // After exec the table is closed and the connection dropped, whether or not opening
        // succeeded.
        QVERIFY(!dmOf(dialog).tblGroup.isOpen());
        QVERIFY(!dmOf(dialog).cnSm.isConnected());
    }

    void emptyGroupTable()
    {
        TfrmDb dialog;
        // Delete on an empty table asks nothing and shows nothing, and Modify does not open its
        // dialog.
        test::control<QPushButton>(dialog, "btnDel")->click();
        QVERIFY(recorder->messages().empty());
        QVERIFY(!opensModifyParameters(
            [&] { test::control<QPushButton>(dialog, "btnUpdate")->click(); }));
        test::control<QPushButton>(dialog, "btnLoad")->click();
        // The text ends with ")", which sorts before ".": the box adds no full stop.
        const std::vector<ui::Message> boxes{errorBox(
            QStringLiteral("Could not convert variant of type (Null) into type (Integer)"))};
        QVERIFY(recorder->messages() == boxes);
        // A failed load does not accept the dialog and leaves the table open.
        QVERIFY(dialog.result() != QDialog::Accepted);
        QVERIFY(dmOf(dialog).tblGroup.isOpen());
        // loaded() keeps its defaults: no readings and velocity 0.
        QVERIFY(dialog.loaded().readings.empty());
        QCOMPARE(dialog.loaded().velocity, quint16(0));
        QCOMPARE(dmOf(dialog).tblGroup.rowCount(), 0);
    }

    // Load Data and a double click on a line read the selected group whole and end the dialog
    // with OK; the file is let go as the dialog ends.
    void load_data()
    {
        QTest::addColumn<bool>("byDoubleClick");
        QTest::newRow("Load Data") << false;
        QTest::newRow("double click") << true;
    }

    void load()
    {
        QFETCH(bool, byDoubleClick);
        QCOMPARE(test::execute(ThreeGroups), QString());
        TfrmDb dialog;
        test::whenModalOpens([&](QWidget&) {
            // After ordering by GID, row 1 is group 2, whose readings were inserted as DID 2, 1,
            // 3.
            selectRow(dialog, 1);
            if (byDoubleClick) {
                // The double click hits column 4 of row 1, the same group the click before
                // selected.
                doubleClick(
                    dialog,
                    test::control<QTableView>(dialog, "gdGroup")
                        ->visualRect(
                            test::control<QTableView>(dialog, "gdGroup")->model()->index(1, 4))
                        .center());
            } else {
                test::control<QPushButton>(dialog, "btnLoad")->click();
            }
        });
        // Selecting then loading, either way, must accept the dialog without any box.
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        QVERIFY(recorder->messages().empty());
        const LoadedGroup& group = dialog.loaded();
        QCOMPARE(int(group.sensor), 2);
        QCOMPARE(int(group.velocity), 6320);
        QCOMPARE(group.material, QStringLiteral("aluminium"));
        QCOMPARE(group.comments, QStringLiteral("second"));
        // The stored time comes back as the OLE date number the data set keeps.
        QCOMPARE(group.testTime,
                 db::oleDateFromDateTime(QDateTime(QDate(2010, 12, 25), QTime(8, 30))));
        // Readings come back in DID order: 12.3 (DID 1), 8.05 (DID 2), 0.5 (DID 3).
        QCOMPARE(group.readings, (std::vector<float>{12.3f, 8.05f, 0.5f}));
        // The dialog gives the group back; the command that opened it fills the data set.
        QCOMPARE(DataRec.Count, quint16(0));
        QVERIFY(!dmOf(dialog).tblGroup.isOpen());
        QVERIFY(!dmOf(dialog).cnSm.isConnected());
        // Loading writes nothing: the file still holds all three groups.
        QCOMPARE(test::rows(QStringLiteral("select count(*) from [group]")), QStringLiteral("3"));
    }

    // A group another program left with a NULL: a NULL GID loads without readings; a NULL in a
    // parameter or a reading ends the load with the conversion failure, nothing loaded.
    void loadWithNull_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("reading");
        QTest::addColumn<QString>("failure"); // empty: loads
        // A NULL GID loads its parameters but no readings, even though a [data] row also has a
        // NULL GID.
        QTest::newRow("NULL GID") << "(NULL, '2010-03-05 14:05:09', 1, 'c', 5920, 'steel')"
                                  << "(NULL, 1, 1.5)"
                                  << "";
        QTest::newRow("NULL comments")
            << "(7, '2010-03-05 14:05:09', 1, NULL, 5920, 'steel')"
            << "(7, 1, 1.5)"
            << "Could not convert variant of type (Null) into type (String)";
        QTest::newRow("NULL velocity")
            << "(7, '2010-03-05 14:05:09', 1, 'c', NULL, 'steel')"
            << "(7, 1, 1.5)"
            << "Could not convert variant of type (Null) into type (Integer)";
        QTest::newRow("NULL time") << "(7, NULL, 1, 'c', 5920, 'steel')"
                                   << "(7, 1, 1.5)"
                                   << "Could not convert variant of type (Null) into type (Double)";
        QTest::newRow("NULL reading")
            << "(7, '2010-03-05 14:05:09', 1, 'c', 5920, 'steel')"
            << "(7, 1, NULL)"
            << "Could not convert variant of type (Null) into type (Double)";
    }

    void loadWithNull()
    {
        QFETCH(QString, group);
        QFETCH(QString, reading);
        QFETCH(QString, failure);
        // The file is removed so the loose tables can be created in its place.
        QVERIFY(QFile::remove(QStringLiteral("Sm.mdb")));
        QCOMPARE(test::execute(
                     {LooseGroupTable, LooseDataTable,
                      QStringLiteral("insert into [group] (GID, Time, Sen, Rem, Vel, "
                                     "Mat) values ") +
                          group,
                      QStringLiteral("insert into [data] (GID, DID, Data) values ") + reading}),
                 QString());
        TfrmDb dialog;
        QVERIFY(recorder->messages().empty());
        test::control<QPushButton>(dialog, "btnLoad")->click();
        if (failure.isEmpty()) {
            QVERIFY(recorder->messages().empty());
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            QCOMPARE(dialog.loaded().velocity, quint16(5920));
            QCOMPARE(dialog.loaded().material, QStringLiteral("steel"));
            QVERIFY(dialog.loaded().readings.empty());
        } else {
            QVERIFY(recorder->messages() == std::vector<ui::Message>{errorBox(failure)});
            QVERIFY(dialog.result() != QDialog::Accepted);
            // On a failure the dialog stays open with the table open, and loaded() keeps nothing
            // of the group: velocity 0 and material empty, though those columns held values.
            QVERIFY(dmOf(dialog).tblGroup.isOpen());
            QCOMPARE(dialog.loaded().velocity, quint16(0));
            QCOMPARE(dialog.loaded().material, QString());
            QVERIFY(dialog.loaded().readings.empty());
        }
    }

    void deleteAsks_data()
    {
        QTest::addColumn<ui::MessageAnswer>("answer");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("readingsLeft");
        QTest::addColumn<int>("currentGid");
        // Yes removes group 2 and its three readings and leaves group 3 current; No keeps every
        // row and group 2 current.
        QTest::newRow("Yes") << ui::MessageAnswer::Yes << "1|3"
                             << "1,1,99.99" << 3;
        QTest::newRow("No") << ui::MessageAnswer::No << "1|2|3"
                            << "1,1,99.99|2,1,12.3|2,2,8.05|2,3,0.5" << 2;
    }

    void deleteAsks()
    {
        QFETCH(ui::MessageAnswer, answer);
        QFETCH(int, currentGid);
        QCOMPARE(test::execute(ThreeGroups), QString());
        {
            TfrmDb dialog;
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            selectRow(dialog, 1);
            // The recorder gives this answer to the next question box.
            recorder->queueAnswer(answer);
            test::control<QPushButton>(dialog, "btnDel")->click();
            // The question names the group's GID as "No. 2" and breaks its line with CR LF.
            const std::vector<ui::Message> question{
                {QStringLiteral("The No. 2 data group will be deleted.\r\nAre you sure?"),
                 QStringLiteral("Delete Confirm"), ui::MessageIcon::Question,
                 ui::MessageButtons::YesNo}};
            QVERIFY(recorder->messages() == question);
            QCOMPARE(db::fieldAsInteger(dmOf(dialog).tblGroup.value(QStringLiteral("GID"))),
                     qint64(currentGid));
            const QModelIndexList selected =
                test::control<QTableView>(dialog, "gdGroup")->selectionModel()->selectedRows();
            QCOMPARE(selected.size(), 1);
            // The one selected row is the current group, so the selection follows the current row
            // after Yes too.
            QCOMPARE(cell(dialog, selected.front().row(), 0), QString::number(currentGid));
            // The grid itself was told: it has a line for each group left.
            QCOMPARE(test::control<QTableView>(dialog, "gdGroup")->verticalHeader()->count(),
                     dmOf(dialog).tblGroup.rowCount());
            test::control<QPushButton>(dialog, "btnClose")->click();
        }
        QTEST(test::rows(QStringLiteral("select GID from [group] order by GID")), "left");
        QTEST(test::rows(DataRows), "readingsLeft");
    }

    // Deleting the highest group gives its number out again; none of its readings come along.
    void deletedNumberIsGivenOutAgain()
    {
        QCOMPARE(test::execute(ThreeGroups), QString());
        {
            TfrmDb dialog;
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            // Row 2 is group 3, the highest; it has no readings of its own in ThreeGroups.
            selectRow(dialog, 2);
            test::control<QPushButton>(dialog, "btnDel")->click();
            test::control<QPushButton>(dialog, "btnClose")->click();
        }
        test::setReadings(DataRec, test::groupOf({4.5f}));
        {
            // Save is clicked without exec; its result is still Accepted.
            TfrmSave save(DataRec);
            test::control<QPushButton>(save, "btnSave")->click();
            QCOMPARE(save.result(), int(QDialog::Accepted));
        }
        // The new group takes GID 3 again, and GID 3 holds only the new reading, DID 1 = 4.5.
        QCOMPARE(test::rows(QStringLiteral("select GID from [group] order by GID")),
                 QStringLiteral("1|2|3"));
        QCOMPARE(test::rows(QStringLiteral("select DID, Data from [data] where GID = 3")),
                 QStringLiteral("1,4.5"));
    }

    // Ctrl+Delete in the grid deletes the selected group at once; Delete alone does nothing.
    void controlDeleteDeletesWithoutQuestion()
    {
        QCOMPARE(test::execute(ThreeGroups), QString());
        TfrmDb dialog;
        dialog.show();
        // The dialog must be active for the key events to reach the grid.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        selectRow(dialog, 0);
        QTest::keyClick(test::control<QTableView>(dialog, "gdGroup"), Qt::Key_Delete);
        // Delete without Control leaves all three groups.
        QCOMPARE(dmOf(dialog).tblGroup.rowCount(), 3);
        QTest::keyClick(test::control<QTableView>(dialog, "gdGroup"), Qt::Key_Delete,
                        Qt::ControlModifier);
        // Ctrl+Delete shows no box; the grid loses a line, group 2 becomes the first and current
        // row, and group 1's reading goes with it.
        QVERIFY(recorder->messages().empty());
        QCOMPARE(dmOf(dialog).tblGroup.rowCount(), 2);
        QCOMPARE(test::control<QTableView>(dialog, "gdGroup")->verticalHeader()->count(), 2);
        QCOMPARE(cell(dialog, 0, 0), QStringLiteral("2"));
        QCOMPARE(dmOf(dialog).tblGroup.currentRow(), 0);
        test::control<QPushButton>(dialog, "btnClose")->click();
        QCOMPARE(test::rows(QStringLiteral("select GID from [group] order by GID")),
                 QStringLiteral("2|3"));
        QCOMPARE(test::rows(QStringLiteral("select count(*) from [data] where GID = 1")),
                 QStringLiteral("0"));
    }

    void modifyShowsTheSelectedGroup()
    {
        QCOMPARE(test::execute(ThreeGroups), QString());
        TfrmDb dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        selectRow(dialog, 1);
        // Constructing the Modify dialog on the table starts editing before it is shown; Quit must
        // end it again.
        TfrmUpdate update(dmOf(dialog).tblGroup, &dialog);
        QVERIFY(dmOf(dialog).tblGroup.isEditing());
        QCOMPARE(update.windowTitle(), QStringLiteral("Modify Parameters"));
        QCOMPARE(update.size(), QSize(244, 250));
        QVERIFY(!(update.windowFlags() & Qt::WindowCloseButtonHint));
        test::expectParameterForm(
            update, {"Test Time:", "velocity(m/s):", "Sensor Type:", "Material:", "Comments:"});
        // expectParameterForm reports through QTest rather than by return value, so the case stops
        // here before reading controls that may be missing.
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(test::control<storage::TimeEdit>(update, "edtTime")->dateTime(),
                 QDateTime(QDate(2010, 12, 25), QTime(8, 30)));
        QCOMPARE(test::control<ui::SpinField>(update, "edtVel")->text(), QStringLiteral("6320"));
        // Sensor code 2 shows as "2M Hz" in the combo box, spaced unlike the grid's "2MHz".
        QCOMPARE(test::control<QComboBox>(update, "edtSen")->currentText(),
                 QStringLiteral("2M Hz"));
        QCOMPARE(test::control<QLineEdit>(update, "edtMat")->text(), QStringLiteral("aluminium"));
        QCOMPARE(test::control<QLineEdit>(update, "edtRem")->text(), QStringLiteral("second"));
        update.show();
        update.activateWindow();
        // QTRY_COMPARE polls, since activation and focus arrive through events; Quit is the
        // control that takes the focus.
        QTRY_COMPARE(QApplication::focusWidget(), test::control<QPushButton>(update, "btnQuit"));
        test::control<QPushButton>(update, "btnQuit")->click();
        QVERIFY(!dmOf(dialog).tblGroup.isEditing());
    }

    // What Save writes into the row: what the operator changed; a value the controls cannot show
    // stays as it is unless changed.
    void modifySave_data()
    {
        QTest::addColumn<QString>("stored");
        // A null string leaves that control alone; an empty but non-null velocity clears it.
        QTest::addColumn<QString>("velocityTyped"); // null: untouched
        QTest::addColumn<QString>("sensorTyped");   // null: untouched
        QTest::addColumn<QString>("material");      // null: untouched
        QTest::addColumn<QDateTime>("time");        // null: untouched
        QTest::addColumn<QString>("written");
        const QString untouched;
        const QString stored = QStringLiteral("(7, '2010-03-05 14:05:09', 5920, 1, 'steel', 'c')");
        // "10M Hz" is written as sensor code 3, and the quote in O'Brien reaches the row intact.
        QTest::newRow("every field") << stored << "6320"
                                     << "10M Hz"
                                     << "O'Brien" << QDateTime(QDate(2012, 1, 2), QTime(0, 0))
                                     << "7,2012-01-02 00:00:00,6320,3,O'Brien,c";
        QTest::newRow("nothing changed") << stored << untouched << untouched << untouched
                                         << QDateTime() << "7,2010-03-05 14:05:09,5920,1,steel,c";
        // An emptied velocity is written as 1000, and "5MHz" typed without the space is written as
        // code 0.
        QTest::newRow("velocity emptied, sensor typed without blank")
            << stored << ""
            << "5MHz" << untouched << QDateTime() << "7,2010-03-05 14:05:09,1000,0,steel,c";
        // Sensor code 9 and the NULL time, material and comments survive Save when left untouched.
        QTest::newRow("unknown sensor code kept")
            << "(7, NULL, 500, 9, NULL, NULL)" << untouched << untouched << untouched << QDateTime()
            << "7,NULL,500,9,NULL,NULL";
        // Choosing "2M Hz" replaces code 9 with 2 and the material is set, while the NULL time and
        // comments stay NULL.
        QTest::newRow("unknown sensor code replaced")
            << "(7, NULL, 500, 9, NULL, NULL)" << untouched << "2M Hz"
            << "brass" << QDateTime() << "7,NULL,500,2,brass,NULL";
    }

    void modifySave()
    {
        QFETCH(QString, stored);
        QFETCH(QString, velocityTyped);
        QFETCH(QString, sensorTyped);
        QFETCH(QString, material);
        QFETCH(QDateTime, time);
        QCOMPARE(test::execute({QStringLiteral("insert into [group] (GID, Time, Vel, Sen, Mat, "
                                               "Rem) values ") +
                                stored}),
                 QString());
        {
            TfrmDb dialog;
            // The outer callback runs once Data Management's loop runs and registers the inner one
            // before clicking Modify, so the inner one answers Modify Parameters; when that dialog
            // closes, the outer one checks for no box and no editing, then quits.
            test::whenModalOpens([&](QWidget&) {
                test::whenModalOpens([&](QWidget& modal) {
                    auto& update = *qobject_cast<TfrmUpdate*>(&modal);
                    if (!velocityTyped.isNull()) {
                        // Selecting all and pressing Backspace empties the spin field first, so an
                        // empty velocityTyped leaves it empty.
                        test::control<ui::SpinField>(update, "edtVel")->selectAll();
                        QTest::keyClick(test::control<ui::SpinField>(update, "edtVel"),
                                        Qt::Key_Backspace);
                        QTest::keyClicks(test::control<ui::SpinField>(update, "edtVel"),
                                         velocityTyped);
                    }
                    if (!sensorTyped.isNull())
                        test::control<QComboBox>(update, "edtSen")->setEditText(sensorTyped);
                    if (!material.isNull())
                        test::control<QLineEdit>(update, "edtMat")->setText(material);
                    if (time.isValid())
                        test::control<storage::TimeEdit>(update, "edtTime")->setDateTime(time);
                    test::control<QPushButton>(update, "btnSave")->click();
                });
                test::control<QPushButton>(dialog, "btnUpdate")->click();
                QVERIFY(recorder->messages().empty());
                QVERIFY(!dmOf(dialog).tblGroup.isEditing());
                test::control<QPushButton>(dialog, "btnClose")->click();
            });
            dialog.exec();
        }
        // Read after the dialog is destroyed, so the row is checked as written.
        QTEST(test::rows(GroupRows), "written");
    }

    // A row the database refuses keeps the dialog open and editing; Quit then drops every change.
    void modifyRefusedThenQuit()
    {
        QCOMPARE(test::execute(ThreeGroups), QString());
        {
            TfrmDb dialog;
            bool stayedOpen = false;
            bool stillEditing = false;
            test::whenModalOpens([&](QWidget&) {
                test::whenModalOpens([&](QWidget& modal) {
                    auto& update = *qobject_cast<TfrmUpdate*>(&modal);
                    test::control<QLineEdit>(update, "edtMat")->setText(QStringLiteral("brass"));
                    // A 51-character comment makes the database refuse the row.
                    test::control<QLineEdit>(update, "edtRem")->setText(QString(51, u'c'));
                    test::control<QPushButton>(update, "btnSave")->click();
                    stayedOpen = update.isVisible();
                    stillEditing = dmOf(dialog).tblGroup.isEditing();
                    test::control<QPushButton>(update, "btnQuit")->click();
                });
                test::control<QPushButton>(dialog, "btnUpdate")->click();
                // After the refusal and Quit, the grid still shows group 1's old material.
                QCOMPARE(cell(dialog, 0, 4), QStringLiteral("steel"));
                test::control<QPushButton>(dialog, "btnClose")->click();
            });
            dialog.exec();
            QVERIFY(stayedOpen);
            QVERIFY(stillEditing);
            QCOMPARE(recorder->messages().size(), std::size_t(1));
            // Exactly one box, with the default error box's caption, icon and buttons; its text is
            // not checked.
            QVERIFY(recorder->messages().front() == errorBox(recorder->messages().front().text));
        }
        // Quit dropped both the new material and the long comment.
        QCOMPARE(test::rows(QStringLiteral("select Mat, Rem from [group] where GID = 1")),
                 QStringLiteral("steel,first"));
    }

    void modifyQuitDropsChanges()
    {
        QCOMPARE(test::execute(ThreeGroups), QString());
        TfrmDb dialog;
        test::whenModalOpens([&](QWidget&) {
            test::whenModalOpens([&](QWidget& modal) {
                auto& update = *qobject_cast<TfrmUpdate*>(&modal);
                test::control<QLineEdit>(update, "edtMat")->setText(QStringLiteral("brass"));
                // The sensor chosen from the list is dropped too: Sen stays 1.
                test::control<QComboBox>(update, "edtSen")->setCurrentIndex(2);
                test::control<QPushButton>(update, "btnQuit")->click();
            });
            test::control<QPushButton>(dialog, "btnUpdate")->click();
            test::control<QPushButton>(dialog, "btnClose")->click();
        });
        dialog.exec();
        QVERIFY(recorder->messages().empty());
        QCOMPARE(test::rows(QStringLiteral("select Sen, Mat from [group] where GID = 1")),
                 QStringLiteral("1,steel"));
    }

    // Modify Parameters opens centred over the main window, not over Data Management, which is
    // centred on the desktop.
    void modifyIsCentredOverTheMainWindow()
    {
        QCOMPARE(test::execute(ThreeGroups), QString());
        QWidget main;
        // The main window sits at a known place, and Data Management is made its child.
        main.setGeometry(40, 60, 700, 500);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        TfrmDb dialog(&main);
        QPoint centre;
        QPoint dataManagementCentre;
        test::whenModalOpens([&](QWidget&) {
            dataManagementCentre = dialog.geometry().center();
            test::whenModalOpens([&](QWidget& modal) {
                centre = modal.geometry().center();
                test::control<QPushButton>(*qobject_cast<TfrmUpdate*>(&modal), "btnQuit")->click();
            });
            test::control<QPushButton>(dialog, "btnUpdate")->click();
            test::control<QPushButton>(dialog, "btnClose")->click();
        });
        dialog.exec();
        // Modify Parameters' centre equals the main window's, and differs from Data Management's.
        QCOMPARE(centre, main.geometry().center());
        QVERIFY(centre != dataManagementCentre);
    }

    // Several rows selected with Ctrl- and Shift-click: the current row stays the one Load acts
    // on, Trend opens with two or more and hands on the selected groups read as surveys, each
    // reading at its own number and a group without a time kept for the trend to refuse by name;
    // Ctrl+C copies every selected line.
    void trendOfSelectedGroups()
    {
        // Group 3 gets a reading at DID 3 alone, and group 4 a sensor but no time.
        QCOMPARE(test::execute(ThreeGroups +
                               QStringList{
                                   QStringLiteral("insert into [data] (GID, DID, "
                                                  "Data) values (3, 3, 7.5)"),
                                   QStringLiteral("insert into [group] (GID, Sen) "
                                                  "values (4, 1)"),
                               }),
                 QString());
        TfrmDb dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* trend = dialog.findChild<QPushButton*>(QStringLiteral("btnTrend"));
        // With a single row selected, Trend is disabled.
        QVERIFY(!trend->isEnabled());
        std::vector<trend::Survey> handed;
        // handed is captured by reference and receives the surveys each time Trend is clicked.
        connect(&dialog, &TfrmDb::trendRequested,
                [&handed](const std::vector<trend::Survey>& surveys) { handed = surveys; });

        selectRow(dialog, 1);
        const QRect third =
            test::control<QTableView>(dialog, "gdGroup")
                ->visualRect(test::control<QTableView>(dialog, "gdGroup")->model()->index(2, 1));
        // The Control-click adds row 2 to the selection and makes it current, so Load would act on
        // group 3.
        QTest::mouseClick(test::control<QTableView>(dialog, "gdGroup")->viewport(), Qt::LeftButton,
                          Qt::ControlModifier, third.center());
        QVERIFY(trend->isEnabled());
        QCOMPARE(dmOf(dialog).tblGroup.currentRow(), 2);
        trend->click();
        QCOMPARE(int(handed.size()), 2);
        QCOMPARE(handed[0].group, 2);
        QCOMPARE(handed[0].time, QDateTime(QDate(2010, 12, 25), QTime(8, 30)));
        QCOMPARE(handed[0].sensor, QStringLiteral("2MHz"));
        QCOMPARE(handed[0].material, QStringLiteral("aluminium"));
        QCOMPARE(handed[0].readings, (std::vector<float>{12.3f, 8.05f, 0.5f}));
        // Group 3 has reading 3 alone: points 1 and 2 are not in it.
        QCOMPARE(handed[1].group, 3);
        // A survey's readings run up to its highest DID, with NaN where a number is missing.
        QCOMPARE(int(handed[1].readings.size()), 3);
        QVERIFY(std::isnan(handed[1].readings[0]) && std::isnan(handed[1].readings[1]));
        QCOMPARE(handed[1].readings[2], 7.5f);

        QTest::keyClick(test::control<QTableView>(dialog, "gdGroup"), Qt::Key_C,
                        Qt::ControlModifier);
        // The clipboard holds three lines, the second and third starting with the GIDs of the
        // selected groups followed by a tab.
        const QStringList copied =
            QGuiApplication::clipboard()->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(copied.size(), 3);
        QVERIFY(copied[1].startsWith(QStringLiteral("2\t")) &&
                copied[2].startsWith(QStringLiteral("3\t")));

        // Shift+Down takes group 4, which has no time, into the selection.
        QTest::keyClick(test::control<QTableView>(dialog, "gdGroup"), Qt::Key_Down,
                        Qt::ShiftModifier);
        QCOMPARE(
            test::control<QTableView>(dialog, "gdGroup")->selectionModel()->selectedRows().size(),
            3);
        trend->click();
        QCOMPARE(int(handed.size()), 3);
        // Group 4 is handed on with an invalid time, not dropped.
        QVERIFY(!handed[2].time.isValid());

        // One row again: no trend; Load loads the current group.
        selectRow(dialog, 0);
        QVERIFY(!trend->isEnabled());
        test::control<QPushButton>(dialog, "btnLoad")->click();
        // Load takes the current group, group 1, with its single reading.
        QCOMPARE(dialog.loaded().readings, (std::vector<float>{99.99f}));
    }

    // Escape is Quit: Cancel, nothing loaded, the file let go.
    void escapeIsQuit()
    {
        QCOMPARE(test::execute(ThreeGroups), QString());
        TfrmDb dialog;
        test::whenModalOpens([&](QWidget&) {
            selectRow(dialog, 1);
            // Escape in the grid rejects the dialog, the same as Quit.
            QTest::keyClick(test::control<QTableView>(dialog, "gdGroup"), Qt::Key_Escape);
        });
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
        QVERIFY(!dmOf(dialog).cnSm.isConnected());
        QVERIFY(dialog.loaded().readings.empty());
        QCOMPARE(test::rows(QStringLiteral("select count(*) from [group]")), QStringLiteral("3"));
    }

    // Quit ends with Cancel, loads nothing and lets go of the file.
    void quit()
    {
        QCOMPARE(test::execute(ThreeGroups), QString());
        TfrmDb dialog;
        // The connection is made as soon as the dialog is constructed, before exec.
        QVERIFY(dmOf(dialog).cnSm.isConnected());
        test::whenModalOpens(
            [&](QWidget&) { test::control<QPushButton>(dialog, "btnClose")->click(); });
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
        QVERIFY(!dmOf(dialog).tblGroup.isOpen());
        QVERIFY(!dmOf(dialog).cnSm.isConnected());
        // Closing empties the grid along with closing the table.
        QCOMPARE(test::control<QTableView>(dialog, "gdGroup")->model()->rowCount(), 0);
        QVERIFY(dialog.loaded().readings.empty());
        QCOMPARE(test::rows(QStringLiteral("select count(*) from [group]")), QStringLiteral("3"));
    }

private:
    // Both are rebuilt by init and released by cleanup for each case.
    std::unique_ptr<test::DatabaseFolder> folder;
    std::unique_ptr<ui::MessageRecorder> recorder;
};

QTEST_MAIN(TestDbDialog)
#include "DbDialogTest.moc"
