// PRINT through the main window: the row source and row text, and the preview it opens.

#include "app/MainWindow.h"
#include "platform/ui/SwitchLight.h"
#include "readings/DataSession.h"
#include "readings/data/DataSet.h"
#include "support/ModalDriver.h"
#include "support/Records.h"
#include "support/WindowFixture.h"

#include <QDialog>
#include <QTest>

#include <memory>

using namespace sonmetra;

class TestPrintCommands : public QObject
{
    Q_OBJECT

private slots:
    void init() { window = std::make_unique<TfrmMain>(); }
    void cleanup() { window.reset(); }

    // The engine moves the row cursor; "Data", exactly, is answered for the row it stands on.
    void rowSourceAndRowText()
    {
        test::sessionOf(*window).takeLoadedGroup(test::groupOf({12.34f, 5.0f, 655.35f}));
        window->spDsFirst();
        QString value = QStringLiteral("unchanged");
        QVERIFY(window->ReportGetValue(QStringLiteral("Data"), value));
        QCOMPARE(value, QStringLiteral("[1]    12.3 mm"));
        window->spDsNext();
        window->spDsNext();
        QVERIFY(window->ReportGetValue(QStringLiteral("Data"), value));
        QCOMPARE(value, QStringLiteral("[3]   655.3 mm"));
        window->spDsPrior();
        QVERIFY(window->ReportGetValue(QStringLiteral("Data"), value));
        QCOMPARE(value, QStringLiteral("[2]     5.0 mm"));
        value = QStringLiteral("unchanged");
        QVERIFY(!window->ReportGetValue(QStringLiteral("data"), value));
        QVERIFY(!window->ReportGetValue(QStringLiteral("Title"), value));
        QCOMPARE(value, QStringLiteral("unchanged"));
    }

    void printOpensThePreview_data()
    {
        QTest::addColumn<int>("readings");
        QTest::newRow("three readings") << 3;
        QTest::newRow("no readings: the header alone") << 0;
    }

    void printOpensThePreview()
    {
        QFETCH(int, readings);
        test::sessionOf(*window).takeLoadedGroup(test::groupOf(readings, 12.34f));
        QString caption;
        test::whenModalOpens([&caption](QWidget& modal) {
            caption = modal.windowTitle();
            if (auto* dialog = qobject_cast<QDialog*>(&modal))
                dialog->reject();
        });
        test::control<ui::SwitchLight>(*window, "btnPrint")->setEnabled(true);
        test::control<ui::SwitchLight>(*window, "btnPrint")->click();
        QCOMPARE(caption, QStringLiteral("Preview - Thickness Data Report"));
        // The engine walked the rows: the cursor stands on the last one.
        QString row;
        QVERIFY(window->ReportGetValue(QStringLiteral("Data"), row));
        QVERIFY2(row.startsWith(QStringLiteral("[%1]").arg(readings > 0 ? readings : 1)),
                 qPrintable(row));
    }

private:
    std::unique_ptr<TfrmMain> window;
};

QTEST_MAIN(TestPrintCommands)
#include "PrintCommandsTest.moc"
