/*
 * Runs the separate import program as a child process and turns its ending into a single message.
 * runImport passes the source and destination files and reads the child's standard output line by
 * line. Lines starting with "progress " drive a progress window that shows only after a delay, and
 * all other lines are gathered as the summary. A local event loop waits until the child finishes
 * or fails to start, and Cancel kills it. The outcome is then judged in a fixed order: failed
 * start, cancel, crash, non-zero exit, and success, the only case that returns imported as true.
 */
#include "storage/ImportRun.h"

#include "platform/i18n/Language.h"

#include "platform/ui/MessageService.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QProcess>
#include <QProgressDialog>
#include <QTimer>

#include <algorithm>
#include <limits>

#include <sys/resource.h>

namespace sonmetra::storage {

namespace {

// An import this quick finishes before a window could be read; a longer one shows its progress.
constexpr int ProgressDelayMs = 500;
// The title of every import message and of the progress window.
QString importTitle()
{
    return QCoreApplication::translate("sonmetra::storage", "Import");
}

// Messages are errors unless the caller names another icon.
void tell(const QString& text, ui::MessageIcon icon = ui::MessageIcon::Error)
{
    ui::showMessage(text, importTitle(), icon);
}

} // namespace

QString importProgram()
{
    // Looked for beside the running executable, not on the search path.
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("sonmetra-import"));
}

