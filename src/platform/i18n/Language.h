#pragma once

#include <QString>
#include <QTranslator>

#include <optional>

namespace sonmetra::i18n {

// The languages the programs speak. Their English texts are the source texts; Chinese is the
// Simplified Chinese translation built into each program.
enum class Language
{
    English,
    SimplifiedChinese,
};

// The language a locale name such as "zh_CN.UTF-8" asks for: every Chinese locale reads
// Simplified Chinese, any other English.
Language languageOfLocale(const QString& locale);

// The language the environment asks for, LC_ALL before LC_MESSAGES before LANG, the first one set
// and not empty deciding, as the C library decides which messages to show.
Language languageOfEnvironment();

// The language a --lang value names ("en", "zh_CN" and their spellings with a hyphen or a
// lower-case region); nothing for any other value.
std::optional<Language> languageNamed(const QString& name);

// What a command line asks for: the --lang option, as "--lang NAME" or "--lang=NAME", decides
// over the environment. The option is taken out of argv and argc, so that Qt and each program's
// own parser see the rest as they would without it.
struct LanguageChoice
{
    Language language = Language::English;
    // Set when --lang had no value or one that names no language: the value as given.
    std::optional<QString> refused;
};
LanguageChoice chooseLanguage(int& argc, char* argv[]);

// The --lang value of the language the program speaks now ("en" or "zh_CN"), for a child process
// that is to speak it too. Each translation names itself, so it is known wherever texts are.
QString languageName();

// What a program says of a refused --lang value, in the chosen language.
QString refusedLanguageText(const QString& value);

// The texts of one language in the running application: the program's own translation from the
// resource ":/i18n" and Qt's own (message-box buttons, the print and file dialogs, context menus)
// from Qt's translations folder. Installed while this object lives; an English one installs
// nothing, so the program shows its source texts unchanged. Needs the application object.
class Translations
{
public:
    explicit Translations(Language language);
    ~Translations();
    Translations(const Translations&) = delete;
    Translations& operator=(const Translations&) = delete;

    Language language() const { return chosen; }

private:
    Language chosen;
    QTranslator program;
    QTranslator qt;
    bool programInstalled = false;
    bool qtInstalled = false;
};

} // namespace sonmetra::i18n
