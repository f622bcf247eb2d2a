// The Save Data dialog against a real Sm.mdb in a fresh working folder: what it opens with, what
// Save writes and what it gives back, and how a refused save leaves everything.

#include "StorageFixture.h"

#include "platform/ui/MessageRecorder.h"
#include "platform/ui/SpinField.h"
#include "readings/data/DataSet.h"
#include "storage/SaveDialog.h"
#include "storage/TimeEdit.h"
#include "storage/groups/Statements.h"
#include "support/Controls.h"
#include "support/ModalDriver.h"
#include "support/Records.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace sonmetra;

namespace {

// The data set these cases save and load; each case starts from an empty one.
TDataRec DataRec;

// Afternoon is the time set in most save rows. Its seconds (09) show that the stored time keeps
// seconds. Its one-digit month and day show the difference between the stored "2010-03-05" and the
// statement text "2010-3-5".
const QDateTime Afternoon(QDate(2010, 3, 5), QTime(14, 5, 9));

// Replaces a field's text the way an operator does: select all, delete, type.
void retype(QWidget* field, const QString& typed)
{
    // Ctrl+A followed by Backspace empties the field, so the typed text replaces the old text
    // instead of adding to it. Typing an empty string leaves the field empty, and the "velocity
    // emptied" row relies on that.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, typed);
}

// Two readings with the parameters a first save offers.
void twoReadings()
{
    // The tests expect these two values to be stored as DID 1 and DID 2, in the order given, under
    // the saved group: "1,1,12.3|1,2,8.05".
    test::setReadings(DataRec, test::groupOf({12.3f, 8.05f}));
    // With these values an untouched dialog saves 5920, sensor 1 and steel. Sensor 1 shows as the
    // first entry, "5M Hz".
    DataRec.Velocity = 5920;
    DataRec.Sensor = 1;
    DataRec.Material = QStringLiteral("steel");
}

// saved() is what the dialog gives back after Save. Its fields are converted to int so that
// QCOMPARE compares like types; an unsaved dialog gives 0, 0 and an empty material.
void expectSaved(const SavedParameters& saved, int velocity, int sensor, const QString& material)
{
    QCOMPARE(int(saved.velocity), velocity);
    QCOMPARE(int(saved.sensor), sensor);
    QCOMPARE(saved.material, material);
}

// rows() joins columns with commas and rows with '|'. One saved group therefore reads like
// "1,5920,1,steel,2010-03-05 14:05:09,", where the trailing empty field is an empty Rem.
const QString GroupRows = QStringLiteral("select GID, Vel, Sen, Mat, Time, Rem from [group]");
const QString DataRows = QStringLiteral("select GID, DID, Data from [data] order by GID, DID");

} // namespace

