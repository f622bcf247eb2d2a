/*
 * Builds the dialog that shows a Trend across its surveys. The top holds a survey list, the
 * editable inputs and the summary. Below them, a sortable points table sits beside a thickness
 * chart, and buttons copy, export and print. The window owns its Trend in `figures`, and
 * SurveyModel, TrendModel and the report all read it by reference. An input edit goes through
 * inputsEdited, which updates the trend and then redraws the model, summary and chart limit in
 * turn. A change of selection in the points table redraws the chart. Buttons and the copy shortcut
 * run their handlers inside ui::guarded.
 */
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
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace sonmetra::trend {

namespace {

QGroupBox* box(const QString& title, const char* name, QWidget* parent)
{
    auto* group = new QGroupBox(title, parent);
    group->setObjectName(QString::fromLatin1(name));
    return group;
}

// A widget that only lays out others, with no margins of its own.
template <class Layout> Layout* row(QWidget* parent)
{
    // Returns the layout, not the holder widget; callers reach the holder through parentWidget()
    // to place it.
    auto* holder = new QWidget(parent);
    auto* layout = new Layout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

// The surveys, one line each, read-only.
class SurveyModel : public QAbstractTableModel
{
public:
    SurveyModel(const Trend& trend, QObject* parent) : QAbstractTableModel(parent), trend(trend) {}

    int rowCount(const QModelIndex& parent = {}) const override
    {
        // One row per survey, in the trend's own survey order.
        return parent.isValid() ? 0 : int(trend.surveys().size());
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(Captions.size());
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return TrendWindow::tr(Captions[std::size_t(section)]);
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || role != Qt::DisplayRole)
            return {};
        const Survey& survey = trend.surveys()[std::size_t(index.row())];
        switch (index.column()) {
        case 0:
            return survey.time.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
        case 1:
            return QString::number(survey.group);
        case 2:
            // The Rates column tells whether trend.isUsed counts this survey.
            return trend.isUsed(index.row()) ? TrendWindow::tr("used")
                                             : TrendWindow::tr("left out");
        case 3:
            // A velocity of zero or less shows as an empty cell.
            return survey.velocity > 0 ? QString::number(survey.velocity) : QString();
        case 4:
            return survey.sensor;
        case 5:
            return survey.material;
        default:
            // Column 6, and any higher index, shows the comments.
            return survey.comments;
        }
    }

private:
    static constexpr std::array<const char*, 7> Captions = {
        QT_TRANSLATE_NOOP("sonmetra::trend::TrendWindow", "Time"),
        QT_TRANSLATE_NOOP("sonmetra::trend::TrendWindow", "Group"),
        QT_TRANSLATE_NOOP("sonmetra::trend::TrendWindow", "Rates"),
        QT_TRANSLATE_NOOP("sonmetra::trend::TrendWindow", "Velocity (m/s)"),
        QT_TRANSLATE_NOOP("sonmetra::trend::TrendWindow", "Sensor"),
        QT_TRANSLATE_NOOP("sonmetra::trend::TrendWindow", "Material"),
        QT_TRANSLATE_NOOP("sonmetra::trend::TrendWindow", "Comments")};
    const Trend& trend;
};

} // namespace

// The trend is taken by value and moved into `figures`, so the window holds its own copy for the
// models to reference.
TrendWindow::TrendWindow(Trend trend, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowMaximizeButtonHint),
      figures(std::move(trend))
{
    setObjectName(QStringLiteral("frmTrend"));
    setWindowTitle(tr("Trend across surveys"));
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);

    // The survey box takes three parts of the top band's width. A column holding the inputs over
    // the summary takes the other two, and the summary stretches to fill that column's height.
    auto* top = row<QHBoxLayout>(this);
    top->addWidget(makeSurveys(box(tr("Surveys"), "grpSurveys", top->parentWidget())), 3);
    auto* side = row<QVBoxLayout>(top->parentWidget());
    side->addWidget(makeInputs(box(tr("Inputs"), "grpInputs", side->parentWidget())));
    side->addWidget(makeSummary(box(tr("Summary"), "grpSummary", side->parentWidget())), 1);
    top->addWidget(side->parentWidget(), 2);
    layout->addWidget(top->parentWidget());

    // The points table and the chart share a splitter whose panes cannot be dragged shut.
    auto* middle = new QSplitter(Qt::Horizontal, this);
    middle->setObjectName(QStringLiteral("splitPoints"));
    middle->setChildrenCollapsible(false);
    middle->addWidget(makePoints(box(tr("Points"), "grpPoints", middle)));
    middle->addWidget(
        makeChart(box(tr("Thickness over time of the selected points"), "grpChart", middle)));
    middle->setStretchFactor(0, 3);
    middle->setStretchFactor(1, 2);
    layout->addWidget(middle, 1);

    auto* buttons = row<QHBoxLayout>(this);
    // No button is auto-default, so none becomes the dialog's default and Enter in an input does
    // not press one.
    const auto button = [buttons](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, buttons->parentWidget());
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };
    copyButton = button("btnCopy", tr("Copy table"));
    copyButton->setToolTip(tr("The table as tab-separated text (Ctrl+C)"));
    csvButton = button("btnCsv", tr("Export CSV..."));
    printButton = button("btnPrint", tr("Print..."));
    closeButton = button("btnClose", tr("Close"));
    buttons->addWidget(copyButton);
    buttons->addWidget(csvButton);
    buttons->addWidget(printButton);
    buttons->addStretch(1);
    buttons->addWidget(closeButton);
    layout->addWidget(buttons->parentWidget());

    connect(copyButton, &QPushButton::clicked, this, ui::guarded([this] { copyTable(); }));
    connect(csvButton, &QPushButton::clicked, this, ui::guarded([this] { exportCsv(); }));
    connect(printButton, &QPushButton::clicked, this, ui::guarded([this] { print(); }));
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);
    // Within the window, and a text field with the focus keeps Ctrl+C for its own text.
    auto* copyKey = new QShortcut(QKeySequence::Copy, this);
    copyKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(copyKey, &QShortcut::activated, this, ui::guarded([this] { copyTable(); }));

    // Tab runs from the inputs to the points, the chart and the buttons, then on to the survey
    // list.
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
    // worstPoint counts from 1 and uses 0 for none, so a worst point of 5 selects point index 4.
    // With no points there is no row to select.
    if (figures.pointCount() > 0)
        pointTable->selectRow(model->rowOf(first));
    // Also called directly, for the case with no points, where selectRow never emits a selection
    // change.
    showSelectedPoints();
    fitPointColumns();

    // At least 72 by 50 line heights and at most 95 % of the screen's free area, centred on it.
    const QSize wanted =
        sizeHint().expandedTo(QSize(fontMetrics().height() * 72, fontMetrics().height() * 50));
    const QRect screenArea = screen()->availableGeometry();
    resize(wanted.boundedTo(screenArea.size() * 0.95));
    move(screenArea.center() - rect().center());
    // Three fifths of the width to the table, the rest to the chart.
    middle->setSizes({3 * width(), 2 * width()});
    // Scrolled after the resize, so the chosen row is centred in the table's final height.
    if (figures.pointCount() > 0)
        pointTable->scrollTo(model->index(model->rowOf(first), 0),
                             QAbstractItemView::PositionAtCenter);
    minimumEdit->setFocus();
}

