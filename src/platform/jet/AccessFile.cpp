/*
 * Reads an Access database through libmdb and checks what libmdb returns, so that a damaged file
 * raises a PlatformError naming the file. The constructor checks the signature and file size
 * itself, then opens the file with libmdb and keeps the handle and page count in Handle. Every
 * query goes through Handle, which looks up a user table by name and reads and checks its
 * definition. readRows then maps the wanted column names to indices, fetches each row and cracks
 * it again to find each field's bytes. It decodes those bytes by column type and, at the end,
 * compares the number of rows read with the number the table declares.
 */
#include "platform/jet/AccessFile.h"

#include "platform/error/PlatformError.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <cmath>
#include <cstring>

// libmdb's header uses glib's types without including glib itself.
#include <glib.h>

#include <mdbtools.h>

namespace sonmetra::jet {

namespace {

// A row's start on a page carries two flags in its top bits.
constexpr int RowOffsetMask = 0x1fff;
// No page holds more rows than this (libmdb refuses row numbers above it).
constexpr qint64 MostRowsPerPage = 1000;

QString shortName(const QString& path)
{
    return QFileInfo(path).fileName();
}

// Gives the Access name of a type for messages; an unknown code becomes "type N" with its number.
QString typeName(int type)
{
    switch (type) {
    case MDB_BOOL:
        return QStringLiteral("Yes/No");
    case MDB_BYTE:
        return QStringLiteral("Byte");
    case MDB_INT:
        return QStringLiteral("Integer");
    case MDB_LONGINT:
        return QStringLiteral("Long Integer");
    case MDB_MONEY:
        return QStringLiteral("Currency");
    case MDB_FLOAT:
        return QStringLiteral("Single");
    case MDB_DOUBLE:
        return QStringLiteral("Double");
    case MDB_DATETIME:
        return QStringLiteral("Date/Time");
    case MDB_TEXT:
        return QStringLiteral("Text");
    case MDB_MEMO:
        return QStringLiteral("Memo");
    case MDB_NUMERIC:
        return QStringLiteral("Decimal");
    default:
        return QStringLiteral("type %1").arg(type);
    }
}

// Yes/No, Currency and Decimal columns fall to Other here, as does any code not listed.
ColumnKind kindOf(int type)
{
    switch (type) {
    case MDB_BYTE:
    case MDB_INT:
    case MDB_LONGINT:
        return ColumnKind::Integer;
    case MDB_FLOAT:
        return ColumnKind::Single;
    case MDB_DOUBLE:
        return ColumnKind::Double;
    case MDB_DATETIME:
        return ColumnKind::DateTime;
    case MDB_TEXT:
    case MDB_MEMO:
        return ColumnKind::Text;
    default:
        return ColumnKind::Other;
    }
}

// The fixed size a column's stored value must have; 0 for texts, whose size varies.
int storedSize(int type)
{
    // readRows compares this with each field's size, so an 8-byte Double stored in 4 bytes counts
    // as damage.
    switch (type) {
    case MDB_BYTE:
        return 1;
    case MDB_INT:
        return 2;
    case MDB_LONGINT:
    case MDB_FLOAT:
        return 4;
    case MDB_DOUBLE:
    case MDB_DATETIME:
        return 8;
    default:
        return 0;
    }
}

// Lets a TableDef free its definition even when damaged() throws part-way through a read.
struct TableDefDeleter
{
    void operator()(MdbTableDef* table) const { mdb_free_tabledef(table); }
};
using TableDef = std::unique_ptr<MdbTableDef, TableDefDeleter>;

// Frees the text that mdb_col_to_string returns.
struct GFreeDeleter
{
    void operator()(char* text) const { g_free(text); }
};

} // namespace

// The whole part counts days from 1899-12-30 and the fraction's absolute value counts seconds
// after midnight. For example, 2.5 gives 1900-01-01 12:00 and -1.25 gives 1899-12-29 06:00. A
// fraction that rounds up to 86400 seconds rolls over into the next day.
QDateTime dateTimeOfDays(double days)
{
    const double whole = std::trunc(days);
    const auto seconds = std::llround(std::fabs(days - whole) * 86400.0);
    const QDate date = QDate(1899, 12, 30).addDays(static_cast<qint64>(whole));
    return QDateTime(date, QTime(0, 0)).addSecs(seconds);
}

// Shared by every query: the libmdb handle, the page count that bounds the sanity checks, and the
// file name used in messages.
struct AccessFile::Handle
{
    MdbHandle* mdb = nullptr;
    qint64 pages = 0;
    QString name;

