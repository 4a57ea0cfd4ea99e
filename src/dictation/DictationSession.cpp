#include "dictation/DictationSession.h"

#include "core/DictationLanguages.h"

LanguagePreferences LanguagePreferences::fromSettings()
{
    return {[] { return dictationLanguageLock().value_or(QString()); }, [] { return spokenLanguages(); }};
}

LanguageChoice LanguagePreferences::choose() const
{
    const QString locked = lock ? lock() : QString();
    if (!locked.isEmpty())
        return LanguageChoice::fixed(locked);
    const QStringList codes = spoken ? spoken() : QStringList();
    if (codes.size() == 1)
        return LanguageChoice::fixed(codes.first());
    return LanguageChoice::detect(codes);
}

DictationSession::DictationSession(LanguageChoice languages)
    : m_id(newSessionId())
    , m_languages(std::move(languages))
{}
