#pragma once

#include "platform/reportengine/Report.h"

#include <QCoreApplication>
#include <QDateTime>

namespace sonmetra::trend {

class Trend;

// The trend report: a header with the component, the inputs and the summary on every page, then
// one row per measurement point (first and last thickness, loss, the rates, remaining life, next
// inspection, flag), from the stored template. Keeps the row cursor, so it stays where it is made.
class TrendReport
{
public:
    TrendReport(const Trend& trend, const QDateTime& printed);
    TrendReport(const TrendReport&) = delete;
    TrendReport& operator=(const TrendReport&) = delete;

    reportengine::Report& report() { return pages; }

private:
    const Trend& trend;
    int row = 0;
    reportengine::Report pages;

    bool rowField(const QString& name, QString& value) const;
};

// The report's title, a source text of the context "sonmetra::trend".
inline constexpr char TrendReportTitle[] = QT_TRANSLATE_NOOP("sonmetra::trend", "Trend Report");

} // namespace sonmetra::trend