// Each failure tells its reason and returns an empty outcome. Only a normal exit with code 0
// returns true with the collected summary.
ImportOutcome runImport(QWidget* parent, const QString& program, const QString& source,
                        const QString& destination)
{
    // Only the file's name appears in the messages, not its folder.
    const QString name = QFileInfo(source).fileName();
    QProcess child;
    child.setProgram(program);
    // The child speaks the viewer's language: its summary and its reasons are shown here.
    child.setArguments({source, QStringLiteral("--db"), destination, QStringLiteral("--progress"),
                        QStringLiteral("--lang"), i18n::languageName()});
    // A child that crashes on a malformed file leaves no core file in the operator's data folder.
    child.setChildProcessModifier([] {
        // Soft and hard limit are both zero, so the child cannot raise it again; Qt runs this in
        // the child before the program starts.
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
    });

    // The range 0 to 100 takes the child's progress values as given.
    QProgressDialog progress(
        QCoreApplication::translate("sonmetra::storage", "Importing the groups of %1…").arg(name),
        QCoreApplication::translate("sonmetra::storage", "Cancel"), 0, 100, parent);
    progress.setObjectName(QStringLiteral("dlgImportProgress"));
    progress.setWindowTitle(importTitle());
    progress.setAccessibleName(QCoreApplication::translate("sonmetra::storage", "Import progress"));
    progress.setAccessibleDescription(
        QCoreApplication::translate(
            "sonmetra::storage",
            "How far the import of %1 has come; Cancel ends it, importing nothing")
            .arg(name));
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setAutoClose(false);
    // Reaching 100 neither hides nor resets the window; it stays until it is hidden after the
    // loop.
    progress.setAutoReset(false);
    // The window shows when the timer below says so, not by the dialog's own estimate.
    progress.setMinimumDuration(std::numeric_limits<int>::max());
    // Leaves the bar without a value, -1, which is why showLater raises it to at least 0 before
    // showing.
    progress.reset();

    QString summary;
    QByteArray pending;
    bool cancelled = false;
    QEventLoop loop;
    QTimer showLater;
    showLater.setSingleShot(true);
    QObject::connect(&showLater, &QTimer::timeout, &progress, [&progress] {
        // A progress line that arrived before the window showed has already set the value, and max
        // keeps it.
        progress.setValue(std::max(progress.value(), 0));
        progress.show();
    });
    QObject::connect(&child, &QProcess::readyReadStandardOutput, &progress, [&] {
        // Output arrives in arbitrary chunks; pending keeps a partial line until its newline
        // comes, so "progress 4" and then "2\n" make one line that sets 42.
        pending += child.readAllStandardOutput();
        for (qsizetype end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
            const QString line = QString::fromUtf8(pending.left(end));
            pending.remove(0, end + 1);
            // mid(9) skips "progress "; a value that is not a number sets 0.
            if (line.startsWith(QLatin1String("progress ")))
                progress.setValue(line.mid(9).toInt());
            else
                summary += line + QLatin1Char('\n');
        }
    });
    QObject::connect(&progress, &QProgressDialog::canceled, &child, [&] {
        // Set before the kill, so the ending is reported as a cancellation rather than as the
        // crash a killed process shows.
        cancelled = true;
        child.kill();
    });
    QObject::connect(&child, &QProcess::finished, &loop, &QEventLoop::quit);
    // Only a failed start ends the wait here, since finished never follows it; other errors are
    // followed by finished.
    QObject::connect(&child, &QProcess::errorOccurred, &loop, [&loop](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart)
            loop.quit();
    });

    // The child's standard input is never written; its output is only read.
    child.start(QIODevice::ReadOnly);
    showLater.start(ProgressDelayMs);
    loop.exec();
    // A quick import stops the timer before the window ever appears.
    showLater.stop();
    progress.hide();

    if (child.error() == QProcess::FailedToStart) {
        tell(QCoreApplication::translate(
                 "sonmetra::storage",
                 "%1 could not be imported: the program %2 could not be started (%3).")
                 .arg(name, QDir::toNativeSeparators(program), child.errorString()));
        return {};
    }
    // Checked before the crash status, since a killed child also ends as a crash.
    if (cancelled) {
        tell(QCoreApplication::translate("sonmetra::storage",
                                         "The import of %1 was cancelled; nothing was imported.")
                 .arg(name),
             ui::MessageIcon::Information);
        return {};
    }
    if (child.exitStatus() == QProcess::CrashExit) {
        tell(QCoreApplication::translate(
                 "sonmetra::storage",
                 "The import of %1 stopped unexpectedly; nothing was imported, and "
                 "%1 was not changed.")
                 .arg(name));
        return {};
    }
    if (child.exitCode() != 0) {
        const QString prefix = QStringLiteral("sonmetra-import: ");
        // Standard error is read only once the child has failed. "sonmetra-import: no groups"
        // becomes "no groups", and an empty reason becomes, for example, "the import ended with
        // status 3".
        QString reason = QString::fromUtf8(child.readAllStandardError()).trimmed();
        if (reason.startsWith(prefix))
            reason = reason.mid(prefix.size());
        if (reason.isEmpty())
            reason =
                QCoreApplication::translate("sonmetra::storage", "the import ended with status %1")
                    .arg(child.exitCode());
        tell(QCoreApplication::translate("sonmetra::storage", "%1 could not be imported:\r\n%2")
                 .arg(name, reason));
        return {};
    }
    // Trimming drops the newline after the last summary line.
    return {true, summary.trimmed()};
}

QString chooseImportSource(QWidget* parent)
{
    // Starts in the working folder, where the program's own database file is; the filter lists
    // both cases of each extension.
    QFileDialog chooser(
        parent, QCoreApplication::translate("sonmetra::storage", "Import Groups"),
        QDir::currentPath(),
        QCoreApplication::translate("sonmetra::storage",
                                    "Access and Sonmetra databases (*.mdb *.accdb *.MDB "
                                    "*.ACCDB);;All files (*)"));
    chooser.setObjectName(QStringLiteral("dlgImportSource"));
    chooser.setAccessibleName(
        QCoreApplication::translate("sonmetra::storage", "Database to import"));
    chooser.setAccessibleDescription(QCoreApplication::translate(
        "sonmetra::storage", "An old Access database or another Sonmetra database whose groups are "
                             "added to this one"));
    // Only an existing file can be chosen.
    chooser.setFileMode(QFileDialog::ExistingFile);
    chooser.setAcceptMode(QFileDialog::AcceptOpen);
    // An empty string tells the caller nothing was chosen.
    if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty())
        return {};
    return chooser.selectedFiles().front();
}

void showImportSummary(const QString& summary)
{
    // The child's summary is shown as given, under the Import title.
    tell(summary, ui::MessageIcon::Information);
}

} // namespace sonmetra::storage
