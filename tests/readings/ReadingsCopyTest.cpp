// Copying from the readings view: the whole data set as tab-separated text by Ctrl+C or the
// context menu, the chart as a picture, and the menu as a screen reader meets it.

#include "platform/ui/BarChart.h"
#include "readings/DataSession.h"
#include "readings/ReadingsView.h"
#include "support/Controls.h"
#include "support/Records.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMenu>
#include <QTest>

#include <memory>

using namespace sonmetra;

namespace {

// 23 readings over three pages, each as the gauge sends it: hundredths of a millimetre.
const QList<quint16> ThreePages = {0,    805,  1230,  65535, 100,  1,    9999,  10000,
                                   550,  1002, 997,   314,   271,  10,   25000, 123,
                                   4560, 707,  60001, 99,    3333, 2020, 1000};

// Each line is the reading's number, a tab, then millimetres with two decimals: 805 hundredths
// gives "2\t8.05" and 65535 gives "4\t655.35". The text opens with a header line and ends with a
// newline.
const QString ThreePagesText = QStringLiteral("No.\tThickness (mm)\n"
                                              "1\t0.00\n"
                                              "2\t8.05\n"
                                              "3\t12.30\n"
                                              "4\t655.35\n"
                                              "5\t1.00\n"
                                              "6\t0.01\n"
                                              "7\t99.99\n"
                                              "8\t100.00\n"
                                              "9\t5.50\n"
                                              "10\t10.02\n"
                                              "11\t9.97\n"
                                              "12\t3.14\n"
                                              "13\t2.71\n"
                                              "14\t0.10\n"
                                              "15\t250.00\n"
                                              "16\t1.23\n"
                                              "17\t45.60\n"
                                              "18\t7.07\n"
                                              "19\t600.01\n"
                                              "20\t0.99\n"
                                              "21\t33.33\n"
                                              "22\t20.20\n"
                                              "23\t10.00\n");

// What the clipboard holds before a copy: a copy that should not happen must leave it.
const QString Untouched = QStringLiteral("left by another program");

// Converts hundredths to millimetres as floats: 1230 becomes 12.30f.
LoadedGroup groupOfHundredths(const QList<quint16>& hundredths)
{
    LoadedGroup group;
    for (quint16 h : hundredths)
        group.readings.push_back(float(h) / 100.0f);
    return group;
}

enum class Copy
{
    ControlC,
    MenuByRightClick,
    MenuByMenuKey
};

} // namespace

Q_DECLARE_METATYPE(Copy)

