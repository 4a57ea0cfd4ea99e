#pragma once

#include <QDateTime>
#include <QMetaType>
#include <QObject>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>
#include <vector>

// The names of the stored keys. The file is $XDG_CONFIG_HOME/Orvanta/Orvanta.conf (INI); every
// key is read at each use (nothing is cached in memory) and listed in Settings::table().
namespace SettingsKey {
inline const QString onboardingCompleted = QStringLiteral("onboardingCompleted");
inline const QString settingsTab = QStringLiteral("settingsTab");
inline const QString spokenLanguages = QStringLiteral("spokenLanguages");
inline const QString dictationLanguageLock = QStringLiteral("dictationLanguageLock");
// The single language of older versions, read only to derive the default spoken languages.
inline const QString transcriptionLanguage = QStringLiteral("transcriptionLanguage");
inline const QString microphoneUID = QStringLiteral("microphoneUID");
inline const QString whisperModel = QStringLiteral("whisperModel");
// Followed by a model's raw value: the folder that model was installed in.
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
inline const QString updatesAutomaticChecks = QStringLiteral("updates/automaticChecks");
inline const QString updatesAutomaticDownloads = QStringLiteral("updates/automaticDownloads");
inline const QString updatesLastCheck = QStringLiteral("updates/lastCheck");
inline const QString updatesSkippedVersion = QStringLiteral("updates/skippedVersion");
// Followed by a shortcut's name ("dictation", "openPanel"): its portable key sequence.
inline const QString shortcutPrefix = QStringLiteral("shortcuts/");
inline const QString shortcutDictation = QStringLiteral("shortcuts/dictation");
inline const QString shortcutOpenPanel = QStringLiteral("shortcuts/openPanel");
} // namespace SettingsKey

class Settings;

// One row of the settings table. A family row (model folders, shortcuts) stands for every key
// that starts with its name.
struct SettingDefinition
{
    QString key;
    bool family = false;
    // How the value is kept in the file: Bool, Int, QString, QStringList (an INI list) or
    // QDateTime (ISO 8601 text).
    QMetaType::Type type = QMetaType::QString;
    // What a reader gets while the key is absent or unreadable; null where the reader derives it.
    QVariant defaultValue;
    // Emitted once each time what the typed reader returns changes, whoever wrote it.
    void (Settings::*changed)() = nullptr;
    // The typed reader's answer, as the change signal compares it.
    QVariant (*current)() = nullptr;
};

// The user's settings: one table of keys behind one API. Reading is static and works on any
// thread; writes and the change signals belong to the main thread. A write that
// cannot reach the file is logged and returns false; settings are never a reason to stop.
class Settings : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool onboardingCompleted READ onboardingCompleted WRITE setOnboardingCompleted NOTIFY
                   onboardingCompletedChanged FINAL)
    Q_PROPERTY(QString settingsTab READ settingsTab WRITE setSettingsTab NOTIFY settingsTabChanged FINAL)
    // The stored spoken languages, else the defaults; never empty.
    Q_PROPERTY(
        QStringList spokenLanguages READ spokenLanguages WRITE setSpokenLanguages NOTIFY spokenLanguagesChanged FINAL)
    // As stored: a lock on a language no longer spoken stays stored (and is ignored by dictation).
    Q_PROPERTY(QString dictationLanguageLock READ dictationLanguageLock WRITE setDictationLanguageLock NOTIFY
                   dictationLanguageLockChanged FINAL)
    Q_PROPERTY(QString microphoneUID READ microphoneUID WRITE setMicrophoneUID NOTIFY microphoneUIDChanged FINAL)
    // The stored raw value of the speech model; empty while none was chosen.
    Q_PROPERTY(QString whisperModel READ whisperModel WRITE setWhisperModel NOTIFY whisperModelChanged FINAL)
    Q_PROPERTY(
        bool formattingEnabled READ formattingEnabled WRITE setFormattingEnabled NOTIFY formattingEnabledChanged FINAL)
    // Writing an empty text goes back to the default endpoint.
    Q_PROPERTY(QString formattingEndpoint READ formattingEndpoint WRITE setFormattingEndpoint NOTIFY
                   formattingEndpointChanged FINAL)
    Q_PROPERTY(
        QString formattingModel READ formattingModel WRITE setFormattingModel NOTIFY formattingModelChanged FINAL)