    // Handle exists before mdb_open runs, so when the constructor throws early mdb is still null
    // and nothing is closed.
    ~Handle()
    {
        if (mdb)
            mdb_close(mdb);
    }

    [[noreturn]] void damaged(const QString& what) const
    {
        throw PlatformError(
            QCoreApplication::translate("sonmetra::jet", "%1 is damaged: %2.").arg(name, what));
    }

    // The catalogue entry of a user table, by name (Access compares names without case).
    MdbCatalogEntry* tableEntry(const QString& table) const
    {
        // The first match wins; a later table whose name differs only in case is never found.
        MdbCatalogEntry* found = nullptr;
        forEachTable([&](MdbCatalogEntry* entry, const QString& entryName) {
            if (!found && entryName.compare(table, Qt::CaseInsensitive) == 0)
                found = entry;
        });
        if (!found)
            throw PlatformError(
                QCoreApplication::translate("sonmetra::jet", "%1 has no table [%2].")
                    .arg(name, table));
        return found;
    }

    template <typename Visit> void forEachTable(Visit visit) const
    {
        // The catalogue is read again on every call, and each of tables(), columns(),
        // declaredRowCount() and readRows() starts with this read.
        GPtrArray* catalog = mdb_read_catalog(mdb, MDB_TABLE);
        if (!catalog)
            damaged(
                QCoreApplication::translate("sonmetra::jet", "its list of tables cannot be read"));
        // Each entry is one row of the catalogue table, and no page holds more than so many.
        const guint entries = catalog->len;
        // For example, a 10-page file may list at most 10000 catalogue entries.
        if (qint64(entries) > pages * MostRowsPerPage)
            damaged(QCoreApplication::translate("sonmetra::jet",
                                                "its list of tables is longer than the file"));
        for (guint k = 0; k < entries; ++k) {
            auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(catalog, k));
            if (!entry || entry->object_type != MDB_TABLE || mdb_is_system_table(entry))
                continue;
            // A name must be non-empty and end within its fixed array; entries that fail this are
            // skipped rather than reported.
            const auto nameLength = ::strnlen(entry->object_name, sizeof(entry->object_name));
            if (nameLength == 0 || nameLength == sizeof(entry->object_name))
                continue;
            // Page 0 or any page at or past the page count cannot hold a table definition.
            if (entry->table_pg == 0 || qint64(entry->table_pg) >= pages)
                damaged(QCoreApplication::translate(
                    "sonmetra::jet", "a table's definition lies beyond the end of the file"));
            visit(entry, QString::fromUtf8(entry->object_name, qsizetype(nameLength)));
        }
    }

    // The definition of a table with its columns, checked for what the rows are read by.
    TableDef definition(const QString& table) const
    {
        MdbCatalogEntry* entry = tableEntry(table);
        TableDef def(mdb_read_table(entry));
        if (!def)
            damaged(QCoreApplication::translate("sonmetra::jet",
                                                "the definition of table [%1] cannot be read")
                        .arg(table));
        GPtrArray* columns = mdb_read_columns(def.get());
        // The column list must be the one stored in the definition and must have the declared
        // number of entries.
        if (!columns || def->columns != columns || columns->len != def->num_cols)
            damaged(QCoreApplication::translate("sonmetra::jet",
                                                "the columns of table [%1] cannot be read")
                        .arg(table));
        for (guint k = 0; k < columns->len; ++k) {
            const auto* column = static_cast<const MdbColumn*>(g_ptr_array_index(columns, k));
            // Later code reads column names with QString::fromUtf8 and no length, which relies on
            // every name being terminated inside its array.
            if (!column || ::strnlen(column->name, sizeof(column->name)) == sizeof(column->name))
                damaged(QCoreApplication::translate("sonmetra::jet",
                                                    "a column of table [%1] cannot be read")
                            .arg(table));
        }
        return def;
    }
};

