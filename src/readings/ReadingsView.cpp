/*
 * Shows the session's data set as a bar chart, a column of ten seven-segment displays for the
 * current page, and a row of statistics. It listens to the DataSession signals, and each redraws
 * only what changed: a cleared set, one appended reading, a replaced set, new limits or a moved
 * page. The arrows call the session's paging, whose pageMoved signal then moves the chart window
 * and the displays. A context menu and window-wide shortcuts copy the readings as tab-separated
 * text, or the chart as an image.
 */
#include "readings/ReadingsView.h"

#include "platform/ui/Arrow.h"
#include "platform/ui/BarChart.h"
#include "platform/ui/ErrorGuard.h"
#include "platform/ui/IndexLabel.h"
#include "platform/ui/NumberText.h"
#include "platform/ui/NumericFigure.h"
#include "platform/ui/SevenSegment.h"
#include "platform/ui/TableText.h"
#include "readings/DataSession.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QShortcut>

namespace sonmetra::readings {

namespace {

const QColor BarInBounds(0x00, 0x80, 0x00);
const QColor BarOutOfBounds(0xFF, 0x00, 0x00);
const QColor SegmentInBounds(0x00, 0xFF, 0x00);
const QColor SegmentOutOfBounds(0xFF, 0x00, 0x00);

// The empty chart's window covers readings 1 to 10, with half a reading of room on each side.
constexpr double InitialAxisMinimum = 0.5;
constexpr double InitialAxisMaximum = 10.5;

QFrame* blackPanel(QWidget* parent, const QRect& geometry, const char* name)
{
    auto* panel = new QFrame(parent);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setGeometry(geometry);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setLineWidth(2);
    // The fill has to be switched on for the black Window colour of the palette to show.
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, Qt::black);
    panel->setPalette(palette);
    return panel;
}

// Readings 1..Count of the data set under a header line, one per line as "number<TAB>reading",
// each reading with the decimals the displays show.
QString readingsTable(const TDataRec& DataRec)
{
    QString table = ui::tabSeparatedRow({QStringLiteral("No."), QStringLiteral("Thickness (mm)")});
    for (int k = 1; k <= DataRec.Count; ++k)
        table += ui::tabSeparatedRow(
            {QString::number(k), ui::fixedText(DataRec.Readings[k], ui::SevenSegment::Decimals)});
    return table;
}

} // namespace

ReadingsView::ReadingsView(DataSession& session, QWidget* parent)
    : QWidget(parent), session(session)
{
    setObjectName(QStringLiteral("readingsView"));
    setAccessibleName(tr("Readings"));
    createChart();
    createReadingsColumn();
    createStatisticsRow();
    createCopyMenu();
    connectSession();

    // The arrows are lit exactly while a mouse button is held on them; a click pages once.
    for (ui::Arrow* arrow : {ArrowUp, ArrowDown}) {
        connect(arrow, &QAbstractButton::pressed, arrow, [arrow] { arrow->setLit(true); });
        connect(arrow, &QAbstractButton::released, arrow, [arrow] { arrow->setLit(false); });
    }
    // Up pages forward to newer readings, because the newest reading is shown at the top.
    connect(ArrowUp, &QAbstractButton::clicked, this,
            ui::guarded([&session] { session.pageForward(); }));
    connect(ArrowDown, &QAbstractButton::clicked, this,
            ui::guarded([&session] { session.pageBack(); }));
}

void ReadingsView::connectSession()
{
    connect(&session, &DataSession::cleared, this, &ReadingsView::ClearView);
    connect(&session, &DataSession::readingAppended, this, &ReadingsView::AppendReading);
    connect(&session, &DataSession::dataSetReplaced, this, &ReadingsView::showDataSet);
    connect(&session, &DataSession::limitsChanged, this, &ReadingsView::showLimits);
    connect(&session, &DataSession::pageMoved, this, &ReadingsView::followPage);
    // Every signal that can change Count also re-checks whether copying is possible.
    for (auto changed :
         {&DataSession::cleared, &DataSession::readingAppended, &DataSession::dataSetReplaced})
        connect(&session, changed, this, &ReadingsView::enableCopy);
}

void ReadingsView::createCopyMenu()
{
    copyMenu = new QMenu(this);
    copyMenu->setObjectName(QStringLiteral("copyMenu"));
    copyMenu->setAccessibleName(tr("Readings"));
    actCopy = copyMenu->addAction(tr("Copy"));
    actCopy->setObjectName(QStringLiteral("actCopy"));
    actCopy->setShortcut(QKeySequence::Copy);
    actCopy->setShortcutVisibleInContextMenu(true);
    // The main window has no text of its own to copy, so Ctrl+C means the readings wherever the
    // focus rests in it, usually on a command button.
    actCopy->setShortcutContext(Qt::WindowShortcut);
    addAction(actCopy);
    actCopyChart = copyMenu->addAction(tr("Copy chart"));
    actCopyChart->setObjectName(QStringLiteral("actCopyChart"));
    connect(actCopy, &QAction::triggered, this, ui::guarded([this] { copyReadings(); }));
    connect(actCopyChart, &QAction::triggered, this, ui::guarded([this] { copyChart(); }));
    // Sets the initial state before any session signal arrives.
    enableCopy();

    // The keys that open a context menu reach the control with the focus, mostly a command button
    // beside the view, so they open the view's menu from anywhere in its window.
    for (const QKeySequence& key :
         {QKeySequence(Qt::Key_Menu), QKeySequence(Qt::SHIFT | Qt::Key_F10)}) {
        auto* menuKey = new QShortcut(key, this);
        menuKey->setContext(Qt::WindowShortcut);
        connect(menuKey, &QShortcut::activated, this,
                ui::guarded([this] { copyMenu->popup(chartCentre()); }));
    }
}

