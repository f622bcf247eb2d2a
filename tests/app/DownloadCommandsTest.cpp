// Downloading the instrument's stored files from the simulator, and picking one.

#include "app/MainWindow.h"
#include "gauge-sim/GaugeSimulator.h"
#include "link/InstrumentLink.h"
#include "platform/ui/IndexLabel.h"
#include "platform/ui/MessageRecorder.h"
#include "platform/ui/NumericFigure.h"
#include "platform/ui/SwitchLight.h"
#include "readings/DataSession.h"
#include "readings/FilePicker.h"
#include "readings/ReadingsView.h"
#include "readings/data/DataSet.h"
#include "support/LinkProbe.h"
#include "support/ModalDriver.h"
#include "support/Records.h"
#include "support/WindowFixture.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace sonmetra;

namespace {

// Step by which the virtual clock is moved in the silent-gauge test. Three such steps each let one
// unanswered wait run out.
constexpr int Timeout = 5005;

// Builds count raw readings: first, first+1, and so on. Each value is cut to 16 bits before being
// widened to quint32, so a run past 65535 wraps to 0. For example, fileReadings(3, 1000) gives
// 1000, 1001 and 1002, which the checks below expect to see as 10.00, 10.01 and 10.02.
QVector<quint32> fileReadings(int count, quint16 first)
{
    QVector<quint32> r;
    for (int i = 0; i < count; ++i)
        r << static_cast<quint16>(first + i);
    return r;
}

// Collects every item text of the picker's cbFiles combo in order, entry 0 included, so one
// QCOMPARE can check the whole list.
QStringList entries(const TfrmFiles& picker)
{
    const auto* box = test::control<QComboBox>(picker, "cbFiles");
    QStringList list;
    for (int i = 0; i < box->count(); ++i)
        list << box->itemText(i);
    return list;
}

} // namespace

// Drives the FILE command against the gauge simulator through a whole window. Each test then
// checks the commands sent, the per-file slots, the messages, the button states, and the picker
// that copies one slot into the shown data set.
class TestDownloadCommands : public QObject
{
    Q_OBJECT

private slots:
    // Each test starts from a new fixture, so no connection, download or message carries over from
    // an earlier test.
    void init() { f = std::make_unique<test::WindowFixture>(); }
    void cleanup() { f.reset(); }

