#pragma once

#include "speech/Transcribing.h"

#include <QString>
#include <QStringList>

#include <functional>

// The dictation language preferences: where a new session reads them.
struct LanguagePreferences
{
    std::function<QString()> lock;       // the effective lock, empty when none
    std::function<QStringList()> spoken; // the spoken languages, in the user's order

    // dictationLanguageLock() and spokenLanguages() of the settings.
    static LanguagePreferences fromSettings();

    // The language rule for a recording: the lock, the one spoken language, or detection among
    // them, as the preferences say now.
    LanguageChoice choose() const;
};

// One dictation from key-down to its note: the id under which the engine hears the recording
// while it is made and then transcribes it, and the language choice read once, when it started,
// that both use. A recording from a file is a session too, started when it is queued.
class DictationSession
{
public:
    // A new session, never equal to another.
    explicit DictationSession(LanguageChoice languages);

    SessionId id() const { return m_id; }
    const LanguageChoice &languages() const { return m_languages; }

private:
    SessionId m_id;
    LanguageChoice m_languages;
};
