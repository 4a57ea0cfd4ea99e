#include "settings/SettingsServices.h"

#include "core/Settings.h"

#include <QKeySequence>

// These two members have no initialiser in the class, so they are bound here; a caller may replace
// them afterwards.
SettingsServices::SettingsServices()
    : shortcutText(&SettingsServices::storedShortcutText), setShortcut(&SettingsServices::storeShortcut)
{
}

QString SettingsServices::storedShortcutText(const QString &name)
{
    return QKeySequence(Settings::shortcut(name), QKeySequence::PortableText).toString(QKeySequence::NativeText);
}

void SettingsServices::storeShortcut(const QString &name, const QString &portable)
{
    Settings::setShortcut(name, portable);
}
