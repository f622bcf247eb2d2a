// SAVE and LOAD meeting an old Access Sm.mdb: the real main window offers to convert it, the
// real sonmetra-import (beside this program, as beside the viewer) converts it in a child
// process, the Access original stays byte for byte under a name of its own, and the command goes
// on with the converted groups. No, or a file that cannot be converted, changes nothing.

#include "app/MainWindow.h"
#include "platform/ui/MessageRecorder.h"
#include "platform/ui/SwitchLight.h"
#include "readings/DataSession.h"
#include "readings/data/DataSet.h"
#include "storage/DbDialog.h"
#include "storage/SaveDialog.h"
#include "support/AccessFixtures.h"
#include "support/ModalDriver.h"
#include "support/WindowFixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <memory>

using namespace sonmetra;

namespace {

const QString Fixtures = test::accessFixtures();

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The working folder's entries, hidden ones too.
QStringList entries()
{
    return QDir().entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// The working folder's entries, hidden ones too, with a hash of each file's bytes.
QStringList folderContent()
{
    QStringList content;
    for (const QString& name : entries()) {
        content << name + QLatin1Char(' ') +
                       QCryptographicHash::hash(contentOf(name), QCryptographicHash::Sha1).toHex();
    }
    return content;
}

} // namespace

class TestConversion : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        SKIP_WITHOUT_ACCESS_FIXTURES();
        f = std::make_unique<test::WindowFixture>();
    }
    void cleanup() { f.reset(); }

    // LOAD converts, then opens Data Management on the converted groups; a name already taken
    // for the original is left alone and the next free one chosen.
    void loadConvertsAndGoesOn_data()
    {
        QTest::addColumn<bool>("nameTaken");
        QTest::addColumn<QString>("kept");
        QTest::newRow("free name") << false << QStringLiteral("Sm-access.mdb");
        QTest::newRow("name taken") << true << QStringLiteral("Sm-access-2.mdb");
    }

    void loadConvertsAndGoesOn()
    {
        QFETCH(bool, nameTaken);
        QFETCH(QString, kept);
        const QByteArray original = contentOf(QDir(Fixtures).filePath("legacy-small.mdb"));
        QVERIFY(QFile::copy(QDir(Fixtures).filePath("legacy-small.mdb"), "Sm.mdb"));
        if (nameTaken)
            QVERIFY(QFile::copy(QDir(Fixtures).filePath("legacy-edge.mdb"), "Sm-access.mdb"));
        const QStringList entriesBefore = entries();
        f->messages->queueAnswer(ui::MessageAnswer::Yes);
        int groupsShown = -1;
        test::whenModalOpens([&groupsShown](QWidget& modal) {
            auto* dialog = qobject_cast<TfrmDb*>(&modal);
            QVERIFY(dialog);
            groupsShown = test::control<QTableView>(*dialog, "gdGroup")->model()->rowCount();
            test::control<QTableView>(*dialog, "gdGroup")->selectRow(0);
            QTest::mouseClick(test::control<QPushButton>(*dialog, "btnLoad"), Qt::LeftButton);
        });
        test::control<ui::SwitchLight>(*f->window, "btnDb")->click();

        const auto& shown = f->messages->messages();
        QCOMPARE(shown.size(), std::size_t(2));
        QCOMPARE(shown[0].buttons, ui::MessageButtons::YesNo);
        QVERIFY(shown[0].text.contains(QStringLiteral("kept unchanged beside it as ") + kept));
        QCOMPARE(shown[1].icon, ui::MessageIcon::Information);
        QVERIFY2(shown[1].text.startsWith(QStringLiteral("Sm.mdb is now a Sonmetra database. The "
                                                         "Access original is kept unchanged as ") +
                                          kept),
                 qPrintable(shown[1].text));
        QVERIFY(shown[1].text.contains(
            QStringLiteral("Imported 4 groups with 138 readings from Sm.mdb into Sm.mdb.")));
        QCOMPARE(groupsShown, 4);
        const TDataRec& loaded = test::sessionOf(*f->window).DataRec();
        QCOMPARE(loaded.Count, 100);
        QCOMPARE(loaded.Readings[1], 12.3f);
        QCOMPARE(loaded.Readings[2], 8.05f);
        QCOMPARE(loaded.Readings[4], 655.35f);
        QCOMPARE(contentOf(kept), original);
        QVERIFY(contentOf("Sm.mdb").startsWith("SQLite format 3"));
        if (nameTaken)
            QCOMPARE(contentOf("Sm-access.mdb"),
                     contentOf(QDir(Fixtures).filePath("legacy-edge.mdb")));
        // Nothing else left behind: no half-built database, no journal.
        QStringList expected = entriesBefore + QStringList{kept};
        expected.sort();
        QCOMPARE(entries(), expected);
    }

    // SAVE converts too, and then the Save Data dialog opens on the converted database.
    void saveConvertsAndGoesOn()
    {
        QVERIFY(QFile::copy(QDir(Fixtures).filePath("legacy-accdb.accdb"), "Sm.mdb"));
        f->messages->queueAnswer(ui::MessageAnswer::Yes);
        bool saveOpened = false;
        test::whenModalOpens([&saveOpened](QWidget& modal) {
            auto* dialog = qobject_cast<TfrmSave*>(&modal);
            QVERIFY(dialog);
            saveOpened = true;
            dialog->reject();
        });
        test::control<ui::SwitchLight>(*f->window, "btnSave")->click();
        QVERIFY(saveOpened);
        QVERIFY(contentOf("Sm.mdb").startsWith("SQLite format 3"));
        QCOMPARE(contentOf("Sm-access.mdb"),
                 contentOf(QDir(Fixtures).filePath("legacy-accdb.accdb")));
    }

    // No, or a file that cannot be converted: the folder as it was, and no dialog opens.
    void nothingChangesWithoutAConversion_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("message");
        QTest::newRow("No") << QStringLiteral("legacy-small.mdb") << false << QString();
        QTest::newRow("not ours") << QStringLiteral("not-ours.mdb") << true
                                  << QStringLiteral("Sm.mdb could not be imported:\r\nSm.mdb holds "
                                                    "no measurement groups: it has no table "
                                                    "[group] (its tables: customers, orders).");
        QTest::newRow("wrong types")
            << QStringLiteral("wrong-types.mdb") << true
            << QStringLiteral("Sm.mdb could not be imported:\r\nSm.mdb: column Time of table "
                              "[group] is Text, not a date and time.");
    }

    void nothingChangesWithoutAConversion()
    {
        QFETCH(QString, file);
        QFETCH(bool, yes);
        QFETCH(QString, message);
        QVERIFY(QFile::copy(QDir(Fixtures).filePath(file), "Sm.mdb"));
        const QStringList before = folderContent();
        for (const char* command : {"btnDb", "btnSave"}) {
            f->messages->queueAnswer(yes ? ui::MessageAnswer::Yes : ui::MessageAnswer::No);
            test::control<ui::SwitchLight>(*f->window, command)->click();
            QVERIFY(!test::control<ui::SwitchLight>(*f->window, command)->isLit());
        }
        QCOMPARE(folderContent(), before);
        const auto& shown = f->messages->messages();
        QCOMPARE(shown.size(), std::size_t(yes ? 4 : 2));
        if (yes) {
            QCOMPARE(shown[1].text, message);
            QCOMPARE(shown[3].text, message);
        }
    }

private:
    std::unique_ptr<test::WindowFixture> f;
};

QTEST_MAIN(TestConversion)
#include "ConversionTest.moc"
