// Which language a program speaks: the locale's, or the one --lang names; and the translations
// it installs for as long as they live.

#include "platform/i18n/Language.h"

#include <QCoreApplication>
#include <QTest>

#include <vector>

using namespace sonmetra::i18n;

// Registered so that Language can be a QTest column type and pass through QVariant into QFETCH.
Q_DECLARE_METATYPE(sonmetra::i18n::Language)

namespace {

// The environment variables of the locale, set for the life of this object and put back after.
class LocaleVariables
{
public:
    // For each of LC_ALL, LC_MESSAGES and LANG, records whether it was set and its value before
    // changing it. A null QByteArray unsets the variable, while an empty but non-null one sets it
    // to empty, which the empty LC_ALL row relies on.
    LocaleVariables(const QByteArray& all, const QByteArray& messages, const QByteArray& lang)
    {
        for (const auto& [name, value] :
             {std::pair{"LC_ALL", all}, std::pair{"LC_MESSAGES", messages},
              std::pair{"LANG", lang}}) {
            saved.push_back({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
            if (value.isNull())
                qunsetenv(name);
            else
                qputenv(name, value);
        }
    }
    // Puts each variable back as it was recorded, restoring its old value if it was set and
    // unsetting it otherwise, so one row's locale does not leak into the next.
    ~LocaleVariables()
    {
        for (const Saved& s : saved) {
            if (s.wasSet)
                qputenv(s.name, s.value);
            else
                qunsetenv(s.name);
        }
    }
    // Copying is forbidden so that only one object restores the saved values.
    LocaleVariables(const LocaleVariables&) = delete;
    LocaleVariables& operator=(const LocaleVariables&) = delete;

private:
    struct Saved
    {
        // Points at the string literal given in the constructor, which lives for the whole
        // program.
        const char* name;
        bool wasSet;
        QByteArray value;
    };
    std::vector<Saved> saved;
};

} // namespace

class TestLanguage : public QObject
{
    Q_OBJECT

private slots:
    // Only an exact zh language part counts, whatever region or encoding follows. The Taiwan and
    // Hong Kong locales also map to Simplified Chinese, and everything else, including C, POSIX
    // and zhx, falls back to English.
    void localeNames_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<Language>("language");
        const Language zh = Language::SimplifiedChinese;
        const Language en = Language::English;
        QTest::newRow("zh_CN.UTF-8") << "zh_CN.UTF-8" << zh;
        QTest::newRow("zh_CN") << "zh_CN" << zh;
        QTest::newRow("zh_SG.GB2312") << "zh_SG.GB2312" << zh;
        QTest::newRow("zh_TW.UTF-8") << "zh_TW.UTF-8" << zh;
        QTest::newRow("zh_HK") << "zh_HK" << zh;
        QTest::newRow("zh") << "zh" << zh;
        QTest::newRow("zh.UTF-8") << "zh.UTF-8" << zh;
        QTest::newRow("en_US.UTF-8") << "en_US.UTF-8" << en;
        QTest::newRow("C") << "C" << en;
        QTest::newRow("C.UTF-8") << "C.UTF-8" << en;
        QTest::newRow("POSIX") << "POSIX" << en;
        QTest::newRow("de_DE") << "de_DE" << en;
        QTest::newRow("Zulu zu_ZA") << "zu_ZA" << en;
        QTest::newRow("zhx, no such language") << "zhx_CN" << en;
    }

    void localeNames()
    {
        QFETCH(QString, locale);
        QFETCH(Language, language);
        QCOMPARE(languageOfLocale(locale), language);
    }

    // The first variable set and not empty decides, as for the C library's messages.
    void environmentPrecedence_data()
    {
        QTest::addColumn<QByteArray>("all");
        QTest::addColumn<QByteArray>("messages");
        QTest::addColumn<QByteArray>("lang");
        QTest::addColumn<Language>("language");
        const Language zh = Language::SimplifiedChinese;
        const Language en = Language::English;
        // A default QByteArray is null, which LocaleVariables takes to mean unset.
        const QByteArray unset;
        QTest::newRow("nothing set") << unset << unset << unset << en;
        QTest::newRow("LANG only") << unset << unset << QByteArray("zh_CN.UTF-8") << zh;
        QTest::newRow("LC_MESSAGES over LANG")
            << unset << QByteArray("zh_SG") << QByteArray("en_GB.UTF-8") << zh;
        QTest::newRow("LC_ALL over both")
            << QByteArray("C") << QByteArray("zh_CN") << QByteArray("zh_CN") << en;
        QTest::newRow("LC_ALL Chinese over English")
            << QByteArray("zh_TW.UTF-8") << QByteArray("en_US") << QByteArray("en_US") << zh;
        QTest::newRow("empty LC_ALL passes on")
            << QByteArray("") << unset << QByteArray("zh_CN.UTF-8") << zh;
    }

    void environmentPrecedence()
    {
        QFETCH(QByteArray, all);
        QFETCH(QByteArray, messages);
        QFETCH(QByteArray, lang);
        QFETCH(Language, language);
        // Lives until the end of the slot, so the variables are restored even when a failing
        // QCOMPARE returns early.
        const LocaleVariables locale(all, messages, lang);
        QCOMPARE(languageOfEnvironment(), language);
    }

