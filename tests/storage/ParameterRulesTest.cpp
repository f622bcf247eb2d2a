// The rules of the two parameter dialogs, Save Data and Modify Parameters, as an operator meets
// them with real clicks and keys: a velocity of one to three digits is never stored however Save
// is reached, a test time typed whole is read whole, what is no date cannot be stored, and Escape
// is Quit. Against a real Sm.mdb in a fresh working folder.

#include "StorageFixture.h"

#include "platform/ui/MessageRecorder.h"
#include "platform/ui/SpinField.h"
#include "readings/data/DataSet.h"
#include "storage/DataModule.h"
#include "storage/SaveDialog.h"
#include "storage/TimeEdit.h"
#include "storage/UpdateDialog.h"
#include "support/Records.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace sonmetra;

namespace {

enum class Which
{
    Save,
    Modify,
};

const QDateTime Afternoon(QDate(2010, 3, 5), QTime(14, 5, 9));
// Group 1 as Modify Parameters finds it, and what the file holds when nothing was stored.
const QString StoredGroup =
    QStringLiteral("insert into [group] (GID, Time, Vel, Sen, Mat, Rem) values "
                   "(1, '2001-02-03 04:05:06', 6320, 2, 'brass', 'old')");

// One of the two dialogs, shown and active. Save Data has two readings to save; Modify
// Parameters edits group 1.
class OpenDialog
{
    // The data set a Save Data dialog saves; it outlives the dialog.
    const std::unique_ptr<TDataRec> dataSet = std::make_unique<TDataRec>();

public:
    explicit OpenDialog(Which which)
    {
        if (which == Which::Save) {
            test::setReadings(*dataSet, test::groupOf({12.3f, 8.05f}));
            dataSet->Velocity = 5920;
            auto* save = new TfrmSave(*dataSet);
            dialog.reset(save);
            form = test::parameterFormOf(*save);
        } else {
            dm = std::make_unique<Tdm>();
            dm->cnSm.connect();
            dm->tblGroup.open(QStringLiteral("tblGroup"));
            auto* update = new TfrmUpdate(dm->tblGroup);
            dialog.reset(update);
            form = test::parameterFormOf(*update);
        }
        form.edtTime->setDateTime(Afternoon);
        dialog->show();
        dialog->activateWindow();
        shown = QTest::qWaitForWindowActive(dialog.get());
    }

    // Lets go of the dialog and the file, so that the test can read what was stored: the new
    // group 2 of a save, or the modified group 1.
    QString storedRow()
    {
        const int gid = dm ? 1 : 2;
        dialog.reset();
        dm.reset();
        return test::rows(QStringLiteral("select Vel, Time from [group] where GID = %1").arg(gid));
    }

    std::unique_ptr<QDialog> dialog;
    storage::ParameterForm form;
    bool shown = false;

private:
    std::unique_ptr<Tdm> dm;
};

// The stored row when nothing was stored: no group 2, group 1 as it was.
QString unchangedRow(Which which)
{
    return which == Which::Save ? QString() : QStringLiteral("6320,2001-02-03 04:05:06");
}

// Replaces the whole text of a field: select all, then type over it.
void typeOver(QWidget* field, const QString& typed)
{
    field->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, typed);
}

void addDialogRows(const char* name, const std::function<void(QTestData&)>& columns)
{
    for (const auto& [which, dialog] :
         {std::pair{Which::Save, "Save Data"}, std::pair{Which::Modify, "Modify Parameters"}}) {
        QTestData& row = QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(
                             QLatin1String(dialog), QLatin1String(name))))
                         << int(which);
        columns(row);
    }
}

// Reaches Save the way `how` names: a click with the mouse, Enter in the field that has the
// focus, or the press action a screen reader or a keyboard shortcut gives the button.
void pressSave(storage::ParameterForm& form, const QString& how)
{
    if (how == QLatin1String("enter")) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        return;
    }
    // The button itself is pressed: the refusal is Save's own, not a lost click.
    QSignalSpy clicked(form.btnSave, &QPushButton::clicked);
    if (how == QLatin1String("click")) {
        QTest::mouseClick(form.btnSave, Qt::LeftButton);
    } else {
        QAccessibleInterface* button = QAccessible::queryAccessibleInterface(form.btnSave);
        button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    }
    QTRY_COMPARE(clicked.count(), 1);
}

} // namespace

