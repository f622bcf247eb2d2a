#pragma once

#include "trend/data/Trend.h"

#include <QDialog>

class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace sonmetra::ui {
class TrendChart;
} // namespace sonmetra::ui

namespace sonmetra::trend {

class TrendModel;

// "Trend": the surveys in time order, the operator's inputs, the summary, the table of points and
// a chart of thickness over time for the selected points. Copy (Ctrl+C) puts the table on the
// clipboard as tab-separated text in its shown order; Export CSV writes it as a file; Print shows
// the trend report in the preview. Escape or Close ends it. It is handed surveys already read: it
// never opens the database.
class TrendWindow : public QDialog
{
    Q_OBJECT

public:
    // The most points the chart draws at once; a larger selection draws its first ones.
    static constexpr int ChartedPoints = 20;

    explicit TrendWindow(Trend trend, QWidget* parent = nullptr);
    ~TrendWindow() override;

    // The inputs as the operator left them, for the next trend.
    const Inputs& inputs() const { return figures.inputs(); }

private:
    Trend figures;
    TrendModel* model = nullptr;
    QTableView* surveyTable = nullptr;
    QLineEdit* minimumEdit = nullptr;
    QDoubleSpinBox* intervalEdit = nullptr;
    QLabel* summary = nullptr;
    QTableView* pointTable = nullptr;
    ui::TrendChart* chart = nullptr;
    QPushButton* copyButton = nullptr;
    QPushButton* csvButton = nullptr;
    QPushButton* printButton = nullptr;
    QPushButton* closeButton = nullptr;

    // Each part made inside its box, which it returns.
    QWidget* makeSurveys(QGroupBox* box);
    QWidget* makeInputs(QGroupBox* box);
    QWidget* makeSummary(QGroupBox* box);
    QWidget* makePoints(QGroupBox* box);
    QWidget* makeChart(QGroupBox* box);
    void fitPointColumns();

    // The minimum field or the interval changed: an empty or whole number is taken at once.
    void inputsEdited();
    void showSummary();
    void showSelectedPoints();
    void copyTable();
    void exportCsv();
    void print();
};

} // namespace sonmetra::trend
