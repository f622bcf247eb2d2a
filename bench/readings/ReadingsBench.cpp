// Cost of the statistics and of the readings view at a full data set.

#include "app/MainWindow.h"
#include "readings/DataSession.h"
#include "readings/ReadingsView.h"
#include "readings/data/DataSet.h"
#include "support/Records.h"
#include "support/WindowFixture.h"

#include <QApplication>
#include <QTest>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

using namespace sonmetra;

namespace {

// Readings of 10.00 to 14.99 mm in an order that visits all 500 values before one comes again: as
// many different marks, bar heights and digits as a long scan of a corroded wall shows.
float reading(int k)
{
    return static_cast<float>(1000 + (k * 37) % 500) / 100.0f;
}

LoadedGroup fullSet(int count)
{
    LoadedGroup group;
    for (int k = 1; k <= count; ++k)
        group.readings.push_back(reading(k));
    return group;
}

void BM_CalcStatistics(benchmark::State& state)
{
    const auto DataRec = std::make_unique<TDataRec>();
    test::setReadings(*DataRec, fullSet(MaxReadings));
    for (auto _ : state)
        benchmark::DoNotOptimize(CalcStatistics(*DataRec));
}
BENCHMARK(BM_CalcStatistics)->Unit(benchmark::kMillisecond);

// One reading appended to a set that reaches the cap, with the repaint it causes on screen.
void BM_AppendReadingWithRepaint(benchmark::State& state)
{
    const int appended = static_cast<int>(state.max_iterations);
    auto window = std::make_unique<TfrmMain>();
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        state.SkipWithError("window not exposed");
    readings::DataSession& session = test::sessionOf(*window);
    session.takeLoadedGroup(fullSet(MaxReadings - appended));
    QApplication::processEvents();
    for (auto _ : state) {
        const int k = session.DataRec().Count + 1;
        session.appendLiveReading(static_cast<float>((1000 + (k * 37) % 500) / 100.0));
        QApplication::processEvents();
    }
    state.counters["readings"] = session.DataRec().Count;
}
BENCHMARK(BM_AppendReadingWithRepaint)
    ->Iterations(200)
    ->Repetitions(9)
    ->ComputeStatistics("max",
                        [](const std::vector<double>& v) {
                            return *std::max_element(v.begin(), v.end());
                        })
    ->Unit(benchmark::kMillisecond);

void BM_RedrawAll(benchmark::State& state)
{
    auto window = std::make_unique<TfrmMain>();
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        state.SkipWithError("window not exposed");
    test::sessionOf(*window).takeLoadedGroup(fullSet(65535));
    for (auto _ : state) {
        test::viewOf(*window)->RedrawAll();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_RedrawAll)->Unit(benchmark::kMillisecond);

} // namespace
