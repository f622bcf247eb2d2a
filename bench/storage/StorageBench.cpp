// Cost of SAVE and LOAD at a full data set, and of the Data Management dialog over many groups.

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/Values.h"
#include "readings/DataSession.h"
#include "readings/ReadingsView.h"
#include "readings/data/DataSet.h"
#include "storage/DataModule.h"
#include "storage/DbDialog.h"
#include "storage/groups/GroupStore.h"
#include "storage/groups/Schema.h"
#include "support/Controls.h"
#include "support/Records.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <memory>

using namespace sonmetra;

namespace {

// The data set these cases save and load; each case starts from an empty one.
TDataRec DataRec;

// Readings of 10.00 to 14.99 mm, all 500 values before one comes again.
float reading(int k)
{
    return static_cast<float>(1000 + (k * 37) % 500) / 100.0f;
}

void fillDataSet(int count)
{
    DataRec = TDataRec{};
    for (int k = 1; k <= count; ++k)
        DataRec.Readings[k] = reading(k);
    DataRec.Count = static_cast<quint16>(count);
}

storage::GroupRow parameters()
{
    return {.velocity = 5920,
            .sensor = 1,
            .material = QStringLiteral("steel"),
            .time = QDateTime(QDate(2010, 3, 5), QTime(14, 5, 9)),
            .comments = QStringLiteral("boiler tube 4")};
}

// A working directory of the benchmark's own, where Sm.mdb lives, as in the viewer's.
class DatabaseDir
{
public:
    DatabaseDir() : previous(QDir::currentPath()) { QDir::setCurrent(dir.path()); }
    ~DatabaseDir() { QDir::setCurrent(previous); }

    DatabaseDir(const DatabaseDir&) = delete;
    DatabaseDir& operator=(const DatabaseDir&) = delete;