void ReadingsView::enableCopy()
{
    // Only the readings copy depends on Count; copying the chart stays enabled.
    actCopy->setEnabled(session.DataRec().Count > 0);
}

void ReadingsView::copyReadings()
{
    // Nothing to copy leaves the clipboard as it was.
    if (session.DataRec().Count == 0)
        return;
    QGuiApplication::clipboard()->setText(readingsTable(session.DataRec()));
}

void ReadingsView::copyChart()
{
    QGuiApplication::clipboard()->setImage(Chart1->grab().toImage());
}

QPoint ReadingsView::chartCentre() const
{
    return Chart1->mapToGlobal(Chart1->rect().center());
}

void ReadingsView::contextMenuEvent(QContextMenuEvent* event)
{
    // A mouse opens the menu at the pointer; the keyboard opens it at the centre of the chart.
    copyMenu->popup(event->reason() == QContextMenuEvent::Mouse ? event->globalPos()
                                                                : chartCentre());
    event->accept();
}

void ReadingsView::createChart()
{
    QFrame* chartFrame = blackPanel(this, QRect(10, 16, 551, 401), "chartFrame");
    Chart1 = new ui::BarChart(chartFrame);
    Chart1->setObjectName(QStringLiteral("Chart1"));
    Chart1->setTitle(QStringLiteral("Sonmetra"));
    Chart1->setGeometry(chartFrame->contentsRect());
}

void ReadingsView::createReadingsColumn()
{
    panData = blackPanel(this, QRect(568, 10, 225, 447), "panData");
    for (int i = 1; i <= 10; ++i) {
        auto* display = new ui::SevenSegment(panData);
        display->setObjectName(QStringLiteral("seg%1").arg(i));
        display->setAccessibleName(tr("Reading display %1").arg(i));
        // Display 1 sits lowest: y = 24 + (10 - i) * 40 puts display 10 at y 24 and display 1 at y
        // 384, so the oldest reading of the page is at the bottom.
        display->setGeometry(25, 24 + (10 - i) * 40, 138, 40);
        SegDisplays[static_cast<std::size_t>(i - 1)] = display;
    }
    const auto indexLabel = [this](const char* name, const QRect& geometry, const char* role) {
        auto* label = new ui::IndexLabel(panData);
        label->setObjectName(QString::fromLatin1(name));
        label->setAccessibleName(tr(role));
        label->setGeometry(geometry);
        return label;
    };
    lblMax = indexLabel("lblMax", QRect(171, 16, 38, 21), QT_TR_NOOP("Newest reading on the page"));
    lblMin =
        indexLabel("lblMin", QRect(172, 410, 38, 21), QT_TR_NOOP("Oldest reading on the page"));
    ArrowUp = new ui::Arrow(ui::Arrow::Direction::Up, panData);
    ArrowUp->setObjectName(QStringLiteral("ArrowUp"));
    ArrowUp->setGeometry(176, 39, 30, 30);
    ArrowDown = new ui::Arrow(ui::Arrow::Direction::Down, panData);
    ArrowDown->setObjectName(QStringLiteral("ArrowDown"));
    ArrowDown->setGeometry(177, 378, 30, 30);
}

void ReadingsView::createStatisticsRow()
{
    struct Figure
    {
        ui::NumericFigure* ReadingsView::*member;
        const char* name;
        const char* caption;
        int decimals;
        const char* units;
        int left;
    };
    // Each entry holds a pointer to member, so one loop creates every figure and stores it in its
    // field.
    static constexpr Figure figures[] = {
        {&ReadingsView::ledAverage, "ledAverage", QT_TR_NOOP("Average:"), 2, " mm", 10},
        {&ReadingsView::ledSDEV, "ledSDEV", QT_TR_NOOP("StdDev:"), 2, " mm", 172},
        {&ReadingsView::ledMax, "ledMax", QT_TR_NOOP("Maxinum:"), 2, " mm", 334},
        {&ReadingsView::ledMin, "ledMin", QT_TR_NOOP("Mininum:"), 2, " mm", 496},
        {&ReadingsView::ledCounter, "ledCounter", QT_TR_NOOP("Number:"), 0, "", 658},
    };
    constexpr int top = 470;
    for (const Figure& f : figures) {
        auto* caption = new QLabel(tr(f.caption), this);
        caption->setGeometry(f.left, top, 62, 24);
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* figure = new ui::NumericFigure(f.decimals, QString::fromLatin1(f.units), this);
        figure->setObjectName(QString::fromLatin1(f.name));
        figure->setAccessibleName(caption->text().chopped(1));
        // The count has no decimals and gets a narrower field, 70 px instead of 90.
        figure->setGeometry(f.left + 66, top, f.decimals > 0 ? 90 : 70, 24);
        caption->setBuddy(figure);
        this->*(f.member) = figure;
    }
}

