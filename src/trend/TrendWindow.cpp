#include "trend/TrendWindow.h"

#include "platform/error/PlatformError.h"
#include "platform/ui/ErrorGuard.h"
#include "platform/ui/TrendChart.h"
#include "trend/TableExport.h"
#include "trend/TrendModel.h"
#include "trend/TrendReport.h"
#include "trend/data/TrendTable.h"

#include <QClipboard>
#include <QDoubleSpinBox>
#include <QDoubleValidator>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace sonmetra::trend {

namespace {

QGroupBox* box(const QString& title, QWidget* content, const char* name)
{
    auto* group = new QGroupBox(title);
    group->setObjectName(QString::fromLatin1(name));
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(content);
    return group;
}

} // namespace

TrendWindow::TrendWindow(Trend trend, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowMaximizeButtonHint),
      figures(std::move(trend))
{
    setObjectName(QStringLiteral("frmTrend"));
    setWindowTitle(QStringLiteral("Trend across surveys"));
    setSizeGripEnabled(true);

    auto* top = new QHBoxLayout;
    top->addWidget(box(QStringLiteral("Surveys"), makeSurveys(), "grpSurveys"), 3);
    auto* side = new QVBoxLayout;
    side->addWidget(box(QStringLiteral("Inputs"), makeInputs(), "grpInputs"));
    side->addWidget(box(QStringLiteral("Summary"), makeSummary(), "grpSummary"), 1);
    top->addLayout(side, 2);

    auto* middle = new QSplitter(Qt::Horizontal);
    middle->setObjectName(QStringLiteral("splitPoints"));
    middle->setChildrenCollapsible(false);
    middle->addWidget(box(QStringLiteral("Points"), makePoints(), "grpPoints"));
    middle->addWidget(
        box(QStringLiteral("Thickness over time of the selected points"), makeChart(), "grpChart"));
    middle->setStretchFactor(0, 3);
    middle->setStretchFactor(1, 2);

    const auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };
    copyButton = button("btnCopy", QStringLiteral("Copy table"));
    copyButton->setToolTip(QStringLiteral("The table as tab-separated text (Ctrl+C)"));
    csvButton = button("btnCsv", QStringLiteral("Export CSV..."));
    printButton = button("btnPrint", QStringLiteral("Print..."));
    closeButton = button("btnClose", QStringLiteral("Close"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(copyButton);
    buttons->addWidget(csvButton);
    buttons->addWidget(printButton);
    buttons->addStretch(1);
    buttons->addWidget(closeButton);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(middle, 1);
    layout->addLayout(buttons);

    connect(copyButton, &QPushButton::clicked, this, ui::guarded([this] { copyTable(); }));
    connect(csvButton, &QPushButton::clicked, this, ui::guarded([this] { exportCsv(); }));
    connect(printButton, &QPushButton::clicked, this, ui::guarded([this] { print(); }));
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);
    // Within the window, and a text field with the focus keeps Ctrl+C for its own text.
    auto* copyKey = new QShortcut(QKeySequence::Copy, this);
    copyKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(copyKey, &QShortcut::activated, this, ui::guarded([this] { copyTable(); }));

    setTabOrder(minimumEdit, intervalEdit);
    setTabOrder(intervalEdit, pointTable);
    setTabOrder(pointTable, chart);
    setTabOrder(chart, copyButton);
    setTabOrder(copyButton, csvButton);
    setTabOrder(csvButton, printButton);
    setTabOrder(printButton, closeButton);
    setTabOrder(closeButton, surveyTable);

    showSummary();
    // The worst point is charted at first, or the first point when none thins.
    const int first = figures.summary().worstPoint > 0 ? figures.summary().worstPoint - 1 : 0;
    if (figures.pointCount() > 0)
        pointTable->selectRow(model->rowOf(first));
    showSelectedPoints();
    fitPointColumns();

    const QSize wanted =
        sizeHint().expandedTo(QSize(fontMetrics().height() * 72, fontMetrics().height() * 50));
    const QRect screenArea = screen()->availableGeometry();
    resize(wanted.boundedTo(screenArea.size() * 0.95));
    move(screenArea.center() - rect().center());
    // Three fifths of the width to the table, the rest to the chart.
    middle->setSizes({3 * width(), 2 * width()});
    if (figures.pointCount() > 0)
        pointTable->scrollTo(model->index(model->rowOf(first), 0),
                             QAbstractItemView::PositionAtCenter);
    minimumEdit->setFocus();
}

TrendWindow::~TrendWindow() = default;

