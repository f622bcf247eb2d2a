// Data Management's Import…: the real dialog over a real Sm.mdb, the file dialog answered as an
// operator would, and the real sonmetra-import found beside this program as the viewer finds it.

#include "StorageFixture.h"

#include "platform/ui/MessageRecorder.h"
#include "storage/DataModule.h"
#include "storage/DbDialog.h"
#include "support/AccessFixtures.h"
#include "support/Controls.h"
#include "support/ModalDriver.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <memory>

using namespace sonmetra;

namespace {

// The folder of shared .mdb files the file dialog is answered from. It is read once when the
// program starts, so every test picks from the same place.
const QString Fixtures = test::accessFixtures();

// Answers the file dialog with `file` of the shared Access files, or cancels it when empty.
void chooseSource(const QString& file)
{
    // The handler is registered before the Import click, so it is in place when the file dialog
    // opens modally during that click.
    test::whenModalOpens([file](QWidget& modal) {
        auto* chooser = qobject_cast<QFileDialog*>(&modal);
        QVERIFY(chooser);
        // The object name proves that the modal being answered is the import source chooser, not
        // some other dialog that opened first.
        QCOMPARE(chooser->objectName(), QStringLiteral("dlgImportSource"));
        // An empty name stands for an operator who cancels. The cancel row of the refusal test
        // passes an empty QString for it.
        if (file.isEmpty()) {
            chooser->reject();
            return;
        }
        // The fixture folder and the name are joined, so the dialog receives a full path whatever
        // the working folder is.
        chooser->selectFile(QDir(Fixtures).filePath(file));
        static_cast<QDialog*>(chooser)->accept(); // as its Open button does
    });
}

} // namespace

