/*
 * Helpers for the storage tests. DatabaseFolder switches the working directory to a new folder
 * holding a freshly created Sm.mdb and switches back when destroyed. execute and rows each open a
 * short-lived SQLite connection to that relative file name, so they read what the dialog wrote.
 * tabOrder, parameterFormOf and expectParameterForm check the parameter dialog's captions, layout
 * and Tab order.
 */
#include "StorageFixture.h"

#include "platform/ui/SpinField.h"
#include "storage/ParameterFields.h"
#include "storage/TimeEdit.h"
#include "storage/groups/Schema.h"
#include "support/Controls.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

namespace sonmetra::test {

namespace {

// The name is relative, so it points into whichever folder DatabaseFolder has made current.
const QString FileName = QStringLiteral("Sm.mdb");

// Runs `work` on a connection of the test's own, removed again before returning, so that it
// never holds the file while the program wants it.
template <typename Work> QString withDatabase(Work work)
{
    // The connection name is fixed. The inner block destroys the QSqlDatabase handle before
    // removeDatabase, because Qt wants no handle left alive when a connection is removed.
    const QString name = QStringLiteral("storage-test");
    QString result;
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        database.setDatabaseName(FileName);
        // If the file cannot be opened, the open error text becomes the result. Callers treat any
        // non-empty result as a failure or as data to compare.
        result = database.open() ? work(database) : database.lastError().text();
        database.close();
    }
    QSqlDatabase::removeDatabase(name);
    return result;
}

} // namespace

// The old working directory is saved before the change so the destructor can return to it.
DatabaseFolder::DatabaseFolder() : previous(QDir::currentPath())
{
    // If the temporary folder could not be made or entered, valid stays false and no database is
    // created.
    valid = folder.isValid() && QDir::setCurrent(folder.path());
    if (valid)
        storage::createDatabase(FileName);
}

DatabaseFolder::~DatabaseFolder()
{
    // Members are destroyed only after this body, so the working directory has already left the
    // folder by then.
    QDir::setCurrent(previous);
}

QString execute(const QStringList& statements)
{
    // Execution stops at the first failing statement and returns its error. Statements that
    // already ran stay applied, because there is no transaction.
    return withDatabase([&statements](QSqlDatabase& database) {
        for (const QString& statement : statements) {
            QSqlQuery query(database);
            if (!query.exec(statement))
                return query.lastError().text();
        }
        return QString();
    });
}

QString rows(const QString& statement)
{
    // For example, rows (1,1,12.3) and (1,2,8.05) give "1,1,12.3|1,2,8.05". A query with no rows
    // gives an empty string, and a NULL field gives "NULL".
    return withDatabase([&statement](QSqlDatabase& database) {
        QSqlQuery query(database);
        if (!query.exec(statement))
            return query.lastError().text();
        QStringList lines;
        while (query.next()) {
            QStringList fields;
            for (int i = 0; i < query.record().count(); ++i) {
                const QVariant value = query.value(i);
                fields.append(value.isNull() ? QStringLiteral("NULL") : value.toString());
            }
            lines.append(fields.join(QLatin1Char(',')));
        }
        return lines.join(QLatin1Char('|'));
    });
}

// The walk follows the focus chain once around, back to first. It keeps only Tab-focusable widgets
// that share first's parent.
QList<QWidget*> tabOrder(QWidget* first)
{
    QList<QWidget*> order;
    QWidget* w = first;
    do {
        if ((w->focusPolicy() & Qt::TabFocus) && w->parentWidget() == first->parentWidget())
            order << w;
        w = w->nextInFocusChain();
    } while (w != first);
    return order;
}

storage::ParameterForm parameterFormOf(const QWidget& dialog)
{
    storage::ParameterForm form;
    form.btnQuit = control<QPushButton>(dialog, "btnQuit");
    form.edtTime = control<storage::TimeEdit>(dialog, "edtTime");
    form.edtVel = control<ui::SpinField>(dialog, "edtVel");
    form.edtSen = control<QComboBox>(dialog, "edtSen");
    form.edtMat = control<QLineEdit>(dialog, "edtMat");
    form.edtRem = control<QLineEdit>(dialog, "edtRem");
    form.btnSave = control<QPushButton>(dialog, "btnSave");
    form.Label1 = labelOf(*form.edtTime);
    form.Label2 = labelOf(*form.edtVel);
    form.Label3 = labelOf(*form.edtSen);
    form.Label4 = labelOf(*form.edtMat);
    form.Label5 = labelOf(*form.edtRem);
    return form;
}

void expectParameterForm(const QWidget& dialog, const QStringList& captions)
{
    // Each label is found by labelOf from its field, and captions must hold at least five entries.
    const storage::ParameterForm form = parameterFormOf(dialog);
    const QList<QLabel*> labels{form.Label1, form.Label2, form.Label3, form.Label4, form.Label5};
    const QList<QWidget*> fields{form.edtTime, form.edtVel, form.edtSen, form.edtMat, form.edtRem};
    QCOMPARE(form.btnQuit->text(), QStringLiteral("Quit"));
    QCOMPARE(form.btnSave->text(), QStringLiteral("Save"));
    for (qsizetype i = 0; i < labels.size(); ++i) {
        QCOMPARE(labels[i]->text(), captions[i]);
        QCOMPARE(labels[i]->buddy(), fields[i]);
        // The whole caption is in view, beside its field, not under it.
        QVERIFY(labels[i]->geometry().right() < fields[i]->x());
        QCOMPARE(labels[i]->width(), labels[i]->sizeHint().width());
        QVERIFY(fields[i]->geometry().right() < dialog.width());
    }
    // Wide enough for a whole date and time.
    QVERIFY(form.edtTime->width() >= form.edtTime->sizeHint().width());
    // Tab goes from Quit through the five fields in order and ends on Save.
    QCOMPARE(tabOrder(form.btnQuit),
             (QList<QWidget*>{form.btnQuit, form.edtTime, form.edtVel, form.edtSen, form.edtMat,
                              form.edtRem, form.btnSave}));
}

} // namespace sonmetra::test