// name is set before anything can throw, so every message from the constructor can name the file.
AccessFile::AccessFile(const QString& path)
    : name(shortName(path)), handle(std::make_unique<Handle>())
{
    handle->name = name;
    const QFileInfo info(path);
    if (!info.exists())
        throw PlatformError(
            QCoreApplication::translate("sonmetra::jet", "%1 was not found.").arg(path));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw PlatformError(
            QCoreApplication::translate("sonmetra::jet", "%1 could not be read (%2).")
                .arg(name, file.errorString()));
    // This reads 0x15 bytes: the 15-byte signature starts at offset 4, and the byte at 0x14
    // selects the page size.
    const QByteArray head = file.read(0x15);
    const QByteArray signature = head.mid(4, 15);
    if (signature != "Standard Jet DB" && signature != "Standard ACE DB")
        throw PlatformError(
            QCoreApplication::translate("sonmetra::jet", "%1 is not an Access database.")
                .arg(name));
    // Jet 3 files are made of 2 KiB pages, later ones of 4 KiB pages.
    const qint64 pageSize = head.size() > 0x14 && head.at(0x14) == 0 ? 2048 : 4096;
    // The file must hold at least two whole pages. For example, with 2048-byte pages a 10240-byte
    // file has 5 pages, while a 10000-byte file is refused.
    if (info.size() < 2 * pageSize || info.size() % pageSize != 0)
        handle->damaged(
            QCoreApplication::translate("sonmetra::jet", "it ends part-way through (%1 bytes)")
                .arg(info.size()));
    handle->pages = info.size() / pageSize;
    // The file is closed before libmdb opens it by path on its own.
    file.close();

    handle->mdb = mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS);
    // libmdb's own idea of the page size must match the one taken from the header, otherwise the
    // page count would be wrong.
    if (!handle->mdb || !handle->mdb->fmt || handle->mdb->fmt->pg_size != pageSize)
        throw PlatformError(
            QCoreApplication::translate("sonmetra::jet",
                                        "%1 is an Access database of a kind that cannot be read.")
                .arg(name));
}

// Defined here, where Handle is a complete type, so the unique_ptr can destroy it.
AccessFile::~AccessFile() = default;

QStringList AccessFile::tables() const
{
    QStringList names;
    // Names come out in catalogue order, with system tables and unreadable names already left out.
    handle->forEachTable([&](MdbCatalogEntry*, const QString& table) { names << table; });
    return names;
}

std::vector<Column> AccessFile::columns(const QString& table) const
{
    const TableDef def = handle->definition(table);
    std::vector<Column> result;
    for (guint k = 0; k < def->columns->len; ++k) {
        const auto* column = static_cast<const MdbColumn*>(g_ptr_array_index(def->columns, k));
        result.push_back({QString::fromUtf8(column->name), kindOf(column->col_type),
                          typeName(column->col_type)});
    }
    return result;
}

qint64 AccessFile::declaredRowCount(const QString& table) const
{
    // Reads and checks the whole definition again on each call.
    return handle->definition(table)->num_rows;
}