void ReadingsView::clearChart()
{
    Chart1->clearBars();
    Chart1->setAxisMinimum(InitialAxisMinimum);
    Chart1->setAxisMaximum(InitialAxisMaximum);
}

void ReadingsView::clearFigures()
{
    lblMax->clear();
    lblMin->clear();
    for (ui::NumericFigure* figure : {ledAverage, ledSDEV, ledMax, ledMin, ledCounter})
        figure->setValue(0);
}

void ReadingsView::ClearView()
{
    clearChart();
    for (ui::SevenSegment* display : SegDisplays)
        display->setValue(0);
    clearFigures();
}

void ReadingsView::showDataSet()
{
    // A data set without readings leaves nothing to show, and paging nothing to walk.
    if (session.DataRec().Count == 0)
        ClearView();
    else
        RedrawAll();
}

void ReadingsView::RedrawAll()
{
    const TDataRec& DataRec = session.DataRec();
    if (DataRec.Count == 0)
        return;
    // The chart is cleared first, so the bars are not added twice.
    clearChart();
    for (int k = 1; k <= DataRec.Count; ++k) {
        Chart1->addBar(k, DataRec.Readings[k]);
        ColorBar(static_cast<quint16>(k));
    }
    ShowPage(DataRec.PageEnd);
    showStatistics();
}

void ReadingsView::AppendReading()
{
    const TDataRec& DataRec = session.DataRec();
    const quint16 n = DataRec.Count;
    // b is where the window ends when it reaches reading n, half a reading past it.
    const double b = n + 0.5;
    // At the cap the newest reading replaced reading n: its bar shows it, one bar per reading,
    // and the window comes to the newest ten.
    const bool replaced = Chart1->barCount() >= n;
    if (replaced)
        Chart1->setBarValue(n - 1, DataRec.Readings[n]);
    else
        Chart1->addBar(n, DataRec.Readings[n]);
    ColorBar(n);
    // Example: reading 11 with the window at 0.5..10.5 gives b = 11.5, beyond the maximum, so the
    // window becomes 1.5..11.5.
    if (replaced || Chart1->axisMaximum() < b) {
        Chart1->setAxisMaximum(b);
        Chart1->setAxisMinimum(b - PageSize);
    } else if (n > PageSize) {
        Chart1->shiftAxis(1);
    }
    // The displays show the page that ends at the newest reading.
    ShowPage(n);
    showStatistics();
}

void ReadingsView::showStatistics()
{
    const TDataRec& DataRec = session.DataRec();
    const Statistics s = CalcStatistics(DataRec);
    ledAverage->setValue(s.average);
    ledSDEV->setValue(s.standardDeviation);
    ledMax->setValue(s.maximum);
    ledMin->setValue(s.minimum);
    ledCounter->setValue(DataRec.Count);
}

void ReadingsView::ShowPage(quint16 pageEnd)
{
    const TDataRec& DataRec = session.DataRec();
    for (int i = 1; i <= PageSize; ++i) {
        ui::SevenSegment* display = SegDisplays[static_cast<std::size_t>(i - 1)];
        // Example: pageEnd 4 gives k ≤ 0 for displays 1 to 6, which show 0, and readings 1 to 4 on
        // displays 7 to 10.
        const int k = pageEnd + i - PageSize;
        if (k <= 0) {
            display->setValue(0);
            continue;
        }
        const float v = DataRec.Readings[k];
        display->setValue(v, session.OutOfBounds(v) ? SegmentOutOfBounds : SegmentInBounds);
    }
    lblMax->setText(QString::number(pageEnd));
    // The lower index is shown only when the page is full, e.g. pageEnd 25 gives 16.
    if (pageEnd >= PageSize)
        lblMin->setText(QString::number(pageEnd - (PageSize - 1)));
    else
        lblMin->clear();
}

void ReadingsView::ColorBar(quint16 k)
{
    const bool out = session.OutOfBounds(session.DataRec().Readings[k]);
    // Bars are indexed from 0, readings from 1.
    Chart1->setBarColor(k - 1, out ? BarOutOfBounds : BarInBounds);
}

void ReadingsView::showLimits()
{
    const TDataRec& DataRec = session.DataRec();
    // An empty set has no bars or page to recolour.
    if (DataRec.Count == 0)
        return;
    ShowPage(DataRec.PageEnd);
    for (int k = 1; k <= DataRec.Count; ++k)
        ColorBar(static_cast<quint16>(k));
}

void ReadingsView::followPage()
{
    // The chart's window ends half a reading after the page's last reading.
    const double end = session.DataRec().PageEnd + 0.5;
    Chart1->setAxisMaximum(end);
    Chart1->setAxisMinimum(end - PageSize);
    ShowPage(session.DataRec().PageEnd);
}

} // namespace sonmetra::readings
