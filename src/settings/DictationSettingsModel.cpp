#include "settings/DictationSettingsModel.h"

#include "components/LanguageLockModel.h"
#include "core/Settings.h"
#include "formatting/FormattingModels.h"
#include "formatting/LocalModelServer.h"
#include "speech/EngineKernels.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QLocale>
#include <QUrl>

#include <algorithm>

namespace {
QString endpointErrorText()
{
    return DictationSettingsModel::tr(
        "Enter an http or https address on this computer, such as http://127.0.0.1:11434/v1.");
}
} // namespace

DictationSettingsModel::DictationSettingsModel(std::shared_ptr<SettingsServices> services, QObject *parent)
    : QObject(parent)
    , m_services(std::move(services))
{
    connect(this, &DictationSettingsModel::devicesChanged, this,
            [this] { m_microphoneOptions.setOptions(microphoneChoices()); });
    connect(this, &DictationSettingsModel::lockChanged, this, [this] {
        m_lockOptions.setOptions(LanguageLockModel::options(m_spoken.codes(), LanguageLockModel::Automatic::Always));
    });
    m_microphoneOptions.setOptions(microphoneChoices());
    m_lockOptions.setOptions(LanguageLockModel::options(m_spoken.codes(), LanguageLockModel::Automatic::Always));
    QList<Option> models;
    for (const WhisperModel &m : WhisperModel::allCases())
        models.append({m.rawValue(), m.label()});
    m_modelOptions.setOptions(models);
    m_speechDeviceOptions.setOptions({{speechDeviceSetting(SpeechDevice::Automatic), tr("Automatic")},
                                      {speechDeviceSetting(SpeechDevice::CpuOnly), tr("CPU only")}});
    m_formattingServerOptions.setOptions({{Settings::builtInFormattingServer, tr("Built-in model")},
                                          {Settings::otherFormattingServer, tr("Another server")}});
    // The lock picker lists the spoken languages.
    connect(&m_spoken, &SpokenLanguages::changed, this, &DictationSettingsModel::lockChanged);
    // What the guide or the tray window changes shows here at once.
    Settings *store = Settings::instance();
    connect(store, &Settings::microphoneUIDChanged, this, [this] {
        Q_EMIT microphoneChanged();
        Q_EMIT devicesChanged(); // the not-connected entry goes away once another is chosen
    });
    connect(store, &Settings::dictationLanguageLockChanged, this, &DictationSettingsModel::lockChanged);
    connect(store, &Settings::whisperModelChanged, this, &DictationSettingsModel::modelChanged);
    for (auto signal :
         {&Settings::formattingEnabledChanged, &Settings::formattingEndpointChanged, &Settings::formattingModelChanged})
        connect(store, signal, this, &DictationSettingsModel::formattingChanged);
}

// Reloads and announces without comparing, unlike refreshDevices(), since this is the moment the
// whole tab is brought up to date.
void DictationSettingsModel::refresh()
{
    m_devices = m_services->inputDevices();
    m_systemDefaultName = m_services->systemDefaultInputName();
    Q_EMIT devicesChanged();
    Q_EMIT formattingChanged(); // availability may have changed since the tab was last shown
    // A hand-edited file may hold an endpoint the formatter will refuse: say so beside the field.
    setEndpointError(isLoopbackEndpoint(formattingEndpoint()) ? QString() : endpointErrorText());
    m_spoken.refresh();
}

void DictationSettingsModel::refreshDevices()
{
    auto devices = m_services->inputDevices();
    auto defaultName = m_services->systemDefaultInputName();
    const auto same = [](const SettingsServices::Microphone &a, const SettingsServices::Microphone &b) {
        return a.uid == b.uid && a.name == b.name;
    };
    // The four-iterator form of std::equal also compares lengths, so a device added at the end is
    // noticed. Order counts too: the same devices in another order are reported as a change.
    if (defaultName == m_systemDefaultName &&
        std::equal(devices.begin(), devices.end(), m_devices.begin(), m_devices.end(), same))
        return;
    m_devices = std::move(devices);
    m_systemDefaultName = std::move(defaultName);
    Q_EMIT devicesChanged();
}

QList<Option> DictationSettingsModel::microphoneChoices() const
{
    QList<Option> out;
    const QString systemLabel = m_systemDefaultName && !m_systemDefaultName->isEmpty()
                                    ? tr("System default (%1)").arg(*m_systemDefaultName)
                                    : tr("System default");
    out.append({QString(), systemLabel});
    const QString uid = microphoneUID();
    const bool connected = std::any_of(m_devices.begin(), m_devices.end(),
                                       [&](const SettingsServices::Microphone &d) { return d.uid == uid; });
    if (!uid.isEmpty() && !connected)
        out.append({uid, tr("Selected microphone (not connected)")});
    out.append(Option::line());
    for (const auto &d : m_devices)
        out.append({d.uid, d.name});
    return out;
}

QString DictationSettingsModel::microphoneUID() const
{
    return Settings::microphoneUID();
}

void DictationSettingsModel::setMicrophoneUID(const QString &uid)
{
    if (uid == microphoneUID() && Settings::contains(SettingsKey::microphoneUID))
        return;
    Settings::setMicrophoneUID(uid);
}

