// Copying from the main window as its operator does: keys pressed wherever the focus rests, the
// readings or the chart on the clipboard, and the window left as it was.

#include "app/MainWindow.h"
#include "platform/serial/Clock.h"
#include "platform/ui/SwitchLight.h"
#include "readings/DataSession.h"
#include "readings/ReadingsView.h"
#include "support/Records.h"
#include "support/WindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMap>
#include <QMenu>
#include <QTest>

#include <memory>

using namespace sonmetra;

namespace {

// What the clipboard holds before a copy: a copy that should not happen must leave it.
const QString Untouched = QStringLiteral("left by another program");

// Where each shown control of the window stands.
QMap<QString, QRect> shownControls(const QWidget& window)
{
    QMap<QString, QRect> shown;
    for (const QWidget* widget : window.findChildren<QWidget*>()) {
        if (!widget->isWindow() && widget->isVisible())
            shown.insert(widget->objectName() + QLatin1Char('@') +
                             QString::number(quintptr(widget), 16),
                         QRect(widget->mapTo(&window, QPoint(0, 0)), widget->size()));
    }
    return shown;
}

} // namespace

class TestClipboard : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        window = std::make_unique<TfrmMain>(clock);
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QGuiApplication::clipboard()->setText(Untouched);
    }

    void cleanup()
    {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        window.reset();
    }

    // Ctrl+C copies the readings wherever the focus rests in the window, the key reaching the
    // window itself or the command button with the focus.
    void controlC_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<bool>("toTheButton");
        QTest::newRow("LIMIT, key to the window") << "btnLimit" << false;
        QTest::newRow("LIMIT, key to the button") << "btnLimit" << true;
        QTest::newRow("CONN, key to the button") << "btnComm" << true;
        QTest::newRow("an arrow, key to it") << "ArrowUp" << true;
    }

    void controlC()
    {
        QFETCH(QString, focus);
        QFETCH(bool, toTheButton);
        test::sessionOf(*window).takeLoadedGroup(test::ascendingGroup(23));
        auto* control = window->findChild<QWidget*>(focus);
        QVERIFY(control);
        control->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), control);
        QTest::keyClick(toTheButton ? control : window.get(), Qt::Key_C, Qt::ControlModifier);
        const QStringList lines = QGuiApplication::clipboard()->text().split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 25);
        QCOMPARE(lines.front(), QStringLiteral("No.\tThickness (mm)"));
        QCOMPARE(lines[1], QStringLiteral("1\t1.00"));
        QCOMPARE(lines[23], QStringLiteral("23\t23.00"));
        QCOMPARE(QApplication::focusWidget(), control);
    }

    void controlCWithNoReadingsCopiesNothing()
    {
        test::control<ui::SwitchLight>(*window, "btnLimit")->setFocus();
        QTest::keyClick(window.get(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), Untouched);
    }

    // The Menu key opens the view's menu from a command button; its Copy chart puts the chart on
    // the clipboard. No control moves, grows or appears on the way.
    void menuKeyAndCopyChartLeaveTheWindowAsItWas()
    {
        test::sessionOf(*window).takeLoadedGroup(test::ascendingGroup(23));
        readings::ReadingsView* view = test::viewOf(*window);
        const QRect viewPlace = view->geometry();
        const QMap<QString, QRect> before = shownControls(*window);
        QCOMPARE(window->size(), QSize(803, 524));
        QCOMPARE(viewPlace.topLeft(), QPoint(0, 0));
        QCOMPARE(viewPlace.width(), window->width());
        QCOMPARE(viewPlace.bottom() + 1, test::control<QWidget>(*window, "StatusBar")->y());

        auto* save = test::control<ui::SwitchLight>(*window, "btnSave");
        save->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), save);
        QTest::keyClick(save, Qt::Key_Menu);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QCOMPARE(menu->parentWidget(), view);
        QAction* copyChart = nullptr;
        for (QAction* action : menu->actions())
            if (action->text() == QStringLiteral("Copy chart"))
                copyChart = action;
        QVERIFY(copyChart);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(copyChart).center());
        QCOMPARE(QApplication::activePopupWidget(), nullptr);
        const QWidget* chart = test::control<QWidget>(*window, "Chart1");
        QCOMPARE(QGuiApplication::clipboard()->image().size(),
                 chart->size() * chart->devicePixelRatio());

        QTest::keyClick(window.get(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(window->size(), QSize(803, 524));
        QCOMPARE(view->geometry(), viewPlace);
        QCOMPARE(shownControls(*window), before);
    }

private:
    serial::VirtualClock clock;
    std::unique_ptr<TfrmMain> window;
};

QTEST_MAIN(TestClipboard)
#include "ClipboardTest.moc"
