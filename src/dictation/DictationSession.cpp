#include "dictation/DictationSession.h"

#include "core/DictationLanguages.h"
#include "core/Settings.h"

LanguagePreferences LanguagePreferences::fromSettings()
{
    return {[] { return dictationLanguageLock().value_or(QString()); }, [] { return Settings::spokenLanguages(); }};
}

LanguageChoice LanguagePreferences::choose() const
{
    const QString locked = lock ? lock() : QString();
    const QStringList codes = spoken ? spoken() : QStringList();
    if (const std::optional<QString> fixed = effectiveDictationLanguage(locked, codes))
        return LanguageChoice::fixed(*fixed);
    return LanguageChoice::detect(codes);
}

DictationSession::DictationSession(LanguageChoice languages)
    : m_id(newSessionId())
    , m_languages(std::move(languages))
{}