QString DictationSettingsModel::lock() const
{
    return Settings::dictationLanguageLock();
}

void DictationSettingsModel::setLock(const QString &code)
{
    if (code == lock())
        return;
    Settings::setDictationLanguageLock(code);
}

// The catalogue's labels, translated with this window's texts.
[[maybe_unused]] constexpr const char *modelLabels[] = {
    QT_TRANSLATE_NOOP("WhisperModel", "Large v3 Turbo (recommended, 630 MB)"),
    QT_TRANSLATE_NOOP("WhisperModel", "Small (lighter, 220 MB)"),
};

QString DictationSettingsModel::model() const
{
    return WhisperModel::current().rawValue();
}

void DictationSettingsModel::setModel(const QString &rawValue)
{
    const auto chosen = WhisperModel::fromRawValue(rawValue);
    if (!chosen)
        return;
    Settings::setWhisperModel(rawValue);
    m_services->prepareModel(*chosen);
}

bool DictationSettingsModel::speechDeviceOffered()
{
    return engineHasGpuBackend();
}

QString DictationSettingsModel::speechDevice() const
{
    return speechDeviceSetting(speechDeviceFromSetting(Settings::stringValue(SettingsKey::speechDevice)));
}

void DictationSettingsModel::setSpeechDevice(const QString &value)
{
    // Only the stored forms of a choice are taken.
    if (speechDeviceSetting(speechDeviceFromSetting(value)) != value || value == speechDevice())
        return;
    Settings::setValue(SettingsKey::speechDevice, value);
    Q_EMIT speechDeviceChanged();
    // The engine picks its device when it loads a model; one not installed yet is not fetched for this.
    if (modelInstalled())
        m_services->prepareModel(WhisperModel::current());
}

bool DictationSettingsModel::formattingEnabled() const
{
    return Settings::formattingEnabled();
}

void DictationSettingsModel::setFormattingEnabled(bool on)
{
    if (on == formattingEnabled() && Settings::contains(SettingsKey::formattingEnabled))
        return;
    Settings::setFormattingEnabled(on);
}

QString DictationSettingsModel::formattingEndpoint() const
{
    return Settings::formattingEndpoint();
}

// Accepts a URL in three stages: its form, then the name localhost, then a literal loopback
// address. Other host names are refused without a DNS lookup, so a name that merely resolves to
// this computer does not pass.
bool DictationSettingsModel::isLoopbackEndpoint(const QString &text)
{
    // Strict mode rejects malformed text instead of repairing it, so what is checked is what was
    // typed.
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != u"http" && url.scheme() != u"https") || url.host().isEmpty())
        return false;
    // Credentials would sit in the settings file in clear; a loopback server needs none.
    if (!url.userInfo().isEmpty())
        return false;
    const QString host = url.host();
    // The trailing dot is the fully qualified spelling of the same name.
    if (host.compare(u"localhost", Qt::CaseInsensitive) == 0 || host.compare(u"localhost.", Qt::CaseInsensitive) == 0)
        return true;
    QHostAddress address;
    // setAddress() parses literal addresses and fails on names, which ends the check for any
    // remaining host name.
    if (!address.setAddress(host))
        return false;
    if (address.isLoopback())
        return true;
    // An IPv6 address can wrap an IPv4 one; the wrapped address is unpacked and tested by itself.
    // The flag is also set for a plain IPv4 address, so the loopback test on v4 is what decides.
    bool mapped = false;
    const QHostAddress v4(address.toIPv4Address(&mapped));
    return mapped && v4.isLoopback();
}

void DictationSettingsModel::setEndpointError(const QString &error)
{
    // Repeating the same error, as when several bad endpoints are typed in a row, sends no new
    // signal.
    if (error == m_endpointError)
        return;
    m_endpointError = error;
    Q_EMIT formattingEndpointErrorChanged();
}

void DictationSettingsModel::setFormattingEndpoint(const QString &url)
{
    const QString trimmed = url.trimmed();
    if (!trimmed.isEmpty() && !isLoopbackEndpoint(trimmed)) {
        setEndpointError(endpointErrorText());
        return;
    }
    setEndpointError(QString());
    if (trimmed == formattingEndpoint())
        return;
    // Empty goes back to the default endpoint.
    Settings::setFormattingEndpoint(trimmed);
}

QString DictationSettingsModel::formattingModel() const
{
    return Settings::formattingModel();
}

void DictationSettingsModel::setFormattingModel(const QString &name)
{
    const QString trimmed = name.trimmed();
    if (trimmed == formattingModel())
        return;
    Settings::setFormattingModel(trimmed);
}

QString DictationSettingsModel::formattingServer() const
{
    return Settings::formattingServer();
}

void DictationSettingsModel::setFormattingServer(const QString &value)
{
    if (value != Settings::builtInFormattingServer && value != Settings::otherFormattingServer)
        return;
    if (value == formattingServer() && Settings::contains(SettingsKey::formattingServer))
        return;
    Settings::setFormattingServer(value);
    Q_EMIT formattingChanged();
}
