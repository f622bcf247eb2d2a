#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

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

} // namespace sonmetra::test
