// The largest report, 65 530 rows on 820 pages of 80: laid out, one page drawn, the preview open.

#include "platform/reportengine/Report.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QGraphicsView>
#include <QImage>
#include <QPdfWriter>
#include <QPrintPreviewWidget>
#include <QTimer>

#include <benchmark/benchmark.h>

using namespace sonmetra::reportengine;

namespace {

constexpr int LargestReport = 65530;

// The row the cursor is on, read by the value callback as the program reads its readings.
struct Rows
{
    int cursor = 0;
};

Report largestReport(Rows& rows)
{
    Report report(loadTemplate(QStringLiteral(SONMETRA_REPORT_TEMPLATE)));
    for (const char* name : {"Title", "Describ1", "Describ2", "Describ6", "Describ7", "Describ4"})
        report.setField(QLatin1String(name), QLatin1String(name));
    report.setField(QStringLiteral("Describ5"),
                    QStringLiteral("Time: 2010-3-5 14:05:09    Print Time: 2024-6-1 9:30:00"));
    report.setTitle(QStringLiteral("Thickness Data Report"));
    report.setDataSource(
        {LargestReport, [&rows] { rows.cursor = 1; }, [&rows] { ++rows.cursor; }, {}});
    report.setValueCallback([&rows](const QString&, QString& value) {
        value = QString::asprintf("[%d]%8.1f mm", rows.cursor, 12.34 + rows.cursor % 500);
        return true;
    });
    return report;
}

double residentMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').front().toDouble() / 1024;
    }
    return 0;
}

// Both passes, with the progress window over a shown main window, as PRINT prepares it.
void BM_Prepare(benchmark::State& state)
{
    QWidget window;
    window.show();
    Rows rows;
    Report report = largestReport(rows);
    for (auto _ : state)
        benchmark::DoNotOptimize(report.prepare(&window));
    state.counters["pages"] = double(report.pages().size());
}
BENCHMARK(BM_Prepare)->Unit(benchmark::kMillisecond);

void BM_RenderPageOnImage(benchmark::State& state)
{
    const int dpi = int(state.range(0));
    Rows rows;
    Report report = largestReport(rows);
    report.prepare();
    QImage image(qCeil(758 / UnitsPerInch * dpi), qCeil(1071 / UnitsPerInch * dpi),
                 QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    image.fill(Qt::white);
    for (auto _ : state)
        report.renderPage(0, image);
}
BENCHMARK(BM_RenderPageOnImage)->Arg(300)->Unit(benchmark::kMillisecond);

// A one-page PDF in memory: the page drawn, its fonts embedded, the file finished.
void BM_RenderPageAsPdf(benchmark::State& state)
{
    Rows rows;
    Report report = largestReport(rows);
    report.prepare();
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF());
        report.renderPage(0, writer);
        benchmark::DoNotOptimize(buffer.size());
    }
}
BENCHMARK(BM_RenderPageAsPdf)->Unit(benchmark::kMillisecond);

// From asking for the preview until its first page has been painted on the screen; the
// resident memory is read with the preview open.
void BM_PreviewOpen(benchmark::State& state)
{
    Rows rows;
    Report report = largestReport(rows);
    report.prepare();
    QWidget window;
    window.show();
    const double before = residentMegabytes();
    double open = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        QTimer::singleShot(0, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (!dialog)
                return;
            // Painting the view now is the first page on the screen, whatever the timing of the
            // platform's own paint event.
            auto* view = dialog->findChild<QPrintPreviewWidget*>()->findChild<QGraphicsView*>();
            benchmark::DoNotOptimize(view->viewport()->grab());
            state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
            open = residentMegabytes();
            dialog->close();
        });
        report.showPreview(&window);
    }
    state.counters["RSS_before_MB"] = before;
    state.counters["RSS_open_MB"] = open;
}
BENCHMARK(BM_PreviewOpen)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
