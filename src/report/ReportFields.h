#pragma once

#include <QCoreApplication>
#include <QDateTime>
#include <QString>

#include <utility>
#include <vector>

namespace sonmetra {

struct TDataRec;

namespace report {

// The report's title, a source text of the context "sonmetra::report".
inline constexpr char ReportTitle[] =
    QT_TRANSLATE_NOOP("sonmetra::report", "Thickness Data Report");

// The template's own captions, which the template holds in English and the report shows in the
// program's language.
inline constexpr const char* TemplateCaptions[] = {
    QT_TRANSLATE_NOOP("sonmetra::report", "Page: [PAGE#]     Total Page: [TOTALPAGES] "),
};

// The thickness report's text fields, in the order the print command sets them: Title, Describ1,
// then Describ2, Describ6, Describ7, Describ4 and Describ5. A group loaded from the database
// (Source 2) fills in its test parameters and test time; any other set leaves them blank. `now`
// is the print time.
std::vector<std::pair<QString, QString>> fieldValues(const TDataRec& rec, const QDateTime& now);

// One row of the report: "[7]    12.3 mm", the single-precision reading rounded to one decimal
// in a field of eight.
QString dataText(int index, float reading);

// The stored template of the thickness report.
QString templatePath();

} // namespace report
} // namespace sonmetra
