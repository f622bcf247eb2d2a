#pragma once

#include <QString>
#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

namespace sonmetra::importer {

// A [group] row as the source holds it. Time is "YYYY-MM-DD HH:MM:SS" text; NULLs are null
// values (an empty text is not NULL).
struct SourceGroup
{
    std::optional<qint64> gid;
    QVariant time;
    QVariant sensor;
    QVariant velocity;
    QVariant material;
    QVariant comments;
};

// A [data] row. The reading is the number to store: a Single's shortest decimal as a double.
struct SourceReading
{
    std::optional<qint64> gid;
    std::optional<qint64> did;
    std::optional<double> value;
};

struct SourceData
{
    std::vector<SourceGroup> groups;     // in the source's storage order
    std::vector<SourceReading> readings; // in the source's storage order
};

// Fraction of the source read so far, 0 to 1.
using Progress = std::function<void(double done)>;

// The groups and readings of an Access database or of another Sonmetra database at `path`. A
// missing file, one of neither kind, a missing [group] or [data] table (named), a missing column
// or one of another kind (table and column named) and a damaged file throw PlatformError naming
// the file. The file is only read.
SourceData readSource(const QString& path, const Progress& progress);

// The shortest decimal that reads back as `single`, as a double: 12.3f gives 12.3, not
// 12.300000190734863.
double shortestDecimal(float single);

} // namespace sonmetra::importer
