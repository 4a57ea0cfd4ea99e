#include "core/Settings.h"

#include "core/DictationLanguages.h"
#include "core/Logging.h"
#include "core/PrivateFiles.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>
#include <limits>

namespace {
// QSettings decodes the INI file as UTF-8 and turns every invalid byte into U+FFFD.
bool isValidText(const QString &s)
{
    return !s.contains(QChar::ReplacementCharacter);
}

// INI files keep every scalar as text; a Bool is the text "true" or "false". Within one process,
// QSettings' cache hands back the QVariant that was written instead.
std::optional<bool> readBool(const QVariant &v)
{
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString();
        if (s == QLatin1String("true"))
            return true;
        if (s == QLatin1String("false"))
            return false;
    }
    return std::nullopt;
}

std::optional<int> readInt(const QVariant &v)
{
    qint64 n = 0;
    bool ok = false;
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        n = v.toLongLong(&ok);
        break;
    case QMetaType::QString:
        n = v.toString().toLongLong(&ok);
        break;
    default:
        return std::nullopt;
    }
    if (!ok || n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(n);
}

bool syncOrLog(QSettings &s, const QString &key)
{
    // The settings hold the user's languages and habits: their folder and file are private.
    PrivateFiles::makeFolder(QFileInfo(s.fileName()).absolutePath());
    s.sync();
    PrivateFiles::tighten(s.fileName());
    // status() keeps the first error met: a FormatError from reading a hand-broken file would hide
    // a failed write, and that file is rewritten anyway, so ask about writing itself.
    if (s.status() == QSettings::AccessError || !s.isWritable()) {
        qCWarning(lcApp).noquote() << "Impossible d'enregistrer le réglage" << key << "dans" << s.fileName();
        return false;
    }
    return true;
}

// The default the table gives a key.
QVariant fallbackOf(const QString &key)
{
    return Settings::definition(key)->defaultValue;
}

bool boolOf(const QString &key)
{
    return readBool(Settings::value(key)).value_or(fallbackOf(key).toBool());
}

// Empty text counts as absent.
QString textOf(const QString &key)
{
    const QString s = Settings::stringValue(key);
    return s.isEmpty() ? fallbackOf(key).toString() : s;
}

// Every stored member of a family, so that a change to any of them is seen.
QVariant familyValues(const QString &prefix)
{
    QVariantMap values;
    const auto s = Settings::open();
    for (const QString &key : s->allKeys()) {
        if (key.startsWith(prefix))
            values.insert(key, Settings::stringValue(key));
    }
    return values;
}

using S = Settings;
const QString noText;

std::vector<SettingDefinition> makeTable()
{
    namespace K = SettingsKey;
    const auto text = QMetaType::QString;
    const auto flag = QMetaType::Bool;
    return {
        {K::onboardingCompleted, false, flag, false, &S::onboardingCompletedChanged,
         [] { return QVariant(S::onboardingCompleted()); }},
        {K::settingsTab, false, text, QStringLiteral("general"), &S::settingsTabChanged,
         [] { return QVariant(S::settingsTab()); }},
        // The default depends on the system's languages and the legacy key.
        {K::spokenLanguages, false, text, QVariant(), &S::spokenLanguagesChanged,
         [] { return QVariant(S::spokenLanguages()); }},
        {K::transcriptionLanguage, false, text, QVariant(), &S::spokenLanguagesChanged,
         [] { return QVariant(S::legacyTranscriptionLanguage().value_or(noText)); }},
        {K::dictationLanguageLock, false, text, noText, &S::dictationLanguageLockChanged,
         [] { return QVariant(S::dictationLanguageLock()); }},
        {K::microphoneUID, false, text, noText, &S::microphoneUIDChanged, [] { return QVariant(S::microphoneUID()); }},
        {K::whisperModel, false, text, noText, &S::whisperModelChanged, [] { return QVariant(S::whisperModel()); }},
        {K::whisperModelFolderPrefix, true, text, noText, &S::whisperModelFolderChanged,
         [] { return familyValues(SettingsKey::whisperModelFolderPrefix); }},
        {K::speechDevice, false, text, QStringLiteral("automatic"), &S::speechDeviceChanged,
         [] { return QVariant(S::speechDevice()); }},
        {K::formattingEnabled, false, flag, true, &S::formattingEnabledChanged,
         [] { return QVariant(S::formattingEnabled()); }},
        {K::pasteAfterCopying, false, flag, false, &S::pasteAfterCopyingChanged,
         [] { return QVariant(S::pasteAfterCopying()); }},
        {K::usedNotesRetentionDays, false, QMetaType::Int, 7, &S::usedNotesRetentionDaysChanged,
         [] { return QVariant(S::usedNotesRetentionDays()); }},
        {K::interfaceLanguages, false, QMetaType::QStringList, QStringList(), &S::interfaceLanguagesChanged,
         [] { return QVariant(S::interfaceLanguages()); }},
        {K::formattingEndpoint, false, text, S::defaultFormattingEndpoint, &S::formattingEndpointChanged,
         [] { return QVariant(S::formattingEndpoint()); }},
        {K::formattingModel, false, text, noText, &S::formattingModelChanged,
         [] { return QVariant(S::formattingModel()); }},
        // The default depends on whether an endpoint was stored.
        {K::formattingServer, false, text, QVariant(), &S::formattingServerChanged,
         [] { return QVariant(S::formattingServer()); }},
        {K::formattingModelFile, false, text, noText, &S::formattingModelFileChanged,
         [] { return QVariant(S::formattingModelFile()); }},
        // The default follows HF_ENDPOINT.
        {K::modelRepositoryURL, false, text, QVariant(), &S::modelRepositoryURLChanged,
         [] { return QVariant(S::modelRepositoryURL()); }},
        {K::updateFeedURL, false, text, noText, &S::updateFeedURLChanged, [] { return QVariant(S::updateFeedURL()); }},
        {K::updatesAutomaticChecks, false, flag, true, &S::updatesChanged,
         [] { return QVariant(S::updatesAutomaticChecks()); }},
        {K::updatesAutomaticDownloads, false, flag, false, &S::updatesChanged,
         [] { return QVariant(S::updatesAutomaticDownloads()); }},
        {K::updatesLastCheck, false, QMetaType::QDateTime, QDateTime(), &S::updatesChanged,
         [] { return QVariant(S::updatesLastCheck()); }},
        {K::updatesSkippedVersion, false, text, noText, &S::updatesChanged,
         [] { return QVariant(S::updatesSkippedVersion()); }},
        // Each member's default is Settings::defaultShortcut(name).
        {K::shortcutPrefix, true, text, QVariant(), &S::shortcutsChanged,
         [] { return familyValues(SettingsKey::shortcutPrefix); }},
    };
}

