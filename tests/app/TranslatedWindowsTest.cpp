// Every window of the viewer in Simplified Chinese, as the fixed layouts show it: each text a
// control shows fits the room the layout gives it, and no English words are left on screen, in
// a hint or in a name a screen reader reads.

#include "StorageFixture.h"
#include "app/ConnectingWindow.h"
#include "app/MainWindow.h"
#include "link/PortPicker.h"
#include "link/codec/GaugeModel.h"
#include "platform/i18n/Language.h"
#include "platform/serial/Clock.h"
#include "platform/ui/CheckLight.h"
#include "platform/ui/SwitchLight.h"
#include "readings/FilePicker.h"
#include "readings/LimitDialog.h"
#include "readings/data/DataSet.h"
#include "readings/data/FileSlots.h"
#include "storage/DataModule.h"
#include "storage/DbDialog.h"
#include "storage/SaveDialog.h"
#include "storage/UpdateDialog.h"
#include "trend/TrendWindow.h"
#include "trend/data/Trend.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QTest>

#include <algorithm>
#include <memory>

using namespace sonmetra;

namespace {

// Room the custom buttons leave around their captions: the switch's bevel on each side, the
// check light's lamp and the gap after it.
constexpr int SwitchBevel = 2;
// Height allowed for a switch caption, compared against the height of the text's bounding box.
constexpr int SwitchCaptionHeight = 19;
// Subtracted from a check light's width to give the width left for its caption.
constexpr int CheckLightCaptionLeft = 2 + 12 + 6;

// One text that does not fit: the control's name, the text, and the pixels it needs against the
// pixels it has.
struct Misfit
{
    QString control;
    QString text;
    int needed;
    int room;
};

// Builds the failure message, one line per misfit.
QString describe(const QList<Misfit>& misfits)
{
    QStringList lines;
    for (const Misfit& m : misfits)
        lines << QStringLiteral("%1 \"%2\": needs %3 px, has %4")
                     .arg(m.control, m.text)
                     .arg(m.needed)
                     .arg(m.room);
    return lines.join(QLatin1Char('\n'));
}

// Records a misfit only when the text is non-empty and needs strictly more than the room; equal
// sizes fit, and an unnamed control is reported by its class name.
void fit(QList<Misfit>& misfits, const QWidget* control, const QString& text, int needed, int room)
{
    if (!text.isEmpty() && needed > room)
        misfits.append({control->objectName().isEmpty()
                            ? QString::fromLatin1(control->metaObject()->className())
                            : control->objectName(),
                        text, needed, room});
}

// The width a control's text takes as drawn: its widest line, a mnemonic's "&" not drawn.
int shownWidth(const QFontMetrics& metrics, QString text, bool mnemonic)
{
    // Removes each "&" not followed by another: "A&B" becomes "AB", and "&&" becomes "&", as it is
    // drawn.
    if (mnemonic)
        text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    int widest = 0;
    // Multi-line text is measured by its widest line, since the lines are stacked rather than laid
    // end to end.
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

// What each text control of `window` needs against what its fixed geometry gives it.
QList<Misfit> misfitsIn(const QWidget& window)
{
    QList<Misfit> misfits;
    // Walks every descendant widget and skips those that would not be visible when the window is
    // shown.
    for (const QWidget* w : window.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&window))
            continue;
        const QFontMetrics metrics = w->fontMetrics();
        // Word-wrapping labels are skipped because they reflow; the room is the contents rectangle
        // shrunk by the margin on each side, and "&" is stripped only when the label has a buddy.
        if (auto* label = qobject_cast<const QLabel*>(w); label && !label->wordWrap()) {
            const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(),
                                                              -label->margin(), -label->margin());
            fit(misfits, w, label->text(),
                shownWidth(metrics, label->text(), label->buddy() != nullptr), room.width());
            fit(misfits, w, label->text(), metrics.boundingRect(label->text()).height(),
                room.height());
        } else if (auto* switchLight = qobject_cast<const ui::SwitchLight*>(w)) {
            // A switch caption has the width less a bevel on each side, and a fixed height.
            fit(misfits, w, switchLight->text(), metrics.horizontalAdvance(switchLight->text()),
                switchLight->width() - 2 * SwitchBevel);
            fit(misfits, w, switchLight->text(), metrics.boundingRect(switchLight->text()).height(),
                SwitchCaptionHeight);
        } else if (auto* checkLight = qobject_cast<const ui::CheckLight*>(w)) {
            // Only the width of a check light's caption is checked, after the lamp and gap.
            fit(misfits, w, checkLight->text(), metrics.horizontalAdvance(checkLight->text()),
                checkLight->width() - CheckLightCaptionLeft);
        } else if (auto* button = qobject_cast<const QPushButton*>(w)) {
            // The room for a push button's caption comes from the style's contents rectangle for
            // this button.
            QStyleOptionButton option;
            option.initFrom(button);
            option.text = button->text();
            const QRect room =
                button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
            fit(misfits, w, button->text(), shownWidth(metrics, button->text(), true),
                room.width());
        } else if (auto* box = qobject_cast<const QComboBox*>(w)) {
            QStyleOptionComboBox option;
            option.initFrom(box);
            option.editable = box->isEditable();
            const QRect room = box->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                            QStyle::SC_ComboBoxEditField, box);
            // Every item of a combo box must fit the edit field, not just the current one, since
            // any of them can be chosen.
            for (int k = 0; k < box->count(); ++k)
                fit(misfits, w, box->itemText(k), metrics.horizontalAdvance(box->itemText(k)),
                    room.width());
        } else if (auto* group = qobject_cast<const QGroupBox*>(w)) {
            // A group box title gets the box width less the style's left layout margin taken
            // twice.
            fit(misfits, w, group->title(), shownWidth(metrics, group->title(), true),
                group->width() - 2 * group->style()->pixelMetric(QStyle::PM_LayoutLeftMargin));
        } else if (auto* header = qobject_cast<const QHeaderView*>(w);
                   header && header->orientation() == Qt::Horizontal) {
            // Each horizontal header title plus the header margin on both sides must fit its
            // section's width; vertical headers are not checked.
            const int margins = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin);
            for (int k = 0; k < header->count(); ++k) {
                const QString title =
                    header->model()->headerData(k, Qt::Horizontal, Qt::DisplayRole).toString();
                fit(misfits, w, title, shownWidth(metrics, title, false) + margins,
                    header->sectionSize(k));
            }
        }
    }
    return misfits;
}

