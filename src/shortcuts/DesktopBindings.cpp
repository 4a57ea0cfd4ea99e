/*
 * Lets the desktop's own key bindings run the program's commands. The environment decides the
 * desktop once, at construction; from then on GNOME is served through GnomeKeybindings, when built
 * with GIO, and sway and Hyprland through generated configuration text. Both routes take their
 * keys from GlobalShortcuts at the moment of use, so a changed combination shows in the next
 * configLines but reaches GNOME only with another installGnome. The outcome of an action is
 * reported through the status text.
 */
#include "shortcuts/DesktopBindings.h"

#include "platform/Clipboard.h"
#include "platform/KeysymName.h"
#include "shortcuts/GlobalShortcuts.h"
#ifdef ORVANTA_HAVE_GIO
#include "platform/GnomeKeybindings.h"
#endif

#include <QKeySequence>

namespace {
// Quotes the program path for a shell. A single quote cannot be escaped inside single quotes, so
// each one closes the string, adds an escaped quote and reopens it: /opt/it's/orvanta becomes
// '/opt/it'\''s/orvanta'.
QString quoted(const QString &program)
{
    QString q = program;
    q.replace(u'\'', QStringLiteral("'\\''"));
    return u'\'' + q + u'\'';
}

// Sway takes modifiers and key as one word joined by "+", with Alt called Mod1 and Super called
// Mod4, so Ctrl+Alt gives "Ctrl+Mod1+" before the key name.
QString swayKeys(QKeyCombination c)
{
    QStringList parts = modifierNames(c.keyboardModifiers(), {"Ctrl", "Mod1", "Shift", "Mod4"});
    parts << xkbKeysymName(c.key(), false);
    return parts.join(u'+');
}

// Hyprland takes the modifiers as a field of their own, separated by spaces, such as "CTRL ALT";
// the key follows after a comma.
QString hyprlandMods(QKeyCombination c)
{
    return modifierNames(c.keyboardModifiers(), {"CTRL", "ALT", "SHIFT", "SUPER"}).join(u' ');
}
} // namespace

DesktopBindings::DesktopBindings(GlobalShortcuts *shortcuts, QString program, QProcessEnvironment environment,
                                 QObject *parent)
    : QObject(parent)
    , m_shortcuts(shortcuts)
    , m_program(std::move(program))
    , m_desktop(desktopOf(environment))
{
    // A new combination alters configLines, so views must read it again.
    if (m_shortcuts)
        connect(m_shortcuts, &GlobalShortcuts::combinationChanged, this, &DesktopBindings::changed);
}

QString DesktopBindings::desktopOf(const QProcessEnvironment &environment)
{
    // The variable is a colon-separated list, compared in lower case and by whole entries:
    // "ubuntu:GNOME" yields "ubuntu" and "gnome", and so GNOME.
    const QStringList desktops =
        environment.value(QStringLiteral("XDG_CURRENT_DESKTOP")).toLower().split(u':', Qt::SkipEmptyParts);
    if (desktops.contains(QLatin1String("gnome")))
        return QStringLiteral("gnome");
    // The compositor's own variable is enough when XDG_CURRENT_DESKTOP does not name it.
    if (desktops.contains(QLatin1String("hyprland")) ||
        environment.contains(QStringLiteral("HYPRLAND_INSTANCE_SIGNATURE")))
        return QStringLiteral("hyprland");
    if (desktops.contains(QLatin1String("sway")) || environment.contains(QStringLiteral("SWAYSOCK")))
        return QStringLiteral("sway");
    return {};
}

QString DesktopBindings::swayLines(const QString &program, QKeyCombination dictation, QKeyCombination panel)
{
    const QString p = quoted(program);
    // Without --no-repeat a held key would run start again and again. The three values go into one
    // arg call, so a "%3" inside the program path is not taken for a placeholder.
    return QStringLiteral("bindsym --no-repeat %1 exec %2 dictation start\n"
                          "bindsym --release %1 exec %2 dictation stop\n"
                          "bindsym %3 exec %2 panel\n")
        .arg(swayKeys(dictation), p, swayKeys(panel));
}

QString DesktopBindings::hyprlandLines(const QString &program, QKeyCombination dictation, QKeyCombination panel)
{
    const QString p = quoted(program);
    // bind fires at the press, bindr at the release.
    return QStringLiteral("bind = %1, %2, exec, %3 dictation start\n"
                          "bindr = %1, %2, exec, %3 dictation stop\n"
                          "bind = %4, %5, exec, %3 panel\n")
        .arg(hyprlandMods(dictation), xkbKeysymName(dictation.key(), true), p, hyprlandMods(panel),
             xkbKeysymName(panel.key(), true));
}

QKeyCombination DesktopBindings::combination(const QString &name) const
{
    const auto c = m_shortcuts ? m_shortcuts->combination(name) : std::nullopt;
    // Falls back to the default both without a service and when the user removed the shortcut, so
    // the generated bindings still have a key.
    return c ? *c : GlobalShortcuts::defaultCombination(name);
}

bool DesktopBindings::needed() const
{
    // Without a service this is false, not true.
    return m_shortcuts && !m_shortcuts->isFunctional();
}

bool DesktopBindings::gnomeAvailable() const
{
#ifdef ORVANTA_HAVE_GIO
    return m_desktop == QLatin1String("gnome") && GnomeKeybindings::isAvailable();
#else
    return false;
#endif
}

bool DesktopBindings::gnomeInstalled() const
{
#ifdef ORVANTA_HAVE_GIO
    // The availability test comes first, so GnomeKeybindings is asked about its shortcuts only on
    // GNOME.
    return gnomeAvailable() && GnomeKeybindings::isInstalled();
#else
    return false;
#endif
}

QString DesktopBindings::configLines() const
{
    if (m_desktop == QLatin1String("sway"))
        return swayLines(m_program, combination(GlobalShortcuts::dictation), combination(GlobalShortcuts::openPanel));
    if (m_desktop == QLatin1String("hyprland"))
        return hyprlandLines(m_program, combination(GlobalShortcuts::dictation),
                             combination(GlobalShortcuts::openPanel));
    return {};
}

bool DesktopBindings::installGnome()
{
#ifdef ORVANTA_HAVE_GIO
    QString error;
    const QKeyCombination dictation = combination(GlobalShortcuts::dictation);
    if (!GnomeKeybindings::install(m_program, dictation, combination(GlobalShortcuts::openPanel), &error)) {
        setStatus(tr("GNOME did not take the shortcuts: %1").arg(error));
        return false;
    }
    setStatus(tr("Added to GNOME's keyboard shortcuts. Press %1 to start a fennik and again to stop.")
                  .arg(QKeySequence(dictation).toString(QKeySequence::NativeText)));
    return true;
#else
    setStatus(tr("This build cannot change GNOME's shortcuts."));
    return false;
#endif
}

bool DesktopBindings::removeGnome()
{
#ifdef ORVANTA_HAVE_GIO
    QString error;
    if (!GnomeKeybindings::remove(&error)) {
        setStatus(tr("GNOME did not take the shortcuts: %1").arg(error));
        return false;
    }
    setStatus(tr("Removed from GNOME's keyboard shortcuts."));
    return true;
#else
    return false;
#endif
}

void DesktopBindings::copyConfigLines()
{
    Clipboard::setText(configLines());
    setStatus(tr("Copied. Paste the lines into your configuration and reload it."));
}

void DesktopBindings::setStatus(const QString &status)
{
    m_status = status;
    // Emitted even when the text is the same, because gnomeInstalled shares this signal and may
    // have changed with the action.
    Q_EMIT changed();
}