class TestSaveDialog : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs init before every test function and every data row. So each case gets an empty
    // data set, a new working folder with a newly created Sm.mdb, and a new recorder that collects
    // the message boxes shown.
    void init()
    {
        DataRec = TDataRec{};
        folder = std::make_unique<test::DatabaseFolder>();
        QVERIFY(folder->isValid());
        recorder = std::make_unique<ui::MessageRecorder>();
    }

    void cleanup()
    {
        // The recorder goes first. Destroying the folder afterwards moves the working directory
        // back to where it was.
        recorder.reset();
        folder.reset();
    }

    // minimumSize equals maximumSize, so the dialog cannot be resized. The cleared hints remove
    // the close button and the system menu.
    void captionsAndTabOrder()
    {
        TfrmSave dialog(DataRec);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Save Data"));
        QCOMPARE(dialog.size(), QSize(270, 250));
        QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
        QVERIFY(!(dialog.windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(!(dialog.windowFlags() & Qt::WindowSystemMenuHint));
        test::expectParameterForm(dialog, {"Test Time :", "Velocity(m/s)\uFF1A",
                                           "Sensor Type:", "Material:", "Comments:"});
        // A QCOMPARE that fails inside expectParameterForm returns only from that helper. This
        // check stops the test so that it does not run on with controls that may be missing.
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(
            QAccessible::queryAccessibleInterface(test::control<ui::SpinField>(dialog, "edtVel"))
                ->text(QAccessible::Name),
            QStringLiteral("Velocity(m/s)"));
        QVERIFY(test::control<storage::TimeEdit>(dialog, "edtTime")->calendarPopup());
        // "ss" in the display format means the seconds are shown and can be edited, matching the
        // seconds that Save stores.
        QVERIFY(test::control<storage::TimeEdit>(dialog, "edtTime")
                    ->displayFormat()
                    .contains(QLatin1String("ss")));
        QVERIFY(test::control<QComboBox>(dialog, "edtSen")->isEditable());
        // The entry at index i stands for sensor code i+1. Code 1 is "5M Hz", 2 is "2M Hz" and 3
        // is "10M Hz", as the open and save cases show.
        QCOMPARE(test::control<QComboBox>(dialog, "edtSen")->count(), 3);
        QCOMPARE(test::control<QComboBox>(dialog, "edtSen")->itemText(0), QStringLiteral("5M Hz"));
        QCOMPARE(test::control<QComboBox>(dialog, "edtSen")->itemText(1), QStringLiteral("2M Hz"));
        QCOMPARE(test::control<QComboBox>(dialog, "edtSen")->itemText(2), QStringLiteral("10M Hz"));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        // Once the dialog is shown, focus starts on Quit, not on the first field.
        QCOMPARE(QApplication::focusWidget(), test::control<QPushButton>(dialog, "btnQuit"));
    }

    // The velocity shown on open is held between 1000 and 9999: 0 and 999 show as 1000, and 65535
    // shows as 9999. A sensor code of 0, or one past the entries such as 4, shows empty text.
    void opensWithTheDataSetsParameters_data()
    {
        QTest::addColumn<int>("velocity");
        QTest::addColumn<int>("sensor");
        QTest::addColumn<QString>("shownVelocity");
        QTest::addColumn<QString>("shownSensor");
        QTest::newRow("as last saved") << 5920 << 1 << "5920"
                                       << "5M Hz";
        QTest::newRow("velocity 0, no sensor") << 0 << 0 << "1000"
                                               << "";
        QTest::newRow("velocity above the range") << 65535 << 2 << "9999"
                                                  << "2M Hz";
        QTest::newRow("last entry") << 999 << 3 << "1000"
                                    << "10M Hz";
        QTest::newRow("sensor code without an entry") << 5000 << 4 << "5000"
                                                      << "";
    }

    void opensWithTheDataSetsParameters()
    {
        QFETCH(int, velocity);
        QFETCH(int, sensor);
        DataRec.Velocity = quint16(velocity);
        DataRec.Sensor = quint8(sensor);
        DataRec.Material = QStringLiteral("steel");
        // Comments and TestTime are filled in only to show that the dialog ignores them. Rem opens
        // empty, and the time opens at the clock's current time.
        DataRec.Comments = QStringLiteral("from the file");
        DataRec.TestTime = 40242.5;
        // The time shown is cut to whole seconds (msec is 0), so it can fall just before a
        // full-precision reading of the clock. Taking "before" one second early covers that.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        TfrmSave dialog(DataRec);
        const QDateTime after = QDateTime::currentDateTime();
        QTEST(test::control<ui::SpinField>(dialog, "edtVel")->text(), "shownVelocity");
        QTEST(test::control<QComboBox>(dialog, "edtSen")->currentText(), "shownSensor");
        QCOMPARE(test::control<QLineEdit>(dialog, "edtMat")->text(), QStringLiteral("steel"));
        QCOMPARE(test::control<QLineEdit>(dialog, "edtRem")->text(), QString());
        // The clock, to the second, never the data set's own test time.
        const QDateTime shown = test::control<storage::TimeEdit>(dialog, "edtTime")->dateTime();
        QVERIFY2(shown >= before && shown <= after, qPrintable(shown.toString(Qt::ISODate)));
        QCOMPARE(shown.time().msec(), 0);
    }

    // What Save writes from what the operator leaves in the fields, and what it gives back for
    // the data set to remember.
    void save_data()
    {
        QTest::addColumn<int>("sensor");
        QTest::addColumn<QString>("velocityTyped"); // null: left as opened
        QTest::addColumn<QString>("sensorTyped");   // null: left as opened
        QTest::addColumn<QString>("material");
        QTest::addColumn<QString>("comments");
        QTest::addColumn<QDateTime>("time");
        QTest::addColumn<int>("vel");
        QTest::addColumn<int>("sen");
        QTest::addColumn<QString>("storedTime");
        QTest::addColumn<QString>("statementTime");

        // untouched is a null QString, which save() reads as "leave the field as opened". A row
        // that needs the field emptied writes "" instead.
        const QString untouched;
        const QString steel = QStringLiteral("steel");
        QTest::newRow("as opened") << 1 << untouched << untouched << steel << "" << Afternoon
                                   << 5920 << 1 << "2010-03-05 14:05:09"
                                   << "2010-3-5 14:05:09";
        QTest::newRow("velocity emptied") << 1 << "" << untouched << steel << "" << Afternoon
                                          << 1000 << 1 << "2010-03-05 14:05:09"
                                          << "2010-3-5 14:05:09";
        // Velocity typed at save time is stored as typed: 0500 becomes 500, even though opening
        // would raise 0 to 1000. An emptied velocity field stores 1000.
        QTest::newRow("typed 0500, not brought into range")
            << 1 << "0500" << untouched << steel << "" << Afternoon << 500 << 1
            << "2010-03-05 14:05:09"
            << "2010-3-5 14:05:09";
        QTest::newRow("no sensor chosen") << 0 << untouched << untouched << steel << "" << Afternoon
                                          << 5920 << 0 << "2010-03-05 14:05:09"
                                          << "2010-3-5 14:05:09";
        // Typed text that matches no entry exactly is stored as sensor 0. "10M Hz" matches the
        // third entry and is stored as 3.
        QTest::newRow("typed 5MHz equals no entry")
            << 0 << untouched << "5MHz" << steel << "" << Afternoon << 5920 << 0
            << "2010-03-05 14:05:09"
            << "2010-3-5 14:05:09";
        QTest::newRow("typed entry") << 0 << untouched << "10M Hz" << steel << "" << Afternoon
                                     << 5920 << 3 << "2010-03-05 14:05:09"
                                     << "2010-3-5 14:05:09";
        // At exactly midnight the statement text is the date alone. One second later it keeps the
        // time, with the hour unpadded: "2010-12-25 0:00:01".
        QTest::newRow("midnight writes the date alone")
            << 1 << untouched << untouched << steel << ""
            << QDateTime(QDate(2010, 3, 5), QTime(0, 0)) << 5920 << 1 << "2010-03-05 00:00:00"
            << "2010-3-5";
        QTest::newRow("a second after midnight")
            << 1 << untouched << untouched << steel << ""
            << QDateTime(QDate(2010, 12, 25), QTime(0, 0, 1)) << 5920 << 1 << "2010-12-25 00:00:01"
            << "2010-12-25 0:00:01";
        // The quotes must reach the file unchanged, so the text written must not break the
        // statement.
        QTest::newRow("quote in the material")
            << 1 << untouched << untouched << "O'Brien"
            << "it's" << Afternoon << 5920 << 1 << "2010-03-05 14:05:09"
            << "2010-3-5 14:05:09";
        // Fifty characters is the most that is accepted; the refused-save rows use 51.
        QTest::newRow("50 characters")
            << 1 << untouched << untouched << QString(50, u'm') << QString(50, u'c') << Afternoon
            << 5920 << 1 << "2010-03-05 14:05:09"
            << "2010-3-5 14:05:09";
        QTest::newRow("empty material") << 1 << untouched << untouched << ""
                                        << "" << Afternoon << 5920 << 1 << "2010-03-05 14:05:09"
                                        << "2010-3-5 14:05:09";
    }

    void save()
    {
        QFETCH(int, sensor);
        QFETCH(QString, velocityTyped);
        QFETCH(QString, sensorTyped);
        QFETCH(QString, material);
        QFETCH(QString, comments);
        QFETCH(QDateTime, time);
        QFETCH(int, vel);
        QFETCH(int, sen);
        QFETCH(QString, storedTime);
        twoReadings();
        DataRec.Sensor = quint8(sensor);
        // This copy lets the test check afterwards that saving left DataRec's own parameters
        // unchanged.
        const TDataRec before = DataRec;
        {
            TfrmSave dialog(DataRec);
            if (!velocityTyped.isNull())
                retype(test::control<ui::SpinField>(dialog, "edtVel"), velocityTyped);
            if (!sensorTyped.isNull()) {
                // The combo box is editable, so the text is typed into its line edit.
                retype(test::control<QComboBox>(dialog, "edtSen")->lineEdit(), sensorTyped);
                // Enter takes what was typed without adding it to the entries.
                QTest::keyClick(test::control<QComboBox>(dialog, "edtSen")->lineEdit(),
                                Qt::Key_Return);
                // Pressing Return accepted the text but the list still has its three fixed
                // entries.
                QCOMPARE(test::control<QComboBox>(dialog, "edtSen")->count(), 3);
            }
            retype(test::control<QLineEdit>(dialog, "edtMat"), material);
            retype(test::control<QLineEdit>(dialog, "edtRem"), comments);
            test::control<storage::TimeEdit>(dialog, "edtTime")->setDateTime(time);
            // statementTimeText is checked on the time the field actually holds after setDateTime,
            // before Save uses it.
            QTEST(storage::statementTimeText(
                      test::control<storage::TimeEdit>(dialog, "edtTime")->dateTime()),
                  "statementTime");
            // The dialog is never shown or run with exec here. Clicking Save does the whole save,
            // and result() is read afterwards.
            test::control<QPushButton>(dialog, "btnSave")->click();

            // A successful save shows no message box.
            QVERIFY(recorder->messages().empty());
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            expectSaved(dialog.saved(), vel, sen, material);
        }
        // The dialog is destroyed when the inner block closes, before the file is read. The group
        // is GID 1 because the database was new.
        QCOMPARE(test::rows(GroupRows), QStringLiteral("1,%1,%2,%3,%4,%5")
                                            .arg(vel)
                                            .arg(sen)
                                            .arg(material, storedTime, comments));
        QCOMPARE(test::rows(DataRows), QStringLiteral("1,1,12.3|1,2,8.05"));
        // The dialog writes no record: the command that opened it does.
        QCOMPARE(DataRec.Velocity, before.Velocity);
        QCOMPARE(DataRec.Sensor, before.Sensor);
        QCOMPARE(DataRec.Material, before.Material);
    }

    // The first two saves get GID 1 and 2. After GID 41 is inserted directly, the next save gets
    // 42, which is the largest GID plus one, not the count of groups (3) plus one.
    void groupsAreNumberedOnFromTheLargest()
    {
        twoReadings();
        for (int save = 0; save < 2; ++save) {
            TfrmSave dialog(DataRec);
            test::control<QPushButton>(dialog, "btnSave")->click();
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
        }
        // execute returns an empty string when every statement succeeded; otherwise it returns the
        // error text.
        QCOMPARE(test::execute({QStringLiteral("insert into [group] (GID) values (41)")}),
                 QString());
        {
            TfrmSave dialog(DataRec);
            test::control<QPushButton>(dialog, "btnSave")->click();
        }
        // The third dialog's result is not checked; the new rows under GID 42 show that its save
        // went through.
        QCOMPARE(test::rows(QStringLiteral("select GID from [group] order by GID")),
                 QStringLiteral("1|2|41|42"));
        QCOMPARE(test::rows(DataRows),
                 QStringLiteral("1,1,12.3|1,2,8.05|2,1,12.3|2,2,8.05|42,1,12.3|42,2,8.05"));
    }

    // This checks the case with a velocity set but no readings.
    void noReadingsWritesNothing()
    {
        DataRec.Velocity = 5920;
        bool open = false;
        TfrmSave dialog(DataRec);
        // The callback runs once exec's modal dialog is open, so the click happens while exec is
        // waiting.
        test::whenModalOpens([&](QWidget&) {
            open = true;
            test::control<QPushButton>(dialog, "btnSave")->click();
        });
        // Save with no readings closes the dialog as Rejected, shows no message, gives back zeros
        // and writes no rows.
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
        QVERIFY(open);
        QVERIFY(recorder->messages().empty());
        expectSaved(dialog.saved(), 0, 0, QString());
        QCOMPARE(test::rows(GroupRows), QString());
        QCOMPARE(test::rows(DataRows), QString());
    }

    void quitWritesNothing()
    {
        twoReadings();
        TfrmSave dialog(DataRec);
        // The material is changed before Quit to show that edits are dropped: nothing is given
        // back or written.
        test::whenModalOpens([&](QWidget&) {
            retype(test::control<QLineEdit>(dialog, "edtMat"), QStringLiteral("brass"));
            test::control<QPushButton>(dialog, "btnQuit")->click();
        });
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
        expectSaved(dialog.saved(), 0, 0, QString());
        QCOMPARE(test::rows(GroupRows), QString());
    }

    // A refused save shows the default error box and stores nothing at all; the dialog stays open
    // with everything as typed, and a second Save after a correction stores the group whole.
    void refusedSave_data()
    {
        // Each row makes the first Save fail: 51 characters is one more than the 50 that are
        // stored, and the third row moves Sm.mdb away.
        QTest::addColumn<QString>("material");
        QTest::addColumn<QString>("comments");
        QTest::addColumn<bool>("fileMissing");
        QTest::newRow("51-character comments") << "steel" << QString(51, u'c') << false;
        QTest::newRow("51-character material") << QString(51, u'm') << "" << false;
        QTest::newRow("no Sm.mdb") << "steel"
                                   << "" << true;
    }

    // The first Save is refused. While the dialog is still open, the callback records whether the
    // dialog stayed visible and kept the fields as typed, then corrects them and saves again, so
    // exec ends Accepted.
    void refusedSave()
    {
        QFETCH(QString, material);
        QFETCH(QString, comments);
        QFETCH(bool, fileMissing);
        twoReadings();
        if (fileMissing)
            QVERIFY(QFile::rename(QStringLiteral("Sm.mdb"), QStringLiteral("elsewhere.mdb")));
        const QDateTime time = QDateTime(QDate(2011, 7, 8), QTime(9, 10, 11));
        {
            TfrmSave dialog(DataRec);
            bool stayedOpen = false;
            bool keptAsTyped = false;
            test::whenModalOpens([&](QWidget&) {
                retype(test::control<ui::SpinField>(dialog, "edtVel"), QStringLiteral("0500"));
                // "2M Hz" is typed without Return, yet it is stored as code 2 because the text
                // matches the second entry.
                retype(test::control<QComboBox>(dialog, "edtSen")->lineEdit(),
                       QStringLiteral("2M Hz"));
                retype(test::control<QLineEdit>(dialog, "edtMat"), material);
                retype(test::control<QLineEdit>(dialog, "edtRem"), comments);
                test::control<storage::TimeEdit>(dialog, "edtTime")->setDateTime(time);
                test::control<QPushButton>(dialog, "btnSave")->click();
                stayedOpen = dialog.isVisible();
                keptAsTyped = test::control<QLineEdit>(dialog, "edtMat")->text() == material &&
                              test::control<QLineEdit>(dialog, "edtRem")->text() == comments &&
                              dialog.saved().velocity == 0;
                // The file is put back before the second Save, so the retry can reach the
                // database.
                if (fileMissing)
                    QFile::rename(QStringLiteral("elsewhere.mdb"), QStringLiteral("Sm.mdb"));
                test::control<QLineEdit>(dialog, "edtMat")->setText(QStringLiteral("steel"));
                test::control<QLineEdit>(dialog, "edtRem")->clear();
                test::control<QPushButton>(dialog, "btnSave")->click();
            });
            QCOMPARE(dialog.exec(), int(QDialog::Accepted));
            QVERIFY(stayedOpen);
            QVERIFY(keptAsTyped);
            // Only the refused attempt shows a box. Its text is not checked, but its title, error
            // icon and single Ok button are.
            QCOMPARE(recorder->messages().size(), std::size_t(1));
            const ui::Message& box = recorder->messages().front();
            QVERIFY(box == ui::Message({box.text, QStringLiteral("Sonmetra_EN"),
                                        ui::MessageIcon::Error, ui::MessageButtons::Ok}));
            // The refused attempt gave nothing back, so these values come from the corrected
            // second Save.
            expectSaved(dialog.saved(), 500, 2, QStringLiteral("steel"));
            QCOMPARE(test::control<ui::SpinField>(dialog, "edtVel")->text(),
                     QStringLiteral("0500"));
            QCOMPARE(test::control<QComboBox>(dialog, "edtSen")->currentText(),
                     QStringLiteral("2M Hz"));
            QCOMPARE(test::control<storage::TimeEdit>(dialog, "edtTime")->dateTime(), time);
        }
        // The group is GID 1: the refused attempt used up no GID and left no partial row. Rem is
        // empty because it was cleared.
        QCOMPARE(test::rows(GroupRows), QStringLiteral("1,500,2,steel,2011-07-08 09:10:11,"));
        QCOMPARE(test::rows(DataRows), QStringLiteral("1,1,12.3|1,2,8.05"));
    }

    // A refused save left uncorrected: not a single row of the group is in the file.
    void refusedSaveStoresNothing()
    {
        twoReadings();
        {
            TfrmSave dialog(DataRec);
            test::control<QLineEdit>(dialog, "edtRem")->setText(QString(51, u'c'));
            test::control<QPushButton>(dialog, "btnSave")->click();
            QCOMPARE(recorder->messages().size(), std::size_t(1));
            // The dialog was never finished, so result() remains Rejected.
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
            QCOMPARE(test::control<QLineEdit>(dialog, "edtRem")->text(), QString(51, u'c'));
            // The fields keep the typed text, and saved() still holds its defaults.
            expectSaved(dialog.saved(), 0, 0, QString());
        }
        QCOMPARE(test::rows(GroupRows), QString());
        QCOMPARE(test::rows(DataRows), QString());
    }

private:
    // folder holds the working folder with Sm.mdb for one case. recorder collects the message
    // boxes the dialog shows.
    std::unique_ptr<test::DatabaseFolder> folder;
    std::unique_ptr<ui::MessageRecorder> recorder;
};

// QTEST_MAIN creates the QApplication that the widgets need, then runs each private slot as a
// test.
QTEST_MAIN(TestSaveDialog)
#include "SaveDialogTest.moc"
