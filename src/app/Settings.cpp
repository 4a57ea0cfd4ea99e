/*
 * Reads and writes the user's preferences in an INI file. Each call opens its own QSettings
 * through open(), so nothing is held here between calls. The typed getters build on value() and
 * turn a missing or wrongly typed entry into a default or an empty string.
 */
#include "app/Settings.h"

#include "app/Logging.h"

namespace {
// INI files keep every scalar as text; a Bool is the text "true" or "false".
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
    // Any other text, such as "True" or "1", counts as not set, so the caller's value_or()
    // decides.
    return std::nullopt;
}

QString readString(const QString &key, const QString &fallback = {})
{
    const QVariant v = Settings::value(key);
    // An unquoted comma in an INI value makes QSettings return a string list, which ends in the
    // fallback. A stored empty string is returned as it is.
    if (v.typeId() == QMetaType::QString)
        return v.toString();
    return fallback;
}
} // namespace

namespace Settings {

std::unique_ptr<QSettings> open()
{
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Orvanta"),
                                       QStringLiteral("Orvanta"));
}

QVariant value(const QString &key, const QVariant &fallback)
{
    return open()->value(key, fallback);
}

void setValue(const QString &key, const QVariant &value)
{
    auto s = open();
    s->setValue(key, value);
    // Writes at once, so that status() covers this change; left to the destructor, a failed write
    // would go unlogged.
    s->sync();
    if (s->status() != QSettings::NoError)
        qCWarning(lcApp) << "Impossible d'enregistrer le réglage" << key << ":" << s->fileName();
}

void remove(const QString &key)
{
    auto s = open();
    s->remove(key);
    s->sync();
    if (s->status() != QSettings::NoError)
        qCWarning(lcApp) << "Impossible d'enregistrer le réglage" << key << ":" << s->fileName();
}

bool contains(const QString &key)
{
    return open()->contains(key);
}

bool onboardingCompleted()
{
    return readBool(value(SettingsKey::onboardingCompleted)).value_or(false);
}

QString settingsTab()
{
    return readString(SettingsKey::settingsTab, QStringLiteral("general"));
}

QString microphoneUID()
{
    return readString(SettingsKey::microphoneUID);
}

bool formattingEnabled()
{
    return readBool(value(SettingsKey::formattingEnabled)).value_or(true);
}

int usedNotesRetentionDays()
{
    bool ok = false;
    const int days = value(SettingsKey::usedNotesRetentionDays).toInt(&ok);
    // "30" gives 30; a missing entry, "abc" and "0" all give 7. There is no upper limit.
    return ok && days >= 1 ? days : 7;
}

QString formattingEndpoint()
{
    const QString s = readString(SettingsKey::formattingEndpoint);
    // readString() falls back on a missing or wrong type only, so an entry saved as empty text is
    // caught here.
    return s.isEmpty() ? defaultFormattingEndpoint : s;
}

QString formattingModel()
{
    return readString(SettingsKey::formattingModel);
}

QString modelRepositoryURL()
{
    const QString s = readString(SettingsKey::modelRepositoryURL);
    return s.isEmpty() ? defaultModelRepositoryURL : s;
}

QString updateFeedURL()
{
    return readString(SettingsKey::updateFeedURL);
}

} // namespace Settings
