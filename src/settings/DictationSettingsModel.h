#pragma once

#include "components/OptionListModel.h"
#include "formatting/FormattingModelInstall.h"
#include "settings/SettingsServices.h"
#include "settings/SpokenLanguages.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

// The Dictation tab: microphone, spoken languages and the lock, speech model, formatting.
class DictationSettingsModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the settings window")
    Q_PROPERTY(SpokenLanguages *spoken READ spoken CONSTANT FINAL)
    // System default, the not-connected entry, a separator, devices; follows devicesChanged.
    Q_PROPERTY(OptionListModel *microphoneOptions READ microphoneOptions CONSTANT FINAL)
    Q_PROPERTY(QString microphoneUID READ microphoneUID WRITE setMicrophoneUID NOTIFY microphoneChanged FINAL)
    // "Automatic" (""), then each spoken language; follows lockChanged.
    Q_PROPERTY(OptionListModel *lockOptions READ lockOptions CONSTANT FINAL)
    Q_PROPERTY(QString lock READ lock WRITE setLock NOTIFY lockChanged FINAL)
    Q_PROPERTY(OptionListModel *modelOptions READ modelOptions CONSTANT FINAL) // the catalogue is fixed
    Q_PROPERTY(QString model READ model WRITE setModel NOTIFY modelChanged FINAL)
    // Whether the chosen model has an installed folder (what "Load model" versus "Download model" reads).
    Q_PROPERTY(bool modelInstalled READ modelInstalled NOTIFY modelChanged FINAL)
    // Where speech is computed: "automatic" (the GPU when there is one), "cpu".
    // Offered only by a build that carries a GPU backend.
    Q_PROPERTY(bool speechDeviceOffered READ speechDeviceOffered CONSTANT FINAL)
    Q_PROPERTY(OptionListModel *speechDeviceOptions READ speechDeviceOptions CONSTANT FINAL)
    Q_PROPERTY(QString speechDevice READ speechDevice WRITE setSpeechDevice NOTIFY speechDeviceChanged FINAL)
    Q_PROPERTY(bool formattingEnabled READ formattingEnabled WRITE setFormattingEnabled NOTIFY formattingChanged FINAL)
    Q_PROPERTY(
        QString formattingEndpoint READ formattingEndpoint WRITE setFormattingEndpoint NOTIFY formattingChanged FINAL)
    // Why the last endpoint typed (or the one in the file) was not taken; empty when it was.
    Q_PROPERTY(QString formattingEndpointError READ formattingEndpointError NOTIFY formattingEndpointErrorChanged FINAL)
    Q_PROPERTY(QString formattingModel READ formattingModel WRITE setFormattingModel NOTIFY formattingChanged FINAL)
    Q_PROPERTY(QString availabilityText READ availabilityText NOTIFY formattingChanged FINAL)
    // The built-in model ("builtIn") or another server ("other").
    Q_PROPERTY(OptionListModel *formattingServerOptions READ formattingServerOptions CONSTANT FINAL)
    Q_PROPERTY(QString formattingServer READ formattingServer WRITE setFormattingServer NOTIFY formattingChanged FINAL)
    // The built-in formatter's model (null without the application's services).
    Q_PROPERTY(FormattingModelInstall *formattingModelInstall READ formattingModelInstall CONSTANT FINAL)

public:
    explicit DictationSettingsModel(std::shared_ptr<SettingsServices> services, QObject *parent = nullptr);

    SpokenLanguages *spoken() { return &m_spoken; }
    OptionListModel *microphoneOptions() { return &m_microphoneOptions; }
    QString microphoneUID() const;
    void setMicrophoneUID(const QString &uid);
    OptionListModel *lockOptions() { return &m_lockOptions; }
    // The stored lock, as is (a lock on a language no longer spoken stays stored).
    QString lock() const;
    void setLock(const QString &code);
    OptionListModel *modelOptions() { return &m_modelOptions; }
    QString model() const;
    // Stores the choice and prepares it (downloads or loads it).
    void setModel(const QString &rawValue);
    bool modelInstalled() const { return WhisperModel::current().installedFolder().has_value(); }
    static bool speechDeviceOffered();
    OptionListModel *speechDeviceOptions() { return &m_speechDeviceOptions; }
    QString speechDevice() const;
    // Stores the choice; an installed model loads again on that device.
    void setSpeechDevice(const QString &value);
    bool formattingEnabled() const;
    void setFormattingEnabled(bool on);
    QString formattingEndpoint() const;
    // Stores an http(s) URL whose host is loopback ("localhost" or a loopback address); empty
    // goes back to the default. Anything else is not stored and sets formattingEndpointError.
    void setFormattingEndpoint(const QString &url);
    QString formattingEndpointError() const { return m_endpointError; }
    static bool isLoopbackEndpoint(const QString &url);
    QString formattingModel() const;
    void setFormattingModel(const QString &name);
    QString availabilityText() const { return m_services->formattingAvailabilityText(); }
    OptionListModel *formattingServerOptions() { return &m_formattingServerOptions; }
    QString formattingServer() const;
    void setFormattingServer(const QString &value);
    FormattingModelInstall *formattingModelInstall() const { return m_services->formattingModel; }

    // Each time the tab is shown: the device list, the default device's name.
    Q_INVOKABLE void refresh();
    // Reads the microphones again, and says so only when they changed (a plugged or unplugged
    // device), so that an open picker is not reset for nothing. The tab calls it while it shows.
    Q_INVOKABLE void refreshDevices();

Q_SIGNALS:
    void devicesChanged();
    void microphoneChanged();
    void lockChanged();
    void modelChanged();
    void speechDeviceChanged();
    void formattingChanged();
    void formattingEndpointErrorChanged();

private:
    std::shared_ptr<SettingsServices> m_services;
    SpokenLanguages m_spoken;
    std::vector<SettingsServices::Microphone> m_devices;
    std::optional<QString> m_systemDefaultName;
    QString m_endpointError;
    OptionListModel m_microphoneOptions;
    OptionListModel m_lockOptions;
    OptionListModel m_modelOptions;
    OptionListModel m_speechDeviceOptions;
    OptionListModel m_formattingServerOptions;

    QList<Option> microphoneChoices() const;
    void setEndpointError(const QString &error);
};
