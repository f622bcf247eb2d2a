#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace sonmetra::jet {

// What a column holds, as far as a reader of measurement tables needs to tell. Byte, Integer and
// Long Integer are Integer; Text and Memo are Text; anything else is Other.
enum class ColumnKind
{
    Integer,
    Single,
    Double,
    DateTime,
    Text,
    Other,
};

struct Column
{
    QString name;
    ColumnKind kind;
    QString typeName; // the Access name of its type ("Long Integer", "Text", ...), for messages
};

// One stored value. A date-time is kept as its day number (days since 1899-12-30).
struct Value
{
    enum class Type
    {
        Null,
        Integer,
        Single,
        Double,
        DateTime,
        Text,
    };
    Type type = Type::Null;
    qint64 integer = 0;
    float single = 0;
    double number = 0; // a Double, or a date-time's day number
    QString text;

    bool isNull() const { return type == Type::Null; }
};

// The date and time a day number stands for, with no time zone, to the nearest second. Before
// 1899-12-30 the whole part counts back and the fraction is still the time of day, added.
QDateTime dateTimeOfDays(double days);

// An Access database (Jet 3, Jet 4 or ACE), opened read-only; nothing is ever written to it. The
// file is trusted in nothing: every failure, a damaged file's included, is a PlatformError whose
// message names the file. A damaged file may still make the underlying library run without end;
// callers that must finish put a time limit around the whole read.
class AccessFile
{
public:
    // Fails when the file is missing, is no Access file or cannot be opened.
    explicit AccessFile(const QString& path);
    ~AccessFile();

    AccessFile(const AccessFile&) = delete;
    AccessFile& operator=(const AccessFile&) = delete;

    // The user tables, in catalogue order.
    QStringList tables() const;
    // The columns of `table` (named as tables() gives it), in their order.
    std::vector<Column> columns(const QString& table) const;
    // How many rows `table` says it holds; a damaged file may hold fewer or more.
    qint64 declaredRowCount(const QString& table) const;
    // Every row of `table` in storage order, with the values of the named columns in that order;
    // `row` is called once per row.
    using RowReader = std::function<void(std::span<const Value> row)>;
    void readRows(const QString& table, const QStringList& columnNames, const RowReader& row) const;

    QString fileName() const { return name; }

private:
    struct Handle;
    QString name; // the file's name, for messages
    std::unique_ptr<Handle> handle;
};

} // namespace sonmetra::jet
