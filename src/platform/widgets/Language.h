#pragma once

#include <QLocale>
#include <QTranslator>

namespace widgets {

// The interface languages, numbered as the host's "LANGUAGE" parameter.
enum class Language { Portuguese = 1, Spanish = 2, English = 3 };

// Installs the module's translation and Qt's own (standard buttons and
// dialogs) for one language. Portuguese is the source text: choosing it
// removes the module's translation. The owner (the session data module)
// keeps one switcher for the module's lifetime.
class LanguageSwitcher
{
public:
    LanguageSwitcher() = default;
    ~LanguageSwitcher();
    LanguageSwitcher(const LanguageSwitcher &) = delete;
    LanguageSwitcher &operator=(const LanguageSwitcher &) = delete;

    // 1 Portuguese, 2 Spanish, 3 English; any other number means Portuguese.
    // Returns false when a translation could not be loaded (the texts then
    // stay in Portuguese).
    bool setLanguage(int language);
    Language language() const { return language_; }

private:
    void uninstall();

    QTranslator module_;
    QTranslator qt_;
    bool moduleInstalled_ = false;
    bool qtInstalled_ = false;
    Language language_ = Language::Portuguese;
};

// The locale of the language last chosen (Brazilian Portuguese until one
// is): what Qt's own dialogs should use for dates and sizes.
QLocale interfaceLocale();

} // namespace widgets
