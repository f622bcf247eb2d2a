/*
 * Works out which language a program speaks and installs its translations. The locale environment
 * gives the first guess, chooseLanguage lets a --lang option override it and strips the option
 * from argv, and Translations installs Qt translators for the chosen language. The translators
 * stay installed for as long as the Translations object lives. chooseLanguage has to run before Qt
 * or any other parser reads argv, because it edits argc and argv in place.
 */
#include "platform/i18n/Language.h"

#include <QCoreApplication>
#include <QLibraryInfo>

#include <cstring>

namespace sonmetra::i18n {

namespace {

constexpr char LangOption[] = "--lang";

// Takes argv[index] out, the later arguments moving down, argv[argc] staying the null pointer.
void removeArgument(int& argc, char* argv[], int index)
{
    // The last pass copies argv[argc], the terminating null pointer, down one slot. For example,
    // with argc 3 and index 1, argv[1] becomes argv[2], argv[2] becomes null and argc becomes 2.
    for (int k = index; k < argc; ++k)
        argv[k] = argv[k + 1];
    --argc;
}

} // namespace

Language languageOfLocale(const QString& locale)
{
    // This accepts "zh" alone or followed by a region, codeset or modifier, so "zh_TW" counts as
    // Chinese and "zhx" does not.
    const bool chinese = locale == QLatin1String("zh") || locale.startsWith(QLatin1String("zh_")) ||
                         locale.startsWith(QLatin1String("zh.")) ||
                         locale.startsWith(QLatin1String("zh@"));
    return chinese ? Language::SimplifiedChinese : Language::English;
}

Language languageOfEnvironment()
{
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = qEnvironmentVariable(variable);
        if (!value.isEmpty())
            return languageOfLocale(value);
    }
    return Language::English;
}

std::optional<Language> languageNamed(const QString& name)
{
    // Case and hyphens are normalised first, so "zh-CN", "ZH_CN" and "zh_cn" all become "zh_cn",
    // and "EN" becomes "en".
    const QString normal = name.toLower().replace(QLatin1Char('-'), QLatin1Char('_'));
    if (normal == QLatin1String("en"))
        return Language::English;
    if (normal == QLatin1String("zh_cn"))
        return Language::SimplifiedChinese;
    return std::nullopt;
}

LanguageChoice chooseLanguage(int& argc, char* argv[])
{
    LanguageChoice choice{languageOfEnvironment(), std::nullopt};
    const std::size_t optionLength = std::strlen(LangOption);
    // k advances only past arguments that are kept, because after a removal the next argument has
    // already moved into slot k.
    for (int k = 1; k < argc;) {
        const char* argument = argv[k];
        std::optional<QString> value;
        if (std::strcmp(argument, LangOption) == 0) {
            removeArgument(argc, argv, k);
            // A trailing "--lang" with nothing after it yields an empty text, which languageNamed
            // refuses, so refused ends up holding the empty text.
            value = k < argc ? QString::fromLocal8Bit(argv[k]) : QString();
            if (k < argc)
                removeArgument(argc, argv, k);
        } else if (std::strncmp(argument, LangOption, optionLength) == 0 &&
                   argument[optionLength] == '=') {
            value = QString::fromLocal8Bit(argument + optionLength + 1);
            removeArgument(argc, argv, k);
        } else {
            ++k;
            continue;
        }
        // Options are read left to right, so a later valid --lang overrides an earlier one. A
        // refused value leaves the language as it was but is still recorded, so both fields can be
        // set.
        if (const std::optional<Language> named = languageNamed(*value))
            choice.language = *named;
        else
            choice.refused = *value;
    }
    return choice;
}

QString languageName()
{
    return QCoreApplication::translate("sonmetra::i18n", "en",
                                       "the --lang value that names this translation");
}

QString refusedLanguageText(const QString& value)
{
    return QCoreApplication::translate("sonmetra::i18n", "--lang takes en or zh_CN, not \"%1\"")
        .arg(value);
}

Translations::Translations(Language language) : chosen(language)
{
    // For English nothing is loaded, both flags stay false and the destructor removes nothing.
    if (language == Language::English)
        return;
    // Each install result is recorded so that the destructor removes only the translators that
    // were actually installed.
    if (program.load(QStringLiteral(":/i18n/sonmetra_zh_CN.qm")))
        programInstalled = QCoreApplication::installTranslator(&program);
    // Without Qt's own translations (the package missing) Qt's buttons stay English.
    if (qt.load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        qtInstalled = QCoreApplication::installTranslator(&qt);
}

Translations::~Translations()
{
    // Removal runs in the reverse order of installation.
    if (qtInstalled)
        QCoreApplication::removeTranslator(&qt);
    if (programInstalled)
        QCoreApplication::removeTranslator(&program);
}

} // namespace sonmetra::i18n