    // Six files of 37, 100, 100, 100, 100 and 130 readings. They cover a file of one block, files
    // of two blocks, and a file longer than the 100 readings a slot keeps.
    void sixFilesInBlocks()
    {
        QVERIFY(f->connectInstrument());
        QVector<QVector<quint32>> files;
        // File k starts at 1000*(k+1), so a slot's values tell which file filled it. For example,
        // file 1 starts at 2000, shown as 20.00.
        for (int k = 0; k < 6; ++k)
            files << fileReadings(100, static_cast<quint16>(1000 * (k + 1)));
        files[0] = fileReadings(37, 1000);
        files[5] = fileReadings(130, 6000);
        f->gauge->setFiles(files);
        test::control<ui::SwitchLight>(*f->window, "btnReadFile")->click();
        // While the download runs, FILE stays lit and the second status panel names the task.
        QVERIFY(test::control<ui::SwitchLight>(*f->window, "btnReadFile")->isLit());
        QCOMPARE(test::statusText(*f->window, 1),
                 QStringLiteral("  Downloading The measurement data file..."));
        // Every command that could start other traffic or change the data stays disabled for the
        // whole download.
        for (ui::SwitchLight* b : {test::control<ui::SwitchLight>(*f->window, "btnReadFile"),
                                   test::control<ui::SwitchLight>(*f->window, "btnSave"),
                                   test::control<ui::SwitchLight>(*f->window, "btnDb"),
                                   test::control<ui::SwitchLight>(*f->window, "btnLimit"),
                                   test::control<ui::SwitchLight>(*f->window, "btnWaitData")})
            QVERIFY2(!b->isEnabled(), qPrintable(b->text()));
        // Polls until the link has handled every block. The simulator answers through the event
        // loop, so a plain check here would still see the download running.
        QTRY_VERIFY(f->link->isIdle());

        // 37 = 1 block, 100 = 62 + 38 four times, 130 = 62 + 62 + 6: 12 blocks, each answered.
        QCOMPARE(f->received(), QStringLiteral("HF") + QString(12, QLatin1Char('Y')));
        // Slots are numbered from 1, so slot 1 holds file 0.
        QCOMPARE(test::sessionOf(*f->window).FileSlots()[1].Count, 37);
        for (int slot = 2; slot <= 5; ++slot)
            QCOMPARE(test::sessionOf(*f->window).FileSlots()[slot].Count, 100);
        // Slot 6 holds file 5, kept at 100 readings although the gauge sent 130.
        QCOMPARE(test::sessionOf(*f->window).FileSlots()[6].Count, 100);
        // Readings are numbered from 1 too. Readings[99] is raw 6000+98 = 6098, shown as 60.98.
        QCOMPARE(test::sessionOf(*f->window).FileSlots()[6].Readings[99], 60.98f);
        QCOMPARE(test::sessionOf(*f->window).FileSlots()[6].Readings[100],
                 61.29f); // reading 130 replaced 101 to 129
        // Reading 63 of slot 2 is raw 2062. It starts the second 62-reading block, so the blocks
        // are joined in order.
        QCOMPARE(test::sessionOf(*f->window).FileSlots()[2].Readings[63],
                 20.62f); // first of the second block

        // Exactly one message for the whole download, not one per file or per block.
        QCOMPARE(f->messages->messages().size(), std::size_t(1));
        const ui::Message& m = f->messages->messages().front();
        QCOMPARE(m.text, QStringLiteral("The measurement data file stored in the instrument is "
                                        "downloaded successfully"));
        QCOMPARE(m.title, QStringLiteral("File Download"));
        QCOMPARE(m.icon, ui::MessageIcon::Information);
        // The file button appears once the download has finished.
        QVERIFY(!test::control<QToolButton>(*f->window, "btnFiles")->isHidden());
        QVERIFY(!test::control<ui::SwitchLight>(*f->window, "btnReadFile")->isLit());
        QVERIFY(test::statusText(*f->window, 1).isEmpty());
        for (ui::SwitchLight* b : {test::control<ui::SwitchLight>(*f->window, "btnReadFile"),
                                   test::control<ui::SwitchLight>(*f->window, "btnSave"),
                                   test::control<ui::SwitchLight>(*f->window, "btnDb"),
                                   test::control<ui::SwitchLight>(*f->window, "btnLimit"),
                                   test::control<ui::SwitchLight>(*f->window, "btnWaitData")})
            QVERIFY2(b->isEnabled(), qPrintable(b->text()));
        QCOMPARE(test::sessionOf(*f->window).DataRec().Count,
                 0); // picking a file is the operator's step

        // Entry 1 of the picker is the first file, because entry 0 is the prompt "Please Select
        // Files".
        pickFile(1);
        QCOMPARE(test::sessionOf(*f->window).DataRec().Count, 37);
        // The picked set is marked as coming from the instrument, and its first page of ten fills
        // the displays.
        QCOMPARE(test::sessionOf(*f->window).DataRec().Source, dsInstrument);
        QCOMPARE(test::sessionOf(*f->window).DataRec().PageEnd, 10);
        QCOMPARE(test::control<ui::IndexLabel>(*f->window, "lblMax")->text(), QStringLiteral("10"));
        QCOMPARE(test::control<ui::NumericFigure>(*f->window, "ledCounter")->value(), 37.0);
        // The highest of raw 1000 to 1036 is 1036, shown as 10.36. It is compared as the float
        // widened to double, because 10.36 has no exact float value.
        QCOMPARE(test::control<ui::NumericFigure>(*f->window, "ledMax")->value(), double(10.36f));
        QVERIFY(test::control<ui::SwitchLight>(*f->window, "btnPrint")->isEnabled());

        // A following START appends live readings from reading 38 on.
        test::control<ui::SwitchLight>(*f->window, "btnWaitData")->click();
        // Raw 999 arrives as 9.99 and is placed after the 37 picked readings, as number 38.
        // QTRY_COMPARE waits until it has been taken in.
        f->gauge->sendReading(999);
        QTRY_COMPARE(test::sessionOf(*f->window).DataRec().Count, 38);
        QCOMPARE(test::sessionOf(*f->window).DataRec().Readings[38], 9.99f);
    }

    // One file of 100 readings makes two blocks, of 62 and 38 readings. The simulator spoils the
    // first block it sends.
    void corruptedBlocksAreAskedForAgain()
    {
        QVERIFY(f->connectInstrument());
        f->gauge->setFiles({fileReadings(100, 100)});
        f->gauge->corruptNext(1);
        test::control<ui::SwitchLight>(*f->window, "btnReadFile")->click();
        // The corrupted first block is answered by 'N' at once; the repeat and the second block
        // by 'Y'.
        QCOMPARE(f->awaitReceived("HFNYY"), QStringLiteral("HFNYY"));
        QTRY_VERIFY(f->link->isIdle());
        QCOMPARE(test::sessionOf(*f->window).FileSlots()[1].Count, 100);
        // Reading 1 is raw 100, shown as 1.00. This shows the repeated block's values were kept
        // and all 100 readings arrived.
        QCOMPARE(test::sessionOf(*f->window).FileSlots()[1].Readings[1], 1.0f);
    }

