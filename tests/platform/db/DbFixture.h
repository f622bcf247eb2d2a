#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace sonmetra::db::test {

// A fresh temporary folder made the working folder for the fixture's lifetime, so that a
// Connection's plain "Sm.mdb" lands there.
class WorkFolder
{
public:
    WorkFolder();
    ~WorkFolder();

    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    bool isValid() const { return valid; }
    QString path() const { return folder.path(); }
    QString filePath(const QString& name) const { return folder.filePath(name); }

private:
    QTemporaryDir folder;
    QString previous;
    bool valid = false;
};

// Runs the statements on the file through a connection of its own (which creates a missing
// file), outside the connection under test. Empty on success, otherwise the engine's message.
QString executeOn(const QString& file, const QStringList& statements);
// Sm.mdb in the working folder from the schema, then the extra statements.
QString createDatabase(const QStringList& statements = {});

// The rows of a statement as "a,b|c,d", NULL as "NULL"; on failure the engine's message.
QString rowsOf(const QString& file, const QString& statement);

} // namespace sonmetra::db::test
