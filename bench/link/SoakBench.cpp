// A live measurement left running: a million readings from the simulator command through the real
// main window, as fast as the pseudo-terminal carries them, far past the reading cap. Nothing may
// grow with the time the port is open: resident memory is sampled every 20 000 readings once the
// set has been full for a whole cap's worth of readings, and the traffic log written on disconnect
// must stay within its bound. Not a CTest case: it runs for minutes. bench/link/soak-screen-reader
// runs it again with Qt's AT-SPI bridge on and a screen reader listening, so that every change of
// a display also goes out as an accessibility event.

#include "LiveRig.h"
#include "app/MainWindow.h"
#include "link/InstrumentLink.h"
#include "platform/serial/Clock.h"
#include "platform/serial/SerialPort.h"
#include "platform/serial/TrafficLog.h"
#include "platform/ui/MessageRecorder.h"
#include "platform/ui/SwitchLight.h"
#include "readings/DataSession.h"
#include "readings/data/DataSet.h"
#include "support/LinkProbe.h"
#include "support/WindowFixture.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace sonmetra;

namespace {

constexpr int SoakReadings = 1'000'000;
// Sampling starts once the set has been full for as many readings again as it holds.
constexpr int FirstSampleAt = 2 * MaxReadings;
constexpr int SampleEvery = 20'000;
constexpr double RssBudgetMB = 2.0;

void BM_LiveSoak(benchmark::State& state)
{
    for (auto _ : state) {
        QTemporaryDir dir;
        qputenv("XDG_DATA_HOME", dir.path().toLocal8Bit());
        QDir::setCurrent(dir.path());
        // Generated readings never end; the stream stops at the disconnect.
        QProcess gauge;
        if (!bench::startSimulator(
                gauge, dir.path(),
                {QStringLiteral("--rate"), QStringLiteral("0"), QStringLiteral("--quiet")})) {
            state.SkipWithError("the simulator did not start");
            return;
        }

        ui::MessageRecorder messages;
        serial::RealClock clock;
        TfrmMain window(clock);
        window.show();
        static_cast<void>(QTest::qWaitForWindowExposed(&window));
        if (!bench::connectWindow(window)) {
            state.SkipWithError("no handshake");
            return;
        }

        // Counted after the window has handled each one: the link's own handler was connected
        // first.
        int received = 0;
        std::vector<double> rssMB;
        std::vector<double> segmentRate;
        QElapsedTimer segment;
        QObject::connect(
            test::probe(test::linkOf(window)).ComPort1, &serial::SerialPort::packetReceived,
            &window, [&](const QByteArray&) {
                ++received;
                if (received < FirstSampleAt || (received - FirstSampleAt) % SampleEvery)
                    return;
                rssMB.push_back(static_cast<double>(bench::residentKilobytes()) / 1024.0);
                if (segment.isValid())
                    segmentRate.push_back(SampleEvery /
                                          (static_cast<double>(segment.nsecsElapsed()) / 1e9));
                segment.start();
            });

        QElapsedTimer wall;
        wall.start();
        test::control<ui::SwitchLight>(window, "btnWaitData")->click();
        while (received < SoakReadings)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const double seconds = static_cast<double>(wall.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);

        // DISCON, as the operator ends the day: the log is written when the port closes.
        test::control<ui::SwitchLight>(window, "btnComm")->click();
        const bool disconnected =
            QTest::qWaitFor([&] { return !test::linkOf(window)->isConnected(); }, 20000);
        gauge.terminate();
        gauge.waitForFinished(5000);
        if (!disconnected) {
            state.SkipWithError("no disconnect");
            return;
        }

        const qint64 logBytes = QFileInfo(serial::TrafficLog::fileName()).size();
        const auto [smallest, largest] = std::minmax_element(rssMB.begin(), rssMB.end());
        std::fprintf(stderr, "RSS MB every %d readings from reading %d:", SampleEvery,
                     FirstSampleAt);
        for (const double mb : rssMB)
            std::fprintf(stderr, " %.1f", mb);
        std::fprintf(stderr, "\nreadings a second per segment, first %.0f, last %.0f\n",
                     segmentRate.empty() ? 0.0 : segmentRate.front(),
                     segmentRate.empty() ? 0.0 : segmentRate.back());

        state.counters["readings"] = received;
        state.counters["DataRec_Count"] = window.session().DataRec().Count;
        state.counters["readings_per_s"] = received / seconds;
        state.counters["rss_min_MB"] = *smallest;
        state.counters["rss_max_MB"] = *largest;
        state.counters["rss_growth_MB"] = *largest - *smallest;
        state.counters["rss_in_budget"] = *largest - *smallest <= RssBudgetMB ? 1 : 0;
        state.counters["log_MB"] = static_cast<double>(logBytes) / 1e6;
        state.counters["log_in_bound"] = logBytes <= serial::TrafficLog::MaxLogBytes ? 1 : 0;
    }
}
BENCHMARK(BM_LiveSoak)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