    void thirdMissFailsSilentlyAndKeepsTheBlocks()
    {
        QVERIFY(f->connectInstrument());
        f->gauge->setFiles({fileReadings(100, 100)});
        // The gauge falls silent as soon as the first block is acknowledged, so the second block
        // never comes.
        connect(f->gauge.get(), &sim::GaugeSimulator::commandReceived, this, [this](char c) {
            if (c == 'Y')
                f->gauge->setSilent(true);
        });
        test::control<ui::SwitchLight>(*f->window, "btnReadFile")->click();
        QCOMPARE(f->awaitReceived("HFY"), QStringLiteral("HFY"));
        // Each step lets one wait for the second block run out. The first two misses are answered
        // with 'N', and the third ends the download.
        for (int i = 0; i < 3; ++i)
            f->clock.advance(Timeout);
        QCOMPARE(f->awaitReceived("HFYNN"), QStringLiteral("HFYNN"));
        QVERIFY(f->link->isIdle());
        // The failure raises no message at all.
        QVERIFY(f->messages->messages().empty());
        // Slot 1 keeps the 62 readings of the block that did arrive.
        QCOMPARE(test::sessionOf(*f->window).FileSlots()[1].Count, 62);
        // A failed download leaves the file button hidden, but every command is enabled again and
        // FILE goes dark.
        QVERIFY(test::control<QToolButton>(*f->window, "btnFiles")->isHidden());
        for (ui::SwitchLight* b : {test::control<ui::SwitchLight>(*f->window, "btnReadFile"),
                                   test::control<ui::SwitchLight>(*f->window, "btnSave"),
                                   test::control<ui::SwitchLight>(*f->window, "btnDb"),
                                   test::control<ui::SwitchLight>(*f->window, "btnLimit"),
                                   test::control<ui::SwitchLight>(*f->window, "btnWaitData")})
            QVERIFY2(b->isEnabled(), qPrintable(b->text()));
        QVERIFY(!test::control<ui::SwitchLight>(*f->window, "btnReadFile")->isLit());
    }

    void fileDuringADownloadIsRefused()
    {
        QVERIFY(f->connectInstrument());
        // With the gauge silent, the download started by the first click stays open for the rest
        // of the test.
        f->gauge->setSilent(true);
        test::control<ui::SwitchLight>(*f->window, "btnReadFile")->click();
        QCOMPARE(f->awaitReceived("HF"), QStringLiteral("HF"));
        // The table turns FILE off while the download runs; turned on again, it stands for a
        // click that slips past the table, which the command still refuses.
        auto* file = test::control<ui::SwitchLight>(*f->window, "btnReadFile");
        QVERIFY(!file->isEnabled());
        file->setEnabled(true);
        file->click();
        // Lets any queued reply or command run before checking that the second click sent nothing.
        test::SimulatorRig::settle();
        QCOMPARE(f->received(), QStringLiteral("HF"));
        // The refusal comes as a message, while the first download keeps the link busy.
        QCOMPARE(f->messages->messages().size(), std::size_t(1));
        QCOMPARE(f->messages->messages().front().text,
                 QStringLiteral("Last Comm task does not over.\r\nPlease waiting."));
        QVERIFY(!f->link->isIdle());
    }

    void downloadOfNothing()
    {
        QVERIFY(f->connectInstrument());
        // A gauge with no files still ends in a successful download, one message and the file
        // button shown.
        f->gauge->setFiles({});
        test::control<ui::SwitchLight>(*f->window, "btnReadFile")->click();
        QTRY_VERIFY(f->link->isIdle());
        QCOMPARE(f->messages->messages().size(), std::size_t(1));
        QVERIFY(!test::control<QToolButton>(*f->window, "btnFiles")->isHidden());

        // Set only when every entry was refused. If any choice is taken, the handler returns
        // early, the flag stays false and the check after the click fails.
        bool refused = false;
        test::whenModalOpens([&refused](QWidget& modal) {
            auto* picker = qobject_cast<TfrmFiles*>(&modal);
            QVERIFY(picker);
            // The picker lists six files after the prompt, each as "File<n> - <count>", and all
            // are empty here.
            QCOMPARE(entries(*picker),
                     (QStringList{"Please Select Files", "File0 - 0", "File1 - 0", "File2 - 0",
                                  "File3 - 0", "File4 - 0", "File5 - 0"}));
            // Tries entries 0 to 6. OK on the prompt or on an empty file must leave the picker
            // open with the combo back on entry 0.
            for (int i = 0; i <= 6; ++i) {
                test::control<QComboBox>(*picker, "cbFiles")->setCurrentIndex(i);
                test::control<QPushButton>(*picker, "btnOK")->click();
                if (!picker->isVisible() ||
                    test::control<QComboBox>(*picker, "cbFiles")->currentIndex() != 0)
                    return;
            }
            refused = true;
            // Closes the picker so the window's modal call returns.
            test::control<QPushButton>(*picker, "btnCancel")->click();
        });
        // The handler was registered before this click, because the click opens the picker as a
        // modal dialog and returns only once it closes.
        test::control<QToolButton>(*f->window, "btnFiles")->click();
        QVERIFY(refused);
        // The refused picks leave the data set empty and PRINT disabled.
        QCOMPARE(test::sessionOf(*f->window).DataRec().Count, 0);
        QVERIFY(!test::control<ui::SwitchLight>(*f->window, "btnPrint")->isEnabled());
    }