// Latin words the Chinese program keeps: units, port names, file formats, key names, the
// product's name, numbers.
bool keepsEnglish(QString text)
{
    // Allowed Latin is removed first, and any run of two or more ASCII letters left counts as
    // English: "COM3 端口" passes, "Steel" fails, and empty text passes.
    const QRegularExpression kept(QStringLiteral(
        R"(Sonmetra(_CN)?|COM\d*|CSV|PDF|Ctrl\+\w|\d+(\.\d+)?\s*M ?Hz|\bmm\b|m/s|V\d+\.\d+|%\d|\d+)"));
    const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
    text.remove(kept);
    return !word.match(text).hasMatch();
}

// Every text of the window a user sees or hears that is still in English.
QStringList englishIn(const QWidget& window)
{
    QStringList english;
    // Appends one line naming the control, the kind of text and the text itself.
    const auto check = [&english](const QWidget* w, const QString& what, const QString& text) {
        if (!keepsEnglish(text))
            english << QStringLiteral("%1 %2: \"%3\"").arg(w->objectName(), what, text);
    };
    // Unlike the fit check, this looks at hidden controls too, so a tooltip or accessible name on
    // any widget is checked.
    check(&window, QStringLiteral("title"), window.windowTitle());
    for (const QWidget* w : window.findChildren<QWidget*>()) {
        check(w, QStringLiteral("hint"), w->toolTip());
        check(w, QStringLiteral("name"), w->accessibleName());
        if (auto* label = qobject_cast<const QLabel*>(w))
            check(w, QStringLiteral("text"), label->text());
        if (auto* button = qobject_cast<const QAbstractButton*>(w))
            check(w, QStringLiteral("caption"), button->text());
        if (auto* box = qobject_cast<const QComboBox*>(w)) {
            for (int k = 0; k < box->count(); ++k)
                check(w, QStringLiteral("item"), box->itemText(k));
        }
        // Only a table's column headers are checked, so data cells such as the English material in
        // the inserted group do not count.
        if (auto* table = qobject_cast<const QTableView*>(w)) {
            for (int k = 0; k < table->model()->columnCount(); ++k)
                check(w, QStringLiteral("column"),
                      table->model()->headerData(k, Qt::Horizontal).toString());
        }
    }
    return english;
}

// Three surveys of four points a few years apart: one point below the minimum, one thicker.
std::vector<trend::Survey> threeSurveys()
{
    // The surveys are dated 2016, 2020 and 2024 at 9:00, numbered 1 to 3, with Chinese material
    // and comments so that their texts pass the English check.
    std::vector<trend::Survey> surveys;
    const std::vector<std::vector<float>> readings = {
        {10.0f, 8.0f, 12.0f, 9.0f}, {9.6f, 7.5f, 12.0f, 9.1f}, {9.0f, 7.0f, 12.0f, 10.2f}};
    for (int k = 0; k < 3; ++k) {
        trend::Survey survey;
        survey.group = k + 1;
        survey.time = QDateTime(QDate(2016 + 4 * k, 1, 1), QTime(9, 0));
        survey.velocity = 5900;
        survey.sensor = QStringLiteral("5MHz");
        survey.material = QStringLiteral("20 钢");
        survey.comments = QStringLiteral("锅炉管");
        survey.readings = readings[std::size_t(k)];
        surveys.push_back(survey);
    }
    return surveys;
}

} // namespace

