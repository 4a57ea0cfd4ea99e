#pragma once

#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>

// Every key of the user's settings, read at each use (nothing is cached in memory).
// The file is $XDG_CONFIG_HOME/Orvanta/Orvanta.conf (INI).
namespace SettingsKey {
inline const QString onboardingCompleted = QStringLiteral("onboardingCompleted");
inline const QString settingsTab = QStringLiteral("settingsTab");
inline const QString spokenLanguages = QStringLiteral("spokenLanguages");
inline const QString dictationLanguageLock = QStringLiteral("dictationLanguageLock");
inline const QString transcriptionLanguage = QStringLiteral("transcriptionLanguage");
inline const QString microphoneUID = QStringLiteral("microphoneUID");
inline const QString whisperModel = QStringLiteral("whisperModel");
inline const QString whisperModelFolderPrefix = QStringLiteral("whisperModelFolder.");
// Where speech is computed: "automatic" (the GPU when there is one) or "cpu".
inline const QString speechDevice = QStringLiteral("speechDevice");
inline const QString formattingEnabled = QStringLiteral("formattingEnabled");
inline const QString pasteAfterCopying = QStringLiteral("pasteAfterCopying");
inline const QString usedNotesRetentionDays = QStringLiteral("usedNotesRetentionDays");
inline const QString interfaceLanguages = QStringLiteral("interfaceLanguages");
inline const QString formattingEndpoint = QStringLiteral("formattingEndpoint");
inline const QString formattingModel = QStringLiteral("formattingModel");
inline const QString formattingServer = QStringLiteral("formattingServer");
inline const QString formattingModelFile = QStringLiteral("formattingModelFile");
inline const QString modelRepositoryURL = QStringLiteral("modelRepositoryURL");
inline const QString updateFeedURL = QStringLiteral("updateFeedURL");
inline const QString shortcutDictation = QStringLiteral("shortcuts/dictation");
inline const QString shortcutOpenPanel = QStringLiteral("shortcuts/openPanel");
} // namespace SettingsKey

namespace Settings {
// A fresh handle on the settings file; QSettings itself keeps readers and writers in step.
std::unique_ptr<QSettings> open();

// Raw access, for views that bind to a key. A write that cannot reach the file is logged and
// returns false; settings are never a reason to stop.
QVariant value(const QString &key, const QVariant &fallback = {});
bool setValue(const QString &key, const QVariant &value);
bool remove(const QString &key);
bool contains(const QString &key);

// The text stored under key, or fallback when it is absent, not text, or not valid UTF-8.
// An unquoted "a,b" in a hand-edited INI file reads back as a list; it is joined again.
QString stringValue(const QString &key, const QString &fallback = {});
// Every string stored under key, in order: a list, or one string as INI keeps a one-element list.
// Absent, another type or invalid UTF-8: nothing.
std::optional<QStringList> stringListValue(const QString &key);

// Typed readers with the defaults that apply while a key is absent or of the wrong type.
bool onboardingCompleted();
QString settingsTab();
QString microphoneUID();
bool formattingEnabled();
// After the panel copies a note, paste it into the window that had the keyboard (off by default).
bool pasteAfterCopying();
int usedNotesRetentionDays();
QString formattingEndpoint();
QString formattingModel();
// "builtIn" (Orvanta's own server, the default) or "other" (the endpoint above).
QString formattingServer();
// The GGUF file the built-in server loads; empty: the default model in Orvanta's data folder.
QString formattingModelFile();
QString modelRepositoryURL();
QString updateFeedURL();

inline const QString builtInFormattingServer = QStringLiteral("builtIn");
inline const QString otherFormattingServer = QStringLiteral("other");
inline const QString defaultFormattingEndpoint = QStringLiteral("http://127.0.0.1:11434/v1");
// The model hub's address; a model's files are under <address>/<repository>/resolve/<revision>/.
inline const QString defaultModelRepositoryURL = QStringLiteral("https://huggingface.co");
} // namespace Settings