QWidget* TrendWindow::makeSurveys()
{
    const std::vector<Survey>& surveys = figures.surveys();
    surveyTable = new QTableWidget(int(surveys.size()), 7);
    surveyTable->setObjectName(QStringLiteral("tblSurveys"));
    surveyTable->setAccessibleName(QStringLiteral("Surveys in time order"));
    surveyTable->setHorizontalHeaderLabels({QStringLiteral("Time"), QStringLiteral("Group"),
                                            QStringLiteral("Velocity (m/s)"),
                                            QStringLiteral("Sensor"), QStringLiteral("Material"),
                                            QStringLiteral("Comments"), QStringLiteral("Rates")});
    surveyTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    surveyTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    surveyTable->verticalHeader()->hide();
    surveyTable->setWordWrap(false);
    for (int s = 0; s < int(surveys.size()); ++s) {
        const Survey& survey = surveys[std::size_t(s)];
        const QStringList cells{
            survey.time.toString(QStringLiteral("yyyy-MM-dd HH:mm")),
            QString::number(survey.group),
            survey.velocity > 0 ? QString::number(survey.velocity) : QString(),
            survey.sensor,
            survey.material,
            survey.comments,
            figures.isUsed(s) ? QStringLiteral("used") : QStringLiteral("left out"),
        };
        for (int c = 0; c < cells.size(); ++c)
            surveyTable->setItem(s, c, new QTableWidgetItem(cells[c]));
    }
    surveyTable->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    surveyTable->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    surveyTable->resizeColumnsToContents();
    surveyTable->horizontalHeader()->setStretchLastSection(true);
    // Up to six surveys in view without scrolling.
    const int rows = std::min(int(surveys.size()), 6);
    surveyTable->setMinimumHeight(surveyTable->horizontalHeader()->sizeHint().height() +
                                  surveyTable->verticalHeader()->defaultSectionSize() * rows +
                                  surveyTable->horizontalScrollBar()->sizeHint().height() +
                                  2 * surveyTable->frameWidth());
    return surveyTable;
}

QWidget* TrendWindow::makeInputs()
{
    auto* inputs = new QWidget;
    auto* form = new QFormLayout(inputs);
    form->setContentsMargins(0, 0, 0, 0);
    minimumEdit = new QLineEdit;
    minimumEdit->setObjectName(QStringLiteral("edMinimum"));
    minimumEdit->setAccessibleName(QStringLiteral("Minimum thickness (mm)"));
    minimumEdit->setPlaceholderText(QStringLiteral("none"));
    minimumEdit->setToolTip(
        QStringLiteral("The thinnest the wall may be; empty: no remaining life"));
    auto* validator = new QDoubleValidator(0.0, 10000.0, 2, minimumEdit);
    validator->setNotation(QDoubleValidator::StandardNotation);
    validator->setLocale(QLocale::c());
    minimumEdit->setValidator(validator);
    if (const auto& minimum = figures.inputs().minimumThickness)
        minimumEdit->setText(QString::number(*minimum, 'f', 2));
    intervalEdit = new QDoubleSpinBox;
    intervalEdit->setObjectName(QStringLiteral("edInterval"));
    intervalEdit->setAccessibleName(QStringLiteral("Maximum interval (years)"));
    intervalEdit->setLocale(QLocale::c());
    intervalEdit->setRange(0.5, 50.0);
    intervalEdit->setDecimals(1);
    intervalEdit->setSingleStep(0.5);
    intervalEdit->setValue(figures.inputs().maximumInterval);
    auto* minimumLabel = new QLabel(QStringLiteral("&Minimum thickness (mm):"));
    minimumLabel->setBuddy(minimumEdit);
    auto* intervalLabel = new QLabel(QStringLiteral("Maximum &interval (years):"));
    intervalLabel->setBuddy(intervalEdit);
    form->addRow(minimumLabel, minimumEdit);
    form->addRow(intervalLabel, intervalEdit);
    connect(minimumEdit, &QLineEdit::textChanged, this, ui::guarded([this] { inputsEdited(); }));
    connect(intervalEdit, &QDoubleSpinBox::valueChanged, this,
            ui::guarded([this] { inputsEdited(); }));
    return inputs;
}

QWidget* TrendWindow::makeSummary()
{
    summary = new QLabel;
    summary->setObjectName(QStringLiteral("lblSummary"));
    summary->setWordWrap(true);
    summary->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    summary->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    summary->setFocusPolicy(Qt::NoFocus);
    // Room for the usual lines, so the window does not jump as the inputs change them.
    summary->setMinimumHeight(fontMetrics().lineSpacing() * 9);
    return summary;
}

QWidget* TrendWindow::makePoints()
{
    model = new TrendModel(figures, this);
    pointTable = new QTableView;
    pointTable->setObjectName(QStringLiteral("tblPoints"));
    pointTable->setAccessibleName(QStringLiteral("Points"));
    pointTable->setModel(model);
    pointTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    pointTable->setSelectionMode(QAbstractItemView::ExtendedSelection);
    pointTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    pointTable->setWordWrap(false);
    pointTable->verticalHeader()->hide();
    // Rows of one fixed height: nothing measures 65 535 rows' contents.
    pointTable->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    pointTable->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    pointTable->horizontalHeader()->setStretchLastSection(true);
    pointTable->horizontalHeader()->setSortIndicatorShown(true);
    pointTable->horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
    pointTable->setSortingEnabled(true);
    connect(pointTable->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            ui::guarded([this] { showSelectedPoints(); }));
    return pointTable;
}

