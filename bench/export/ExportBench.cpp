// sonmetra-export as a user runs it, on the largest group: its readings as CSV and its report as
// PDF (820 pages), each timed from the program's start to its exit.

#include "platform/db/Connection.h"
#include "readings/data/DataSet.h"
#include "storage/groups/GroupStore.h"
#include "storage/groups/Schema.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace sonmetra;

namespace {

constexpr int LargestGroup = 65535;

// A measurement database holding one group of the most readings a group can have, saved as the
// viewer saves it.
class LargestGroupFile
{
public:
    LargestGroupFile()
    {
        storage::createDatabase(path());
        auto rec = std::make_unique<TDataRec>();
        for (int k = 1; k <= LargestGroup; ++k)
            rec->Readings[k] = float(1000 + (k * 37) % 500) / 100.0f;
        rec->Count = LargestGroup;
        db::Connection connection(path());
        storage::GroupRow row;
        row.velocity = 5920;
        row.sensor = 1;
        row.material = QStringLiteral("steel");
        row.time = QDateTime(QDate(2010, 3, 5), QTime(14, 5, 9));
        gid = storage::saveGroup(connection, row, *rec);
    }

    QString path() const { return folder.filePath(QStringLiteral("Sm.mdb")); }
    QString output(const char* name) const { return folder.filePath(QLatin1String(name)); }
    qint64 group() const { return gid; }

private:
    QTemporaryDir folder;
    qint64 gid = 0;
};

LargestGroupFile& largestGroupFile()
{
    static LargestGroupFile file;
    return file;
}

// The export of the largest group by `command` into the file `outputName`, from the program's
// start to its exit. Budgets: the CSV 100 ms, the PDF (820 pages) 3 s.
void BM_ExportLargestGroup(benchmark::State& state, const char* command, const char* outputName)
{
    const LargestGroupFile& file = largestGroupFile();
    const QString output = file.output(outputName);
    const QStringList arguments = {QLatin1String(command), QString::number(file.group()),
                                   QStringLiteral("--db"), file.path(),
                                   QStringLiteral("-o"),   output};
    for (auto _ : state) {
        QProcess program;
        program.start(QStringLiteral(EXPORT_PROGRAM), arguments);
        if (!program.waitForFinished(60000) || program.exitCode() != 0) {
            state.SkipWithError(program.readAllStandardError().constData());
            return;
        }
    }
    state.counters["MB"] = double(QFileInfo(output).size()) / 1e6;
}
BENCHMARK_CAPTURE(BM_ExportLargestGroup, csv, "csv", "readings.csv")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(10);
BENCHMARK_CAPTURE(BM_ExportLargestGroup, pdf, "pdf", "report.pdf")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