// A key outside the table would be a setting nobody else can find: refuse it loudly.
bool known(const QString &key)
{
    if (Settings::definition(key))
        return true;
    qCWarning(lcApp).noquote() << "Réglage inconnu ignoré :" << key;
    return false;
}
} // namespace

const std::vector<SettingDefinition> &Settings::table()
{
    static const std::vector<SettingDefinition> rows = makeTable();
    return rows;
}

const SettingDefinition *Settings::definition(const QString &key)
{
    for (const SettingDefinition &row : table()) {
        if (!row.family               ? key == row.key
            : key.startsWith(row.key) ? key.size() > row.key.size()
                                      // "shortcuts" names the whole group
                                      : key == row.key.chopped(1) && row.key.endsWith(u'/'))
            return &row;
    }
    return nullptr;
}

Settings *Settings::instance()
{
    static Settings *shared = [] {
        // Its signals belong to the main thread, whichever thread asks first.
        QCoreApplication *app = QCoreApplication::instance();
        const bool onMainThread = !app || app->thread() == QThread::currentThread();
        auto *created = new Settings(onMainThread ? app : nullptr);
        if (!onMainThread)
            created->moveToThread(app->thread());
        return created;
    }();
    return shared;
}

Settings::Settings(QObject *parent)
    : QObject(parent)
{
    for (const SettingDefinition &row : table())
        m_seen.push_back(row.current());
}

void Settings::reload()
{
    // Rows that share a signal (the update keys) say so once.
    std::vector<void (Settings::*)()> due;
    for (size_t i = 0; i < table().size(); ++i) {
        QVariant now = table()[i].current();
        if (now == m_seen[i])
            continue;
        m_seen[i] = std::move(now);
        const auto changed = table()[i].changed;
        if (std::find(due.begin(), due.end(), changed) == due.end())
            due.push_back(changed);
    }
    for (const auto changed : due)
        Q_EMIT(this->*changed)();
}

std::unique_ptr<QSettings> Settings::open()
{
    // The (IniFormat, UserScope) constructor would name the file Orvanta.ini.
    const QString path = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                         QStringLiteral("/Orvanta/Orvanta.conf");
    return std::make_unique<QSettings>(path, QSettings::IniFormat);
}

bool Settings::write(const QString &key, const std::optional<QVariant> &value)
{
    if (!known(key))
        return false;
    Settings *self = instance(); // on first use it reads the values as they are before this write
    auto s = open();
    if (value)
        s->setValue(key, *value);
    else
        s->remove(key);
    if (!syncOrLog(*s, key))
        return false;
    // A key can change more than its own reader (an endpoint decides the server's default).
    self->reload();
    return true;
}

