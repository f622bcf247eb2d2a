#pragma once

#include <QAbstractTableModel>
#include <QStringList>

#include <vector>

namespace sonmetra::trend {

class Trend;

// The table of points over a trend, one row per point, the worst rows red. Sorting reorders an
// index of rows, never the figures, so a sort of 65 535 points is one pass of std::stable_sort and
// the view asks only for the cells it shows.
class TrendModel : public QAbstractTableModel
{
public:
    explicit TrendModel(const Trend& trend, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    // A figure that cannot be had sorts last either way.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // The point index shown in `row`, and the rows in their shown order.
    int pointAt(int row) const { return rows[std::size_t(row)]; }
    const std::vector<int>& order() const { return rows; }
    int rowOf(int point) const;
    // The trend's inputs changed: the figures that follow them are shown again, and resorted when
    // the table is sorted by one of them.
    void inputsChanged();

private:
    const Trend& trend;
    std::vector<int> rows;
    const QStringList captions; // the table's, which the inputs do not change
    int sortedBy = -1;
    Qt::SortOrder sortOrder = Qt::AscendingOrder;

    double sortKey(int column, int index) const;
};

} // namespace sonmetra::trend
