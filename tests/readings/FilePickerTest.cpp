// The file picker on its own: the files it lists, what OK takes and refuses, Cancel.

#include "readings/FilePicker.h"
#include "readings/data/DataSet.h"
#include "readings/data/FileSlots.h"
#include "support/Controls.h"
#include "support/ModalDriver.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace sonmetra;

namespace {

TFileSlots slotsHolding(const QList<int>& counts)
{
    TFileSlots files(int(counts.size()));
    for (int k = 1; k <= files.count(); ++k)
        files[k].Count = static_cast<quint8>(counts[k - 1]);
    return files;
}

// Returns the combo box's texts in list order, starting with the prompt line.
QStringList listedEntries(const TfrmFiles& picker)
{
    const auto* box = test::control<QComboBox>(picker, "cbFiles");
    QStringList list;
    for (int i = 0; i < box->count(); ++i)
        list << box->itemText(i);
    return list;
}

// Six slots, each with no readings.
const QList<int> NothingDownloaded{0, 0, 0, 0, 0, 0};

} // namespace

class TestFilePicker : public QObject
{
    Q_OBJECT

private slots:
    void captions()
    {
        const TFileSlots files(6);
        TfrmFiles picker(files);
        QCOMPARE(picker.windowTitle(), QStringLiteral("Display Data Files"));
        QCOMPARE(test::labelOf(*test::control<QComboBox>(picker, "cbFiles"))->text(),
                 QStringLiteral("Select File\uFF1A"));
        QCOMPARE(test::control<QPushButton>(picker, "btnOK")->text(), QStringLiteral("Ok"));
        QCOMPARE(test::control<QPushButton>(picker, "btnCancel")->text(), QStringLiteral("Cancel"));
    }

    void entries_data()
    {
        QTest::addColumn<QList<int>>("counts");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("nothing downloaded")
            << NothingDownloaded
            << QStringList{"Please Select Files", "File0 - 0", "File1 - 0", "File2 - 0",
                           "File3 - 0",           "File4 - 0", "File5 - 0"};
        QTest::newRow("some files")
            << QList<int>{37, 0, 2, 100, 0, 1}
            << QStringList{"Please Select Files", "File0 - 37", "File1 - 0", "File2 - 2",
                           "File3 - 100",         "File4 - 0",  "File5 - 1"};
    }

    void entries()
    {
        QFETCH(QList<int>, counts);
        const TFileSlots files = slotsHolding(counts);
        TfrmFiles picker(files);
        QTEST(listedEntries(picker), "entries");
        // The picker opens on the prompt line.
        QCOMPARE(test::control<QComboBox>(picker, "cbFiles")->currentIndex(), 0);
    }

    // OK on the first line or on an empty file goes back to the first line and stays open; the
    // test then leaves with Cancel.
    void ok_data()
    {
        QTest::addColumn<QList<int>>("counts");
        QTest::addColumn<int>("entry");
        QTest::addColumn<int>("chosen"); // 0: refused
        // Entries 0 to 6 cover the prompt line and all six files. Every one is refused because
        // every count is 0.
        for (int entry = 0; entry <= int(NothingDownloaded.size()); ++entry)
            QTest::addRow("nothing downloaded, entry %d", entry) << NothingDownloaded << entry << 0;
        // Entry k picks slot k, so entry 2 (count 0) is refused and entry 3 (count 2) returns 3.
        const QList<int> some{37, 0, 2, 0, 0, 100};
        QTest::newRow("first line") << some << 0 << 0;
        QTest::newRow("empty file") << some << 2 << 0;
        QTest::newRow("first file") << some << 1 << 1;
        QTest::newRow("file of two readings") << some << 3 << 3;
        QTest::newRow("last file") << some << 6 << 6;
        // With eight slots, entry 8 holds 5 readings and returns 8. The number of listed files
        // follows the slot count.
        QTest::newRow("eighth of a gauge's eight files")
            << QList<int>{1, 0, 0, 0, 0, 0, 0, 5} << 8 << 8;
    }

    void ok()
    {
        QFETCH(QList<int>, counts);
        QFETCH(int, entry);
        QFETCH(int, chosen);
        const TFileSlots files = slotsHolding(counts);
        TfrmFiles picker(files);
        bool stayedOpen = false;
        int entryAfterOk = -1;
        // exec() blocks, so the picker is driven from this callback while it is open.
        test::whenModalOpens([&](QWidget&) {
            test::control<QComboBox>(picker, "cbFiles")->setCurrentIndex(entry);
            test::control<QPushButton>(picker, "btnOK")->click();
            // Read right after OK: an accepted dialog is hidden, a refused one stays visible.
            stayedOpen = picker.isVisible();
            entryAfterOk = test::control<QComboBox>(picker, "cbFiles")->currentIndex();
            // A refused OK leaves the dialog open, so Cancel is what makes exec() return.
            if (stayedOpen)
                test::control<QPushButton>(picker, "btnCancel")->click();
        });
        const int result = picker.exec();
        // exec() returns Accepted only when a file was chosen.
        QCOMPARE(result, int(chosen != 0 ? QDialog::Accepted : QDialog::Rejected));
        QCOMPARE(stayedOpen, chosen == 0);
        if (stayedOpen)
            QCOMPARE(entryAfterOk, 0);
        // A refusal leaves chosenSlot() at 0.
        QCOMPARE(picker.chosenSlot(), chosen);
    }

    void cancelChoosesNothing()
    {
        const TFileSlots files = slotsHolding({1, 0, 0, 0, 0, 0});
        TfrmFiles picker(files);
        // Even with a file holding a reading selected, Cancel must choose nothing.
        test::whenModalOpens([&picker](QWidget&) {
            test::control<QComboBox>(picker, "cbFiles")->setCurrentIndex(1);
            test::control<QPushButton>(picker, "btnCancel")->click();
        });
        QCOMPARE(picker.exec(), int(QDialog::Rejected));
        QCOMPARE(picker.chosenSlot(), 0);
    }
};

QTEST_MAIN(TestFilePicker)
#include "FilePickerTest.moc"