    // --lang decides over the locale and is taken out of the command line; a value that names no
    // language is refused as given.
    void commandLine_data()
    {
        // refused holds "(none)" when nothing was refused, the rejected text when the value is
        // unknown, and an empty QString when --lang has no value.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("lang");
        QTest::addColumn<Language>("language");
        QTest::addColumn<QStringList>("rest");
        QTest::addColumn<QString>("refused");
        const Language zh = Language::SimplifiedChinese;
        const Language en = Language::English;
        const QString none = QStringLiteral("(none)");
        QTest::newRow("no option, Chinese locale")
            << QStringList{"prog", "csv", "7"} << QByteArray("zh_CN.UTF-8") << zh
            << QStringList{"prog", "csv", "7"} << none;
        // The option is accepted as a separate word or as --lang=value, and both the option and
        // its value are removed from the arguments.
        QTest::newRow("--lang zh_CN in C")
            << QStringList{"prog", "--lang", "zh_CN", "csv"} << QByteArray("C") << zh
            << QStringList{"prog", "csv"} << none;
        QTest::newRow("--lang=en in zh_CN")
            << QStringList{"prog", "a", "--lang=en", "b"} << QByteArray("zh_CN.UTF-8") << en
            << QStringList{"prog", "a", "b"} << none;
        QTest::newRow("hyphen and lower case")
            << QStringList{"prog", "--lang", "zh-cn"} << QByteArray("C") << zh
            << QStringList{"prog"} << none;
        QTest::newRow("the last one decides")
            << QStringList{"prog", "--lang", "en", "--lang=zh_CN"} << QByteArray("C") << zh
            << QStringList{"prog"} << none;
        QTest::newRow("unknown value")
            << QStringList{"prog", "--lang", "fr", "list"} << QByteArray("C") << en
            << QStringList{"prog", "list"} << QStringLiteral("fr");
        // --lang as the last word has no value; it is still removed, and the locale decides.
        QTest::newRow("no value") << QStringList{"prog", "list", "--lang"} << QByteArray("C") << en
                                  << QStringList{"prog", "list"} << QString();
        QTest::newRow("a longer option is left alone")
            << QStringList{"prog", "--language", "zh_CN"} << QByteArray("C") << en
            << QStringList{"prog", "--language", "zh_CN"} << none;
    }

    void commandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, lang);
        QFETCH(Language, language);
        QFETCH(QStringList, rest);
        QFETCH(QString, refused);
        // Only LANG is set, so without --lang the language comes from it.
        const LocaleVariables locale(QByteArray(), QByteArray(), lang);
        // storage owns the bytes and must outlive argv, whose pointers point into it; the trailing
        // nullptr keeps the C rule that argv[argc] is null.
        std::vector<QByteArray> storage;
        for (const QString& a : arguments)
            storage.push_back(a.toLocal8Bit());
        std::vector<char*> argv;
        for (QByteArray& a : storage)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        // argc excludes the trailing nullptr. After the call, the test expects argc to count only
        // the arguments that are left.
        int argc = int(arguments.size());

        const LanguageChoice choice = chooseLanguage(argc, argv.data());

        QCOMPARE(choice.language, language);
        // value_or maps the absence of a refusal to the same "(none)" marker that the rows use.
        QCOMPARE(choice.refused.value_or(QStringLiteral("(none)")), refused);
        QStringList left;
        for (int k = 0; k < argc; ++k)
            left << QString::fromLocal8Bit(argv[std::size_t(k)]);
        QCOMPARE(left, rest);
        // The shortened list must still end in a null pointer at argv[argc].
        QCOMPARE(argv[std::size_t(argc)], nullptr);
    }

    // Chinese installs the program's translation and Qt's own while it lives; English installs
    // nothing, so the source texts show as they are.
    void translationsLiveWithTheirObject_data()
    {
        QTest::addColumn<Language>("language");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("qtButton");
        QTest::newRow("Chinese") << Language::SimplifiedChinese << QStringLiteral("保存")
                                 << QStringLiteral("确定");
        QTest::newRow("English") << Language::English << QStringLiteral("SAVE")
                                 << QStringLiteral("OK");
    }

    // The inner block bounds the Translations object. While it lives, both the program's context
    // and Qt's QPlatformTheme context are translated, and once it is destroyed both lookups must
    // return the source texts again.
    void translationsLiveWithTheirObject()
    {
        QFETCH(Language, language);
        QFETCH(QString, program);
        QFETCH(QString, qtButton);
        const auto save = [] { return QCoreApplication::translate("sonmetra::TfrmMain", "SAVE"); };
        const auto ok = [] { return QCoreApplication::translate("QPlatformTheme", "OK"); };
        {
            const Translations texts(language);
            QCOMPARE(texts.language(), language);
            QCOMPARE(save(), program);
            QCOMPARE(ok(), qtButton);
        }
        QCOMPARE(save(), QStringLiteral("SAVE"));
        QCOMPARE(ok(), QStringLiteral("OK"));
    }
};

QTEST_GUILESS_MAIN(TestLanguage)
#include "LanguageTest.moc"
