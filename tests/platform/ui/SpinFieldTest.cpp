// The four-digit velocity field: what it reads, what it shows, its arrows and when it can be left.

#include "platform/ui/SpinField.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

using sonmetra::ui::SpinField;

namespace {

// Replaces the field's text the way an operator does: select all, delete, type.
void retype(SpinField& field, const QString& typed)
{
    field.selectAll();
    QTest::keyClick(&field, Qt::Key_Backspace);
    QTest::keyClicks(&field, typed);
}

// A shown, active window with the field first and another control after it.
struct Window
{
    QWidget window;
    // The members are initialized in declaration order, so window exists before these children are
    // parented to it. As children they are deleted with it.
    SpinField* field = new SpinField(&window);
    QLineEdit* next = new QLineEdit(&window);

    Window()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(field);
        layout->addWidget(next);
        // The window is shown and activated so that focus moves really happen. The tests still
        // wait until it is actually active.
        window.show();
        window.activateWindow();
        field->setFocus();
    }
};

} // namespace

class SpinFieldTest : public QObject
{
    Q_OBJECT

private slots:
    void readsTheTypedNumber_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("value");
        // Reading does not clamp: 0500 comes back as 500, even though 1000 is the smallest value
        // shown.
        QTest::newRow("leading zero: not brought into range") << "0500" << 500;
        QTest::newRow("zero") << "0000" << 0;
        // An empty field reads as the minimum, 1000.
        QTest::newRow("empty reads as the minimum") << "" << 1000;
        QTest::newRow("in range") << "5920" << 5920;
        QTest::newRow("maximum") << "9999" << 9999;
        QTest::newRow("unfinished") << "500" << 500;
    }

    void readsTheTypedNumber()
    {
        QFETCH(QString, typed);
        SpinField field;
        field.setValue(5000);
        retype(field, typed);
        QCOMPARE(field.text(), typed);
        QTEST(field.value(), "value");
    }

    void showsFourDigitsInRange_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("shown");
        // setValue clamps to the range 1000 to 9999 before showing, so anything below shows 1000
        // and anything above shows 9999.
        QTest::newRow("zero") << 0 << "1000";
        QTest::newRow("below") << 999 << "1000";
        QTest::newRow("negative") << -5920 << "1000";
        QTest::newRow("in range") << 5920 << "5920";
        QTest::newRow("above") << 10000 << "9999";
        QTest::newRow("largest stored") << 32767 << "9999";
    }

    void showsFourDigitsInRange()
    {
        QFETCH(int, value);
        QFETCH(QString, shown);
        SpinField field;
        field.setValue(value);
        QCOMPARE(field.text(), shown);
        // After clamping, value() agrees with the shown text, not with the number that was passed
        // in.
        QCOMPARE(field.value(), shown.toInt());
    }

    void refusesWhatIsNotADigit_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::newRow("letter") << "12a3"
                                << "123";
        QTest::newRow("minus") << "-500"
                               << "500";
        QTest::newRow("blanks") << " 1 2"
                                << "12";
        QTest::newRow("decimal point") << "1.5"
                                       << "15";
        // Only four digits fit, so the fifth keystroke is dropped.
        QTest::newRow("fifth digit") << "12345"
                                     << "1234";
    }

    void refusesWhatIsNotADigit()
    {
        QFETCH(QString, typed);
        SpinField field;
        retype(field, typed);
        QTEST(field.text(), "text");
    }

    // Up and Down step by 10, Page Up and Page Down by 100, never out of 1000 to 9999; a typed
    // number out of range is brought into it before the step.
    void arrowsStayInRange_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<QString>("shown");
        QTest::newRow("up") << "5000" << Qt::Key_Up << "5010";
        QTest::newRow("down") << "5000" << Qt::Key_Down << "4990";
        QTest::newRow("page up") << "5000" << Qt::Key_PageUp << "5100";
        QTest::newRow("down at the minimum") << "1000" << Qt::Key_Down << "1000";
        // A step that would cross a limit stops at it: 1005 minus 10 gives 1000, not 995.
        QTest::newRow("down near the minimum") << "1005" << Qt::Key_Down << "1000";
        QTest::newRow("up at the maximum") << "9999" << Qt::Key_Up << "9999";
        QTest::newRow("up near the maximum") << "9995" << Qt::Key_Up << "9999";
        QTest::newRow("page down near the minimum") << "1050" << Qt::Key_PageDown << "1000";
        // Trace: 0500 is first lifted to 1000 and then stepped to 1010. An empty field starts from
        // 1000 the same way.
        QTest::newRow("up from below the range") << "0500" << Qt::Key_Up << "1010";
        QTest::newRow("up from empty") << "" << Qt::Key_Up << "1010";
        // Unlike Up, Down on a three-digit value below the range leaves the text exactly as typed.
        QTest::newRow("down below the range does nothing") << "500" << Qt::Key_Down << "500";
    }

    void arrowsStayInRange()
    {
        QFETCH(QString, typed);
        QFETCH(Qt::Key, key);
        SpinField field;
        retype(field, typed);
        QTest::keyClick(&field, key);
        QTEST(field.text(), "shown");
    }

    // An empty field or four digits can be left; one to three digits cannot, whether by Tab,
    // Shift+Tab, a click on another control or its label's shortcut.
    void leaving_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("canLeave");
        QTest::newRow("four digits") << "0500" << true;
        QTest::newRow("empty") << "" << true;
        QTest::newRow("three digits") << "500" << false;
        QTest::newRow("one digit") << "5" << false;
    }

    void leaving()
    {
        QFETCH(QString, typed);
        QFETCH(bool, canLeave);
        // Unary '+' turns each captureless lambda into a plain function pointer, so the braced
        // list has one element type to iterate over.
        for (const auto& leave : {+[](Window& w) { QTest::keyClick(w.field, Qt::Key_Tab); },
                                  +[](Window& w) { QTest::keyClick(w.field, Qt::Key_Backtab); },
                                  +[](Window& w) { w.next->setFocus(Qt::ShortcutFocusReason); },
                                  +[](Window& w) { QTest::mouseClick(w.next, Qt::LeftButton); }}) {
            // A fresh window for each way of leaving keeps focus left by one attempt from
            // affecting the next.
            Window w;
            QVERIFY(QTest::qWaitForWindowActive(&w.window));
            QVERIFY(w.field->hasFocus());
            retype(*w.field, typed);
            leave(w);
            QCOMPARE(w.field->hasFocus(), !canLeave);
            QCOMPARE(w.next->hasFocus(), canLeave);
            // Leaving never rewrites the text: even an allowed leave keeps 0500 as typed rather
            // than redrawing it.
            QCOMPARE(w.field->text(), typed);
        }
    }

    // A message box or another window taking the activation is not the operator leaving.
    void anotherWindowMayTakeTheActivation()
    {
        Window w;
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        retype(*w.field, QStringLiteral("500"));
        // Activating a second window moves focus to its field even though w.field holds only three
        // digits. The hold on focus applies only to moves within the field's own window.
        Window other;
        QVERIFY(QTest::qWaitForWindowActive(&other.window));
        QCOMPARE(QApplication::focusWidget(), other.field);
        QCOMPARE(w.field->text(), QStringLiteral("500"));
    }

    void valueReachesTheAccessibilityLayer()
    {
        SpinField field;
        field.setValue(5920);
        // The accessibility interface reports the current value together with the same 1000 to
        // 9999 range the field clamps to.
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&field);
        QVERIFY(accessible);
        QAccessibleValueInterface* value = accessible->valueInterface();
        QVERIFY(value);
        QCOMPARE(value->currentValue().toInt(), 5920);
        QCOMPARE(value->minimumValue().toInt(), 1000);
        QCOMPARE(value->maximumValue().toInt(), 9999);
    }
};

QTEST_MAIN(SpinFieldTest)
#include "SpinFieldTest.moc"
