// The limits dialog on its own: what it shows, what OK takes and refuses, Cancel and the keys.

#include "readings/LimitDialog.h"
#include "platform/ui/CheckLight.h"
#include "platform/ui/MessageRecorder.h"
#include "platform/ui/NumericEdit.h"
#include "readings/data/LimitState.h"
#include "support/Controls.h"
#include "support/ModalDriver.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace sonmetra;

namespace {

// The state at start-up: prompt off, default limits.
const LimitChoice StartUp{false, DefaultUpperLimit, DefaultLowerLimit};

// A failing QCOMPARE here returns only from this helper. The failure is still recorded, but the
// calling test keeps running.
void expectChoice(const LimitChoice& actual, const LimitChoice& expected)
{
    QCOMPARE(actual.on, expected.on);
    QCOMPARE(actual.upper, expected.upper);
    QCOMPARE(actual.lower, expected.lower);
}

} // namespace

class TestLimitDialog : public QObject
{
    Q_OBJECT

private slots:
    // init() runs before each test function and each data row, so messages() holds only what that
    // run showed.
    void init() { recorder = std::make_unique<ui::MessageRecorder>(); }

    void cleanup() { recorder.reset(); }

    void captionsAndTabOrder()
    {
        TfrmLimit dialog(StartUp);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Set Overbound Prompt"));
        QCOMPARE(dialog.size(), QSize(252, 157));
        QCOMPARE(test::control<ui::CheckLight>(dialog, "chkLimit")->text(),
                 QStringLiteral("Set Prompt"));
        QCOMPARE(test::labelOf(*test::control<ui::NumericEdit>(dialog, "edtHi"))->text(),
                 QStringLiteral("Upper Limit:"));
        QCOMPARE(test::labelOf(*test::control<ui::NumericEdit>(dialog, "edtLo"))->text(),
                 QStringLiteral("Lower Limit:"));
        QCOMPARE(test::control<QPushButton>(dialog, "btnOK")->text(), QStringLiteral("OK"));
        QCOMPARE(test::control<QPushButton>(dialog, "btnCancel")->text(), QStringLiteral("Cancel"));
        // Walks the focus chain once around its ring, from the check light back to itself, and
        // keeps only the widgets that take Tab focus.
        QList<QWidget*> tabOrder;
        QWidget* w = test::control<ui::CheckLight>(dialog, "chkLimit");
        do {
            if (w->focusPolicy() & Qt::TabFocus)
                tabOrder << w;
            w = w->nextInFocusChain();
        } while (w != test::control<ui::CheckLight>(dialog, "chkLimit"));
        const QList<QWidget*> expected{test::control<ui::CheckLight>(dialog, "chkLimit"),
                                       test::control<ui::NumericEdit>(dialog, "edtHi"),
                                       test::control<ui::NumericEdit>(dialog, "edtLo"),
                                       test::control<QPushButton>(dialog, "btnOK"),
                                       test::control<QPushButton>(dialog, "btnCancel")};
        QCOMPARE(tabOrder, expected);
    }

    void opensWithThePromptAsItIs_data()
    {
        QTest::addColumn<bool>("on");
        QTest::addColumn<double>("upper");
        QTest::addColumn<double>("lower");
        QTest::addColumn<QString>("upperText");
        QTest::addColumn<QString>("lowerText");
        // Limits are shown with two decimals and a " mm" suffix.
        QTest::newRow("first opening: start-up limits, off")
            << false << double(DefaultUpperLimit) << double(DefaultLowerLimit) << "3000.00 mm"
            << "0.00 mm";
        QTest::newRow("on") << true << 10.0 << 2.5 << "10.00 mm"
                            << "2.50 mm";
        // While the prompt is off, limits out of order are still shown as given.
        QTest::newRow("off, upper below lower") << false << 5.0 << 8.0 << "5.00 mm"
                                                << "8.00 mm";
    }

    void opensWithThePromptAsItIs()
    {
        QFETCH(bool, on);
        QFETCH(double, upper);
        QFETCH(double, lower);
        TfrmLimit dialog({on, float(upper), float(lower)});
        QCOMPARE(test::control<ui::CheckLight>(dialog, "chkLimit")->isChecked(), on);
        // Both fields are enabled only while the prompt is on.
        QCOMPARE(test::control<ui::NumericEdit>(dialog, "edtHi")->isEnabled(), on);
        QCOMPARE(test::control<ui::NumericEdit>(dialog, "edtLo")->isEnabled(), on);
        QTEST(test::control<ui::NumericEdit>(dialog, "edtHi")->text(), "upperText");
        QTEST(test::control<ui::NumericEdit>(dialog, "edtLo")->text(), "lowerText");
    }

    void checkLightEnablesFields_data()
    {
        QTest::addColumn<bool>("on");
        QTest::newRow("opened off") << false;
        QTest::newRow("opened on") << true;
    }

    void checkLightEnablesFields()
    {
        QFETCH(bool, on);
        TfrmLimit dialog({on, 10.0f, 2.0f});
        // The first click flips the check light to !on and the second flips it back, so both
        // directions are tested from either starting state.
        for (bool enabled : {!on, on}) {
            test::control<ui::CheckLight>(dialog, "chkLimit")->click();
            QCOMPARE(test::control<ui::NumericEdit>(dialog, "edtHi")->isEnabled(), enabled);
            QCOMPARE(test::control<ui::NumericEdit>(dialog, "edtLo")->isEnabled(), enabled);
        }
    }

