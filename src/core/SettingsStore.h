#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <vector>

// The settings the windows show, as properties with change signals: a change made in one window
// (or by the guide, or the shell) reaches every view bound to it at once, with nobody passing
// copies along. One instance, on the main thread. Values are read from the file at each use, as
// Settings' readers do; writes go through Settings::setValue, and a setter that could not reach
// the file returns false and signals nothing.
class SettingsStore : public QObject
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
    // The process's instance (created on first use, parented to the application).
    static SettingsStore *instance();
    explicit SettingsStore(QObject *parent = nullptr);

    bool onboardingCompleted() const;
    bool setOnboardingCompleted(bool completed);
    QString settingsTab() const;
    bool setSettingsTab(const QString &tab);
    QStringList spokenLanguages() const;
    // Keeps the supported codes, each once, in order.
    bool setSpokenLanguages(const QStringList &codes);
    QString dictationLanguageLock() const;
    bool setDictationLanguageLock(const QString &code);
    QString microphoneUID() const;
    bool setMicrophoneUID(const QString &uid);
    QString whisperModel() const;
    bool setWhisperModel(const QString &rawValue);
    bool formattingEnabled() const;
    bool setFormattingEnabled(bool enabled);
    QString formattingEndpoint() const;
    bool setFormattingEndpoint(const QString &url);
    QString formattingModel() const;
    bool setFormattingModel(const QString &name);

    // Reads the file again (another process or a person may have changed it) and signals each
    // value that changed since it was last seen.
    Q_INVOKABLE void reload();

Q_SIGNALS:
    void onboardingCompletedChanged();
    void settingsTabChanged();
    void spokenLanguagesChanged();
    void dictationLanguageLockChanged();
    void microphoneUIDChanged();
    void whisperModelChanged();
    void formattingEnabledChanged();
    void formattingEndpointChanged();
    void formattingModelChanged();

private:
    // Runs store (a write through Settings) for one property, signals when its value changed.
    // A write of what the property reads already still goes to the file, so the key is explicit.
    bool write(int field, const std::function<bool()> &store);

    std::vector<QVariant> m_seen; // each property's value when it was last signalled
};
