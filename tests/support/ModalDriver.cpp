#include "support/ModalDriver.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace sonmetra::test {

void whenModalOpens(std::function<void(QWidget&)> drive)
{
    auto* timer = new QTimer(QApplication::instance());
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, drive = std::move(drive)] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            drive(*modal);
        }
    });
    timer->start();
}

} // namespace sonmetra::test
