#pragma once

#include <QStringList>

namespace sonmetra::trend {

class Trend;

// The table of points as text, one list of cells per row: what the window shows, the clipboard
// and the CSV file carry, and the report prints. Numbers with a point for decimals, dates as
// YYYY-MM-DD, a figure that cannot be had as the empty cell.
enum class TableColumn
{
    Point,
    // one column of thickness per survey follows, in time order
    Loss,
    LongTerm,
    ShortTerm,
    Rate,
    RemainingLife,
    NextInspection,
    Flag,
};

// How many columns the table has for `trend`, and which column of the table a column is.
int tableColumnCount(const Trend& trend);
// The figure column at `column`; Point for the point number and for a survey's thickness.
TableColumn tableColumnAt(const Trend& trend, int column);
// The survey shown in `column`, or -1.
int tableSurveyAt(const Trend& trend, int column);

// The words of the captions and the flag cells: the CSV file and the clipboard keep English, as
// the programs that read them expect; the window and the report show the program's language.
enum class Words
{
    English,
    Shown,
};

QStringList tableHeader(const Trend& trend, Words words = Words::English);
// The cells of point index `index` (point index + 1).
QStringList tableRow(const Trend& trend, int index, Words words = Words::English);
QString tableCell(const Trend& trend, int index, int column, Words words = Words::English);
// What the flag cell says, e.g. "thicker 4.2 %; below minimum".
QString flagText(unsigned flags, double thicker, Words words = Words::English);

} // namespace sonmetra::trend
