// SAVE and LOAD through the main window, with a real Sm.mdb: a file downloaded from the simulator
// is saved and comes back whole.

#include "app/MainWindow.h"
#include "gauge-sim/GaugeSimulator.h"
#include "link/InstrumentLink.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Values.h"
#include "platform/ui/Arrow.h"
#include "platform/ui/BarChart.h"
#include "platform/ui/IndexLabel.h"
#include "platform/ui/MessageRecorder.h"
#include "platform/ui/NumericFigure.h"
#include "platform/ui/SpinField.h"
#include "platform/ui/SwitchLight.h"
#include "readings/DataSession.h"
#include "readings/FilePicker.h"
#include "readings/ReadingsView.h"
#include "readings/data/DataSet.h"
#include "storage/DbDialog.h"
#include "storage/SaveDialog.h"
#include "storage/TimeEdit.h"
#include "storage/groups/Schema.h"
#include "support/LinkProbe.h"
#include "support/ModalDriver.h"
#include "support/Records.h"
#include "support/WindowFixture.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <memory>
#include <vector>

using namespace sonmetra;

namespace {

const QDateTime TestTime(QDate(2025, 6, 7), QTime(8, 9, 10));

// Runs one statement on Sm.mdb while no dialog holds it.
void execute(const QString& statement)
{
    db::Connection connection;
    connection.connect();
    db::Query query(connection);
    query.addLine(statement);
    query.execute();
}

// Answers the Data Management dialog: selects `row` and loads it, or quits when row < 0.
void loadRow(int row, bool* litWhileOpen = nullptr, ui::SwitchLight* load = nullptr)
{
    // The handler is registered before the caller clicks LOAD, because the dialog runs modally and
    // that click does not return until the dialog closes.
    test::whenModalOpens([row, litWhileOpen, load](QWidget& modal) {
        auto* dialog = qobject_cast<TfrmDb*>(&modal);
        QVERIFY(dialog);
        // When litWhileOpen is given, load must be given too; reading isLit here captures the main
        // window button's state while the dialog is still on screen.
        if (litWhileOpen)
            *litWhileOpen = load->isLit();
        // A negative row stands for Quit: the dialog is closed without any row selected.
        if (row < 0) {
            test::control<QPushButton>(*dialog, "btnClose")->click();
            return;
        }
        // The row is selected first because Load acts on the table's current selection.
        test::control<QTableView>(*dialog, "gdGroup")->selectRow(row);
        test::control<QPushButton>(*dialog, "btnLoad")->click();
        if (dialog->isVisible()) // the load failed and was reported: leave
            test::control<QPushButton>(*dialog, "btnClose")->click();
    });
}

} // namespace