    // An empty Sm.mdb in place of whatever was there.
    static void freshDatabase()
    {
        QFile::remove(QStringLiteral("Sm.mdb"));
        storage::createDatabase(QStringLiteral("Sm.mdb"));
    }

private:
    QTemporaryDir dir;
    QString previous;
};

// SAVE of a full data set: the group row and every reading, from connecting to releasing the file
// (budget: 100 ms).
void BM_SaveGroup(benchmark::State& state)
{
    DatabaseDir dir;
    fillDataSet(MaxReadings);
    for (auto _ : state) {
        state.PauseTiming();
        DatabaseDir::freshDatabase();
        state.ResumeTiming();
        db::Connection connection;
        benchmark::DoNotOptimize(storage::saveGroup(connection, parameters(), DataRec));
    }
    state.counters["readings"] = DataRec.Count;
}
BENCHMARK(BM_SaveGroup)->MinTime(3.0)->Unit(benchmark::kMillisecond);

// The same statements executed each on its own, every one its own transaction: what the one
// transaction of a save spares.
void BM_SaveGroupAutocommit(benchmark::State& state)
{
    DatabaseDir dir;
    fillDataSet(MaxReadings);
    for (auto _ : state) {
        state.PauseTiming();
        DatabaseDir::freshDatabase();
        state.ResumeTiming();
        db::Connection connection;
        connection.connect();
        db::Query query(connection);
        query.addLine(storage::groupNumberStatement());
        query.open();
        storage::GroupRow row = parameters();
        row.gid = db::fieldAsInteger(query.value(QStringLiteral("max_gid"))) + 1;
        query.close();
        query.clear();
        query.addLine(storage::groupInsertStatement(row));
        query.execute();
        for (int did = 1; did <= DataRec.Count; ++did) {
            query.clear();
            query.addLine(storage::readingInsertStatement(row.gid, did, DataRec.Readings[did]));
            query.execute();
        }
    }
    state.counters["readings"] = DataRec.Count;
}
BENCHMARK(BM_SaveGroupAutocommit)->Iterations(1)->Unit(benchmark::kMillisecond);

// The statement that reads a group's readings, alone: 65 535 rows read through the program's query
// (budget: 200 ms, like LOAD as a whole).
void BM_QueryReadings(benchmark::State& state)
{
    DatabaseDir dir;
    DatabaseDir::freshDatabase();
    fillDataSet(storage::MaxLoadedReadings);
    {
        db::Connection connection;
        storage::saveGroup(connection, parameters(), DataRec);
    }
    db::Connection connection;
    connection.connect();
    for (auto _ : state) {
        db::Query query(connection);
        query.addLine(storage::loadStatement(1));
        query.open();
        double sum = 0;
        for (; !query.eof(); query.next())
            sum += db::toDouble(query.value(QStringLiteral("Data")));
        benchmark::DoNotOptimize(sum);
    }
    state.counters["rows"] = storage::MaxLoadedReadings;
}
BENCHMARK(BM_QueryReadings)->Unit(benchmark::kMillisecond);

// `count` groups without readings, each with its own time, remark and velocity. Returns the
// engine's message, empty when they were stored.
QString fillGroups(db::Connection& connection, int count)
{
    QSqlQuery query(connection.database());
    // printf's "%" rules out QString::arg here.
    const bool filled = query.exec(
        QStringLiteral(
            "with recursive n(k) as (select 1 union all select k + 1 from n where k < ") +
        QString::number(count) +
        QStringLiteral(") insert into [group] (GID, Time, Sen, Rem, Vel, Mat) "
                       "select k, printf('20%02d-%02d-%02d %02d:%02d:%02d', k % 30, 1 + k % 12, "
                       "1 + k % 28, k % 24, k % 60, k * 7 % 60), k % 4, 'boiler tube ' || k, "
                       "5900 + k % 100, 'steel' from n"));
    return filled ? QString() : query.lastError().text();
}

// The group table opened over 10 000 groups, alone (budget: 100 ms of the dialog's 300 ms).
void BM_GroupTableOpen(benchmark::State& state)
{
    constexpr int Groups = 10000;
    DatabaseDir dir;
    DatabaseDir::freshDatabase();
    db::Connection connection;
    connection.connect();
    const QString failure = fillGroups(connection, Groups);
    if (!failure.isEmpty())
        state.SkipWithError(qPrintable(failure));
    for (auto _ : state) {
        db::Table groups(connection, QStringLiteral("group"), storage::groupTableFields());
        groups.open(QStringLiteral("tblGroup"));
        if (groups.rowCount() != Groups)
            state.SkipWithError("the table does not hold every group");
    }
    state.counters["groups"] = Groups;
}
BENCHMARK(BM_GroupTableOpen)->Unit(benchmark::kMillisecond);

// LOAD of the largest group: read from the file, made the data set and drawn on a shown view.
void BM_LoadGroup(benchmark::State& state)
{
    DatabaseDir dir;
    DatabaseDir::freshDatabase();
    fillDataSet(storage::MaxLoadedReadings);
    {
        db::Connection connection;
        storage::saveGroup(connection, parameters(), DataRec);
    }
    DataRec = TDataRec{};

    readings::DataSession session(6);
    readings::ReadingsView view(session);
    view.show();
    if (!QTest::qWaitForWindowExposed(&view))
        state.SkipWithError("view not exposed");
    Tdm dm;
    dm.cnSm.connect();
    dm.tblGroup.open(QStringLiteral("tblGroup"));
    for (auto _ : state) {
        session.takeLoadedGroup(storage::loadGroup(dm.cnSm, dm.tblGroup));
        QApplication::processEvents();
    }
    state.counters["readings"] = session.DataRec().Count;
}
BENCHMARK(BM_LoadGroup)->Unit(benchmark::kMillisecond);

// Notes whether the widget it watches has painted itself.
class PaintWatcher : public QObject
{
public:
    bool painted = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return QObject::eventFilter(watched, event);
    }
};

// Data Management over many groups: from creating the dialog, which reads the whole group table,
// to its grid painted on the screen.
void BM_DataManagementDialogShown(benchmark::State& state)
{
    constexpr int Groups = 10000;
    DatabaseDir dir;
    DatabaseDir::freshDatabase();
    {
        db::Connection connection;
        connection.connect();
        const QString failure = fillGroups(connection, Groups);
        if (!failure.isEmpty())
            state.SkipWithError(qPrintable(failure));
    }
    for (auto _ : state) {
        auto dialog = std::make_unique<TfrmDb>(nullptr);
        PaintWatcher grid;
        test::control<QTableView>(*dialog, "gdGroup")->viewport()->installEventFilter(&grid);
        dialog->show();
        QElapsedTimer waited;
        waited.start();
        while (!grid.painted && waited.elapsed() < 10000)
            QApplication::processEvents();
        state.PauseTiming();
        if (!grid.painted)
            state.SkipWithError("the grid was not painted");
        else if (test::control<QTableView>(*dialog, "gdGroup")->model()->rowCount() != Groups)
            state.SkipWithError("the grid does not list every group");
        dialog->reject();
        dialog.reset();
        state.ResumeTiming();
    }
    state.counters["groups"] = Groups;
}
BENCHMARK(BM_DataManagementDialogShown)->Unit(benchmark::kMillisecond);

} // namespace
