// The viewer's side of an import: sonmetra-import run as a real child process on the shared
// Access files, and stand-ins that crash or hang in its place. Whatever the child does, the
// viewer goes on, the operator reads what happened with the file's name, and the destination is
// changed only by an import that finished.

#include "StorageFixture.h"

#include "platform/ui/MessageRecorder.h"
#include "storage/ImportRun.h"
#include "support/AccessFixtures.h"
#include "support/ModalDriver.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace sonmetra;

namespace {

// The folder of shared .mdb files that the runs read from.
const QString Fixtures = test::accessFixtures();

// Hashes a file's whole content. It returns an empty array when the file cannot be opened, and a
// SHA-256 hash is never empty, so a missing file never matches a real hash.
QByteArray hashOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

} // namespace

// Each test starts in a fresh database folder that holds only group 1.
class TestImportRun : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        SKIP_WITHOUT_ACCESS_FIXTURES();
        folder = std::make_unique<test::DatabaseFolder>();
        QVERIFY(folder->isValid());
        // Only GID is given, which is enough to take number 1 before an import numbers its groups.
        QCOMPARE(test::execute({QStringLiteral("insert into [group] (GID) values (1)")}),
                 QString());
    }
    void cleanup() { folder.reset(); }

    // There are four failures: the real program refusing a foreign file, a program that crashes,
    // one that hangs until cancelled, and a path that cannot be started. Each must give exactly
    // its message.
    void childThatFailsChangesNothing_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("message");
        QTest::newRow("refused") << QStringLiteral(IMPORT_PROGRAM) << QStringLiteral("not-ours.mdb")
                                 << false
                                 << QStringLiteral("not-ours.mdb could not be imported:\r\n"
                                                   "not-ours.mdb holds no measurement groups: it "
                                                   "has no table [group] (its tables: customers, "
                                                   "orders).");
        QTest::newRow("crashes") << QStringLiteral(CRASHING_STAND_IN)
                                 << QStringLiteral("legacy-small.mdb") << false
                                 << QStringLiteral("The import of legacy-small.mdb stopped "
                                                   "unexpectedly; nothing was imported, and "
                                                   "legacy-small.mdb was not changed.");
        QTest::newRow("hangs, cancelled")
            << QStringLiteral(HANGING_STAND_IN) << QStringLiteral("legacy-small.mdb") << true
            << QStringLiteral("The import of legacy-small.mdb was cancelled; nothing was "
                              "imported.");
        // The path does not exist under the current folder. The message carries that path and the
        // system's reason.
        QTest::newRow("missing program")
            << QDir::current().filePath(QStringLiteral("no-such-program"))
            << QStringLiteral("legacy-small.mdb") << false
            << QStringLiteral("legacy-small.mdb could not be imported: the program %1 could not "
                              "be started (execvp: No such file or directory).")
                   .arg(QDir::current().filePath(QStringLiteral("no-such-program")));
    }

    void childThatFailsChangesNothing()
    {
        QFETCH(QString, program);
        QFETCH(QString, source);
        QFETCH(bool, cancel);
        QFETCH(QString, message);
        const QString sourcePath = QDir(Fixtures).filePath(source);
        // Both files are hashed before the run and compared after it, showing that neither was
        // written.
        const QByteArray database = hashOf(QStringLiteral("Sm.mdb"));
        const QByteArray original = hashOf(sourcePath);
        bool progressShown = false;
        // Only the cancelled row registers a handler. For the other rows the flag stays false,
        // which shows that no progress window opened.
        if (cancel) {
            // The window appears once the import has taken half a second, and its Cancel ends it.
            test::whenModalOpens([&progressShown](QWidget& modal) {
                auto* progress = qobject_cast<QProgressDialog*>(&modal);
                QVERIFY(progress);
                progressShown = true;
                QCOMPARE(progress->accessibleName(), QStringLiteral("Import progress"));
                // The test waits for the 10 reported by the child before pressing Cancel, so
                // Cancel ends a run that is under way.
                QTRY_COMPARE(progress->value(), 10);
                auto* button = progress->findChild<QPushButton*>();
                QVERIFY(button);
                QCOMPARE(button->text(), QStringLiteral("Cancel"));
                QTest::mouseClick(button, Qt::LeftButton);
            });
        }
        const ui::MessageRecorder messages;
        // A parent window for the progress dialog.
        QWidget window;
        const storage::ImportOutcome outcome =
            storage::runImport(&window, program, sourcePath, QStringLiteral("Sm.mdb"));
        // Every failure reports nothing imported.
        QVERIFY(!outcome.imported);
        QCOMPARE(progressShown, cancel);
        QCOMPARE(messages.messages().size(), std::size_t(1));
        QCOMPARE(messages.messages().front().text, message);
        QCOMPARE(hashOf(QStringLiteral("Sm.mdb")), database);
        QCOMPARE(hashOf(sourcePath), original);
        // Only Sm.mdb may remain in the working folder, hidden files included: no temporary copy
        // and no core file.
        QCOMPARE(QDir().entryList(QDir::Files | QDir::Hidden), QStringList{"Sm.mdb"});
    }

    // With no parent window, a successful run shows no box. Its summary comes back in the outcome
    // instead.
    void childThatImportsGivesItsSummary()
    {
        const ui::MessageRecorder messages;
        const storage::ImportOutcome outcome = storage::runImport(
            nullptr, QStringLiteral(IMPORT_PROGRAM),
            QDir(Fixtures).filePath(QStringLiteral("legacy-edge.mdb")), QStringLiteral("Sm.mdb"));
        QVERIFY(outcome.imported);
        QVERIFY(messages.messages().empty());
        // Only the first two summary lines are compared. With group 1 taken, the five imported
        // groups become 2-6 in the order of their old numbers: -5, then 1-3, then 2147483647.
        QCOMPARE(outcome.summary.split(QLatin1Char('\n')).mid(0, 2),
                 QStringList({QStringLiteral("Imported 5 groups with 10 readings from "
                                             "legacy-edge.mdb into Sm.mdb."),
                              QStringLiteral("Group numbers: -5 -> 2, 1-3 -> 3-5, 2147483647 -> "
                                             "6")}));
        // The five imported groups plus the one stored in init make 6.
        QCOMPARE(test::rows(QStringLiteral("select count(*) from [group]")), QStringLiteral("6"));
    }

private:
    std::unique_ptr<test::DatabaseFolder> folder;
};

// QTEST_MAIN supplies main and the QApplication that the progress dialog needs.
QTEST_MAIN(TestImportRun)
#include "ImportRunTest.moc"