    // What choice() holds after OK: the limits in single precision, as the limit state keeps
    // them; a refused OK leaves the choice the dialog opened with.
    void ok_data()
    {
        QTest::addColumn<bool>("on");
        QTest::addColumn<double>("upper");
        QTest::addColumn<double>("lower");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<bool>("chosenOn");
        QTest::addColumn<float>("chosenUpper");
        QTest::addColumn<float>("chosenLower");
        // Equal limits pass, so OK refuses only an upper limit strictly below the lower one.
        QTest::newRow("on, equal limits") << true << 12.5 << 12.5 << true << true << 12.5f << 12.5f;
        // A refused OK leaves choice() at the StartUp values the dialog opened with, including on
        // = false.
        QTest::newRow("on, upper below lower")
            << true << 5.0 << 8.0 << false << false << DefaultUpperLimit << DefaultLowerLimit;
        // With the prompt off the order is not checked, and the limits are still taken.
        QTest::newRow("off, upper below lower")
            << false << 5.0 << 8.0 << true << false << 5.0f << 8.0f;
        QTest::newRow("on, ordered") << true << 10.0 << 2.0 << true << true << 10.0f << 2.0f;
        // 10.1 and 2.2 have no exact binary value. The choice must equal the float rounding,
        // 10.1f, not the double.
        QTest::newRow("on, not single precision")
            << true << 10.1 << 2.2 << true << true << 10.1f << 2.2f;
    }

    void ok()
    {
        QFETCH(bool, on);
        QFETCH(double, upper);
        QFETCH(double, lower);
        QFETCH(bool, accepted);
        // chosenOn is checked with QTEST below, so it is not fetched here.
        QFETCH(float, chosenUpper);
        QFETCH(float, chosenLower);
        TfrmLimit dialog(StartUp);
        test::control<ui::CheckLight>(dialog, "chkLimit")->setChecked(on);
        test::control<ui::NumericEdit>(dialog, "edtHi")->setValue(upper);
        test::control<ui::NumericEdit>(dialog, "edtLo")->setValue(lower);
        // Clicked without exec(), so result() is read directly afterwards. A refusal does not
        // close the dialog.
        test::control<QPushButton>(dialog, "btnOK")->click();

        QCOMPARE(dialog.result() == QDialog::Accepted, accepted);
        QTEST(dialog.choice().on, "chosenOn");
        QCOMPARE(dialog.choice().upper, chosenUpper);
        QCOMPARE(dialog.choice().lower, chosenLower);
        if (accepted) {
            QVERIFY(recorder->messages().empty());
        } else {
            // The refusal must be exactly one message with this text, title, icon and button.
            const std::vector<ui::Message> refusal{
                {QStringLiteral(
                     "The Upper limit can/t be smaller than the lower one. Please input again."),
                 QStringLiteral("ERROR"), ui::MessageIcon::Error, ui::MessageButtons::Ok}};
            QVERIFY(recorder->messages() == refusal);
            // A refusal keeps the values as typed so they can be corrected.
            QCOMPARE(test::control<ui::NumericEdit>(dialog, "edtHi")->value(), upper);
            QCOMPARE(test::control<ui::NumericEdit>(dialog, "edtLo")->value(), lower);
        }
    }

    void openedWithLimitsOutOfOrderRefusesOn()
    {
        // The dialog opens off with limits out of order. Switching the prompt on is enough to make
        // OK refuse, and the choice stays as opened.
        const LimitChoice opened{false, 5.0, 8.0};
        TfrmLimit dialog(opened);
        test::control<ui::CheckLight>(dialog, "chkLimit")->setChecked(true);
        test::control<QPushButton>(dialog, "btnOK")->click();
        QCOMPARE(recorder->messages().size(), std::size_t(1));
        QVERIFY(dialog.result() != QDialog::Accepted);
        expectChoice(dialog.choice(), opened);
    }

    void cancelChoosesNothing()
    {
        TfrmLimit dialog(StartUp);
        // The changes made before Cancel must not reach choice().
        test::whenModalOpens([&dialog](QWidget&) {
            test::control<ui::CheckLight>(dialog, "chkLimit")->setChecked(true);
            test::control<ui::NumericEdit>(dialog, "edtHi")->setValue(1);
            test::control<QPushButton>(dialog, "btnCancel")->click();
        });
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
        expectChoice(dialog.choice(), StartUp);
    }

    // Neither key closes the dialog, typed into a field or given to the dialog itself.
    void enterAndEscapeAreNotBound_data()
    {
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<bool>("inField");
        // Three keys, each tried in the field and on the dialog, make six rows.
        for (const auto& [name, key] :
             {std::pair{"Return", Qt::Key_Return}, std::pair{"Enter", Qt::Key_Enter},
              std::pair{"Escape", Qt::Key_Escape}}) {
            QTest::addRow("%s in the upper limit", name) << key << true;
            QTest::addRow("%s on the dialog", name) << key << false;
        }
    }

    void enterAndEscapeAreNotBound()
    {
        QFETCH(Qt::Key, key);
        QFETCH(bool, inField);
        TfrmLimit dialog({true, 10.0f, 2.0f});
        bool stayedOpen = false;
        test::whenModalOpens([&](QWidget&) {
            // The cast gives both branches of the conditional the same type.
            QWidget* target =
                inField ? static_cast<QWidget*>(test::control<ui::NumericEdit>(dialog, "edtHi"))
                        : &dialog;
            QTest::keyClick(target, key);
            // Visibility is read before Cancel closes the dialog.
            stayedOpen = dialog.isVisible();
            test::control<QPushButton>(dialog, "btnCancel")->click();
        });
        dialog.exec();
        QVERIFY(stayedOpen);
        // No message means the key did not trigger OK's check either.
        QVERIFY(recorder->messages().empty());
    }

private:
    std::unique_ptr<ui::MessageRecorder> recorder;
};

QTEST_MAIN(TestLimitDialog)
#include "LimitDialogTest.moc"