QWidget* TrendWindow::makeChart()
{
    chart = new ui::TrendChart;
    chart->setObjectName(QStringLiteral("chartTrend"));
    chart->setAccessibleName(QStringLiteral("Thickness over time"));
    chart->setUnit(QStringLiteral("mm"));
    chart->setEmptyText(QStringLiteral("No points selected."));
    return chart;
}

void TrendWindow::fitPointColumns()
{
    // Wide enough for the caption's longer line and for the widest figure the column shows.
    const QFontMetrics cells = pointTable->fontMetrics();
    const QFontMetrics titles = pointTable->horizontalHeader()->fontMetrics();
    const int em = cells.height();
    for (int column = 0; column < model->columnCount(); ++column) {
        int width = 0;
        for (const QString& line : model->headerData(column, Qt::Horizontal).toString().split('\n'))
            width = std::max(width, titles.horizontalAdvance(line));
        const TableColumn kind = tableColumnAt(figures, column);
        const QString widest = kind == TableColumn::NextInspection ? QStringLiteral("0000-00-00")
                               : kind == TableColumn::Flag ? QStringLiteral("thicker 10.0 %")
                                                           : QStringLiteral("00000.000");
        width = std::max(width, cells.horizontalAdvance(widest));
        pointTable->horizontalHeader()->resizeSection(column, width + em * 3 / 2);
    }
}

void TrendWindow::inputsEdited()
{
    Inputs inputs = figures.inputs();
    const QString minimum = minimumEdit->text().trimmed();
    bool isNumber = false;
    const double value = QLocale::c().toDouble(minimum, &isNumber);
    if (minimum.isEmpty())
        inputs.minimumThickness.reset();
    else if (isNumber)
        inputs.minimumThickness = value;
    else
        return; // a number half typed: the figures wait for the rest
    inputs.maximumInterval = intervalEdit->value();
    if (inputs == figures.inputs())
        return;
    figures.setInputs(inputs);
    model->inputsChanged();
    showSummary();
    chart->setLimit(inputs.minimumThickness, QStringLiteral("Minimum"));
}

void TrendWindow::showSummary()
{
    summary->setText(figures.summaryLines().join(QLatin1Char('\n')));
}

void TrendWindow::showSelectedPoints()
{
    std::vector<int> points;
    for (const QItemSelectionRange& range : pointTable->selectionModel()->selection()) {
        for (int row = range.top(); row <= range.bottom() && int(points.size()) < ChartedPoints;
             ++row)
            points.push_back(model->pointAt(row));
    }
    std::sort(points.begin(), points.end());
    std::vector<ui::TrendChart::Series> series;
    for (const int point : points) {
        ui::TrendChart::Series line{QStringLiteral("Point %1").arg(point + 1), {}};
        for (int s = 0; s < int(figures.surveys().size()); ++s) {
            const double thickness = figures.thickness(s, point);
            if (!std::isnan(thickness))
                line.samples.push_back({figures.surveys()[std::size_t(s)].time.date(), thickness});
        }
        series.push_back(std::move(line));
    }
    chart->setSeries(std::move(series));
    chart->setLimit(figures.inputs().minimumThickness, QStringLiteral("Minimum"));
}

void TrendWindow::copyTable()
{
    QGuiApplication::clipboard()->setText(clipboardTable(figures, model->order()));
}

void TrendWindow::exportCsv()
{
    QFileDialog chooser(this, QStringLiteral("Export CSV"));
    chooser.setObjectName(QStringLiteral("dlgExportCsv"));
    chooser.setOption(QFileDialog::DontUseNativeDialog);
    chooser.setAcceptMode(QFileDialog::AcceptSave);
    chooser.setNameFilter(QStringLiteral("CSV files (*.csv)"));
    chooser.setDefaultSuffix(QStringLiteral("csv"));
    chooser.selectFile(QStringLiteral("trend.csv"));
    if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty())
        return;
    const QString path = chooser.selectedFiles().front();
    // Written whole under a temporary name and renamed into place: a failed write leaves
    // whatever file was there as it was.
    QSaveFile file(path);
    const QByteArray csv = csvTable(figures);
    if (!file.open(QIODevice::WriteOnly) || file.write(csv) != csv.size() || !file.commit()) {
        throw PlatformError(QStringLiteral("Could not write %1: %2")
                                .arg(QDir::toNativeSeparators(path), file.errorString()));
    }
}

void TrendWindow::print()
{
    TrendReport report(figures, QDateTime::currentDateTime());
    if (report.report().prepare(this))
        report.report().showPreview(this);
}

} // namespace sonmetra::trend
