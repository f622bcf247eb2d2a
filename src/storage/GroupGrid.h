#pragma once

#include <QAbstractTableModel>
#include <QStyledItemDelegate>

#include <array>

namespace sonmetra::db {
class Table;
} // namespace sonmetra::db

namespace sonmetra::storage {

// The Data Management grid's view of the group table: one line per row, in the table's order,
// the current row marked in the row indicator. Reads only the rows in view, so a long list shows
// as fast as a short one.
class GroupGrid : public QAbstractTableModel
{
public:
    enum Column
    {
        ID,
        Time,
        Velocity,
        Sensor,
        Material,
        Comments,
        ColumnCount
    };

    explicit GroupGrid(const db::Table& groups, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // Shows the table's rows again after they changed.
    void refresh();
    // Moves the row indicator from `previous` to the table's current row.
    void currentRowMoved(int previous);

    // The columns' widths fitted to `total` pixels in all. Each column has a width before
    // stretching: its width in pixels, or one from the display width in characters of its field
    // (digits of `cells`). Columns are stretched in proportion to these; should they be too wide
    // together, they are narrowed, but never below their caption in `titles` nor, for the time,
    // below a whole time text.
    static std::array<int, ColumnCount> columnWidths(int total, const QFontMetrics& cells,
                                                     const QFontMetrics& titles);
    // Whether a cell shows its whole text as a tip when it is cut off.
    static bool tipsCutOffText(int column);

private:
    const db::Table& groups;
};

// Shows the whole text of a cut-off cell as a tip, in the columns that ask for it.
class CutOffTips : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
};

} // namespace sonmetra::storage