TrendWindow::~TrendWindow() = default;

QWidget* TrendWindow::makeSurveys(QGroupBox* box)
{
    surveyTable = new QTableView(box);
    surveyTable->setObjectName(QStringLiteral("tblSurveys"));
    surveyTable->setAccessibleName(tr("Surveys in time order"));
    surveyTable->setModel(new SurveyModel(figures, surveyTable));
    surveyTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    surveyTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    surveyTable->verticalHeader()->hide();
    surveyTable->setWordWrap(false);
    surveyTable->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // A fixed row height: the font height plus 6 pixels.
    surveyTable->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    surveyTable->resizeColumnsToContents();
    surveyTable->horizontalHeader()->setStretchLastSection(true);
    // Up to six surveys in view without scrolling.
    const int rows = std::min(int(figures.surveys().size()), 6);
    // The header, up to six rows, a horizontal scroll bar and the frame on both sides. With 2
    // surveys, room is kept for 2 rows only.
    surveyTable->setMinimumHeight(surveyTable->horizontalHeader()->sizeHint().height() +
                                  surveyTable->verticalHeader()->defaultSectionSize() * rows +
                                  surveyTable->horizontalScrollBar()->sizeHint().height() +
                                  2 * surveyTable->frameWidth());
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(surveyTable);
    return box;
}

