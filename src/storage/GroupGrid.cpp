#include "storage/GroupGrid.h"

#include "platform/db/Table.h"
#include "platform/db/Values.h"
#include "readings/data/DataSet.h"
#include "readings/data/DateText.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QHelpEvent>
#include <QStyle>
#include <QToolTip>

#include <array>

namespace sonmetra::storage {

namespace {

struct ColumnDef
{
    const char* field;
    const char* caption;
    int displayChars; // the field's display width, when the column has no width of its own
    int pixels;
    bool tip;
    Qt::Alignment alignment;
};

const std::array<ColumnDef, GroupGrid::ColumnCount> Columns = {{
    {"GID", QT_TRANSLATE_NOOP("sonmetra::storage::GroupGrid", "ID"), 6, 0, true, Qt::AlignRight},
    {"Time", QT_TRANSLATE_NOOP("sonmetra::storage::GroupGrid", "Time"), 0, 140, true,
     Qt::AlignLeft},
    {"Vel", QT_TRANSLATE_NOOP("sonmetra::storage::GroupGrid", "velocity"), 6, 0, false,
     Qt::AlignRight},
    {"Sen", QT_TRANSLATE_NOOP("sonmetra::storage::GroupGrid", "Sensor"), 10, 0, true,
     Qt::AlignLeft},
    {"Mat", QT_TRANSLATE_NOOP("sonmetra::storage::GroupGrid", "Material"), 10, 0, false,
     Qt::AlignLeft},
    {"Rem", QT_TRANSLATE_NOOP("sonmetra::storage::GroupGrid", "Comments"), 20, 0, true,
     Qt::AlignLeft},
}};

QString caption(const ColumnDef& column)
{
    return QCoreApplication::translate("sonmetra::storage::GroupGrid", column.caption);
}

// The row indicator's mark on the current row.
const QString CurrentRowMark = QStringLiteral("\u25B6");

// What a cell shows. Never throws: a value that another program stored in a form the program
// cannot read shows as it is, or empty.
QString cellText(GroupGrid::Column column, const QVariant& value)
{
    switch (column) {
    case GroupGrid::Time: {
        const QDateTime time = db::dateTimeFromText(value.toString());
        return time.isValid() ? dateTimeText(time) : value.toString();
    }
    case GroupGrid::Sensor: {
        bool ok = false;
        const int code = value.toInt(&ok);
        return ok ? sensorName(code) : QString();
    }
    default:
        return value.toString();
    }
}

} // namespace

GroupGrid::GroupGrid(const db::Table& groups, QObject* parent)
    : QAbstractTableModel(parent), groups(groups)
{
}

int GroupGrid::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !groups.isOpen() ? 0 : groups.rowCount();
}

int GroupGrid::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant GroupGrid::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const auto column = Column(index.column());
    const ColumnDef& def = Columns[std::size_t(column)];
    switch (role) {
    case Qt::DisplayRole:
        return cellText(column, groups.value(index.row(), QString::fromLatin1(def.field)));
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(def.alignment | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant GroupGrid::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return caption(Columns[std::size_t(section)]);
    return section == groups.currentRow() ? CurrentRowMark : QString();
}

void GroupGrid::refresh()
{
    beginResetModel();
    endResetModel();
}

void GroupGrid::currentRowMoved(int previous)
{
    const int current = groups.currentRow();
    for (int row : {previous, current}) {
        if (row >= 0)
            emit headerDataChanged(Qt::Vertical, row, row);
    }
}

namespace {

// Shares `total` among the columns in proportion to `widths`; the last one takes what rounding
// left over, so the columns end exactly at `total`.
template <std::size_t N> std::array<int, N> spread(const std::array<int, N>& widths, int total)
{
    int sum = 0;
    for (int width : widths)
        sum += width;
    std::array<int, N> spread{};
    int given = 0;
    for (std::size_t i = 0; i + 1 < N; ++i) {
        spread[i] = widths[i] * total / sum;
        given += spread[i];
    }
    spread[N - 1] = total - given;
    return spread;
}

} // namespace

std::array<int, GroupGrid::ColumnCount>
GroupGrid::columnWidths(int total, const QFontMetrics& cells, const QFontMetrics& titles)
{
    // A cell and a header section draw these margins around their text.
    constexpr int CellMargins = 8;
    constexpr int TitleMargins = 12;
    const int wholeTime =
        cells.horizontalAdvance(dateTimeText(QDateTime(QDate(2000, 12, 28), QTime(23, 59, 59)))) +
        CellMargins;
    // The least a column may have: its caption, and for the time a whole time text.
    std::array<int, ColumnCount> least{};
    std::array<int, ColumnCount> natural{};
    int leastSum = 0;
    int naturalSum = 0;
    for (std::size_t i = 0; i < natural.size(); ++i) {
        const ColumnDef& def = Columns[i];
        least[i] = titles.horizontalAdvance(caption(def)) + TitleMargins;
        if (i == Time)
            least[i] = std::max(least[i], wholeTime);
        natural[i] =
            std::max(least[i], def.pixels > 0
                                   ? def.pixels
                                   : def.displayChars * cells.horizontalAdvance(QLatin1Char('0')) +
                                         CellMargins);
        leastSum += least[i];
        naturalSum += natural[i];
    }
    if (naturalSum <= total)
        return spread(natural, total);
    if (leastSum >= total)
        return least;
    // Too wide for the grid: each column gives up its share of what it has beyond its least.
    std::array<int, ColumnCount> beyond{};
    for (std::size_t i = 0; i < natural.size(); ++i)
        beyond[i] = natural[i] - least[i];
    std::array<int, ColumnCount> widths = spread(beyond, total - leastSum);
    for (std::size_t i = 0; i < widths.size(); ++i)
        widths[i] += least[i];
    return widths;
}

bool GroupGrid::tipsCutOffText(int column)
{
    return column >= 0 && column < ColumnCount && Columns[std::size_t(column)].tip;
}

bool CutOffTips::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                           const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event->type() != QEvent::ToolTip || !GroupGrid::tipsCutOffText(index.column()))
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    // The style draws a cell's text inside these margins and cuts off what does not fit.
    const QStyle* style = view->style();
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &cell, view);
    if (cell.fontMetrics.horizontalAdvance(cell.text) + 2 * margin > text.width())
        QToolTip::showText(event->globalPos(), cell.text, view->viewport(), cell.rect);
    else
        QToolTip::hideText();
    return true;
}

} // namespace sonmetra::storage