// Each test gets a new window fixture and a freshly created Sm.mdb, so rows inserted or saved by
// one test never reach the next.
class TestStorageCommands : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        f = std::make_unique<test::WindowFixture>();
        // Sm.mdb is recreated on every init, so each test starts with an empty [group] table; the
        // row count of zero checked in quitInTheSaveDialogKeepsTheDefaults depends on this.
        storage::createDatabase(QStringLiteral("Sm.mdb"));
    }
    // Dropping the fixture after each test closes the window before the next init builds another.
    void cleanup() { f.reset(); }

    void downloadedFileSavedAndLoadedBack()
    {
        // READ FILE needs a connected instrument, so the test stops here if the connection fails.
        QVERIFY(f->connectInstrument());
        std::vector<quint16> raw;
        // The raw words are 900, 907, ... up to 900 + 7 * 36 = 1152, all different, so a reading
        // shifted by one position fails the comparison after the load.
        for (int i = 0; i < 37; ++i)
            raw.push_back(static_cast<quint16>(900 + 7 * i));
        // The simulated gauge holds two files, the first empty and the second holding the 37 raw
        // words; the picker below chooses combo index 2.
        f->gauge->setFiles({QVector<quint32>(), QVector<quint32>(raw.begin(), raw.end())});
        test::control<ui::SwitchLight>(*f->window, "btnReadFile")->click();
        // Waits for the download to finish before opening the file picker, which lists what was
        // read.
        QTRY_VERIFY(f->link->isIdle());
        test::whenModalOpens([](QWidget& modal) {
            auto* picker = qobject_cast<TfrmFiles*>(&modal);
            QVERIFY(picker);
            test::control<QComboBox>(*picker, "cbFiles")->setCurrentIndex(2);
            test::control<QPushButton>(*picker, "btnOK")->click();
        });
        test::control<QToolButton>(*f->window, "btnFiles")->click();
        // A count of 37 shows that the chosen file, not the empty one, reached the session.
        QCOMPARE(test::sessionOf(*f->window).DataRec().Count, 37);
        // A copy of the downloaded set, kept for comparison after CLEAR has emptied the session.
        const TDataRec downloaded = test::sessionOf(*f->window).DataRec();

        bool saveLit = false;
        test::whenModalOpens([this, &saveLit](QWidget& modal) {
            auto* dialog = qobject_cast<TfrmSave*>(&modal);
            QVERIFY(dialog);
            // Reads the main window's SAVE button while the dialog is open; the check after the
            // dialog closes expects it dark again.
            saveLit = test::control<ui::SwitchLight>(*f->window, "btnSave")->isLit();
            test::control<storage::TimeEdit>(*dialog, "edtTime")->setDateTime(TestTime);
            test::control<ui::SpinField>(*dialog, "edtVel")->setValue(5920);
            // Combo index 1 is stored as sensor 2, as the checks after the save and after the load
            // both show.
            test::control<QComboBox>(*dialog, "edtSen")->setCurrentIndex(1);
            // The apostrophe in the material has to survive the write into Sm.mdb and the read
            // back, which the load checks below confirm.
            test::control<QLineEdit>(*dialog, "edtMat")->setText(QStringLiteral("O'Brien steel"));
            test::control<QLineEdit>(*dialog, "edtRem")->setText(QStringLiteral("wall 3, north"));
            test::control<QPushButton>(*dialog, "btnSave")->click();
        });
        test::control<ui::SwitchLight>(*f->window, "btnSave")->click();
        QVERIFY(saveLit);
        QVERIFY(!test::control<ui::SwitchLight>(*f->window, "btnSave")->isLit());
        // After the save, the session holds the velocity, sensor and material that were entered.
        QCOMPARE(test::sessionOf(*f->window).DataRec().Velocity, 5920);
        QCOMPARE(test::sessionOf(*f->window).DataRec().Sensor, 2);
        QCOMPARE(test::sessionOf(*f->window).DataRec().Material, QStringLiteral("O'Brien steel"));
        QCOMPARE(test::sessionOf(*f->window).DataRec().Comments,
                 downloaded.Comments); // a save remembers no comments

        // The confirmation is answered Yes in advance, so CLEAR really empties the set and every
        // value checked later must come from the database.
        f->messages->queueAnswer(ui::MessageAnswer::Yes);
        test::control<ui::SwitchLight>(*f->window, "btnClear")->click();
        QCOMPARE(test::sessionOf(*f->window).DataRec().Count, 0);

        bool loadLit = false;
        // Row 0 is the only group in the new database, the one just saved.
        loadRow(0, &loadLit, test::control<ui::SwitchLight>(*f->window, "btnDb"));
        test::control<ui::SwitchLight>(*f->window, "btnDb")->click();
        QVERIFY(loadLit);
        QVERIFY(!test::control<ui::SwitchLight>(*f->window, "btnDb")->isLit());
        // The loaded set is marked as coming from the database rather than from a download.
        QCOMPARE(test::sessionOf(*f->window).DataRec().Source, dsDatabase);
        QCOMPARE(test::sessionOf(*f->window).DataRec().Count, 37);
        // Readings are indexed from 1 to Count, so index 0 is never compared.
        for (int k = 1; k <= 37; ++k)
            QCOMPARE(test::sessionOf(*f->window).DataRec().Readings[k], downloaded.Readings[k]);
        QCOMPARE(test::sessionOf(*f->window).DataRec().Velocity, 5920);
        QCOMPARE(test::sessionOf(*f->window).DataRec().Sensor, 2);
        QCOMPARE(test::sessionOf(*f->window).DataRec().Material, QStringLiteral("O'Brien steel"));
        QCOMPARE(test::sessionOf(*f->window).DataRec().Comments, QStringLiteral("wall 3, north"));
        // The test time is stored as an OLE date; converting it back must give TestTime to the
        // second.
        QCOMPARE(db::dateTimeFromOleDate(test::sessionOf(*f->window).DataRec().TestTime), TestTime);
        QVERIFY(test::control<ui::SwitchLight>(*f->window, "btnPrint")->isEnabled());
        // After a load the view is on its first page, so the label shows 10, just as a set paged
        // forward to PageEnd 11 shows 11 in the view commands test.
        QCOMPARE(test::control<ui::IndexLabel>(*f->window, "lblMax")->text(), QStringLiteral("10"));
        QCOMPARE(test::control<ui::NumericFigure>(*f->window, "ledCounter")->value(), 37.0);
        QCOMPARE(test::control<ui::BarChart>(*f->window, "Chart1")->barCount(), 37);
        QVERIFY(f->messages->messages().size() >= 1); // the download's own box
    }

    // A group row with no [data] rows loads as an empty set and replaces what was on screen.
    void groupWithoutReadingsClearsTheView()
    {
        // A 25-reading set paged forward beforehand means a PageEnd or chart left over from the
        // old set would show up in the checks.
        test::sessionOf(*f->window).takeLoadedGroup(test::ascendingGroup(25));
        test::sessionOf(*f->window).pageForward();
        // Group 1 gets no readings at all.
        execute(QStringLiteral("Insert into [group] ([GID],[Vel],[Sen],[Mat],[Time],[Rem]) "
                               "values (1,5000,1,'','2025-6-7','')"));
        loadRow(0);
        test::control<ui::SwitchLight>(*f->window, "btnDb")->click();
        QCOMPARE(test::sessionOf(*f->window).DataRec().Count, 0);
        QCOMPARE(test::sessionOf(*f->window).DataRec().PageEnd, 0);
        QCOMPARE(test::sessionOf(*f->window).DataRec().Source, dsDatabase);
        QCOMPARE(test::control<ui::BarChart>(*f->window, "Chart1")->barCount(), 0);
        QVERIFY(test::control<ui::IndexLabel>(*f->window, "lblMax")->text().isEmpty());
        // Paging has nothing left to walk.
        test::control<ui::Arrow>(*f->window, "ArrowDown")->click();
        // ArrowDown on the empty set leaves PageEnd at 0.
        QCOMPARE(test::sessionOf(*f->window).DataRec().PageEnd, 0);
    }

    // Data Management's Trend opens the Trend window over the dialog with the selected groups;
    // the inputs left in it are those of the next trend; a group without a time is refused by its
    // number, and Data Management stays open through all of it.
    void trendOverDataManagement()
    {
        // Groups 1 and 2 have test times four years apart; group 3 is given only GID and Sen, so
        // its time is empty.
        execute(QStringLiteral("Insert into [group] ([GID],[Vel],[Sen],[Mat],[Time],[Rem]) "
                               "values (1,5920,1,'steel','2016-1-1','riser')"));
        execute(QStringLiteral("Insert into [group] ([GID],[Vel],[Sen],[Mat],[Time],[Rem]) "
                               "values (2,5920,1,'steel','2020-1-1','riser')"));
        execute(QStringLiteral("Insert into [group] ([GID],[Sen]) values (3,1)"));
        // Two readings each go to groups 1 and 2; group 3 gets none.
        for (const char* reading : {"(1,1,10.00)", "(1,2,8.00)", "(2,1,9.50)", "(2,2,7.60)"})
            execute(QStringLiteral("Insert into [data] ([GID],[DID],[Data]) values %1")
                        .arg(QLatin1String(reading)));
        // Collects, in the order the Trend windows open, each window's object name followed by the
        // minimum it showed on opening.
        QStringList seen;
        // Selects the first `rows` rows of the group table and presses Trend; a handler is
        // registered only for two rows, because three rows include group 3 and are refused with a
        // message instead of a window.
        const auto trendOf = [&seen](TfrmDb& dialog, int rows, const QString& type) {
            test::control<QTableView>(dialog, "gdGroup")
                ->selectionModel()
                ->select(
                    QItemSelection(
                        test::control<QTableView>(dialog, "gdGroup")->model()->index(0, 0),
                        test::control<QTableView>(dialog, "gdGroup")->model()->index(rows - 1, 0)),
                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            if (rows == 2) {
                test::whenModalOpens([&seen, &dialog, type](QWidget& trend) {
                    seen << trend.objectName();
                    // The Trend window is parented to the Data Management dialog, not to the main
                    // window.
                    QCOMPARE(trend.parentWidget(), &dialog);
                    auto* minimum = trend.findChild<QLineEdit*>(QStringLiteral("edMinimum"));
                    // The minimum is recorded before anything is typed, so it shows what the
                    // previous trend left behind.
                    seen << minimum->text();
                    minimum->clear();
                    QTest::keyClicks(minimum, type);
                    // Escape closes the Trend window; the text typed just before is what the next
                    // trend is expected to show.
                    QTest::keyClick(minimum, Qt::Key_Escape);
                });
            }
            dialog.findChild<QPushButton*>(QStringLiteral("btnTrend"))->click();
        };
        test::whenModalOpens([&](QWidget& modal) {
            auto* dialog = qobject_cast<TfrmDb*>(&modal);
            QVERIFY(dialog);
            // The first trend types 6.5, the second types nothing and reads back what the first
            // left, and the third selects all three rows.
            trendOf(*dialog, 2, QStringLiteral("6.5"));
            trendOf(*dialog, 2, QString());
            trendOf(*dialog, 3, QString());
            QVERIFY(dialog->isVisible());
            test::control<QPushButton>(*dialog, "btnClose")->click();
        });
        test::control<ui::SwitchLight>(*f->window, "btnDb")->click();
        // The second window showed 6.50, the 6.5 typed into the first, while the first opened with
        // an empty minimum.
        QCOMPARE(seen, (QStringList{"frmTrend", "", "frmTrend", "6.50"}));
        // Only the refusal of group 3 was reported; neither Trend window raised a message.
        QCOMPARE(f->messages->messages().size(), std::size_t(1));
        QCOMPARE(f->messages->messages().front().text,
                 QStringLiteral("Group 3 has no test time, so it cannot be placed among the "
                                "surveys."));
    }

    // A load that fails, or Quit, leaves the data set and the view exactly as they were.
    void failedOrQuitLoadChangesNothing_data()
    {
        QTest::addColumn<bool>("quit");
        // In this row the group's [Rem] is NULL, so the load fails on a conversion error instead
        // of being quit.
        QTest::newRow("NULL comments") << false;
        QTest::newRow("Quit") << true;
    }

    void failedOrQuitLoadChangesNothing()
    {
        QFETCH(bool, quit);
        // The set shown before the load has 12 readings and parameters that differ from the group
        // in the database.
        test::sessionOf(*f->window).takeLoadedGroup(test::ascendingGroup(12));
        test::sessionOf(*f->window).keepSaveParameters(4321, 3, QStringLiteral("brass"));
        // Redrawing now puts the 12 bars on the chart, so the bar count check below compares
        // against a drawn view.
        test::viewOf(*f->window)->RedrawAll();
        execute(QStringLiteral("Insert into [group] ([GID],[Vel],[Sen],[Mat],[Time],[Rem]) "
                               "values (1,5000,1,'steel','2025-6-7',NULL)"));
        // One reading makes the group non-empty, so any failure comes from the NULL comments
        // alone.
        execute(QStringLiteral("Insert into [data] ([GID],[DID],[Data]) values (1,1,1.50)"));
        // Snapshot of the set before the load, compared field by field afterwards.
        const TDataRec before = test::sessionOf(*f->window).DataRec();
        loadRow(quit ? -1 : 0);
        test::control<ui::SwitchLight>(*f->window, "btnDb")->click();
        QCOMPARE(test::sessionOf(*f->window).DataRec().Count, before.Count);
        QCOMPARE(test::sessionOf(*f->window).DataRec().Velocity, before.Velocity);
        QCOMPARE(test::sessionOf(*f->window).DataRec().Sensor, before.Sensor);
        QCOMPARE(test::sessionOf(*f->window).DataRec().Material, before.Material);
        QCOMPARE(test::sessionOf(*f->window).DataRec().Source, before.Source);
        QCOMPARE(test::sessionOf(*f->window).DataRec().Readings[1], before.Readings[1]);
        QCOMPARE(test::control<ui::BarChart>(*f->window, "Chart1")->barCount(), 12);
        // PRINT was never enabled for the 12-reading set and stays disabled, whereas a successful
        // load enables it.
        QVERIFY(!test::control<ui::SwitchLight>(*f->window, "btnPrint")->isEnabled());
        if (!quit) {
            // The failed load reported exactly one message, the conversion error.
            QCOMPARE(f->messages->messages().size(), std::size_t(1));
            QCOMPARE(f->messages->messages().front().text,
                     QStringLiteral("Could not convert variant of type (Null) into type (String)"));
        }
    }

    // After a save, the next SAVE opens with the saved velocity, sensor and material, empty
    // comments and the current time, whatever the first one was given.
    void nextSaveOffersTheSavedParameters()
    {
        // Two readings are enough for SAVE to have something to store.
        test::sessionOf(*f->window).takeLoadedGroup(test::groupOf({12.3f, 8.05f}));
        test::whenModalOpens([](QWidget& modal) {
            auto* dialog = qobject_cast<TfrmSave*>(&modal);
            QVERIFY(dialog);
            test::control<storage::TimeEdit>(*dialog, "edtTime")->setDateTime(TestTime);
            test::control<ui::SpinField>(*dialog, "edtVel")->setValue(6320);
            test::control<QComboBox>(*dialog, "edtSen")->setCurrentIndex(2);
            test::control<QLineEdit>(*dialog, "edtMat")->setText(QStringLiteral("brass"));
            test::control<QLineEdit>(*dialog, "edtRem")->setText(QStringLiteral("first of two"));
            // A real mouse click on the dialog's Save button, where the other tests call click().
            QTest::mouseClick(test::control<QPushButton>(*dialog, "btnSave"), Qt::LeftButton);
        });
        test::control<ui::SwitchLight>(*f->window, "btnSave")->click();

        QString velocity, sensor, material, comments;
        QDateTime shown;
        // Taken one second before now, leaving room for a time that the dialog shows only to the
        // second.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        test::whenModalOpens([&](QWidget& modal) {
            auto* dialog = qobject_cast<TfrmSave*>(&modal);
            QVERIFY(dialog);
            velocity = test::control<ui::SpinField>(*dialog, "edtVel")->text();
            sensor = test::control<QComboBox>(*dialog, "edtSen")->currentText();
            material = test::control<QLineEdit>(*dialog, "edtMat")->text();
            comments = test::control<QLineEdit>(*dialog, "edtRem")->text();
            shown = test::control<storage::TimeEdit>(*dialog, "edtTime")->dateTime();
            // Quit closes the second dialog without saving anything more.
            test::control<QPushButton>(*dialog, "btnQuit")->click();
        });
        test::control<ui::SwitchLight>(*f->window, "btnSave")->click();
        const QDateTime after = QDateTime::currentDateTime();
        QCOMPARE(velocity, QStringLiteral("6320"));
        // Combo index 2, chosen in the first save, reads back as this item text.
        QCOMPARE(sensor, QStringLiteral("10M Hz"));
        QCOMPARE(material, QStringLiteral("brass"));
        // The comments typed into the first save are not offered again.
        QCOMPARE(comments, QString());
        // A shown time between the two clock readings proves the dialog offers the current time
        // and not the TestTime given to the first save.
        QVERIFY2(shown >= before && shown <= after, qPrintable(shown.toString(Qt::ISODate)));
    }

    void quitInTheSaveDialogKeepsTheDefaults()
    {
        // Velocity 5000 is the default that the save dialog is given for this set.
        LoadedGroup group = test::groupOf({1.0f, 2.0f});
        group.velocity = 5000;
        test::sessionOf(*f->window).takeLoadedGroup(group);
        test::whenModalOpens([](QWidget& modal) {
            auto* dialog = qobject_cast<TfrmSave*>(&modal);
            QVERIFY(dialog);
            // 7000 is typed into the dialog and then dropped by Quit.
            test::control<ui::SpinField>(*dialog, "edtVel")->setValue(7000);
            test::control<QPushButton>(*dialog, "btnQuit")->click();
        });
        test::control<ui::SwitchLight>(*f->window, "btnSave")->click();
        QCOMPARE(test::sessionOf(*f->window).DataRec().Velocity, 5000);
        QVERIFY(!test::control<ui::SwitchLight>(*f->window, "btnSave")->isLit());
        // Counting the [group] rows shows that Quit wrote nothing; the count is 0 only because
        // init recreated Sm.mdb empty.
        db::Connection connection;
        connection.connect();
        db::Query query(connection);
        query.addLine(QStringLiteral("select count(*) as n from [group]"));
        query.open();
        QCOMPARE(db::fieldAsInteger(query.value(QStringLiteral("n"))), 0);
    }

private:
    // The window fixture for the current test, rebuilt by init and released by cleanup.
    std::unique_ptr<test::WindowFixture> f;
};

QTEST_MAIN(TestStorageCommands)
#include "StorageCommandsTest.moc"