class TestParameterRules : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        folder = std::make_unique<test::DatabaseFolder>();
        QVERIFY(folder->isValid());
        QCOMPARE(test::execute({StoredGroup}), QString());
        recorder = std::make_unique<ui::MessageRecorder>();
    }

    void cleanup()
    {
        recorder.reset();
        folder.reset();
    }

    // One to three digits, then Save however reached: the field keeps the focus, the dialog stays
    // open, nothing is stored and nothing is remembered. Four digits then save.
    void unfinishedVelocityIsNeverStored_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("how");
        for (const char* typed : {"5", "50", "500"}) {
            for (const char* how : {"click", "enter", "press action"}) {
                addDialogRows(qPrintable(QStringLiteral("%1, %2").arg(typed, how)),
                              [&](QTestData& row) { row << typed << how; });
            }
        }
    }

    void unfinishedVelocityIsNeverStored()
    {
        QFETCH(int, which);
        QFETCH(QString, typed);
        QFETCH(QString, how);
        OpenDialog open{Which(which)};
        QVERIFY(open.shown);
        typeOver(open.form.edtVel, typed);
        pressSave(open.form, how);
        QCOMPARE(QApplication::focusWidget(), open.form.edtVel);
        QVERIFY(open.dialog->isVisible());
        QCOMPARE(open.form.edtVel->text(), typed);
        QVERIFY(recorder->messages().empty());
        if (auto* save = qobject_cast<TfrmSave*>(open.dialog.get()))
            QCOMPARE(int(save->saved().velocity), 0);

        QTest::keyClick(open.form.edtVel, Qt::Key_End);
        QTest::keyClicks(open.form.edtVel, QString(4 - typed.size(), u'7'));
        QTest::mouseClick(open.form.btnSave, Qt::LeftButton);
        QCOMPARE(open.dialog->result(), int(QDialog::Accepted));
        QCOMPARE(
            open.storedRow(),
            QStringLiteral("%1,2010-03-05 14:05:09").arg(typed + QString(4 - typed.size(), u'7')));
    }

    // Typed over the whole field, a date and time in the short date form is taken whole, with or
    // without its time of day; a one- or two-digit year is 1950 to 2049. A part typed over, or
    // stepped with the arrows, changes that part.
    void typedTestTime_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        const QList<std::array<const char*, 4>> cases{
            {"whole", "over all", "2010-3-5 14:05:09", "2010-03-05 14:05:09"},
            {"padded", "over all", "2010-03-05 14:05:09", "2010-03-05 14:05:09"},
            {"date alone", "over all", "2010-03-05", "2010-03-05 00:00:00"},
            {"two-digit year", "over all", "10-3-5 14:05:09", "2010-03-05 14:05:09"},
            {"without seconds", "over all", "2012-11-30 8:07", "2012-11-30 08:07:00"},
            {"year 49", "over all", "49-1-1", "2049-01-01 00:00:00"},
            {"year 50", "over all", "50-1-1", "1950-01-01 00:00:00"},
            {"year 99", "over all", "99-12-31 23:59:59", "1999-12-31 23:59:59"},
            {"year 00", "over all", "0-2-29", "2000-02-29 00:00:00"},
            {"cleared first", "cleared", "10-3-5 14:05:09", "2010-03-05 14:05:09"},
            {"the year part", "year part", "2011", "2011-03-05 14:05:09"},
            {"the year stepped up", "year up", "", "2011-03-05 14:05:09"},
        };
        for (const auto& [name, how, typed, stored] : cases)
            addDialogRows(name, [&](QTestData& row) { row << how << typed << stored; });
    }

    void typedTestTime()
    {
        QFETCH(int, which);
        QFETCH(QString, how);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        OpenDialog open{Which(which)};
        QVERIFY(open.shown);
        storage::TimeEdit* time = open.form.edtTime;
        if (how == QLatin1String("over all")) {
            typeOver(time, typed);
        } else if (how == QLatin1String("cleared")) {
            typeOver(time, QString());
            QTest::keyClick(time, Qt::Key_Backspace);
            QCOMPARE(time->text(), QString());
            QTest::keyClicks(time, typed);
        } else {
            // Tab from Quit into the picker selects its first part, the year.
            QCOMPARE(QApplication::focusWidget(), open.form.btnQuit);
            QTest::keyClick(open.form.btnQuit, Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), time);
            if (how == QLatin1String("year up"))
                QTest::keyClick(time, Qt::Key_Up);
            else
                QTest::keyClicks(time, typed);
        }
        QTest::mouseClick(open.form.btnSave, Qt::LeftButton);
        QVERIFY(recorder->messages().empty());
        QCOMPARE(open.dialog->result(), int(QDialog::Accepted));
        QCOMPARE(open.storedRow(),
                 QStringLiteral("%1,%2").arg(which == int(Which::Save) ? 5920 : 6320).arg(stored));
    }

    // What is no date and time cannot be stored: Save, or leaving the field, beeps and gives the
    // field the focus back. Letters are not taken at all.
    void timeThatIsNoDate_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        const QList<std::array<const char*, 3>> cases{
            {"30 February", "2010-2-30", "2010-2-30"},
            {"month 13", "2010-13-1", "2010-13-1"},
            {"hour 24", "2010-3-5 24:00", "2010-3-5 24:00"},
            {"no day", "10-3", "10-3"},
            {"an hour alone", "2010-3-5 14", "2010-3-5 14"},
            {"letters are not taken", "yesterday", "2010-3-5 14:05:09"},
        };
        for (const auto& [name, typed, shown] : cases)
            addDialogRows(name, [&](QTestData& row) { row << typed << shown; });
    }

    void timeThatIsNoDate()
    {
        QFETCH(int, which);
        QFETCH(QString, typed);
        OpenDialog open{Which(which)};
        QVERIFY(open.shown);
        storage::TimeEdit* time = open.form.edtTime;
        typeOver(time, typed);
        QTEST(time->text(), "shown");
        const bool complete = time->isComplete();
        // Left by Tab, or by a click on another field.
        QTest::keyClick(time, Qt::Key_Tab);
        if (!complete)
            QCOMPARE(QApplication::focusWidget(), time);
        QTest::mouseClick(open.form.edtMat, Qt::LeftButton);
        if (!complete) {
            QCOMPARE(QApplication::focusWidget(), time);
            QTEST(time->text(), "shown");
        }
        time->setFocus(Qt::MouseFocusReason);
        QTest::mouseClick(open.form.btnSave, Qt::LeftButton);
        if (complete) {
            // Nothing of the letters was taken: the shown time is saved.
            QCOMPARE(open.storedRow().section(QLatin1Char(','), 1),
                     QStringLiteral("2010-03-05 14:05:09"));
            return;
        }
        QCOMPARE(QApplication::focusWidget(), time);
        QVERIFY(open.dialog->isVisible());
        QCOMPARE(open.dialog->result(), int(QDialog::Rejected));
        QVERIFY(recorder->messages().empty());
        QCOMPARE(open.storedRow(), unchangedRow(Which(which)));
    }

    // Escape is Quit, wherever the focus is and whatever the fields hold.
    void escapeIsQuit_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("field");
        addDialogRows("in the material", [](QTestData& row) { row << "edtMat"; });
        addDialogRows("in an unfinished velocity", [](QTestData& row) { row << "edtVel"; });
        addDialogRows("in an unfinished time", [](QTestData& row) { row << "edtTime"; });
    }

    void escapeIsQuit()
    {
        QFETCH(int, which);
        QFETCH(QString, field);
        OpenDialog open{Which(which)};
        QVERIFY(open.shown);
        typeOver(open.form.edtMat, QStringLiteral("copper"));
        QWidget* focused = open.dialog->findChild<QWidget*>(field);
        typeOver(focused,
                 field == QLatin1String("edtMat") ? QStringLiteral("zinc") : QStringLiteral("20"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!open.dialog->isVisible());
        QCOMPARE(open.dialog->result(), int(QDialog::Rejected));
        if (auto* save = qobject_cast<TfrmSave*>(open.dialog.get()))
            QCOMPARE(save->saved().material, QString());
        QCOMPARE(open.storedRow(), unchangedRow(Which(which)));
    }

private:
    std::unique_ptr<test::DatabaseFolder> folder;
    std::unique_ptr<ui::MessageRecorder> recorder;
};

QTEST_MAIN(TestParameterRules)
#include "ParameterRulesTest.moc"