class TestReadingsCopy : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Each test gets a fresh session and view, so no state carries over between tests.
        session = std::make_unique<readings::DataSession>(6);
        view = std::make_unique<readings::ReadingsView>(*session);
        view->resize(803, 500);
        view->show();
        // The window must be active before key clicks can reach the view.
        QVERIFY(QTest::qWaitForWindowActive(view.get()));
        // Seeds the clipboard so a test can tell that no copy took place.
        QGuiApplication::clipboard()->setText(Untouched);
    }

    void cleanup()
    {
        // Closes any menu a test left open before the view it belongs to is destroyed.
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        view.reset();
        session.reset();
    }

    // Every reading of the set is copied, whichever page is shown and however it came.
    void copiesTheWholeDataSet_data()
    {
        QTest::addColumn<QList<quint16>>("hundredths");
        QTest::addColumn<bool>("live");
        QTest::addColumn<int>("pagesForward");
        QTest::addColumn<Copy>("copy");
        QTest::addColumn<QString>("text");

        QTest::newRow("loaded, first page, Ctrl+C")
            << ThreePages << false << 0 << Copy::ControlC << ThreePagesText;
        // Thirteen steps forward is more than the three pages hold, so the view sits on the last
        // page.
        QTest::newRow("loaded, paged to the end, Ctrl+C")
            << ThreePages << false << 13 << Copy::ControlC << ThreePagesText;
        QTest::newRow("loaded, right click, Copy")
            << ThreePages << false << 5 << Copy::MenuByRightClick << ThreePagesText;
        // Live readings are copied in full as well, here through the Menu key.
        QTest::newRow("live, Menu key, Copy")
            << ThreePages << true << 0 << Copy::MenuByMenuKey << ThreePagesText;
        QTest::newRow("one live reading") << QList<quint16>{1230} << true << 0 << Copy::ControlC
                                          << QStringLiteral("No.\tThickness (mm)\n1\t12.30\n");
    }

    void copiesTheWholeDataSet()
    {
        QFETCH(QList<quint16>, hundredths);
        QFETCH(bool, live);
        QFETCH(int, pagesForward);
        QFETCH(Copy, copy);
        QFETCH(QString, text);

        if (live) {
            session->startLiveReadings();
            for (quint16 h : hundredths)
                session->appendLiveReading(static_cast<float>(h / 100.0));
        } else {
            session->takeLoadedGroup(groupOfHundredths(hundredths));
            for (int i = 0; i < pagesForward; ++i)
                session->pageForward();
        }
        switch (copy) {
        case Copy::ControlC:
            QTest::keyClick(view.get(), Qt::Key_C, Qt::ControlModifier);
            break;
        case Copy::MenuByRightClick:
            choose(rightClickOnChart(), QStringLiteral("Copy"));
            break;
        case Copy::MenuByMenuKey:
            QTest::keyClick(view.get(), Qt::Key_Menu);
            choose(openMenu(), QStringLiteral("Copy"));
            break;
        }
        QCOMPARE(QGuiApplication::clipboard()->text(), text);
        // Copying shows nothing new and moves nothing.
        QCOMPARE(QApplication::activePopupWidget(), nullptr);
        // Count is unchanged, so copying added and removed nothing.
        QCOMPARE(session->DataRec().Count, hundredths.size());
    }

    // Pasted into a spreadsheet, the text is two columns: every line holds exactly one tab.
    void pastesAsTwoColumns()
    {
        session->takeLoadedGroup(groupOfHundredths(ThreePages));
        QTest::keyClick(view.get(), Qt::Key_C, Qt::ControlModifier);
        const QStringList lines = QGuiApplication::clipboard()->text().split(QLatin1Char('\n'));
        // 23 readings plus the header, plus the empty piece after the final newline, make 25
        // parts.
        QCOMPARE(lines.size(), ThreePages.size() + 2);
        QVERIFY(lines.last().isEmpty());
        // The last, empty part is skipped; every other line has exactly one tab.
        for (qsizetype i = 0; i + 1 < lines.size(); ++i)
            QCOMPARE(lines[i].count(QLatin1Char('\t')), 1);
    }

    // With no readings, Copy is greyed out and neither it nor Ctrl+C touches the clipboard; the
    // chart can still be copied.
    void emptyDataSetCopiesNothing_data()
    {
        QTest::addColumn<bool>("emptiedAfterReadings");
        QTest::newRow("right after start") << false;
        QTest::newRow("cleared") << true;
    }

    void emptyDataSetCopiesNothing()
    {
        QFETCH(bool, emptiedAfterReadings);
        if (emptiedAfterReadings) {
            session->takeLoadedGroup(groupOfHundredths(ThreePages));
            session->clear();
        }
        // With nothing to copy, Ctrl+C must leave the seeded text in place.
        QTest::keyClick(view.get(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), Untouched);

        QMenu* menu = rightClickOnChart();
        QVERIFY(menu);
        QVERIFY(!entry(menu, QStringLiteral("Copy"))->isEnabled());
        QVERIFY(entry(menu, QStringLiteral("Copy chart"))->isEnabled());
        // Clicking the greyed Copy entry must do nothing.
        choose(menu, QStringLiteral("Copy"));
        QCOMPARE(QGuiApplication::clipboard()->text(), Untouched);
        menu->close();

        // The same menu's Copy action becomes enabled once a reading arrives, without the menu
        // being reopened.
        session->takeLoadedGroup(groupOfHundredths({805}));
        QVERIFY(entry(menu, QStringLiteral("Copy"))->isEnabled());
    }

    void copyChartCopiesThePicture()
    {
        session->takeLoadedGroup(groupOfHundredths(ThreePages));
        auto* chart = test::control<ui::BarChart>(*view, "Chart1");
        choose(rightClickOnChart(), QStringLiteral("Copy chart"));
        const QImage picture = QGuiApplication::clipboard()->image();
        QVERIFY(!picture.isNull());
        // The picture is in device pixels: the widget's size times its device pixel ratio.
        QCOMPARE(picture.size(), chart->size() * chart->devicePixelRatio());
        // The grab is converted to the picture's format so the comparison looks only at pixels.
        QCOMPARE(picture, chart->grab().toImage().convertToFormat(picture.format()));
    }

    // Both keys that open a context menu open the view's menu, at the chart.
    void menuKeys_data()
    {
        QTest::addColumn<QKeyCombination>("key");
        QTest::newRow("Menu") << QKeyCombination(Qt::Key_Menu);
        QTest::newRow("Shift+F10") << QKeyCombination(Qt::ShiftModifier, Qt::Key_F10);
    }

    void menuKeys()
    {
        QFETCH(QKeyCombination, key);
        // The combination is split into key and modifiers for keyClick.
        QTest::keyClick(view.get(), key.key(), key.keyboardModifiers());
        QMenu* menu = openMenu();
        QVERIFY(menu);
        const auto* chart = test::control<ui::BarChart>(*view, "Chart1");
        // The menu's top-left corner must lie inside the chart's rectangle on screen.
        QVERIFY(QRect(chart->mapToGlobal(QPoint(0, 0)), chart->size()).contains(menu->pos()));
    }

    // A screen reader finds the menu's entries by their captions, with Ctrl+C as Copy's shortcut
    // and Copy's greyed state.
    void menuForScreenReaders()
    {
        QMenu* menu = rightClickOnChart();
        QVERIFY(menu);
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(menu);
        QVERIFY(list);
        QCOMPARE(list->role(), QAccessible::PopupMenu);
        // Exactly two entries: Copy first, then Copy chart.
        QCOMPARE(list->childCount(), 2);
        QAccessibleInterface* copy = list->child(0);
        QAccessibleInterface* copyChart = list->child(1);
        QCOMPARE(copy->role(), QAccessible::MenuItem);
        QCOMPARE(copy->text(QAccessible::Name), QStringLiteral("Copy"));
        // Copy's shortcut must be the platform's native text for the standard Copy sequence.
        QCOMPARE(copy->text(QAccessible::Accelerator),
                 QKeySequence(QKeySequence::Copy).toString(QKeySequence::NativeText));
        // Copy starts greyed out because init() leaves the session empty.
        QVERIFY(copy->state().disabled);
        QCOMPARE(copyChart->text(QAccessible::Name), QStringLiteral("Copy chart"));
        QVERIFY(!copyChart->state().disabled);
        QVERIFY(!copy->state().invisible);
        QVERIFY(!copyChart->state().invisible);
        menu->close();

        session->takeLoadedGroup(groupOfHundredths({805}));
        menu = rightClickOnChart();
        // Once a reading has arrived, the reopened menu reports Copy as enabled.
        QVERIFY(!QAccessible::queryAccessibleInterface(menu)->child(0)->state().disabled);
    }

