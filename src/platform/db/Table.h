#pragma once

#include <QString>
#include <QVariant>

#include <vector>

namespace sonmetra::db {

class Connection;

// The kind a declared field needs its column to be; widths and sizes are not compared.
enum class FieldKind
{
    Integer,
    DateTime,
    Text,
};

struct FieldDef
{
    QString name; // the column's name
    FieldKind kind;
    QString displayLabel; // names the field in messages; the name when empty
};

// A table opened directly by its plain name, all rows in primary-key order, with a current row
// that can be edited, posted, cancelled and deleted; every change is written to the file at once.
// The rows are read once when the table opens and kept in step with what is written.
class Table
{
public:
    Table(Connection& connection, QString tableName, std::vector<FieldDef> fields);

    // Reads the rows. Before that, each declared field is matched with its column by kind:
    // "<objectName>: Type mismatch for field '<label>', expecting: <kind> actual: <column type>"
    // or "<objectName>: Field '<label>' not found" (PlatformError). `objectName` names the table
    // in those messages.
    void open(const QString& objectName);
    void close();
    bool isOpen() const { return opened; }

    int rowCount() const;
    // -1 when the table is empty or closed.
    int currentRow() const { return current; }
    void setCurrentRow(int row);

    // A declared field of the current row; null for NULL and when there is no current row.
    QVariant value(const QString& field) const;
    // A field of any row, for showing the rows.
    QVariant value(int row, const QString& field) const;

    // Deletes the current row in the file and here; the current row moves to the neighbour.
    void deleteCurrent();

    // Begins an edit of the current row, or of a new empty row when there is none.
    void edit();
    bool isEditing() const { return editing; }
    // While editing: the value the field will be written with.
    void setValue(const QString& field, const QVariant& value);
    // Writes the edited row; a refusal throws PlatformError and leaves the edit open.
    void post();
    void cancel();

    const std::vector<FieldDef>& fields() const { return declared; }

private:
    Connection& connection;
    QString table;
    std::vector<FieldDef> declared;
    struct Row
    {
        qint64 rowId = 0;
        std::vector<QVariant> values; // in the order of `declared`
    };
    std::vector<Row> rows;
    Row pending;
    bool pendingIsNew = false;
    int current = -1;
    bool opened = false;
    bool editing = false;

    int fieldIndex(const QString& field) const;
};

} // namespace sonmetra::db
