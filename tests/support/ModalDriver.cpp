#include "support/ModalDriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace sonmetra::test {

namespace {

struct Watch
{
    // The modal window on top when last looked, and for how long it has been.
    QPointer<QWidget> modal;
    QElapsedTimer openFor;
    // The modal windows a whenModalOpens() hand works on right now, innermost last.
    std::vector<QPointer<QWidget>> driven;
};

Watch& watch()
{
    static Watch instance;
    return instance;
}

QString textOf(QWidget& modal)
{
    QStringList parts;
    if (const auto* box = qobject_cast<QMessageBox*>(&modal)) {
        parts << box->text() << box->informativeText();
    } else {
        for (const QLabel* label : modal.findChildren<QLabel*>())
            if (label->isVisible())
                parts << label->text();
    }
    parts.removeAll(QString());
    return parts.join(QStringLiteral(" | "));
}

// A question waits for someone to answer it; a window that only shows progress, or has no button
// to press, goes away by itself when its work is done, however long a loaded machine takes.
bool awaitsAnswer(const QWidget& modal)
{
    if (qobject_cast<const QProgressDialog*>(&modal))
        return false;
    const QList<QAbstractButton*> buttons = modal.findChildren<QAbstractButton*>();
    return std::any_of(buttons.begin(), buttons.end(),
                       [](const QAbstractButton* button) { return button->isVisible(); });
}

void fail(QWidget& modal)
{
    const QString message =
        QStringLiteral("A modal %1 that the test does not answer stayed open %2 ms: title \"%3\", "
                       "text \"%4\"")
            .arg(QString::fromLatin1(modal.metaObject()->className()))
            .arg(UnansweredModalMs)
            .arg(modal.windowTitle(), textOf(modal));
    QTest::qFail(message.toUtf8().constData(), __FILE__, __LINE__);
    // Ends its modal loop, so that the test goes on to its end now.
    if (auto* dialog = qobject_cast<QDialog*>(&modal))
        dialog->done(QDialog::Rejected);
    else
        modal.hide();
}

void look()
{
    Watch& w = watch();
    QWidget* modal = QApplication::activeModalWidget();
    const bool driven = std::find(w.driven.begin(), w.driven.end(), modal) != w.driven.end();
    if (!modal || driven || !awaitsAnswer(*modal)) {
        w.modal = nullptr;
        return;
    }
    if (modal != w.modal) {
        w.modal = modal;
        w.openFor.start();
        return;
    }
    if (w.openFor.elapsed() >= UnansweredModalMs) {
        w.modal = nullptr;
        fail(*modal);
    }
}

} // namespace

void whenModalOpens(std::function<void(QWidget&)> drive)
{
    auto* timer = new QTimer(QApplication::instance());
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, drive = std::move(drive)] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            std::vector<QPointer<QWidget>>& driven = watch().driven;
            driven.emplace_back(modal);
            drive(*modal);
            driven.pop_back();
        }
    });
    timer->start();
}

void watchUnansweredModals()
{
    // Started from the application's constructor; the application is whole by the first look.
    auto* timer = new QTimer(QCoreApplication::instance());
    timer->setInterval(100);
    QObject::connect(timer, &QTimer::timeout, timer, [] {
        if (qobject_cast<QApplication*>(QCoreApplication::instance()))
            look();
    });
    timer->start();
}

} // namespace sonmetra::test
