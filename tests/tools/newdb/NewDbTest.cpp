// sonmetra-newdb run as a program: it makes an empty measurement database where nothing is, and
// refuses, naming the path, wherever anything is, leaving it byte for byte as it was.

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

namespace {

// The outcome of one run; exitCode stays -1, with empty output, when the program timed out or did
// not exit normally.
struct Run
{
    int exitCode = -1;
    QString out;
    QString err;
};

Run newdb(const QString& workingDir, const QStringList& args)
{
    QProcess process;
    process.setWorkingDirectory(workingDir);
    // NEWDB is a preprocessor macro holding the program's path.
    process.start(QStringLiteral(NEWDB), args);
    // On timeout the default Run is returned, so every exit-code check fails.
    if (!process.waitForFinished(30000))
        return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError())};
}

// Everything under `dir` as it stands: each entry's name and kind, a link's target, a file's
// bytes; links are not followed.
QStringList snapshot(const QString& dir)
{
    QStringList entries;
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        // Names are relative to dir, so entries describe the folder's contents rather than where
        // it lies.
        const QString name = QDir(dir).relativeFilePath(info.filePath());
        // Links are checked first, because isDir and reading the file would follow them to their
        // target.
        if (info.isSymLink()) {
            entries << name + QStringLiteral(" -> ") + info.symLinkTarget();
        } else if (info.isDir()) {
            entries << name + QStringLiteral("/");
        } else {
            QFile file(info.filePath());
            // An unreadable file still gets an entry, so its presence is compared.
            if (!file.open(QIODevice::ReadOnly))
                entries << name + QStringLiteral(": unreadable");
            else
                entries << name + QStringLiteral(": ") +
                               QString::fromLatin1(QCryptographicHash::hash(
                                                       file.readAll(), QCryptographicHash::Sha256)
                                                       .toHex());
        }
    }
    // Sorting makes the result independent of the iteration order.
    entries.sort();
    return entries;
}

QStringList tablesOf(const QString& file)
{
    // A unique connection name keeps calls from clashing with any existing connection.
    const QString name = QUuid::createUuid().toString();
    QStringList tables;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        // Opened read-only, so listing the tables cannot change the file.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        // A file that will not open yields no tables.
        if (db.open()) {
            QSqlQuery query(
                QStringLiteral("select name from sqlite_master where type = 'table' order by name"),
                db);
            while (query.next())
                tables << query.value(0).toString();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return tables;
}

} // namespace

class TestNewDb : public QObject
{
    Q_OBJECT

private slots:
    void createsAnEmptyDatabase_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("made");
        QTest::newRow("Sm.mdb in the working directory") << QStringList{} << "Sm.mdb";
        QTest::newRow("a path given") << QStringList{"other.mdb"} << "other.mdb";
    }

    void createsAnEmptyDatabase()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, made);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The program runs in the temporary folder, so the default name lands there.
        const Run run = newdb(dir.path(), args);
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.out.contains(made), qPrintable(run.out));
        // The new database holds exactly the two tables data and group.
        QCOMPARE(tablesOf(dir.filePath(made)), (QStringList{"data", "group"}));
        // Readable by others as any new file, not owner-only like the temporary file it was.
        QVERIFY(QFileInfo(dir.filePath(made)).permissions() & QFileDevice::ReadOther);
        // Only the database is left behind: nothing it was built under.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{made});
    }

    // Whatever is at the path is refused with its name and left exactly as it was, and nothing
    // else appears in the folder.
    void refusesWhateverIsThere_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a file") << "file";
        QTest::newRow("an empty file") << "empty";
        QTest::newRow("a symbolic link to a file") << "link";
        QTest::newRow("a dangling symbolic link") << "dangling";
        QTest::newRow("a folder") << "folder";
    }

    void refusesWhateverIsThere()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("Sm.mdb"));
        const auto write = [](const QString& file, const QByteArray& bytes) {
            QFile f(file);
            return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
        };
        if (kind == QLatin1String("file")) {
            // Writes 32 bytes: the text followed by a zero and two more bytes, written as given.
            QVERIFY(write(path, QByteArray("Standard Jet DB measurements\0\1\2", 32)));
        } else if (kind == QLatin1String("empty")) {
            QVERIFY(write(path, {}));
        } else if (kind == QLatin1String("link")) {
            QVERIFY(write(dir.filePath(QStringLiteral("target.mdb")), "kept"));
            // The relative target is resolved from the link's own folder.
            QVERIFY(QFile::link(QStringLiteral("target.mdb"), path));
        } else if (kind == QLatin1String("dangling")) {
            QVERIFY(QFile::link(QStringLiteral("nowhere.mdb"), path));
        } else {
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Sm.mdb")));
            QVERIFY(write(path + QStringLiteral("/inside"), "kept"));
        }
        const QStringList before = snapshot(dir.path());

        // Each setup is tried twice, once with the default name and once with the full path; both
        // runs must exit 1, name what was refused, and leave the folder unchanged.
        for (const QStringList& args : {QStringList{}, QStringList{path}}) {
            const Run run = newdb(dir.path(), args);
            QCOMPARE(run.exitCode, 1);
            // The default run must name Sm.mdb, and the path run the full path.
            const QString named = args.isEmpty() ? QStringLiteral("Sm.mdb") : path;
            QVERIFY2(run.err.contains(named), qPrintable(run.err));
            QCOMPARE(snapshot(dir.path()), before);
        }
    }

    void refusesAMissingFolder()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("missing/Sm.mdb"));
        const Run run = newdb(dir.path(), {path});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(path), qPrintable(run.err));
        // The missing folder is not created either, so the temporary folder stays empty.
        QCOMPARE(snapshot(dir.path()), QStringList());
    }
};

// Runs the tests without a GUI application.
QTEST_GUILESS_MAIN(TestNewDb)
#include "NewDbTest.moc"