public:
    // The process's instance, which sends the change signals (created on first use, parented to
    // the application).
    static Settings *instance();

    // Every key, with its type, default and change signal.
    static const std::vector<SettingDefinition> &table();
    // The row of a key (a family's row for its members); nullptr for a key the table lacks.
    static const SettingDefinition *definition(const QString &key);

    // A fresh handle on the settings file; QSettings itself keeps readers and writers in step.
    static std::unique_ptr<QSettings> open();

    // Keyed access, for what binds to a key by name. Only keys of the table: another is refused
    // (logged, nothing stored). A write signals the key's row when its reader's value changed.
    static QVariant value(const QString &key, const QVariant &fallback = {});
    static bool setValue(const QString &key, const QVariant &value);
    static bool remove(const QString &key);
    static bool contains(const QString &key);
    // The text stored under key, or fallback when it is absent, not text, or not valid UTF-8.
    // An unquoted "a,b" in a hand-edited INI file reads back as a list; it is joined again.
    static QString stringValue(const QString &key, const QString &fallback = {});
    // Every string stored under key, in order: a list, or one string as INI keeps a one-element
    // list. Absent, another type or invalid UTF-8: nothing.
    static std::optional<QStringList> stringListValue(const QString &key);

    // Typed readers give the default while a key is absent or of the wrong type; writers return
    // false when the file could not be written.
    static bool onboardingCompleted();
    static bool setOnboardingCompleted(bool completed);
    static QString settingsTab();
    static bool setSettingsTab(const QString &tab);
    // The supported codes of the stored "spokenLanguages", else the defaults. Never empty.
    static QStringList spokenLanguages();
    // Stores the supported codes, each once, in order, joined by ",".
    static bool setSpokenLanguages(const QStringList &codes);
    static QString dictationLanguageLock();
    static bool setDictationLanguageLock(const QString &code);
    // The language every dictation is decoded in, when there is one; see effectiveDictationLanguage.
    static std::optional<QString> dictationLanguage();
    static std::optional<QString> legacyTranscriptionLanguage();
    static QString microphoneUID();
    static bool setMicrophoneUID(const QString &uid);
    static QString whisperModel();
    static bool setWhisperModel(const QString &rawValue);
    // The folder a speech model (by raw value) was installed in; empty when none is recorded.
    static QString whisperModelFolder(const QString &rawValue);
    static bool setWhisperModelFolder(const QString &rawValue, const QString &folder);
    static QString speechDevice();
    static bool formattingEnabled();
    static bool setFormattingEnabled(bool enabled);
    // After the panel copies a note, paste it into the window that had the keyboard (off by default).
    static bool pasteAfterCopying();
    static bool setPasteAfterCopying(bool on);
    static int usedNotesRetentionDays();
    // The stored interface language codes; empty: follow the system.
    static QStringList interfaceLanguages();
    static bool setInterfaceLanguages(const QStringList &codes);
    static QString formattingEndpoint();
    static bool setFormattingEndpoint(const QString &url);
    static QString formattingModel();
    static bool setFormattingModel(const QString &name);
    // "builtIn" (Orvanta's own server, the default) or "other" (the endpoint above).
    static QString formattingServer();
    static bool setFormattingServer(const QString &server);
    // The GGUF file the built-in server loads; empty: the default model in Orvanta's data folder.
    static QString formattingModelFile();
    static bool setFormattingModelFile(const QString &path);
    static QString modelRepositoryURL();
    static QString updateFeedURL();
    static bool updatesAutomaticChecks();
    static bool setUpdatesAutomaticChecks(bool on);
    static bool updatesAutomaticDownloads();
    static bool setUpdatesAutomaticDownloads(bool on);
    // Invalid while no check was recorded or the stored text is no date.
    static QDateTime updatesLastCheck();
    static bool setUpdatesLastCheck(const QDateTime &when);
    static QString updatesSkippedVersion();
    static bool setUpdatesSkippedVersion(const QString &version);
    // A global shortcut's portable key sequence: the default while none is stored, empty when the
    // user removed it.
    static QString shortcut(const QString &name);
    static QString defaultShortcut(const QString &name);
    // An empty sequence removes the shortcut; resetShortcut goes back to the default.
    static bool setShortcut(const QString &name, const QString &portable);
    static bool resetShortcut(const QString &name);

    // Reads the file again (another process or a person may have changed it) and signals each
    // value that changed since it was last seen.
    Q_INVOKABLE void reload();

    static inline const QString builtInFormattingServer = QStringLiteral("builtIn");
    static inline const QString otherFormattingServer = QStringLiteral("other");
    static inline const QString defaultFormattingEndpoint = QStringLiteral("http://127.0.0.1:11434/v1");
    // The model hub's address; a model's files are under <address>/<repository>/resolve/<revision>/.
    static inline const QString defaultModelRepositoryURL = QStringLiteral("https://huggingface.co");
    static inline const QString shortcutDictation = QStringLiteral("dictation");
    static inline const QString shortcutOpenPanel = QStringLiteral("openPanel");

Q_SIGNALS:
    void onboardingCompletedChanged();
    void settingsTabChanged();
    void spokenLanguagesChanged();
    void dictationLanguageLockChanged();
    void microphoneUIDChanged();
    void whisperModelChanged();
    void whisperModelFolderChanged();
    void speechDeviceChanged();
    void formattingEnabledChanged();
    void pasteAfterCopyingChanged();
    void usedNotesRetentionDaysChanged();
    void interfaceLanguagesChanged();
    void formattingEndpointChanged();
    void formattingModelChanged();
    void formattingServerChanged();
    void formattingModelFileChanged();
    void modelRepositoryURLChanged();
    void updateFeedURLChanged();
    void updatesChanged();
    void shortcutsChanged();

private:
    explicit Settings(QObject *parent);
    // Stores (or removes, without a value) one key, then signals what changed.
    static bool write(const QString &key, const std::optional<QVariant> &value);

    std::vector<QVariant> m_seen; // each row's value when it was last signalled
};
