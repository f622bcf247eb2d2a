#pragma once

#include <QWidget>

#include <array>

class QFrame;

namespace sonmetra {

namespace ui {
class Arrow;
class BarChart;
class IndexLabel;
class NumericFigure;
class SevenSegment;
} // namespace ui

namespace readings {

// The readings view of the main window: the bar chart, the column of ten seven-segment displays
// with its paging arrows and index labels, and the five statistics figures. It shows `DataRec`
// coloured by the limit state and keeps no state of its own beyond its widgets; `PageEnd` lives in
// the data set. Its controls stand at the main window's own coordinates, so the owner places it
// at the window's top-left corner; it is see-through where it has no control.
class ReadingsView : public QWidget
{
    Q_OBJECT

public:
    explicit ReadingsView(QWidget* parent = nullptr);

    QFrame* chartFrame = nullptr;
    ui::BarChart* Chart1 = nullptr;
    QFrame* panData = nullptr;
    std::array<ui::SevenSegment*, 10> seg{}; // seg[0] is seg1, the bottom display
    // The displays in page order, bottom first.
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

    void ClearView();
    void RedrawAll();
    void AppendReading();
    void ShowPage(quint16 pageEnd);
    void ColorBar(quint16 k);
    void PageBack();
    void PageForward();
    // The index labels empty and the five figures at 0, as at start-up.
    void ClearFigures();

private:
    void clearChart();
    void showStatistics();
    void createChart();
    void createReadingsColumn();
    void createStatisticsRow();
};

} // namespace readings
} // namespace sonmetra
