// Ctrl+C in Data Management against a real Sm.mdb: the selected group's line as tab-separated
// text that a spreadsheet pastes cell for cell, whatever its texts hold.

#include "StorageFixture.h"

#include "platform/ui/MessageRecorder.h"
#include "storage/DbDialog.h"
#include "storage/UpdateDialog.h"
#include "support/Controls.h"
#include "support/ModalDriver.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <memory>
#include <utility>

using namespace sonmetra;

namespace {

// Every copy starts with this caption line, which ends in a line feed like each group's line.
const QString Captions = QStringLiteral("ID\tTime\tvelocity\tSensor\tMaterial\tComments\n");

// What the clipboard holds before a copy: a copy that should not happen must leave it.
const QString Untouched = QStringLiteral("left by another program");

// Quotes a text as an SQL literal and doubles each single quote, so it's becomes 'it''s'. This
// lets the rows store quotes, tabs and line feeds exactly as given.
QString sqlText(const QString& text)
{
    // A copy is needed because replace changes the string in place, and text is const.
    QString quoted = text;
    return QLatin1Char('\'') + quoted.replace(QLatin1Char('\''), QLatin1String("''")) +
           QLatin1Char('\'');
}

// Builds one group's insert with a fixed time, velocity 5920 and sensor 1. Only the number,
// material and comments vary between tests.
QString insertGroup(int gid, const QString& material, const QString& comments)
{
    return QStringLiteral("insert into [group] (GID, Time, Vel, Sen, Mat, Rem) values "
                          "(%1, '2010-03-05 14:05:09', 5920, 1, %2, %3)")
        .arg(QString::number(gid), sqlText(material), sqlText(comments));
}

// Tab-separated text read back as a spreadsheet reads a paste: tabs part cells, line feeds part
// rows, and a cell that opens with a double quote runs to the quote that closes it, a doubled
// quote inside standing for one.
QList<QStringList> readAsSpreadsheet(const QString& text)
{
    QList<QStringList> rows;
    QStringList row;
    QString cell;
    bool quoted = false;
    bool cellStart = true;
    // Worked example: a quote, then a, tab, b, a quote, tab, c and a line feed read as one row
    // {a<tab>b, c}. The tab inside the quotes stays in the cell, the next tab ends the cell, and
    // the line feed ends the row.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c != QLatin1Char('"'))
                cell += c;
            else if (i + 1 < text.size() && text[i + 1] == QLatin1Char('"'))
                cell += text[++i];
            else
                quoted = false;
            continue;
        }
        // A quote opens quoting only as the first character of a cell. Later in an unquoted cell
        // it is plain text.
        if (cellStart && c == QLatin1Char('"')) {
            quoted = true;
            cellStart = false;
        } else if (c == QLatin1Char('\t')) {
            row << std::exchange(cell, {});
            cellStart = true;
        } else if (c == QLatin1Char('\n')) {
            row << std::exchange(cell, {});
            rows << std::exchange(row, {});
            cellStart = true;
        } else {
            cell += c;
            cellStart = false;
        }
    }
    // A last row with no closing line feed is still kept. A text that ends in a line feed adds no
    // empty row, which is why a copy reads back as exactly 2 rows. Empty text gives no rows.
    if (!cellStart || !row.isEmpty())
        rows << (row << cell);
    return rows;
}

// The row is selected by a mouse click on its column 1 cell, through the viewport, the way an
// operator picks a group.
void selectRow(TfrmDb& dialog, int row)
{
    const QRect place =
        test::control<QTableView>(dialog, "gdGroup")
            ->visualRect(test::control<QTableView>(dialog, "gdGroup")->model()->index(row, 1));
    QTest::mouseClick(test::control<QTableView>(dialog, "gdGroup")->viewport(), Qt::LeftButton, {},
                      place.center());
}

} // namespace

