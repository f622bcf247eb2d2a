/*
 * Presents a Trend's points as a Qt table model whose rows reach their points through the `rows`
 * vector. Sorting permutes that vector and never touches the trend. The constructor fills `rows`
 * in point order and caches the header captions once. data, headerData and sortKey all resolve a
 * view row or column through the trend's table helpers. sort remembers its column and order, so
 * that inputsChanged can resort when the sorted column follows the inputs. It also carries the
 * view's persistent indexes across the reorder.
 */
#include "trend/TrendModel.h"

#include "trend/data/Trend.h"
#include "trend/data/TrendTable.h"

#include <QColor>

#include <algorithm>
#include <numeric>

namespace sonmetra::trend {

namespace {

// Background and text colours for rows whose point is marked worst, given only for the background
// and foreground roles.
const QColor WorstBackground(255, 214, 214);
const QColor WorstText(150, 0, 0);

// A caption broken over two lines to keep its column narrow: a survey's date above its group,
// a figure's name above its unit.
QString viewCaption(const QString& caption, bool survey)
{
    // A survey caption splits at its first blank, and any other caption at " (". For example,
    // "Loss (mm)" becomes "Loss" over "(mm)", because mid(split + 1) keeps the parenthesis. A
    // caption with no split point comes back whole.
    const qsizetype split =
        survey ? caption.indexOf(QLatin1Char(' ')) : caption.indexOf(QStringLiteral(" ("));
    return split < 0 ? caption : caption.left(split) + QLatin1Char('\n') + caption.mid(split + 1);
}

} // namespace

TrendModel::TrendModel(const Trend& trend, QObject* parent)
    : QAbstractTableModel(parent), trend(trend), rows(std::size_t(trend.pointCount())),
      captions(tableHeader(trend, Words::Shown))
{
    // Point order to begin with: row r shows point r until the first sort.
    std::iota(rows.begin(), rows.end(), 0);
}

int TrendModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(rows.size());
}

int TrendModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : tableColumnCount(trend);
}

QVariant TrendModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    // The view row is mapped to its point, and every role below reads that point, not the row
    // number.
    const int point = rows[std::size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return tableCell(trend, point, index.column(), Words::Shown);
    case Qt::TextAlignmentRole: {
        const TableColumn column = tableColumnAt(trend, index.column());
        // The flag and next-inspection cells are text and align left; every other column is a
        // number and aligns right.
        const bool text = column == TableColumn::Flag || column == TableColumn::NextInspection;
        return QVariant::fromValue((text ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
    }
    case Qt::BackgroundRole:
        return trend.point(point).worst ? QVariant(WorstBackground) : QVariant();
    case Qt::ForegroundRole:
        return trend.point(point).worst ? QVariant(WorstText) : QVariant();
    default:
        return {};
    }
}

QVariant TrendModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and sections out of range go to the base class. The display caption is the
    // two-line form, and the tool tip is the full caption on one line.
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return viewCaption(captions[section], tableSurveyAt(trend, section) >= 0);
    if (role == Qt::ToolTipRole)
        return captions[section];
    return {};
}

double TrendModel::sortKey(int column, int index) const
{
    const PointFigures& f = trend.point(index);
    // A survey column sorts by that survey's thickness at the point. Any other column sorts by the
    // matching figure, and the next inspection sorts by its Julian day, so earlier dates come
    // first.
    const int survey = tableSurveyAt(trend, column);
    if (survey >= 0)
        return trend.thickness(survey, index);
    switch (tableColumnAt(trend, column)) {
    case TableColumn::Point:
        return index;
    case TableColumn::Loss:
        return f.loss;
    case TableColumn::LongTerm:
        return f.longTerm;
    case TableColumn::ShortTerm:
        return f.shortTerm;
    case TableColumn::Rate:
        return f.rate;
    case TableColumn::RemainingLife:
        return f.remainingLife;
    case TableColumn::NextInspection:
        return f.nextInspection.isValid() ? double(f.nextInspection.toJulianDay()) : NoValue;
    case TableColumn::Flag:
        return f.flags;
    }
    return NoValue;
}

void TrendModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= columnCount())
        return;
    sortedBy = column;
    sortOrder = order;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // The persistent indexes (selection, current item) are saved as points before the rows move.
    // Afterwards each one is sent to its point's new row.
    const QModelIndexList before = persistentIndexList();
    std::vector<int> pointsBefore;
    pointsBefore.reserve(std::size_t(before.size()));
    for (const QModelIndex& index : before)
        pointsBefore.push_back(rows[std::size_t(index.row())]);

    // Keys are computed once per point and indexed by point, so the comparator only looks them up.
    std::vector<double> keys(std::size_t(trend.pointCount()));
    for (int p = 0; p < trend.pointCount(); ++p)
        keys[std::size_t(p)] = sortKey(column, p);
    const bool ascending = order == Qt::AscendingOrder;
    std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
        const double x = keys[std::size_t(a)];
        const double y = keys[std::size_t(b)];
        // NaN keys sort after every number in both orders, because a number is less than a NaN and
        // a NaN is less than nothing. stable_sort keeps rows with equal keys, NaNs among them, in
        // their previous order.
        if (std::isnan(x) || std::isnan(y))
            return !std::isnan(x) && std::isnan(y);
        return ascending ? x < y : x > y;
    });

    // rowOfPoint inverts `rows`, which holds each point exactly once. For example, rows {2,0,1}
    // gives rowOfPoint {1,2,0}.
    std::vector<int> rowOfPoint(rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r)
        rowOfPoint[std::size_t(rows[r])] = int(r);
    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype i = 0; i < before.size(); ++i)
        after << index(rowOfPoint[std::size_t(pointsBefore[std::size_t(i)])], before[i].column());
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int TrendModel::rowOf(int point) const
{
    // A linear search; it returns -1 when no row shows the point.
    const auto at = std::find(rows.begin(), rows.end(), point);
    return at == rows.end() ? -1 : int(at - rows.begin());
}

void TrendModel::inputsChanged()
{
    // Only the remaining-life, next-inspection and flag columns are resorted. With no sort yet,
    // sortedBy is -1, the Point case is taken, and nothing moves.
    const TableColumn sorted = sortedBy < 0 ? TableColumn::Point : tableColumnAt(trend, sortedBy);
    if (sorted == TableColumn::RemainingLife || sorted == TableColumn::NextInspection ||
        sorted == TableColumn::Flag) {
        sort(sortedBy, sortOrder);
    }
    // Every cell is reported as changed. An empty table has no valid index to name, so nothing is
    // emitted for it.
    if (!rows.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

} // namespace sonmetra::trend
