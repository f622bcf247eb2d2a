#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace sonmetra {

// One running viewer per user and executable file name. The lock and the socket lie in a folder
// that belongs to the user alone (userFolder()), so other accounts neither see nor block them. The
// first start holds a kernel lock on a file named after its own executable (file name only, upper
// case) and listens for later starts; a later start asks it to come forward and then ends. The
// kernel frees the lock when its holder ends, however it ends, so no start ever removes or replaces
// another's lock file or socket. Copies under other file names do not see each other.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    enum class Outcome
    {
        // No other instance runs: this one holds the lock and answers later starts.
        First,
        // Another instance runs and has come forward: this start ends.
        OtherCameForward,
        // Another instance holds the lock but did not answer in time: this start ends.
        OtherNotAnswering,
        // Neither: failure() says why, for the user.
        Failed
    };
    Q_ENUM(Outcome)

    // How long a later start waits for the running instance's answer.
    static constexpr int AnswerTimeoutMs = 3000;

    explicit SingleInstance(const QString& key, int answerTimeoutMs = AnswerTimeoutMs,
                            QObject* parent = nullptr);
    ~SingleInstance() override;

    // The key of the executable at this path: its file name in upper case, so that starts through
    // different directories or letter cases of the same name meet.
    static QString keyFor(const QString& executablePath);

    // The key for this process: keyFor() of its own executable.
    static QString keyForThisProcess();

    // The folder that holds the locks and sockets: "sonmetra" in the user's runtime folder
    // (XDG_RUNTIME_DIR), or in the user's cache folder where no runtime folder of this user is
    // set. It must belong to this user, and only the user may enter it.
    static QString userFolder();

    Outcome outcome() const { return m_outcome; }
    bool isFirst() const { return m_outcome == Outcome::First; }
    // Why this start cannot run, for the user: set when the outcome is Failed or
    // OtherNotAnswering.
    QString failure() const { return m_failure; }
    // The running instance's process and working folder, as it wrote them when it started: set
    // when the outcome is OtherCameForward or OtherNotAnswering (0 and empty where unknown).
    qint64 otherProcessId() const { return m_otherProcessId; }
    QString otherWorkingFolder() const { return m_otherWorkingFolder; }

    // In the first instance: called on the GUI thread whenever a later start asks for it.
    void setActivationHandler(std::function<void()> handler);

private:
    void start(const QString& folder, int answerTimeoutMs);
    bool takeLock();
    QString writeOwn();
    void readOther();
    bool askFirstToComeForward(int timeoutMs) const;
    void serve();

    QString m_key;
    QString m_serverName;
    QString m_lockPath;
    int m_lockFile = -1;
    Outcome m_outcome = Outcome::Failed;
    QString m_failure;
    qint64 m_otherProcessId = 0;
    QString m_otherWorkingFolder;
    std::unique_ptr<QLocalServer> m_server;
    std::function<void()> m_onActivate;
};

// What the first instance does when a later start asks for it: a minimised window comes back in
// the state it was minimised from (maximised stays maximised), then it is shown on top with focus.
void bringForward(QWidget& window);

// What a start that is not the first tells the user, on standard error and in a message box: why
// it cannot tell, that the running viewer does not answer, or, when that viewer came forward from
// another working folder, which folder (its Sm.mdb is the one SAVE and LOAD use). Returns the
// program's exit status: 0 when the running viewer came forward, 1 otherwise.
int reportLaterStart(const SingleInstance& instance);

} // namespace sonmetra
