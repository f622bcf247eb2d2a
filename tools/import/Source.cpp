/*
 * Reads the groups and readings of a source file into SourceData, choosing by file type between an
 * Access file read through the jet library and a Sonmetra database read with SQL. For Access, both
 * tables and every needed column are found by name regardless of case and type-checked before any
 * row is read. Values then become QVariants, with dates turned into text and single-precision
 * numbers passed through shortestDecimal. The Sonmetra path takes rows as the database returns
 * them, ordered by GID and DID.
 */
#include "Source.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/error/PlatformError.h"
#include "platform/jet/AccessFile.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <array>
#include <charconv>

namespace sonmetra::importer {

namespace {

using jet::ColumnKind;

// This is the kind of value a needed column must hold; fits maps each kind to the Access column
// kinds it accepts.
enum class Needed
{
    Integer,
    Date,
    Text,
    Number,
};

struct NeededColumn
{
    const char* name;
    Needed kind;
};

// readAccess indexes each row by the position of a column in this array, so reordering the entries
// changes which value lands in which field.
constexpr std::array<NeededColumn, 6> groupColumns = {{
    {"GID", Needed::Integer},
    {"Time", Needed::Date},
    {"Sen", Needed::Integer},
    {"Rem", Needed::Text},
    {"Vel", Needed::Integer},
    {"Mat", Needed::Text},
}};

constexpr std::array<NeededColumn, 3> dataColumns = {{
    {"GID", Needed::Integer},
    {"DID", Needed::Integer},
    {"Data", Needed::Number},
}};

QString neededName(Needed kind)
{
    switch (kind) {
    case Needed::Integer:
        return QCoreApplication::translate("sonmetra-import", "a whole number");
    case Needed::Date:
        return QCoreApplication::translate("sonmetra-import", "a date and time");
    case Needed::Text:
        return QCoreApplication::translate("sonmetra-import", "a text");
    case Needed::Number:
        return QCoreApplication::translate("sonmetra-import", "a number");
    }
    return {};
}

bool fits(ColumnKind kind, Needed needed)
{
    switch (needed) {
    case Needed::Integer:
        return kind == ColumnKind::Integer;
    case Needed::Date:
        return kind == ColumnKind::DateTime;
    case Needed::Text:
        return kind == ColumnKind::Text;
    case Needed::Number:
        // Number accepts Single, Double and Integer columns, so readings stored as whole numbers
        // are read too. Every other kind needs an exact match.
        return kind == ColumnKind::Single || kind == ColumnKind::Double ||
               kind == ColumnKind::Integer;
    }
    return false;
}

// The table's name as the file writes it, or a refusal naming the missing one.
QString foundTable(const jet::AccessFile& file, const QStringList& tables, const QString& wanted)
{
    // Returns the first table whose name matches regardless of case, spelled as the file has it;
    // later column and row calls use that spelling.
    for (const QString& table : tables) {
        if (table.compare(wanted, Qt::CaseInsensitive) == 0)
            return table;
    }
    throw PlatformError(
        QCoreApplication::translate(
            "sonmetra-import",
            "%1 holds no measurement groups: it has no table [%2] (its tables: %3).")
            .arg(file.fileName(), wanted,
                 tables.isEmpty() ? QStringLiteral("none") : tables.join(QStringLiteral(", "))));
}

template <std::size_t N>
QStringList checkedColumns(const jet::AccessFile& file, const QString& table,
                           const std::array<NeededColumn, N>& needed)
{
    // Returns the names in the order of needed, spelled as the file has them. The first missing
    // column, or the first of a wrong type, refuses the file, naming its type and the kind wanted.
    const std::vector<jet::Column> columns = file.columns(table);
    QStringList names;
    for (const NeededColumn& want : needed) {
        const QString name = QString::fromLatin1(want.name);
        const auto column = std::find_if(columns.begin(), columns.end(), [&](const auto& c) {
            return c.name.compare(name, Qt::CaseInsensitive) == 0;
        });
        if (column == columns.end())
            throw PlatformError(
                QCoreApplication::translate("sonmetra-import", "%1: table [%2] has no column %3.")
                    .arg(file.fileName(), table, name));
        if (!fits(column->kind, want.kind))
            throw PlatformError(QCoreApplication::translate(
                                    "sonmetra-import", "%1: column %3 of table [%2] is %4, not %5.")
                                    .arg(file.fileName(), table, column->name, column->typeName,
                                         neededName(want.kind)));
        names << column->name;
    }
    return names;
}

std::optional<qint64> integerOf(const jet::Value& value)
{
    if (value.isNull())
        return std::nullopt;
    return value.integer;
}

// Access keeps dates from the year 100 to 9999.
constexpr double FirstDay = -657434;
constexpr double LastDay = 2958466;

QVariant variantOf(const jet::Value& value, const QString& fileName)
{
    switch (value.type) {
    case jet::Value::Type::Null:
        return {};
    case jet::Value::Type::Integer:
        return value.integer;
    case jet::Value::Type::Single:
        // Widening the float directly would keep binary noise, so 0.1f would become about
        // 0.100000001490116. shortestDecimal gives 0.1.
        return shortestDecimal(value.single);
    case jet::Value::Type::Double:
        return value.number;
    case jet::Value::Type::DateTime:
        // Written as a negated range test so that a NaN day number fails it too. LastDay itself is
        // outside the range.
        if (!(value.number >= FirstDay && value.number < LastDay))
            throw PlatformError(
                QCoreApplication::translate("sonmetra-import",
                                            "%1 is damaged: a date lies outside the years 100 "
                                            "to 9999 (day number %2).")
                    .arg(fileName, QString::number(value.number, 'g', 17)));
        return jet::dateTimeOfDays(value.number).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case jet::Value::Type::Text:
        return value.text;
    }
    return {};
}

SourceData readAccess(const QString& path, const Progress& progress)
{
    const jet::AccessFile file(path);
    const QStringList tables = file.tables();
    // Both tables are found and all columns checked before the first row is read, so a wrong file
    // is refused without reading any data.
    const QString groupTable = foundTable(file, tables, QStringLiteral("group"));
    const QString dataTable = foundTable(file, tables, QStringLiteral("data"));
    const QStringList groupNames = checkedColumns(file, groupTable, groupColumns);
    const QStringList dataNames = checkedColumns(file, dataTable, dataColumns);

    SourceData source;
    file.readRows(groupTable, groupNames, [&](std::span<const jet::Value> row) {
        const QString& name = file.fileName();
        // Positions follow groupColumns while the fields go gid, time, sensor, velocity, material,
        // comments: Vel is row[4], Mat is row[5] and Rem is row[3].
        source.groups.push_back({integerOf(row[0]), variantOf(row[1], name),
                                 variantOf(row[2], name), variantOf(row[4], name),
                                 variantOf(row[5], name), variantOf(row[3], name)});
    });
    // At least 1, so the progress division is never by zero. The fraction reported is measured
    // against whatever count the file declares.
    const qint64 declared = std::max<qint64>(1, file.declaredRowCount(dataTable));
    // A damaged file may declare any count: the reservation is only a first guess.
    source.readings.reserve(std::size_t(std::min<qint64>(declared, 1 << 18)));
    file.readRows(dataTable, dataNames, [&](std::span<const jet::Value> row) {
        SourceReading reading{integerOf(row[0]), integerOf(row[1]), std::nullopt};
        const QVariant value = variantOf(row[2], file.fileName());
        // Integer and Single readings are widened to double here; a NULL reading stays nullopt.
        if (!value.isNull())
            reading.value = value.toDouble();
        source.readings.push_back(reading);
        if (progress && source.readings.size() % 4096 == 0)
            progress(double(source.readings.size()) / double(declared));
    });
    return source;
}

std::optional<qint64> integerOf(const QVariant& value)
{
    if (value.isNull())
        return std::nullopt;
    return value.toLongLong();
}

SourceData readSonmetra(const QString& path)
{
    db::Connection connection(path, db::Access::ReadOnly);
    connection.connect();
    const QString name = QFileInfo(path).fileName();
    SourceData source;
    db::Query query(connection);
    // A failure to open either query is rethrown naming the file, the table and the underlying
    // message, so the file is refused as holding no measurement groups.
    const auto open = [&](const QString& statement, const QString& table) {
        query.clear();
        query.addLine(statement);
        try {
            query.open();
        } catch (const PlatformError& failure) {
            throw PlatformError(
                QCoreApplication::translate("sonmetra-import",
                                            "%1 holds no measurement groups: its table [%2] "
                                            "cannot be read (%3).")
                    .arg(name, table, failure.message()));
        }
    };
    open(QStringLiteral("select GID, Time, Sen, Rem, Vel, Mat from [group] order by GID"),
         QStringLiteral("group"));
    for (; !query.eof(); query.next()) {
        // Everything but GID is kept as the database returns it, in the same field order
        // readAccess fills, with Rem last.
        source.groups.push_back(
            {integerOf(query.value(QStringLiteral("GID"))), query.value(QStringLiteral("Time")),
             query.value(QStringLiteral("Sen")), query.value(QStringLiteral("Vel")),
             query.value(QStringLiteral("Mat")), query.value(QStringLiteral("Rem"))});
    }
    query.close();
    open(QStringLiteral("select GID, DID, Data from [data] order by GID, DID"),
         QStringLiteral("data"));
    for (; !query.eof(); query.next()) {
        const QVariant value = query.value(QStringLiteral("Data"));
        source.readings.push_back(
            {integerOf(query.value(QStringLiteral("GID"))),
             integerOf(query.value(QStringLiteral("DID"))),
             value.isNull() ? std::nullopt : std::optional<double>(value.toDouble())});
    }
    query.close();
    return source;
}

} // namespace

// std::to_chars with no precision writes the shortest text that reads back as the same float, and
// std::from_chars parses that text as a double. Example: 0.1f gives "0.1" and then the double 0.1.
double shortestDecimal(float single)
{
    std::array<char, 64> text{};
    const auto written = std::to_chars(text.data(), text.data() + text.size(), single);
    double value = 0;
    std::from_chars(text.data(), written.ptr, value);
    return value;
}

SourceData readSource(const QString& path, const Progress& progress)
{
    // Existence is checked first, so a missing path gets its own message instead of a failure from
    // either reader.
    if (!QFileInfo::exists(path))
        throw PlatformError(
            QCoreApplication::translate("sonmetra-import", "%1 was not found.").arg(path));
    // Any file that is not an Access database is opened as a Sonmetra database.
    if (db::isAccessDatabase(path))
        return readAccess(path, progress);
    return readSonmetra(path);
}

} // namespace sonmetra::importer