    void pickerWorksWhileNotConnected()
    {
        QVERIFY(f->connectInstrument());
        // Only the third file has readings: raw 450 and 550.
        f->gauge->setFiles({{}, {}, {450, 550}});
        test::control<ui::SwitchLight>(*f->window, "btnReadFile")->click();
        QTRY_VERIFY(f->link->isIdle());
        // CONN reads DISCON here, so this click closes the link before the picker is opened.
        test::control<ui::SwitchLight>(*f->window, "btnComm")->click();
        QTRY_VERIFY(!f->link->isConnected());
        test::whenModalOpens([](QWidget& modal) {
            auto* picker = qobject_cast<TfrmFiles*>(&modal);
            QVERIFY(picker);
            QCOMPARE(picker->windowTitle(), QStringLiteral("Display Data Files"));
            QCOMPARE(test::labelOf(*test::control<QComboBox>(*picker, "cbFiles"))->text(),
                     QStringLiteral("Select File\uFF1A"));
            QCOMPARE(test::control<QComboBox>(*picker, "cbFiles")->currentIndex(), 0);
            // Entry 3 is file 2, listed with its 2 readings.
            QCOMPARE(test::control<QComboBox>(*picker, "cbFiles")->itemText(3),
                     QStringLiteral("File2 - 2"));
            QCOMPARE(test::control<QPushButton>(*picker, "btnOK")->text(), QStringLiteral("Ok"));
            test::control<QComboBox>(*picker, "cbFiles")->setCurrentIndex(3);
            test::control<QPushButton>(*picker, "btnOK")->click();
        });
        test::control<QToolButton>(*f->window, "btnFiles")->click();
        QCOMPARE(test::sessionOf(*f->window).DataRec().Count, 2);
        // Raw 550 shows as 5.5, and (4.50 + 5.50) / 2 gives the 5.00 mm average below.
        QCOMPARE(test::sessionOf(*f->window).DataRec().Readings[2], 5.5f);
        QCOMPARE(test::control<ui::NumericFigure>(*f->window, "ledAverage")->text(),
                 QStringLiteral("5.00 mm"));
    }

    void cancelKeepsTheDataSet()
    {
        QVERIFY(f->connectInstrument());
        f->gauge->setFiles({fileReadings(1, 100)});
        test::control<ui::SwitchLight>(*f->window, "btnReadFile")->click();
        QTRY_VERIFY(f->link->isIdle());
        QCOMPARE(test::sessionOf(*f->window).FileSlots()[1].Count, 1);
        // Replaces the shown set with a one-reading group, which the check at the end expects to
        // be marked as from the database.
        test::sessionOf(*f->window).takeLoadedGroup(test::groupOf({9.0f}));
        test::whenModalOpens([](QWidget& modal) {
            auto* picker = qobject_cast<TfrmFiles*>(&modal);
            QVERIFY(picker);
            // Selecting an entry alone changes nothing; only OK copies the slot into the shown
            // set.
            test::control<QComboBox>(*picker, "cbFiles")->setCurrentIndex(1);
            test::control<QPushButton>(*picker, "btnCancel")->click();
        });
        test::control<QToolButton>(*f->window, "btnFiles")->click();
        QCOMPARE(test::sessionOf(*f->window).DataRec().Count, 1);
        QCOMPARE(test::sessionOf(*f->window).DataRec().Readings[1], 9.0f);
        QCOMPARE(test::sessionOf(*f->window).DataRec().Source, dsDatabase);
    }

private:
    // Picks the given combo entry and confirms with OK. The handler must be set before the file
    // button is clicked, because that click blocks in the modal picker.
    void pickFile(int entry)
    {
        test::whenModalOpens([entry](QWidget& modal) {
            auto* picker = qobject_cast<TfrmFiles*>(&modal);
            QVERIFY(picker);
            test::control<QComboBox>(*picker, "cbFiles")->setCurrentIndex(entry);
            test::control<QPushButton>(*picker, "btnOK")->click();
        });
        test::control<QToolButton>(*f->window, "btnFiles")->click();
    }

    std::unique_ptr<test::WindowFixture> f;
};

QTEST_MAIN(TestDownloadCommands)
#include "DownloadCommandsTest.moc"