QVariant Settings::value(const QString &key, const QVariant &fallback)
{
    if (!known(key))
        return fallback;
    return open()->value(key, fallback);
}

bool Settings::setValue(const QString &key, const QVariant &value)
{
    return write(key, value);
}

bool Settings::remove(const QString &key)
{
    return write(key, std::nullopt);
}

bool Settings::contains(const QString &key)
{
    return known(key) && open()->contains(key);
}

QString Settings::stringValue(const QString &key, const QString &fallback)
{
    const QVariant v = value(key);
    QString s;
    if (v.typeId() == QMetaType::QString)
        s = v.toString();
    else if (v.typeId() == QMetaType::QStringList)
        s = v.toStringList().join(QLatin1Char(','));
    else
        return fallback;
    return isValidText(s) ? s : fallback;
}

std::optional<QStringList> Settings::stringListValue(const QString &key)
{
    const QVariant v = value(key);
    QStringList list;
    if (v.typeId() == QMetaType::QStringList)
        list = v.toStringList();
    else if (v.typeId() == QMetaType::QString)
        list = QStringList{v.toString()};
    else
        return std::nullopt;
    for (const QString &s : std::as_const(list)) {
        if (!isValidText(s))
            return std::nullopt;
    }
    return list;
}

bool Settings::onboardingCompleted()
{
    return boolOf(SettingsKey::onboardingCompleted);
}

bool Settings::setOnboardingCompleted(bool completed)
{
    return setValue(SettingsKey::onboardingCompleted, completed);
}

QString Settings::settingsTab()
{
    return stringValue(SettingsKey::settingsTab, fallbackOf(SettingsKey::settingsTab).toString());
}

bool Settings::setSettingsTab(const QString &tab)
{
    return setValue(SettingsKey::settingsTab, tab);
}

QStringList Settings::spokenLanguages()
{
    std::optional<QString> stored;
    if (contains(SettingsKey::spokenLanguages))
        stored = stringValue(SettingsKey::spokenLanguages);
    return parseSpokenLanguages(stored).value_or(defaultSpokenLanguages());
}

bool Settings::setSpokenLanguages(const QStringList &codes)
{
    QStringList kept;
    for (const QString &code : codes) {
        if (supportedDictationLanguages.contains(code) && !kept.contains(code))
            kept.append(code);
    }
    return setValue(SettingsKey::spokenLanguages, kept.join(QLatin1Char(',')));
}

QString Settings::dictationLanguageLock()
{
    return stringValue(SettingsKey::dictationLanguageLock);
}

bool Settings::setDictationLanguageLock(const QString &code)
{
    return setValue(SettingsKey::dictationLanguageLock, code);
}

std::optional<QString> Settings::dictationLanguage()
{
    return effectiveDictationLanguage(dictationLanguageLock(), spokenLanguages());
}

std::optional<QString> Settings::legacyTranscriptionLanguage()
{
    if (!contains(SettingsKey::transcriptionLanguage))
        return std::nullopt;
    const QString legacy = stringValue(SettingsKey::transcriptionLanguage);
    if (legacy == QLatin1String("auto"))
        return std::nullopt;
    return legacy;
}

QString Settings::microphoneUID()
{
    return stringValue(SettingsKey::microphoneUID);
}

bool Settings::setMicrophoneUID(const QString &uid)
{
    return setValue(SettingsKey::microphoneUID, uid);
}

QString Settings::whisperModel()
{
    return stringValue(SettingsKey::whisperModel);
}

bool Settings::setWhisperModel(const QString &rawValue)
{
    return setValue(SettingsKey::whisperModel, rawValue);
}

QString Settings::whisperModelFolder(const QString &rawValue)
{
    return stringValue(SettingsKey::whisperModelFolderPrefix + rawValue);
}

bool Settings::setWhisperModelFolder(const QString &rawValue, const QString &folder)
{
    return setValue(SettingsKey::whisperModelFolderPrefix + rawValue, folder);
}

QString Settings::speechDevice()
{
    return textOf(SettingsKey::speechDevice);
}

bool Settings::formattingEnabled()
{
    return boolOf(SettingsKey::formattingEnabled);
}

bool Settings::setFormattingEnabled(bool enabled)
{
    return setValue(SettingsKey::formattingEnabled, enabled);
}

bool Settings::pasteAfterCopying()
{
    return boolOf(SettingsKey::pasteAfterCopying);
}

bool Settings::setPasteAfterCopying(bool on)
{
    return setValue(SettingsKey::pasteAfterCopying, on);
}

