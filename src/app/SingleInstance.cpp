#include "app/SingleInstance.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTextStream>
#include <QThread>
#include <QWidget>

#include "platform/ui/ErrorGuard.h"
#include "platform/ui/MessageService.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace sonmetra {

namespace {

constexpr char ActivateRequest[] = "activate\n";
constexpr char ActivatedReply[] = "activated\n";

constexpr QFile::Permissions OwnerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
constexpr QFile::Permissions Others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                      QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;

// A later start tries the lock again this often while it waits for the holder's answer.
constexpr int RetryMs = 50;
// The holder's process number and working folder fit in this many bytes.
constexpr qsizetype HolderTextLimit = 64 * 1024;

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

QString notAnswering(qint64 processId)
{
    const QString process =
        processId > 0 ? QStringLiteral(" (process %1)").arg(processId) : QString();
    return QStringLiteral("Sonmetra is already running for this user%1, but it does not answer. "
                          "Wait until it does, or end it, and start Sonmetra again.")
        .arg(process);
}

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

SingleInstance::~SingleInstance()
{
    // The socket goes before the lock: once the lock is free, the socket's name belongs to the
    // next start, and closing the server removes the file of that name.
    m_server.reset();
    if (m_lockFile >= 0)
        ::close(m_lockFile);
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
    m_lockPath = dir.filePath(m_key + QStringLiteral(".lock"));

    // The holder may have just taken the lock and not listen yet, or may end while this start
    // waits: the lock is tried again between the questions, until the holder answers or the time
    // is up.
    const QDeadlineTimer deadline(answerTimeoutMs);
    while (!takeLock()) {
        if (!m_failure.isEmpty())
            return;
        if (deadline.hasExpired()) {
            readOther();
            m_outcome = Outcome::OtherNotAnswering;
            m_failure = notAnswering(m_otherProcessId);
            return;
        }
        if (askFirstToComeForward(int(deadline.remainingTime()))) {
            readOther();
            m_outcome = Outcome::OtherCameForward;
            return;
        }
        QThread::msleep(qBound(0, int(deadline.remainingTime()), RetryMs));
    }
    m_failure = writeOwn();
    if (m_failure.isEmpty())
        serve();
}

bool SingleInstance::takeLock()
{
    if (m_lockFile < 0) {
        m_lockFile = ::open(QFile::encodeName(m_lockPath).constData(),
                            O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (m_lockFile < 0) {
            m_failure = cannotTell(QStringLiteral("the lock file %1 cannot be opened (%2).")
                                       .arg(m_lockPath, systemError()));
            return false;
        }
    }
    if (::flock(m_lockFile, LOCK_EX | LOCK_NB) == 0)
        return true;
    if (errno != EWOULDBLOCK && errno != EINTR)
        m_failure = cannotTell(QStringLiteral("the lock file %1 cannot be locked (%2).")
                                   .arg(m_lockPath, systemError()));
    return false;
}

// The holder's process number and working folder, for a later start to tell the user.
QString SingleInstance::writeOwn()
{
    const QByteArray own = QByteArray::number(QCoreApplication::applicationPid()) + '\n' +
                           QFile::encodeName(QDir::currentPath());
    if (::ftruncate(m_lockFile, 0) != 0 ||
        ::pwrite(m_lockFile, own.constData(), size_t(own.size()), 0) != own.size())
        return cannotTell(QStringLiteral("the lock file %1 cannot be written (%2).")
                              .arg(m_lockPath, systemError()));
    return {};
}

void SingleInstance::readOther()
{
    QByteArray other(HolderTextLimit, Qt::Uninitialized);
    const ssize_t got = ::pread(m_lockFile, other.data(), size_t(other.size()), 0);
    other.truncate(qMax<ssize_t>(got, 0));
    const qsizetype lineEnd = other.indexOf('\n');
    if (lineEnd < 0)
        return;
    m_otherProcessId = other.left(lineEnd).toLongLong();
    m_otherWorkingFolder = QFile::decodeName(other.mid(lineEnd + 1));
}

bool SingleInstance::askFirstToComeForward(int timeoutMs) const
{
    const QDeadlineTimer deadline(timeoutMs);
    const auto remaining = [&deadline] { return int(deadline.remainingTime()); };
    QLocalSocket socket;
    socket.connectToServer(m_serverName);
    if (!socket.waitForConnected(remaining()))
        return false;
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
    // A socket left by a holder that ended without closing it: holding the lock, no one else
    // owns the name now.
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

int reportLaterStart(const SingleInstance& instance)
{
    QString text;
    switch (instance.outcome()) {
    case SingleInstance::Outcome::First:
        return 0;
    case SingleInstance::Outcome::OtherCameForward: {
        const QString here = QDir::currentPath();
        const QString there = instance.otherWorkingFolder();
        if (there.isEmpty() || there == here)
            return 0;
        text = QStringLiteral("Sonmetra is already running in the folder %1, and its window has "
                              "come forward. It saves to and loads from the Sm.mdb in that folder, "
                              "not the one in %2.")
                   .arg(QDir::toNativeSeparators(there), QDir::toNativeSeparators(here));
        QTextStream(stderr) << "sonmetra: " << text << Qt::endl;
        ui::showMessage(text, QString::fromLatin1(ui::ApplicationTitle),
                        ui::MessageIcon::Information);
        return 0;
    }
    case SingleInstance::Outcome::OtherNotAnswering:
    case SingleInstance::Outcome::Failed:
        QTextStream(stderr) << "sonmetra: " << instance.failure() << Qt::endl;
        ui::showDefaultError(instance.failure());
        return 1;
    }
    return 1;
}

} // namespace sonmetra
