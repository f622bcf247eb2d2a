// The watch over modal windows nobody answers. It fails the test that runs beside it, so each
// window is opened in a child test program of its own and the child's verdict is read: a question
// left unanswered fails its test fast, a window that asks nothing stays open as long as it must.

#include "support/ModalDriver.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QProgressDialog>
#include <QTest>

#include <map>
#include <memory>

namespace {

// Run with this argument and a kind of window, the test program is the child.
const char childArgument[] = "--under-watch";

// Opens one kind of modal window and leaves it to the watch.
class UnderWatch : public QObject
{
    Q_OBJECT

public:
    explicit UnderWatch(QString kind) : kind(std::move(kind)) {}

private slots:
    void leftOpen()
    {
        if (kind == QLatin1String("question")) {
            QMessageBox box(QMessageBox::Question, QStringLiteral("Delete"),
                            QStringLiteral("Delete the group?"),
                            QMessageBox::Yes | QMessageBox::No);
            box.exec();
            return;
        }
        std::unique_ptr<QDialog> window;
        if (kind == QLatin1String("progress")) {
            auto progress = std::make_unique<QProgressDialog>(QStringLiteral("Preparing pages"),
                                                              QStringLiteral("Cancel"), 0, 100);
            progress->setValue(50);
            window = std::move(progress);
        } else {
            window = std::make_unique<QDialog>();
            new QLabel(QStringLiteral("Please wait"), window.get());
        }
        window->setWindowModality(Qt::ApplicationModal);
        window->show();
        // Open well past the time a question may stand, as the watch measures it.
        QTest::qWait(2 * sonmetra::test::UnansweredModalMs);
        QVERIFY(window->isVisible());
    }

private:
    const QString kind;
};

class ModalWatchTest : public QObject
{
    Q_OBJECT

private slots:
    // The children run side by side; each row reads the verdict of its own.
    void initTestCase()
    {
        for (const char* kind : {"question", "progress", "buttonless"}) {
            auto child = std::make_unique<QProcess>();
            child->setProcessChannelMode(QProcess::MergedChannels);
            child->start(QCoreApplication::applicationFilePath(),
                         {QLatin1String(childArgument), QLatin1String(kind)});
            children.emplace(QLatin1String(kind), std::move(child));
        }
    }

    void verdict_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("fails");
        QTest::newRow("a question nobody answers") << "question" << true;
        QTest::newRow("a progress window") << "progress" << false;
        QTest::newRow("a window without buttons") << "buttonless" << false;
    }

    void verdict()
    {
        QFETCH(QString, kind);
        QFETCH(bool, fails);
        QProcess& child = *children.at(kind);
        QVERIFY(child.waitForFinished(-1));
        const QString output = QString::fromUtf8(child.readAll());
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QVERIFY2((child.exitCode() != 0) == fails, qPrintable(output));
        QVERIFY2(output.contains(QLatin1String("that the test does not answer stayed open")) ==
                     fails,
                 qPrintable(output));
        if (fails)
            QVERIFY2(output.contains(QLatin1String("title \"Delete\", text \"Delete the group?\"")),
                     qPrintable(output));
    }

private:
    std::map<QString, std::unique_ptr<QProcess>> children;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], childArgument) == 0) {
        UnderWatch test(QString::fromLocal8Bit(argv[2]));
        return QTest::qExec(&test, 1, argv);
    }
    ModalWatchTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ModalWatchTest.moc"