private:
    std::unique_ptr<readings::DataSession> session;
    std::unique_ptr<readings::ReadingsView> view;

    // The open popup menu, if any.
    static QMenu* openMenu() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }

    // A right click in the middle of the chart, through the window as the mouse makes it.
    QMenu* rightClickOnChart()
    {
        const auto* chart = test::control<ui::BarChart>(*view, "Chart1");
        // The view is top-level, so view coordinates are also window coordinates. Press and
        // release go to the window handle, passing through the window as real mouse input does.
        const QPoint at = chart->mapTo(view.get(), chart->rect().center());
        QTest::mousePress(view->windowHandle(), Qt::RightButton, {}, at);
        QTest::mouseRelease(view->windowHandle(), Qt::RightButton, {}, at);
        return openMenu();
    }

    static QAction* entry(QMenu* menu, const QString& text)
    {
        for (QAction* action : menu->actions())
            if (action->text() == text)
                return action;
        // qFatal ends the whole run when no entry has this caption, so the function never returns
        // without an action.
        qFatal("The menu has no entry %s", qPrintable(text));
    }

    // Clicks the menu's entry with this caption.
    static void choose(QMenu* menu, const QString& text)
    {
        // A failing QVERIFY returns only from this helper, so no click is attempted on a null
        // menu.
        QVERIFY(menu);
        // Clicks the centre of the entry's rectangle within the menu.
        QTest::mouseClick(menu, Qt::LeftButton, {},
                          menu->actionGeometry(entry(menu, text)).center());
    }
};

QTEST_MAIN(TestReadingsCopy)
#include "ReadingsCopyTest.moc"
