#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class QWidget;

namespace sonmetra::storage {
struct ParameterForm;
} // namespace sonmetra::storage

namespace sonmetra::test {

// A fresh folder made the working folder while it lives, holding an empty Sm.mdb made by the
// program's own schema.
class DatabaseFolder
{
public:
    DatabaseFolder();
    ~DatabaseFolder();

    DatabaseFolder(const DatabaseFolder&) = delete;
    DatabaseFolder& operator=(const DatabaseFolder&) = delete;

    bool isValid() const { return valid; }

private:
    QTemporaryDir folder;
    QString previous;
    bool valid = false;
};

// Runs statements on Sm.mdb over a connection of the test's own (which creates a missing file),
// closed again at once. Empty on success, otherwise the engine's message.
QString execute(const QStringList& statements);

// The rows of a statement on Sm.mdb as "a,b|c,d", NULL as "NULL"; on failure the engine's
// message.
QString rows(const QString& statement);

// The dialog's own controls in tab order, without the parts they are built of.
QList<QWidget*> tabOrder(QWidget* first);

// The parameter form of a Save Data or Modify Parameters dialog: its controls found by object
// name and its captions by the field each names, as a screen reader finds them.
storage::ParameterForm parameterFormOf(const QWidget& dialog);

// The parameter form of a dialog as the operator meets it: the five rows with these captions,
// each label naming its field and standing whole beside it, the fields inside the dialog, the
// date and time wide enough to show whole, and the tab order from Quit through the rows to Save.
// Reports through QTest; the caller checks QTest::currentTestFailed().
void expectParameterForm(const QWidget& dialog, const QStringList& captions);

} // namespace sonmetra::test
