#include "core/Settings.h"

#include "core/Logging.h"
#include "core/PrivateFiles.h"

#include <QFileInfo>
#include <QStandardPaths>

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
} // namespace

namespace Settings {

std::unique_ptr<QSettings> open()
{
    // The (IniFormat, UserScope) constructor would name the file Orvanta.ini.
    const QString path = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                         QStringLiteral("/Orvanta/Orvanta.conf");
    return std::make_unique<QSettings>(path, QSettings::IniFormat);
}

QVariant value(const QString &key, const QVariant &fallback)
{
    return open()->value(key, fallback);
}

bool setValue(const QString &key, const QVariant &value)
{
    auto s = open();
    s->setValue(key, value);
    return syncOrLog(*s, key);
}

bool remove(const QString &key)
{
    auto s = open();
    s->remove(key);
    return syncOrLog(*s, key);
}

bool contains(const QString &key)
{
    return open()->contains(key);
}

QString stringValue(const QString &key, const QString &fallback)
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

std::optional<QStringList> stringListValue(const QString &key)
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

bool onboardingCompleted()
{
    return readBool(value(SettingsKey::onboardingCompleted)).value_or(false);
}

QString settingsTab()
{
    return stringValue(SettingsKey::settingsTab, QStringLiteral("general"));
}

QString microphoneUID()
{
    return stringValue(SettingsKey::microphoneUID);
}

bool formattingEnabled()
{
    return readBool(value(SettingsKey::formattingEnabled)).value_or(true);
}

bool pasteAfterCopying()
{
    return readBool(value(SettingsKey::pasteAfterCopying)).value_or(false);
}

int usedNotesRetentionDays()
{
    const std::optional<int> days = readInt(value(SettingsKey::usedNotesRetentionDays));
    return days && *days >= 1 ? *days : 7;
}

QString formattingEndpoint()
{
    const QString s = stringValue(SettingsKey::formattingEndpoint);
    return s.isEmpty() ? defaultFormattingEndpoint : s;
}

QString formattingModel()
{
    return stringValue(SettingsKey::formattingModel);
}

QString formattingServer()
{
    const QString chosen = stringValue(SettingsKey::formattingServer);
    if (chosen.isEmpty())
        // Who set a server address before the built-in one existed keeps using it.
        return contains(SettingsKey::formattingEndpoint) ? otherFormattingServer : builtInFormattingServer;
    return chosen == otherFormattingServer ? otherFormattingServer : builtInFormattingServer;
}

QString formattingModelFile()
{
    return stringValue(SettingsKey::formattingModelFile);
}

QString modelRepositoryURL()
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

QString updateFeedURL()
{
    return stringValue(SettingsKey::updateFeedURL);
}

} // namespace Settings
