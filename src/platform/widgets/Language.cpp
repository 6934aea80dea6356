/*
 * Maps each interface language to its embedded translation file, Qt's catalogue name and a locale,
 * and swaps the application's installed translators when the language changes. setLanguage removes
 * both translators, records the language and the locale that interfaceLocale returns, then loads
 * and installs the new pair. The destructor removes them again.
 */
#include "platform/widgets/Language.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace widgets {

namespace {

struct LanguageFiles
{
    const char *module; // embedded .qm, or nullptr for the source language
    const char *qt;     // Qt's own catalogue name
};

LanguageFiles filesFor(Language language)
{
    switch (language) {
    case Language::Spanish:
        return {":/i18n/orvik_es.qm", "qtbase_es"};
    case Language::English:
        return {":/i18n/orvik_en.qm", "qtbase_en"};
    case Language::Portuguese:
        break;
    }
    return {nullptr, "qtbase_pt_BR"};
}

QLocale &chosenLocale()
{
    static QLocale locale(QLocale::Portuguese, QLocale::Brazil);
    return locale;
}

QLocale localeFor(Language language)
{
    switch (language) {
    case Language::Spanish:
        return QLocale(QLocale::Spanish, QLocale::Spain);
    case Language::English:
        return QLocale(QLocale::English, QLocale::UnitedStates);
    case Language::Portuguese:
        break;
    }
    return QLocale(QLocale::Portuguese, QLocale::Brazil);
}

} // namespace

QLocale interfaceLocale()
{
    return chosenLocale();
}

LanguageSwitcher::~LanguageSwitcher()
{
    // Removes both translators from the application before the members holding them are destroyed.
    uninstall();
}

void LanguageSwitcher::uninstall()
{
    if (moduleInstalled_)
        QCoreApplication::removeTranslator(&module_);
    if (qtInstalled_)
        QCoreApplication::removeTranslator(&qt_);
    moduleInstalled_ = qtInstalled_ = false;
}

bool LanguageSwitcher::setLanguage(int language)
{
    // Only 2 and 3 select a language other than the default: 1, 0, 4 or -1 all give Portuguese.
    const Language chosen = (language == 2 || language == 3) ? static_cast<Language>(language) : Language::Portuguese;
    // Clears the previous language's translators first, so a load that fails leaves none of the
    // old texts installed.
    uninstall();
    language_ = chosen;
    // Set before any file is loaded, so the locale follows the choice even when the translation
    // fails to load.
    chosenLocale() = localeFor(chosen);
    const LanguageFiles files = filesFor(chosen);

    bool ok = true;
    if (files.module) {
        ok = module_.load(QString::fromLatin1(files.module));
        if (ok)
            moduleInstalled_ = QCoreApplication::installTranslator(&module_);
    }
    // Qt's catalogue is a nicety (button texts); its absence is not an error.
    if (qt_.load(QString::fromLatin1(files.qt), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        qtInstalled_ = QCoreApplication::installTranslator(&qt_);
    return ok;
}

} // namespace widgets
