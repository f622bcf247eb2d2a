/*
 * Turns a Trend into rows of text cells: a point-number column, one thickness column per survey,
 * then seven figure columns from Loss to Flag. tableColumnCount, tableSurveyAt and tableColumnAt
 * share one layout arithmetic built on LeadingColumns and the survey count, so each column index
 * resolves to the point column, a survey, or an offset from TableColumn::Loss. tableRow sends
 * every column through tableCell, and tableHeader builds captions in the same order. Words picks
 * translated text or the untranslated source for captions and flag cells, and a NaN figure becomes
 * the empty cell.
 */
#include "trend/data/TrendTable.h"

#include "trend/data/Trend.h"

#include <QCoreApplication>

#include <cmath>

namespace sonmetra::trend {

namespace {

constexpr int LeadingColumns = 1; // the point number
// Must equal the number of TableColumn values from Loss through Flag, because tableColumnAt adds
// the figure offset to Loss; the captions appended after the survey columns in tableHeader follow
// the same order.
constexpr int FigureColumns = 7;  // loss to flag

// NaN marks a figure that cannot be had, and it gives the empty cell rather than the text "nan".
// QString::number with 'f' is not localized, so the decimal separator is always a point.
QString number(double value, int decimals)
{
    return std::isnan(value) ? QString() : QString::number(value, 'f', decimals);
}

// QT_TRANSLATE_NOOP at the call sites only marks the text for extraction. Here Shown looks it up
// in the "sonmetra::trend" context, and English returns the source text unchanged.
QString wordsOf(Words words, const char* source)
{
    return words == Words::Shown ? QCoreApplication::translate("sonmetra::trend", source)
                                 : QString::fromLatin1(source);
}

} // namespace

int tableColumnCount(const Trend& trend)
{
    return LeadingColumns + int(trend.surveys().size()) + FigureColumns;
}

// With three surveys, columns 1 to 3 give surveys 0 to 2, while column 0 and columns 4 and up give
// -1.
int tableSurveyAt(const Trend& trend, int column)
{
    const int survey = column - LeadingColumns;
    return survey >= 0 && survey < int(trend.surveys().size()) ? survey : -1;
}

// With three surveys, column 4 gives figure 0, which is Loss, and column 10 gives figure 6, which
// is Flag. Survey columns also come out negative and report Point, so callers must rule them out
// with tableSurveyAt first, as tableCell does.
TableColumn tableColumnAt(const Trend& trend, int column)
{
    const int figure = column - LeadingColumns - int(trend.surveys().size());
    return figure < 0 ? TableColumn::Point : TableColumn(int(TableColumn::Loss) + figure);
}

QStringList tableHeader(const Trend& trend, Words words)
{
    const auto word = [words](const char* source) { return wordsOf(words, source); };
    QStringList header{word(QT_TRANSLATE_NOOP("sonmetra::trend", "Point"))};
    for (int s = 0; s < int(trend.surveys().size()); ++s) {
        const Survey& survey = trend.surveys()[std::size_t(s)];
        // QString::arg fills %1, %2 and %3 in turn. For a survey that is not used, %3 becomes ",
        // left out" and the caption ends "(mm, left out)"; otherwise it closes as "(mm)".
        header << word(QT_TRANSLATE_NOOP("sonmetra::trend", "%1 group %2 (mm%3)"))
                      .arg(survey.time.date().toString(Qt::ISODate))
                      .arg(survey.group)
                      .arg(trend.isUsed(s)
                               ? QString()
                               : word(QT_TRANSLATE_NOOP("sonmetra::trend", ", left out")));
    }
    // These captions must stay in TableColumn order from Loss to Flag, because tableCell chooses
    // each figure column by its position.
    header << word(QT_TRANSLATE_NOOP("sonmetra::trend", "Loss (mm)"))
           << word(QT_TRANSLATE_NOOP("sonmetra::trend", "Long-term rate (mm/year)"))
           << word(QT_TRANSLATE_NOOP("sonmetra::trend", "Short-term rate (mm/year)"))
           << word(QT_TRANSLATE_NOOP("sonmetra::trend", "Rate used (mm/year)"))
           << word(QT_TRANSLATE_NOOP("sonmetra::trend", "Remaining life (years)"))
           << word(QT_TRANSLATE_NOOP("sonmetra::trend", "Next inspection"))
           << word(QT_TRANSLATE_NOOP("sonmetra::trend", "Flag"));
    return header;
}

QString flagText(unsigned flags, double thicker, Words words)
{
    const auto word = [words](const char* source) { return wordsOf(words, source); };
    QStringList parts;
    // Either thicker bit gives a single part. thicker is a fraction shown as a percentage with one
    // decimal: 0.042 reads "thicker 4.2 %". The first arg fills %1, and "%%2" then leaves "%"
    // followed by ": measure again" (only with ThickerError) or by nothing.
    if (flags & (ThickerWarning | ThickerError)) {
        parts << word(QT_TRANSLATE_NOOP("sonmetra::trend", "thicker %1 %%2"))
                     .arg(QString::number(thicker * 100.0, 'f', 1))
                     .arg((flags & ThickerError)
                              ? word(QT_TRANSLATE_NOOP("sonmetra::trend", ": measure again"))
                              : QString());
    }
    if (flags & BelowMinimum)
        parts << word(QT_TRANSLATE_NOOP("sonmetra::trend", "below minimum"));
    if (flags & CloseSurveyLeftOut)
        parts << word(QT_TRANSLATE_NOOP("sonmetra::trend", "close survey left out"));
    // With no flags set, parts is empty and the cell is empty. The separator also passes through
    // translation.
    return parts.join(word(QT_TRANSLATE_NOOP("sonmetra::trend", "; ")));
}

// The survey test has to come first, because tableColumnAt also reports Point for thickness
// columns. The point column shows a 1-based number, so index 0 reads "1".
QString tableCell(const Trend& trend, int index, int column, Words words)
{
    const PointFigures& f = trend.point(index);
    const int survey = tableSurveyAt(trend, column);
    if (survey >= 0)
        return number(trend.thickness(survey, index), 2);
    switch (tableColumnAt(trend, column)) {
    case TableColumn::Point:
        return QString::number(index + 1);
    case TableColumn::Loss:
        return number(f.loss, 2);
    case TableColumn::LongTerm:
        return number(f.longTerm, 3);
    case TableColumn::ShortTerm:
        return number(f.shortTerm, 3);
    case TableColumn::Rate:
        return number(f.rate, 3);
    case TableColumn::RemainingLife:
        return number(f.remainingLife, 1);
    case TableColumn::NextInspection:
        return f.nextInspection.toString(Qt::ISODate);
    case TableColumn::Flag:
        return flagText(f.flags, f.thicker, words);
    }
    // Reached only when the column maps to no TableColumn case.
    return {};
}

// One cell for every column that tableColumnCount reports, in the same order as tableHeader.
QStringList tableRow(const Trend& trend, int index, Words words)
{
    QStringList cells;
    const int columns = tableColumnCount(trend);
    cells.reserve(columns);
    for (int column = 0; column < columns; ++column)
        cells << tableCell(trend, index, column, words);
    return cells;
}

} // namespace sonmetra::trend