int Settings::usedNotesRetentionDays()
{
    const std::optional<int> days = readInt(value(SettingsKey::usedNotesRetentionDays));
    return days && *days >= 1 ? *days : fallbackOf(SettingsKey::usedNotesRetentionDays).toInt();
}

QStringList Settings::interfaceLanguages()
{
    return stringListValue(SettingsKey::interfaceLanguages).value_or(QStringList());
}

bool Settings::setInterfaceLanguages(const QStringList &codes)
{
    return codes.isEmpty() ? remove(SettingsKey::interfaceLanguages) : setValue(SettingsKey::interfaceLanguages, codes);
}

QString Settings::formattingEndpoint()
{
    return textOf(SettingsKey::formattingEndpoint);
}

bool Settings::setFormattingEndpoint(const QString &url)
{
    return url.isEmpty() ? remove(SettingsKey::formattingEndpoint) : setValue(SettingsKey::formattingEndpoint, url);
}

QString Settings::formattingModel()
{
    return stringValue(SettingsKey::formattingModel);
}

bool Settings::setFormattingModel(const QString &name)
{
    return setValue(SettingsKey::formattingModel, name);
}

QString Settings::formattingServer()
{
    const QString chosen = stringValue(SettingsKey::formattingServer);
    if (chosen.isEmpty())
        // Who set a server address before the built-in one existed keeps using it.
        return contains(SettingsKey::formattingEndpoint) ? otherFormattingServer : builtInFormattingServer;
    return chosen == otherFormattingServer ? otherFormattingServer : builtInFormattingServer;
}

bool Settings::setFormattingServer(const QString &server)
{
    return setValue(SettingsKey::formattingServer, server);
}

QString Settings::formattingModelFile()
{
    return stringValue(SettingsKey::formattingModelFile);
}

bool Settings::setFormattingModelFile(const QString &path)
{
    return setValue(SettingsKey::formattingModelFile, path);
}

QString Settings::modelRepositoryURL()
{
    // A chosen address wins; else HF_ENDPOINT moves the default, as the hub's own clients let it.
    QString s = stringValue(SettingsKey::modelRepositoryURL);
    if (s.isEmpty())
        s = qEnvironmentVariable("HF_ENDPOINT");
    if (s.isEmpty())
        s = defaultModelRepositoryURL;
    while (s.endsWith(QLatin1Char('/')))
        s.chop(1);
    return s;
}

QString Settings::updateFeedURL()
{
    return stringValue(SettingsKey::updateFeedURL);
}

bool Settings::updatesAutomaticChecks()
{
    return boolOf(SettingsKey::updatesAutomaticChecks);
}

bool Settings::setUpdatesAutomaticChecks(bool on)
{
    return setValue(SettingsKey::updatesAutomaticChecks, on);
}

bool Settings::updatesAutomaticDownloads()
{
    return boolOf(SettingsKey::updatesAutomaticDownloads);
}

bool Settings::setUpdatesAutomaticDownloads(bool on)
{
    return setValue(SettingsKey::updatesAutomaticDownloads, on);
}

QDateTime Settings::updatesLastCheck()
{
    const QVariant v = value(SettingsKey::updatesLastCheck);
    if (v.typeId() != QMetaType::QString && v.typeId() != QMetaType::QDateTime)
        return {};
    const QDateTime t =
        v.typeId() == QMetaType::QDateTime ? v.toDateTime() : QDateTime::fromString(v.toString(), Qt::ISODateWithMs);
    return t.isValid() ? t : QDateTime();
}

bool Settings::setUpdatesLastCheck(const QDateTime &when)
{
    return setValue(SettingsKey::updatesLastCheck, when.toUTC().toString(Qt::ISODateWithMs));
}

QString Settings::updatesSkippedVersion()
{
    const QVariant v = value(SettingsKey::updatesSkippedVersion);
    return v.typeId() == QMetaType::QString ? v.toString() : QString();
}

bool Settings::setUpdatesSkippedVersion(const QString &version)
{
    return setValue(SettingsKey::updatesSkippedVersion, version);
}

QString Settings::defaultShortcut(const QString &name)
{
    if (name == shortcutDictation)
        return QStringLiteral("Ctrl+Alt+S");
    if (name == shortcutOpenPanel)
        return QStringLiteral("Ctrl+Alt+V");
    return {};
}

QString Settings::shortcut(const QString &name)
{
    const QString key = SettingsKey::shortcutPrefix + name;
    return contains(key) ? stringValue(key) : defaultShortcut(name);
}

bool Settings::setShortcut(const QString &name, const QString &portable)
{
    return setValue(SettingsKey::shortcutPrefix + name, portable);
}

bool Settings::resetShortcut(const QString &name)
{
    return remove(SettingsKey::shortcutPrefix + name);
}
