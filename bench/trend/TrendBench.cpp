// The trend of 20 surveys of 65 535 points: the figures (budget 100 ms), the window shown (300 ms),
// and, with it shown, scrolling the table one page and changing the minimum thickness, each with
// the repaint of what is on screen (one frame, 16 ms).

#include "trend/TrendWindow.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>

#include <benchmark/benchmark.h>

using namespace sonmetra::trend;

namespace {

constexpr int Surveys = 20;
constexpr int Points = 65535;

// A year apart each, every point thinning at its own rate with a little scatter.
std::vector<Survey> surveys()
{
    std::vector<Survey> all;
    for (int s = 0; s < Surveys; ++s) {
        Survey survey;
        survey.group = s + 1;
        survey.time = QDateTime(QDate(2004 + s, 5, 1), QTime(10, 0));
        survey.velocity = 5920;
        survey.sensor = QStringLiteral("5MHz");
        survey.material = QStringLiteral("steel");
        survey.readings.resize(Points);
        for (int p = 0; p < Points; ++p)
            survey.readings[std::size_t(p)] =
                12.0f - 0.01f * float(s * (p % 17)) / 4.0f + 0.01f * float((p * 7 + s) % 5);
        all.push_back(std::move(survey));
    }
    return all;
}

Inputs inputs()
{
    Inputs given;
    given.minimumThickness = 9.0;
    return given;
}

void BM_TrendFigures(benchmark::State& state)
{
    const std::vector<Survey> given = surveys();
    for (auto _ : state) {
        const Trend trend(given, inputs());
        benchmark::DoNotOptimize(trend.summary().worstPoint);
    }
}
BENCHMARK(BM_TrendFigures)->Unit(benchmark::kMillisecond);

void BM_TrendWindowShown(benchmark::State& state)
{
    const std::vector<Survey> given = surveys();
    for (auto _ : state) {
        state.PauseTiming();
        Trend trend(given, inputs());
        state.ResumeTiming();
        TrendWindow window(std::move(trend));
        window.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(window.grab());
    }
}
BENCHMARK(BM_TrendWindowShown)->Unit(benchmark::kMillisecond);

void BM_TableScrollOnePage(benchmark::State& state)
{
    TrendWindow window(Trend(surveys(), inputs()));
    window.show();
    QApplication::processEvents();
    auto* table = window.findChild<QTableView*>(QStringLiteral("tblPoints"));
    QScrollBar* bar = table->verticalScrollBar();
    for (auto _ : state) {
        bar->setValue(
            bar->value() + bar->pageStep() > bar->maximum() ? 0 : bar->value() + bar->pageStep());
        benchmark::DoNotOptimize(table->viewport()->grab());
    }
}
BENCHMARK(BM_TableScrollOnePage)->Unit(benchmark::kMillisecond);

void BM_MinimumChanged(benchmark::State& state)
{
    TrendWindow window(Trend(surveys(), inputs()));
    window.show();
    QApplication::processEvents();
    auto* minimum = window.findChild<QLineEdit*>(QStringLiteral("edMinimum"));
    bool low = false;
    for (auto _ : state) {
        minimum->setText(low ? QStringLiteral("8.5") : QStringLiteral("9.5"));
        low = !low;
        benchmark::DoNotOptimize(window.grab());
    }
}
BENCHMARK(BM_MinimumChanged)->Unit(benchmark::kMillisecond);

} // namespace
