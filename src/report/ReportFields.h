#pragma once

#include <QDateTime>
#include <QString>

#include <utility>
#include <vector>

namespace sonmetra {

struct TDataRec;

namespace report {

inline constexpr char ReportTitle[] = "Thickness Data Report";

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