// Each test works on a fresh database folder, made in init and dropped in cleanup, that holds only
// group 1.
class TestDbImport : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Every test is skipped when the shared .mdb files are absent, before any folder is made.
        SKIP_WITHOUT_ACCESS_FIXTURES();
        folder = std::make_unique<test::DatabaseFolder>();
        QVERIFY(folder->isValid());
        // Stores group 1 before the dialog opens, so the grid starts with one row. An empty return
        // from execute passes, and any other text fails the comparison.
        QCOMPARE(test::execute({QStringLiteral("insert into [group] (GID, Time, Vel, Sen, Mat, "
                                               "Rem) values (1, '2024-01-02 03:04:05', 5920, 1, "
                                               "'steel', 'kept')")}),
                 QString());
    }
    // The folder is dropped after each test, so the next init starts over with only group 1.
    void cleanup() { folder.reset(); }

    void importedGroupsShownAndLoaded()
    {
        const ui::MessageRecorder messages;
        TfrmDb dialog;
        dialog.show();
        // The baseline is only the group stored in init.
        QCOMPARE(test::control<QTableView>(dialog, "gdGroup")->model()->rowCount(), 1);
        chooseSource(QStringLiteral("legacy-small.mdb"));
        QTest::mouseClick(test::control<QPushButton>(dialog, "btnImport"), Qt::LeftButton);
        // Exactly one box is expected, and it is the summary. An error box would change the count
        // or the icon.
        QCOMPARE(messages.messages().size(), std::size_t(1));
        QCOMPARE(messages.messages().front().icon, ui::MessageIcon::Information);
        // Only the start of the summary is compared. The numbering follows from group 1 already
        // being taken: old groups 1-3 become 2-4, and old 7 takes the next free number, 5.
        QVERIFY(messages.messages().front().text.startsWith(
            QStringLiteral("Imported 4 groups with 138 readings from legacy-small.mdb into "
                           "Sm.mdb.\nGroup numbers: 1-3 -> 2-4, 7 -> 5\n")));
        // The grid shows the new groups at once, and the dialog holds the file again.
        QCOMPARE(test::control<QTableView>(dialog, "gdGroup")->model()->rowCount(), 5);
        // After the import the dialog must be connected to the file again, and Load must be
        // usable.
        QVERIFY(test::control<Tdm>(dialog, "dm")->cnSm.isConnected());
        QVERIFY(test::control<QPushButton>(dialog, "btnLoad")->isEnabled());
        // The old file's first group, loaded: its Single readings as the two decimals written.
        test::control<QTableView>(dialog, "gdGroup")->selectRow(1);
        QTest::mouseClick(test::control<QPushButton>(dialog, "btnLoad"), Qt::LeftButton);
        const LoadedGroup& loaded = dialog.loaded();
        QCOMPARE(loaded.readings.size(), std::size_t(100));
        QCOMPARE(loaded.readings[0], 12.3f);
        QCOMPARE(loaded.readings[1], 8.05f);
        QCOMPARE(loaded.readings[3], 655.35f);
        // This checks the float itself, not the nearest decimal. 12.3f widened to double and
        // multiplied by 100 gives 1230.0000190734863, which a value stored as a double 12.3 would
        // not give.
        QCOMPARE(double(loaded.readings[0]) * 100, 1230.0000190734863);
        QCOMPARE(loaded.material, QStringLiteral("碳钢"));
        QCOMPARE(loaded.comments, QStringLiteral("管道 A-3 北侧"));
    }

    // There are two rows. One is a file with no data table, which gets one error box with the
    // exact text. The other is a cancelled file dialog, where an empty message means no box.
    void refusedOrCancelledImportLeavesTheDialogAsItWas_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("message");
        QTest::newRow("not ours") << QStringLiteral("missing-data.mdb")
                                  << QStringLiteral("missing-data.mdb could not be imported:\r\n"
                                                    "missing-data.mdb holds no measurement "
                                                    "groups: it has no table [data] (its tables: "
                                                    "group).");
        QTest::newRow("file dialog cancelled") << QString() << QString();
    }

    void refusedOrCancelledImportLeavesTheDialogAsItWas()
    {
        QFETCH(QString, file);
        QFETCH(QString, message);
        // The group rows are snapshotted as bytes before the import. They are compared after the
        // dialog closes, so any change at all would show.
        const QByteArray before = test::rows(QStringLiteral("select * from [group]")).toUtf8();
        const ui::MessageRecorder messages;
        TfrmDb dialog;
        dialog.show();
        chooseSource(file);
        QTest::mouseClick(test::control<QPushButton>(dialog, "btnImport"), Qt::LeftButton);
        // A refusal shows one box and a cancel shows none.
        QCOMPARE(messages.messages().size(), std::size_t(message.isEmpty() ? 0 : 1));
        if (!message.isEmpty())
            QCOMPARE(messages.messages().front().text, message);
        // The grid still shows only group 1.
        QCOMPARE(test::control<QTableView>(dialog, "gdGroup")->model()->rowCount(), 1);
        QVERIFY(test::control<Tdm>(dialog, "dm")->cnSm.isConnected());
        // The rows are read again only after the dialog has closed.
        dialog.reject();
        QCOMPARE(test::rows(QStringLiteral("select * from [group]")).toUtf8(), before);
    }

    // The fixed layout with its new button: every control inside the dialog, none over another,
    // every caption whole.
    void nothingClipped()
    {
        TfrmDb dialog;
        dialog.show();
        // The layout is only final once the window is exposed. Measuring earlier could read sizes
        // that are not yet set.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(test::control<QPushButton>(dialog, "btnImport")->text(),
                 QStringLiteral("Import…"));
        // The new button must carry a description for screen readers.
        QVERIFY(
            !test::control<QPushButton>(dialog, "btnImport")->accessibleDescription().isEmpty());
        const QList<QWidget*> controls = {test::control<QTableView>(dialog, "gdGroup"),
                                          test::control<QPushButton>(dialog, "btnLoad"),
                                          test::control<QPushButton>(dialog, "btnUpdate"),
                                          test::control<QPushButton>(dialog, "btnDel"),
                                          test::control<QPushButton>(dialog, "btnClose"),
                                          test::control<QPushButton>(dialog, "btnImport")};
        // Each control must lie wholly inside the dialog. Each button must be at least as wide as
        // its size hint, so its caption is whole. No control may overlap another, and each pair is
        // checked from both sides.
        for (QWidget* control : controls) {
            QVERIFY2(dialog.rect().contains(control->geometry()),
                     qPrintable(control->objectName()));
            if (auto* button = qobject_cast<QPushButton*>(control))
                QVERIFY2(button->sizeHint().width() <= button->width(),
                         qPrintable(button->objectName()));
            for (QWidget* other : controls) {
                if (other != control)
                    QVERIFY2(!control->geometry().intersects(other->geometry()),
                             qPrintable(control->objectName() + " " + other->objectName()));
            }
        }
    }

private:
    // The folder stays null when init skipped the test, and resetting a null pointer in cleanup
    // does nothing.
    std::unique_ptr<test::DatabaseFolder> folder;
};

// QTEST_MAIN supplies main and the QApplication that the dialogs need.
QTEST_MAIN(TestDbImport)
#include "DbImportTest.moc"