// Each test gets a fresh database folder and a message recorder. Cleanup fails the test if any box
// was shown.
class TestGroupCopy : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        folder = std::make_unique<test::DatabaseFolder>();
        QVERIFY(folder->isValid());
        recorder = std::make_unique<ui::MessageRecorder>();
        // The clipboard is seeded, so a copy that did not happen can be told apart from one that
        // copied empty text.
        QGuiApplication::clipboard()->setText(Untouched);
    }

    void cleanup()
    {
        // This is checked before the recorder is dropped, because the recorder only sees boxes
        // while it exists.
        QVERIFY(recorder->messages().empty());
        recorder.reset();
        folder.reset();
    }

    // Each row: the material and comments stored, and the group's line as it must be copied.
    void texts_data()
    {
        QTest::addColumn<QString>("material");
        QTest::addColumn<QString>("comments");
        QTest::addColumn<QString>("line");

        // These are the fixed columns from insertGroup: group 7, the time without leading zeros in
        // month and day, 5920, and sensor 1 shown as 5MHz.
        const QString head = QStringLiteral("7\t2010-3-5 14:05:09\t5920\t5MHz\t");
        QTest::newRow("plain") << "steel"
                               << "first" << head + "steel\tfirst\n";
        QTest::newRow("empty") << ""
                               << "" << head + "\t\n";
        // A cell holding a tab, line feed or quote is wrapped in double quotes, with inner quotes
        // doubled. Other cells, commas included, are copied as they are.
        QTest::newRow("tab") << "carbon\tsteel"
                             << "a\tb" << head + "\"carbon\tsteel\"\t\"a\tb\"\n";
        QTest::newRow("line feed")
            << "pipe"
            << "line one\nline two" << head + "pipe\t\"line one\nline two\"\n";
        QTest::newRow("CR LF") << "pipe"
                               << "line one\r\nline two"
                               << head + "pipe\t\"line one\r\nline two\"\n";
        QTest::newRow("quotes") << "12\" pipe"
                                << "say \"hi\"" << head + "\"12\"\" pipe\"\t\"say \"\"hi\"\"\"\n";
        // A material made of one quote copies as four quote characters: the opening quote, the
        // doubled quote and the closing quote.
        QTest::newRow("a quote alone") << "\""
                                       << "\"\"" << head + "\"\"\"\"\t\"\"\"\"\"\"\n";
        // A text that starts with a quote must be quoted as well, or a reader would take its first
        // quote as opening one.
        QTest::newRow("quote first") << "\"Inconel\" 625"
                                     << "x" << head + "\"\"\"Inconel\"\" 625\"\tx\n";
        QTest::newRow("commas") << "steel, carbon"
                                << "a,b,c" << head + "steel, carbon\ta,b,c\n";
        QTest::newRow("Chinese") << QStringLiteral("不锈钢") << QStringLiteral("管道壁厚，测量")
                                 << head + QStringLiteral("不锈钢\t管道壁厚，测量\n");
        QTest::newRow("Chinese with tab and quote")
            << QStringLiteral("钢\t管") << QStringLiteral("“引号” \"quote\"")
            << head + QStringLiteral("\"钢\t管\"\t\"“引号” \"\"quote\"\"\"\n");
    }

    void texts()
    {
        QFETCH(QString, material);
        QFETCH(QString, comments);
        QFETCH(QString, line);
        QCOMPARE(test::execute({insertGroup(7, material, comments)}), QString());
        TfrmDb dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        // The grid must hold the focus when the dialog opens, so Ctrl+C reaches it without a
        // click, and the only group is copied.
        QCOMPARE(QApplication::focusWidget(), test::control<QTableView>(dialog, "gdGroup"));
        QTest::keyClick(test::control<QTableView>(dialog, "gdGroup"), Qt::Key_C,
                        Qt::ControlModifier);

        const QString copied = QGuiApplication::clipboard()->text();
        QCOMPARE(copied, Captions + line);
        // Besides matching the exact text, the copy must read back through readAsSpreadsheet into
        // the stored material and comments, cell for cell.
        const QList<QStringList> pasted = readAsSpreadsheet(copied);
        QCOMPARE(pasted.size(), 2);
        QCOMPARE(pasted[0],
                 QStringList({"ID", "Time", "velocity", "Sensor", "Material", "Comments"}));
        QCOMPARE(pasted[1],
                 QStringList({"7", "2010-3-5 14:05:09", "5920", "5MHz", material, comments}));
        test::control<QPushButton>(dialog, "btnClose")->click();
    }

    // The selected group is copied, whichever of the dialog's controls has the focus.
    void copiesTheSelectedGroupFromAnyControl_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::newRow("grid") << "gdGroup";
        QTest::newRow("Quit") << "btnClose";
        QTest::newRow("Load Data") << "btnLoad";
    }

    void copiesTheSelectedGroupFromAnyControl()
    {
        QFETCH(QString, focus);
        // Three groups are stored so that the copied line must come from the selected row 1, group
        // 2, not from the first or the last group.
        QCOMPARE(test::execute({insertGroup(1, "steel", "first"), insertGroup(2, "brass", "second"),
                                insertGroup(3, "tin", "third")}),
                 QString());
        TfrmDb dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        selectRow(dialog, 1);
        auto* control = dialog.findChild<QWidget*>(focus);
        QVERIFY(control);
        control->setFocus();
        // The focus change can arrive later through the window system, so the test waits for it.
        QTRY_COMPARE(QApplication::focusWidget(), control);
        QTest::keyClick(control, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 Captions + QStringLiteral("2\t2010-3-5 14:05:09\t5920\t5MHz\tbrass\tsecond\n"));
        test::control<QPushButton>(dialog, "btnClose")->click();
    }

    // With no groups stored, Ctrl+C in the empty grid must leave the seeded clipboard text.
    void emptyListCopiesNothing()
    {
        TfrmDb dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QTest::keyClick(test::control<QTableView>(dialog, "gdGroup"), Qt::Key_C,
                        Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), Untouched);
        test::control<QPushButton>(dialog, "btnClose")->click();
    }

    // In Modify Parameters, opened over the list, Ctrl+C copies the text selected in a field.
    void textFieldKeepsItsCopy()
    {
        QCOMPARE(test::execute({insertGroup(1, "steel", "first")}), QString());
        TfrmDb dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        // The handler is registered before the Update click that opens Modify Parameters modally.
        // Inside it, the field's own copy must win over the list's copy.
        test::whenModalOpens([](QWidget& modal) {
            auto& update = dynamic_cast<TfrmUpdate&>(modal);
            test::control<QLineEdit>(update, "edtMat")->setFocus();
            // This selects the first three characters of 'steel', so 'ste' is expected rather than
            // the group's line.
            test::control<QLineEdit>(update, "edtMat")->setSelection(0, 3);
            QTest::keyClick(test::control<QLineEdit>(update, "edtMat"), Qt::Key_C,
                            Qt::ControlModifier);
            test::control<QPushButton>(update, "btnQuit")->click();
        });
        test::control<QPushButton>(dialog, "btnUpdate")->click();
        // If the list underneath had taken the Ctrl+C, this would hold the group's tab-separated
        // line.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("ste"));
        test::control<QPushButton>(dialog, "btnClose")->click();
    }

private:
    std::unique_ptr<test::DatabaseFolder> folder;
    std::unique_ptr<ui::MessageRecorder> recorder;
};

// QTEST_MAIN supplies main and the QApplication that the clipboard and dialogs need.
QTEST_MAIN(TestGroupCopy)
#include "GroupCopyTest.moc"
