// sonmetra-import of legacy-large.mdb (501 groups, 115 535 readings) as a user runs it, from the
// program's start to its exit, next to libmdb's own mdb-export reading the same [data] in the same
// run; and the same file converted from the viewer, child process and progress window included.
// Budgets: the command 0.5 s; the conversion from the viewer twice the command's time.

#include "platform/ui/MessageService.h"
#include "storage/AccessConversion.h"
#include "storage/groups/Schema.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProgressDialog>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <set>

using namespace sonmetra;

namespace {

QString largeFile()
{
    return QDir(QStringLiteral(ACCESS_FIXTURES)).filePath(QStringLiteral("legacy-large.mdb"));
}

bool haveLargeFile(benchmark::State& state)
{
    if (QFile::exists(largeFile()))
        return true;
    state.SkipWithError(
        qPrintable(QStringLiteral("legacy-large.mdb was not found in %1").arg(ACCESS_FIXTURES)));
    return false;
}

// Runs a program to its end; false (and the benchmark skipped) when it fails.
bool ran(benchmark::State& state, const QString& program, const QStringList& arguments)
{
    QProcess child;
    child.setStandardOutputFile(QProcess::nullDevice());
    child.start(program, arguments);
    if (child.waitForFinished(60000) && child.exitStatus() == QProcess::NormalExit &&
        child.exitCode() == 0)
        return true;
    state.SkipWithError(qPrintable(program + QStringLiteral(": ") + child.errorString() +
                                   QString::fromUtf8(child.readAllStandardError())));
    return false;
}

// The whole command into an empty measurement database, made afresh before each run.
void BM_ImportCommand(benchmark::State& state)
{
    if (!haveLargeFile(state))
        return;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir folder;
        const QString database = folder.filePath(QStringLiteral("Sm.mdb"));
        storage::createDatabase(database);
        state.ResumeTiming();
        if (!ran(state, QStringLiteral(IMPORT_PROGRAM),
                 {largeFile(), QStringLiteral("--db"), database}))
            return;
    }
}
BENCHMARK(BM_ImportCommand)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// libmdb's own reader on the same table, for comparison: it only reads and prints.
void BM_MdbExportOfData(benchmark::State& state)
{
    const QString mdbExport = QStandardPaths::findExecutable(QStringLiteral("mdb-export"));
    if (mdbExport.isEmpty()) {
        state.SkipWithError("mdb-export (Debian's mdbtools) is not installed");
        return;
    }
    if (!haveLargeFile(state))
        return;
    for (auto _ : state) {
        if (!ran(state, mdbExport, {largeFile(), QStringLiteral("data")}))
            return;
    }
}
BENCHMARK(BM_MdbExportOfData)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// The viewer's conversion of an Access Sm.mdb: Yes answered, the database built by the child
// process beside it, the original renamed, the summary shown. The progress window's distinct
// values are counted, to see that it moves.
void BM_ConvertFromViewer(benchmark::State& state)
{
    if (!haveLargeFile(state))
        return;
    const ui::MessageAnswerer previous =
        ui::setMessageAnswerer([](const ui::Message&) { return ui::MessageAnswer::Yes; });
    std::set<int> progressSeen;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&progressSeen] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* progress = qobject_cast<QProgressDialog*>(window);
                progress && progress->isVisible())
                progressSeen.insert(progress->value());
        }
    });
    watch.start(20);
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir folder;
        const QString database = folder.filePath(QStringLiteral("Sm.mdb"));
        QFile::copy(largeFile(), database);
        state.ResumeTiming();
        if (!storage::offerConversion(nullptr, database, QStringLiteral(IMPORT_PROGRAM))) {
            state.SkipWithError("the conversion failed");
            break;
        }
    }
    ui::setMessageAnswerer(previous);
    state.counters["progress_values"] = double(progressSeen.size());
}
BENCHMARK(BM_ConvertFromViewer)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