QWidget* TrendWindow::makeInputs(QGroupBox* box)
{
    auto* form = new QFormLayout(box);
    minimumEdit = new QLineEdit(box);
    minimumEdit->setObjectName(QStringLiteral("edMinimum"));
    minimumEdit->setAccessibleName(tr("Minimum thickness (mm)"));
    minimumEdit->setPlaceholderText(tr("none"));
    minimumEdit->setToolTip(tr("The thinnest the wall may be; empty: no remaining life"));
    // Accepts 0 to 10000 with up to two decimals, in plain notation and the C locale. This matches
    // the C-locale parse in inputsEdited, so a dot is always the decimal point.
    auto* validator = new QDoubleValidator(0.0, 10000.0, 2, minimumEdit);
    validator->setNotation(QDoubleValidator::StandardNotation);
    validator->setLocale(QLocale::c());
    minimumEdit->setValidator(validator);
    // An unset minimum leaves the field empty, showing the "none" placeholder.
    if (const auto& minimum = figures.inputs().minimumThickness)
        minimumEdit->setText(QString::number(*minimum, 'f', 2));
    intervalEdit = new QDoubleSpinBox(box);
    intervalEdit->setObjectName(QStringLiteral("edInterval"));
    intervalEdit->setAccessibleName(tr("Maximum interval (years)"));
    intervalEdit->setLocale(QLocale::c());
    // Keeps the interval between 0.5 and 50 years in steps of 0.5. A stored value outside that
    // range is clamped by setValue.
    intervalEdit->setRange(0.5, 50.0);
    intervalEdit->setDecimals(1);
    intervalEdit->setSingleStep(0.5);
    intervalEdit->setValue(figures.inputs().maximumInterval);
    auto* minimumLabel = new QLabel(tr("&Minimum thickness (mm):"), box);
    minimumLabel->setBuddy(minimumEdit);
    auto* intervalLabel = new QLabel(tr("Maximum &interval (years):"), box);
    intervalLabel->setBuddy(intervalEdit);
    form->addRow(minimumLabel, minimumEdit);
    form->addRow(intervalLabel, intervalEdit);
    // Connected only after the initial values are set, so filling the fields does not call
    // inputsEdited. After that, each keystroke and each step does.
    connect(minimumEdit, &QLineEdit::textChanged, this, ui::guarded([this] { inputsEdited(); }));
    connect(intervalEdit, &QDoubleSpinBox::valueChanged, this,
            ui::guarded([this] { inputsEdited(); }));
    return box;
}

QWidget* TrendWindow::makeSummary(QGroupBox* box)
{
    summary = new QLabel(box);
    summary->setObjectName(QStringLiteral("lblSummary"));
    summary->setWordWrap(true);
    summary->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    summary->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Selectable, but left out of the tab order.
    summary->setFocusPolicy(Qt::NoFocus);
    // Room for the usual lines, so the window does not jump as the inputs change them.
    summary->setMinimumHeight(fontMetrics().lineSpacing() * 9);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(summary);
    return box;
}

QWidget* TrendWindow::makePoints(QGroupBox* box)
{
    // The model belongs to the window rather than to the table.
    model = new TrendModel(figures, this);
    pointTable = new QTableView(box);
    pointTable->setObjectName(QStringLiteral("tblPoints"));
    pointTable->setAccessibleName(tr("Points"));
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
    // The indicator starts on column 0, ascending. Enabling sorting then sorts by that column at
    // once, so the model's sortedBy is set from the start.
    pointTable->horizontalHeader()->setSortIndicatorShown(true);
    pointTable->horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
    pointTable->setSortingEnabled(true);
    // Any change of selection, by mouse, key or sort, redraws the chart.
    connect(pointTable->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            ui::guarded([this] { showSelectedPoints(); }));
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(pointTable);
    return box;
}

QWidget* TrendWindow::makeChart(QGroupBox* box)
{
    chart = new ui::TrendChart(box);
    chart->setObjectName(QStringLiteral("chartTrend"));
    chart->setAccessibleName(tr("Thickness over time"));
    chart->setUnit(QStringLiteral("mm"));
    chart->setEmptyText(tr("No points selected."));
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(chart);
    return box;
}

void TrendWindow::fitPointColumns()
{
    // Wide enough for the caption's longer line with the sort mark beside it, and for the
    // widest figure the column shows.
    const QFontMetrics cells = pointTable->fontMetrics();
    const QFontMetrics titles = pointTable->horizontalHeader()->fontMetrics();
    const int em = cells.height();
    // Each column gets the wider of its widest header line and its widest sample figure, plus
    // three line heights. For example, a 60-pixel caption, a 70-pixel sample and a 16-pixel line
    // height give 118.
    for (int column = 0; column < model->columnCount(); ++column) {
        int width = 0;
        for (const QString& line : model->headerData(column, Qt::Horizontal).toString().split('\n'))
            width = std::max(width, titles.horizontalAdvance(line));
        const TableColumn kind = tableColumnAt(figures, column);
        // The samples are a date, the longest flag text, or else a five-digit number with three
        // decimals.
        const QString widest = kind == TableColumn::NextInspection ? QStringLiteral("0000-00-00")
                               : kind == TableColumn::Flag ? tr("thicker 10.0 %: measure again")
                                                           : QStringLiteral("00000.000");
        width = std::max(width, cells.horizontalAdvance(widest));
        pointTable->horizontalHeader()->resizeSection(column, width + em * 3);
    }
}