void AccessFile::readRows(const QString& table, const QStringList& columnNames,
                          const RowReader& row) const
{
    const TableDef def = handle->definition(table);
    MdbHandle* mdb = handle->mdb;
    std::vector<int> wanted;
    // Names match without regard to case, and the same column may be asked for twice. An unknown
    // name throws before any row is read.
    for (const QString& columnName : columnNames) {
        int found = -1;
        for (guint k = 0; k < def->columns->len && found < 0; ++k) {
            const auto* column = static_cast<const MdbColumn*>(g_ptr_array_index(def->columns, k));
            if (columnName.compare(QString::fromUtf8(column->name), Qt::CaseInsensitive) == 0)
                found = int(k);
        }
        if (found < 0)
            throw PlatformError(
                QCoreApplication::translate("sonmetra::jet", "%1: table [%2] has no column %3.")
                    .arg(name, table, columnName));
        wanted.push_back(found);
    }

    const qint64 pageSize = mdb->fmt->pg_size;
    const qint64 mostRows = handle->pages * MostRowsPerPage;
    // One slot for every column of the table, as mdb_crack_row fills them all.
    std::vector<MdbField> fields(def->num_cols);
    // The same vector is refilled for each row, so any value the callback keeps must be copied
    // before the next row arrives.
    std::vector<Value> values(wanted.size());
    qint64 rows = 0;
    mdb_rewind_table(def.get());
    while (mdb_fetch_row(def.get())) {
        // This bounds the loop by the file's size in case libmdb keeps returning rows.
        if (++rows > mostRows)
            handle->damaged(
                QCoreApplication::translate("sonmetra::jet",
                                            "table [%1] has more rows than the file has room for")
                    .arg(table));
        // The row just read is cracked again here: libmdb keeps no NULL flag for a text, and
        // an empty text must not read as NULL.
        int start = 0;
        size_t size = 0;
        // The code treats cur_row minus one as the row just fetched; a cur_row of 0 means no row
        // can be located.
        if (def->cur_row == 0 || mdb_find_row(mdb, int(def->cur_row) - 1, &start, &size) != 0)
            handle->damaged(
                QCoreApplication::translate("sonmetra::jet", "a row of table [%1] cannot be found")
                    .arg(table));
        // Drops the two flag bits, keeping the offset in the low 13 bits.
        start &= RowOffsetMask;
        if (mdb_crack_row(def.get(), start, size, fields.data()) < 0)
            handle->damaged(
                QCoreApplication::translate("sonmetra::jet", "a row of table [%1] cannot be read")
                    .arg(table));
        for (std::size_t k = 0; k < wanted.size(); ++k) {
            const MdbField& field = fields[std::size_t(wanted[k])];
            const auto* column =
                static_cast<const MdbColumn*>(g_ptr_array_index(def->columns, guint(wanted[k])));
            Value& value = values[k];
            // Reset on every row, so a NULL field never keeps the previous row's value.
            value.type = Value::Type::Null;
            if (field.is_null)
                continue;
            const int type = column->col_type;
            const int fixed = storedSize(type);
            // A field must lie wholly inside the page buffer, and a fixed-size type must have
            // exactly its size; for example, a Long Integer of 2 bytes is rejected.
            if (field.start < 0 || field.siz < 0 || field.start + qint64(field.siz) > pageSize ||
                (fixed != 0 && field.siz != fixed))
                handle->damaged(
                    QCoreApplication::translate("sonmetra::jet",
                                                "a value of %1 in table [%2] lies outside its row")
                        .arg(QString::fromUtf8(column->name), table));
            const unsigned char* bytes = mdb->pg_buf + field.start;
            switch (type) {
            case MDB_BYTE:
                value.type = Value::Type::Integer;
                // Byte values are unsigned, so they read as 0 to 255.
                value.integer = bytes[0];
                break;
            case MDB_INT:
                value.type = Value::Type::Integer;
                value.integer = qFromLittleEndian<qint16>(bytes);
                break;
            case MDB_LONGINT:
                value.type = Value::Type::Integer;
                value.integer = qFromLittleEndian<qint32>(bytes);
                break;
            case MDB_FLOAT:
                value.type = Value::Type::Single;
                value.single = mdb_get_single(mdb->pg_buf, field.start);
                break;
            case MDB_DOUBLE:
                value.type = Value::Type::Double;
                value.number = mdb_get_double(mdb->pg_buf, field.start);
                break;
            case MDB_DATETIME:
                value.type = Value::Type::DateTime;
                value.number = mdb_get_double(mdb->pg_buf, field.start);
                break;
            case MDB_TEXT:
            case MDB_MEMO: {
                value.type = Value::Type::Text;
                value.text.clear();
                // An empty text stays Text with an empty value and does not become Null.
                if (field.siz == 0)
                    break;
                // A memo field shorter than its header cannot hold the pointer to its text.
                if (type == MDB_MEMO && field.siz < MDB_MEMO_OVERHEAD)
                    handle->damaged(QCoreApplication::translate(
                                        "sonmetra::jet", "a text of %1 in table [%2] is cut short")
                                        .arg(QString::fromUtf8(column->name), table));
                const std::unique_ptr<char, GFreeDeleter> text(
                    mdb_col_to_string(mdb, mdb->pg_buf, field.start, type, field.siz));
                if (!text)
                    handle->damaged(
                        QCoreApplication::translate("sonmetra::jet",
                                                    "a text of %1 in table [%2] cannot be read")
                            .arg(QString::fromUtf8(column->name), table));
                value.text = QString::fromUtf8(text.get());
                break;
            }
            default:
                // This is a plain PlatformError, not damage, and it is raised only for a non-NULL
                // value, so a NULL Currency value still reads as Null.
                throw PlatformError(
                    QCoreApplication::translate(
                        "sonmetra::jet", "%1: column %2 of table [%3] holds %4 values, which this "
                                         "program does not read.")
                        .arg(name, QString::fromUtf8(column->name), table, typeName(type)));
            }
        }
        row(values);
    }
    // This check runs only after every row has gone to the callback, so a caller sees all of a
    // short table's rows before the error.
    if (rows != qint64(def->num_rows))
        handle->damaged(QCoreApplication::translate(
                            "sonmetra::jet", "table [%1] holds %2 rows, of which %3 could be read")
                            .arg(table)
                            .arg(def->num_rows)
                            .arg(rows));
}

} // namespace sonmetra::jet
