#pragma once

#include <QString>

class QWidget;

namespace sonmetra::storage {

// sonmetra-import beside the viewer's own program, where the build and the package put it.
QString importProgram();

struct ImportOutcome
{
    bool imported = false;
    QString summary; // the program's summary, when it imported
};

// Runs `program SOURCE --db DESTINATION --progress` as a child process, so that a malformed
// source can never take the viewer down: a progress window with Cancel (which ends the child,
// and with it its transaction) appears once the import takes longer than half a second. A child
// that cannot start, crashes, is cancelled or refuses is told to the operator through the message
// service, naming SOURCE; the destination is then as it was.
ImportOutcome runImport(QWidget* parent, const QString& program, const QString& source,
                        const QString& destination);

// Import…: the database whose groups the operator wants added, an Access or a Sonmetra one,
// picked in a file dialog; empty when cancelled.
QString chooseImportSource(QWidget* parent);

// The summary of an import that finished, shown to the operator.
void showImportSummary(const QString& summary);

} // namespace sonmetra::storage
