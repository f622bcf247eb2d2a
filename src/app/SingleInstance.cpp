#include "app/SingleInstance.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <QWidget>

#include <unistd.h>

namespace sonmetra {

namespace {

constexpr char ActivateRequest[] = "activate\n";
constexpr char ActivatedReply[] = "activated\n";

constexpr QFile::Permissions OwnerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
constexpr QFile::Permissions Others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                      QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;

QString cannotTell(const QString& reason)
{
    return QStringLiteral("Sonmetra cannot tell whether it is already running: %1").arg(reason);
}

bool belongsToThisUser(const QFileInfo& info)
{
    return info.exists() && info.ownerId() == ::geteuid();
}

// Creates the folder, owner only, or checks the one that is there. Returns why it cannot be used,
// or the empty text.
QString prepareFolder(const QString& folder)
{
    QDir().mkpath(QFileInfo(folder).path());
    QDir().mkdir(folder, OwnerOnly);
    const QFileInfo info(folder);
    if (!info.isDir())
        return cannotTell(QStringLiteral("the folder %1 cannot be created.").arg(folder));
    if (!belongsToThisUser(info))
        return cannotTell(QStringLiteral("the folder %1 belongs to another account.").arg(folder));
    if ((info.permissions() & Others) && !QFile::setPermissions(folder, OwnerOnly))
        return cannotTell(QStringLiteral("other accounts can enter the folder %1.").arg(folder));
    return {};
}

} // namespace

SingleInstance::SingleInstance(const QString& key, int answerTimeoutMs, QObject* parent)
    : QObject(parent), m_key(key)
{
    start(userFolder(), answerTimeoutMs);
}

QString SingleInstance::keyFor(const QString& executablePath)
{
    return QFileInfo(executablePath).fileName().toUpper();
}

QString SingleInstance::keyForThisProcess()
{
    return keyFor(QCoreApplication::applicationFilePath());
}

QString SingleInstance::userFolder()
{
    const QString runtimePath = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QFileInfo runtime(runtimePath);
    // A runtime folder of another account (left in the environment by su, say) is not ours.
    const bool ownRuntime = !runtimePath.isEmpty() && runtime.isAbsolute() && runtime.isDir() &&
                            belongsToThisUser(runtime);
    const QString base =
        ownRuntime ? runtime.absoluteFilePath()
                   : QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    return QDir(base).filePath(QStringLiteral("sonmetra"));
}

void SingleInstance::start(const QString& folder, int answerTimeoutMs)
{
    m_failure = prepareFolder(folder);
    if (!m_failure.isEmpty())
        return;
    const QDir dir(folder);
    m_serverName = dir.filePath(m_key + QStringLiteral(".socket"));
    m_lock = std::make_unique<QLockFile>(dir.filePath(m_key + QStringLiteral(".lock")));
    // A lock is stale when its process has ended (QLockFile checks that itself), never by its age.
    m_lock->setStaleLockTime(0);

    // A lock that cannot be taken is asked to come forward. When it does not answer, its holder
    // is hung, is another program under a re-used process id, or is a run of another account
    // whose socket this user cannot reach: its lock blocks no one. Removing the file needs only
    // this user's folder, whoever owns it and whatever holds it open. Should the lock still not
    // be taken, another start took it over at the same moment, and it answers once it runs.
    for (bool removed = false; !takeLock(); removed = true) {
        if (!m_failure.isEmpty())
            return;
        if (askFirstToComeForward(answerTimeoutMs)) {
            m_outcome = Outcome::OtherCameForward;
            return;
        }
        if (removed) {
            m_failure = cannotTell(
                QStringLiteral("the lock file %1 is held by a process that does not answer, and "
                               "it cannot be removed.")
                    .arg(m_lock->fileName()));
            return;
        }
        QFile::remove(m_lock->fileName());
    }
    serve();
}

bool SingleInstance::takeLock()
{
    if (m_lock->tryLock(0))
        return true;
    if (m_lock->error() != QLockFile::LockFailedError)
        m_failure = cannotTell(
            QStringLiteral("the lock file %1 cannot be written.").arg(m_lock->fileName()));
    return false;
}

bool SingleInstance::askFirstToComeForward(int timeoutMs) const
{
    const QDeadlineTimer deadline(timeoutMs);
    const auto remaining = [&deadline] { return int(deadline.remainingTime()); };
    QLocalSocket socket;
    socket.connectToServer(m_serverName);
    // A first instance that has just taken the lock may not listen yet.
    while (!socket.waitForConnected(remaining())) {
        const bool mayStillCome = socket.error() == QLocalSocket::ServerNotFoundError ||
                                  socket.error() == QLocalSocket::ConnectionRefusedError;
        if (!mayStillCome || deadline.hasExpired())
            return false;
        QThread::msleep(50);
        socket.connectToServer(m_serverName);
    }
    socket.write(ActivateRequest);
    if (!socket.waitForBytesWritten(remaining()))
        return false;
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(remaining()))
            return false;
    }
    return socket.readLine() == ActivatedReply;
}

void SingleInstance::serve()
{
    m_server = std::make_unique<QLocalServer>();
    // The socket of a run that ended; the lock says no other run owns it now.
    QLocalServer::removeServer(m_serverName);
    if (!m_server->listen(m_serverName)) {
        m_failure = cannotTell(QStringLiteral("later starts cannot reach it at %1: %2.")
                                   .arg(m_serverName, m_server->errorString()));
        return;
    }
    m_outcome = Outcome::First;
    connect(m_server.get(), &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
                if (!socket->canReadLine())
                    return;
                if (socket->readLine() == ActivateRequest) {
                    if (m_onActivate)
                        m_onActivate();
                    socket->write(ActivatedReply);
                    socket->flush();
                }
            });
        }
    });
}

void SingleInstance::setActivationHandler(std::function<void()> handler)
{
    m_onActivate = std::move(handler);
}

void bringForward(QWidget& window)
{
    // Clearing only the minimised bit keeps a maximised or full-screen window as it was.
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.activateWindow();
}

} // namespace sonmetra
