#pragma once

#include <QWidget>

#include <array>

class QAction;
class QFrame;
class QMenu;

namespace sonmetra {

namespace ui {
class Arrow;
class BarChart;
class IndexLabel;
class NumericFigure;
class SevenSegment;
} // namespace ui

namespace readings {

class DataSession;

// The readings view of the main window: the bar chart, the column of ten seven-segment displays
// with its paging arrows and index labels, and the five statistics figures. It shows the session's
// `DataRec` coloured by its limit state, repaints on the session's signals and keeps no state of
// its own beyond its widgets. Its controls stand at the main window's own coordinates, so the
// owner places it at the window's top-left corner; it is see-through where it has no control.
// Ctrl+C anywhere in its window copies the whole data set as tab-separated text; its context menu
// (a right click, or the Menu key or Shift+F10 anywhere in its window) offers that as "Copy" and
// the chart as a picture as "Copy chart".
class ReadingsView : public QWidget
{
    Q_OBJECT

public:
    ReadingsView(DataSession& session, QWidget* parent = nullptr);

    void ClearView();
    void RedrawAll();
    void AppendReading();
    void ShowPage(quint16 pageEnd);
    void ColorBar(quint16 k);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void clearFigures();
    void clearChart();
    void showStatistics();
    void showDataSet();
    void showLimits();
    void followPage();
    void createChart();
    void createReadingsColumn();
    void createStatisticsRow();
    void connectSession();
    void createCopyMenu();
    void enableCopy();
    void copyReadings();
    void copyChart();
    QPoint chartCentre() const;

    DataSession& session;
    ui::BarChart* Chart1 = nullptr;
    QFrame* panData = nullptr;
    // The displays in page order: SegDisplays[0] is seg1, the bottom display.
    std::array<ui::SevenSegment*, 10> SegDisplays{};
    ui::IndexLabel* lblMax = nullptr;
    ui::IndexLabel* lblMin = nullptr;
    ui::Arrow* ArrowUp = nullptr;
    ui::Arrow* ArrowDown = nullptr;
    ui::NumericFigure* ledAverage = nullptr;
    ui::NumericFigure* ledSDEV = nullptr;
    ui::NumericFigure* ledMax = nullptr;
    ui::NumericFigure* ledMin = nullptr;
    ui::NumericFigure* ledCounter = nullptr;
    QMenu* copyMenu = nullptr;
    QAction* actCopy = nullptr;
    QAction* actCopyChart = nullptr;
};

} // namespace readings
} // namespace sonmetra