class TestTranslatedWindows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The translations stay loaded for the whole run and are dropped in cleanupTestCase.
        chinese = std::make_unique<i18n::Translations>(i18n::Language::SimplifiedChinese);
        // The program's own translation must be there, or every check below passes on English.
        QCOMPARE(QCoreApplication::translate("sonmetra::TfrmMain", "SAVE"), QStringLiteral("保存"));
    }

    void cleanupTestCase() { chinese.reset(); }

    void init()
    {
        folder = std::make_unique<test::DatabaseFolder>();
        QVERIFY(folder->isValid());
        // The helper returns an empty string on success; the inserted group gives Data Management
        // and Update something to list.
        QCOMPARE(test::execute({QStringLiteral(
                     "Insert into [group] ([GID],[Vel],[Sen],[Mat],[Time],[Rem]) values "
                     "(1,5900,1,'Steel','2010-3-5 14:05:09','Boiler tube')")}),
                 QString());
        // A new main window with the real clock is built and shown for every test row.
        main = std::make_unique<TfrmMain>(clock);
        main->show();
    }

    void cleanup()
    {
        main.reset();
        folder.reset();
    }

    void windowFitsItsTexts_data()
    {
        QTest::addColumn<QString>("window");
        for (const char* name : {"frmMain", "frmComTest", "frmComset", "frmFiles", "frmLimit",
                                 "frmSave", "frmDb", "frmUpdate", "frmTrend"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void windowFitsItsTexts()
    {
        QFETCH(QString, window);
        // dm, rec and files are declared before `owned`, so they are destroyed after the window
        // that refers to them.
        Tdm dm;
        const auto rec = std::make_unique<TDataRec>();
        TFileSlots files(link::ThicknessGauge.storedFiles);
        // Each stored file slot is given a count of 100, so the file picker lists all slots with
        // non-zero counts.
        for (int k = 1; k <= files.count(); ++k)
            files[k].Count = 100;
        std::unique_ptr<QWidget> owned;
        QWidget* shown = nullptr;
        // The main window is measured as it is; every other window is built as a child of it.
        if (window == QLatin1String("frmMain")) {
            shown = main.get();
        } else if (window == QLatin1String("frmComTest")) {
            owned = std::make_unique<TfrmComTest>(main.get());
        } else if (window == QLatin1String("frmComset")) {
            owned = std::make_unique<TfrmComset>(main.get());
        } else if (window == QLatin1String("frmFiles")) {
            owned = std::make_unique<TfrmFiles>(files, main.get());
        } else if (window == QLatin1String("frmLimit")) {
            owned = std::make_unique<TfrmLimit>(LimitChoice{true, 10.02f, 9.97f}, main.get());
        } else if (window == QLatin1String("frmSave")) {
            owned = std::make_unique<TfrmSave>(*rec, main.get());
        } else if (window == QLatin1String("frmDb")) {
            owned = std::make_unique<TfrmDb>(main.get());
        } else if (window == QLatin1String("frmUpdate")) {
            // The Update dialog is given an open group table, so the connection and table are
            // opened before it is built.
            dm.cnSm.connect();
            dm.tblGroup.open(QStringLiteral("tblGroup"));
            owned = std::make_unique<TfrmUpdate>(dm.tblGroup, main.get());
        } else if (window == QLatin1String("frmTrend")) {
            owned = std::make_unique<trend::TrendWindow>(
                trend::Trend(threeSurveys(), trend::Inputs{8.5, 10.0}), main.get());
        }
        if (owned)
            shown = owned.get();
        QVERIFY(shown);
        shown->show();
        // Measuring waits until the window is exposed, so geometry and style metrics are final.
        QVERIFY(QTest::qWaitForWindowExposed(shown));

        const QList<Misfit> misfits = misfitsIn(*shown);
        QVERIFY2(misfits.isEmpty(), qPrintable(describe(misfits)));
        const QStringList english = englishIn(*shown);
        QVERIFY2(english.isEmpty(), qPrintable(english.join(QLatin1Char('\n'))));
    }

    // The command row relabels itself as the situation changes: each caption it can show fits.
    void commandRowFitsEveryCaption_data()
    {
        QTest::addColumn<QString>("caption");
        for (const char* caption :
             {"SAVE", "LOAD", "PRINT", "LIMIT", "CLEAR", "CONN", "DISCON", "START", "STOP", "FILE"})
            QTest::newRow(caption) << QString::fromLatin1(caption);
    }

    void commandRowFitsEveryCaption()
    {
        QFETCH(QString, caption);
        auto* button = main->findChild<ui::SwitchLight*>(QStringLiteral("btnComm"));
        QVERIFY(button);
        // The caption is translated in the main window's context, as the program's own code would
        // set it.
        button->setText(TfrmMain::tr(caption.toLatin1().constData()));
        // A caption equal to the English word means no translation was found, and the fit check
        // would be measuring English.
        QVERIFY(button->text() != caption);
        const QList<Misfit> misfits = misfitsIn(*main);
        QVERIFY2(misfits.isEmpty(), qPrintable(describe(misfits)));
    }

private:
    // Holds the Simplified Chinese translations for the whole run.
    std::unique_ptr<i18n::Translations> chinese;
    serial::RealClock clock;
    std::unique_ptr<test::DatabaseFolder> folder;
    std::unique_ptr<TfrmMain> main;
};

QTEST_MAIN(TestTranslatedWindows)
#include "TranslatedWindowsTest.moc"
