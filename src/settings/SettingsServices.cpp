/*
 * Provides the default shortcut behaviour, reading and writing key sequences under "shortcuts/" in
 * the settings, with built-in sequences for two names when nothing is stored.
 */
#include "settings/SettingsServices.h"

#include "core/Settings.h"

#include <QKeySequence>

namespace {
QString defaultShortcut(const QString &name)
{
    if (name == u"dictation")
        return QStringLiteral("Ctrl+Alt+S");
    if (name == u"openPanel")
        return QStringLiteral("Ctrl+Alt+V");
    return {};
}
} // namespace

// These two members have no initialiser in the class, so they are bound here; a caller may replace
// them afterwards.
SettingsServices::SettingsServices()
    : shortcutText(&SettingsServices::storedShortcutText), setShortcut(&SettingsServices::storeShortcut)
{
}

QString SettingsServices::storedShortcutText(const QString &name)
{
    const QString key = QStringLiteral("shortcuts/") + name;
    const QString portable = Settings::contains(key) ? Settings::stringValue(key, defaultShortcut(name)) : defaultShortcut(name);
    // Settings hold the portable form, while the native form is for display and should not be
    // stored.
    return QKeySequence(portable, QKeySequence::PortableText).toString(QKeySequence::NativeText);
}

void SettingsServices::storeShortcut(const QString &name, const QString &portable)
{
    Settings::setValue(QStringLiteral("shortcuts/") + name, portable);
}