void TrendWindow::inputsEdited()
{
    // Starts from the current inputs, so any field not set below keeps its value.
    Inputs inputs = figures.inputs();
    const QString minimum = minimumEdit->text().trimmed();
    bool isNumber = false;
    // Parsed in the C locale, as the validator accepts it: a dot is the decimal point, and group
    // separators are not expected.
    const double value = QLocale::c().toDouble(minimum, &isNumber);
    // An empty field clears the minimum, and a whole number sets it.
    if (minimum.isEmpty())
        inputs.minimumThickness.reset();
    else if (isNumber)
        inputs.minimumThickness = value;
    else
        return; // a number half typed: the figures wait for the rest
    inputs.maximumInterval = intervalEdit->value();
    // Unchanged inputs stop here, so the table, summary and chart are not redone for an edit that
    // changes nothing.
    if (inputs == figures.inputs())
        return;
    // The trend is updated first, because the model's resort, the summary and the chart limit all
    // read the new figures.
    figures.setInputs(inputs);
    model->inputsChanged();
    showSummary();
    // The chart's limit line follows the new minimum; an unset minimum is passed on as unset.
    chart->setLimit(inputs.minimumThickness, tr("Minimum"));
}

void TrendWindow::showSummary()
{
    summary->setText(figures.summaryLines().join(QLatin1Char('\n')));
}

void TrendWindow::showSelectedPoints()
{
    std::vector<int> points;
    // Points are taken in the order of the selection ranges, stopping once ChartedPoints are
    // gathered in all. They are then sorted by point index, so the series come in point order
    // whatever the table's sort.
    for (const QItemSelectionRange& range : pointTable->selectionModel()->selection()) {
        for (int row = range.top(); row <= range.bottom() && int(points.size()) < ChartedPoints;
             ++row)
            points.push_back(model->pointAt(row));
    }
    std::sort(points.begin(), points.end());
    std::vector<ui::TrendChart::Series> series;
    for (const int point : points) {
        ui::TrendChart::Series line{tr("Point %1").arg(point + 1), {}};
        // Each chosen point gets one series across all surveys. A survey with no thickness for
        // that point (NaN) is skipped, so the series holds only measured surveys.
        for (int s = 0; s < int(figures.surveys().size()); ++s) {
            const double thickness = figures.thickness(s, point);
            if (!std::isnan(thickness))
                line.samples.push_back({figures.surveys()[std::size_t(s)].time.date(), thickness});
        }
        series.push_back(std::move(line));
    }
    chart->setSeries(std::move(series));
    chart->setLimit(figures.inputs().minimumThickness, tr("Minimum"));
}

void TrendWindow::copyTable()
{
    // The rows go to the clipboard in the order the table shows, current sort included.
    QGuiApplication::clipboard()->setText(clipboardTable(figures, model->order()));
}

void TrendWindow::exportCsv()
{
    QFileDialog chooser(this, tr("Export CSV"));
    chooser.setObjectName(QStringLiteral("dlgExportCsv"));
    chooser.setOption(QFileDialog::DontUseNativeDialog);
    chooser.setAcceptMode(QFileDialog::AcceptSave);
    chooser.setNameFilter(tr("CSV files (*.csv)"));
    // The file name is "trend.csv" at first, and ".csv" is added when the name typed has no
    // suffix.
    chooser.setDefaultSuffix(QStringLiteral("csv"));
    chooser.selectFile(QStringLiteral("trend.csv"));
    // Cancel, or no file chosen, leaves everything as it was.
    if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty())
        return;
    const QString path = chooser.selectedFiles().front();
    // Written whole under a temporary name and renamed into place: a failed write leaves
    // whatever file was there as it was.
    QSaveFile file(path);
    const QByteArray csv = csvTable(figures);
    // A short write counts as a failure, and an uncommitted QSaveFile is discarded. The
    // PlatformError then leaves the handler through its ui::guarded wrapper.
    if (!file.open(QIODevice::WriteOnly) || file.write(csv) != csv.size() || !file.commit()) {
        throw PlatformError(
            tr("Could not write %1: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    }
}

void TrendWindow::print()
{
    // The report is a local object that references `figures` and holds its own cursor, so the
    // preview runs within this call. When prepare returns false, no preview is shown.
    TrendReport report(figures, QDateTime::currentDateTime());
    if (report.report().prepare(this))
        report.report().showPreview(this);
}

} // namespace sonmetra::trend
