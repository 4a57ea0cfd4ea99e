/*
 * Writes and removes two custom shortcut entries in GNOME's settings through GSettings. Each entry
 * lives at its own path under the custom-keybinding schema, while the media-keys schema holds the
 * list of paths in use, so an entry counts only once its path is in that list. install() fills the
 * entries and then extends the list; remove() shortens the list and then resets the entries. Both
 * check the schemas first, because g_settings_new ends the process when its schema is missing.
 */
#include "platform/GnomeKeybindings.h"

#include "core/Logging.h"

#include <QKeySequence>

#include <map>

// GIO's headers name struct members "signals", which Qt defines as a keyword.
#undef signals
#include <gio/gio.h>

namespace {
const char mediaKeysSchema[] = "org.gnome.settings-daemon.plugins.media-keys";
const char customSchema[] = "org.gnome.settings-daemon.plugins.media-keys.custom-keybinding";

bool hasSchema(const char *id)
{
    GSettingsSchemaSource *source = g_settings_schema_source_get_default();
    if (!source)
        return false;
    // TRUE extends the search to the parent sources. A schema that is found comes with a
    // reference, which has to be released.
    GSettingsSchema *schema = g_settings_schema_source_lookup(source, id, TRUE);
    if (!schema)
        return false;
    g_settings_schema_unref(schema);
    return true;
}

QStringList customList(GSettings *settings)
{
    QStringList paths;
    gchar **list = g_settings_get_strv(settings, "custom-keybindings");
    for (gchar **p = list; p && *p; ++p)
        paths << QString::fromUtf8(*p);
    g_strfreev(list);
    return paths;
}

bool setCustomList(GSettings *settings, const QStringList &paths)
{
    // utf8 owns the bytes that pointers refers to, so it has to live until the set call returns;
    // the closing null ends the array.
    std::vector<QByteArray> utf8;
    std::vector<const gchar *> pointers;
    for (const QString &p : paths)
        utf8.push_back(p.toUtf8());
    for (const QByteArray &b : utf8)
        pointers.push_back(b.constData());
    pointers.push_back(nullptr);
    return g_settings_set_strv(settings, "custom-keybindings", pointers.data());
}

bool writeEntry(const QString &path, const QString &name, const QString &command, const QString &binding)
{
    // The schema is relocatable: the path selects the entry, and GSettings requires it to begin
    // and end with a slash.
    GSettings *entry = g_settings_new_with_path(customSchema, path.toUtf8().constData());
    const bool ok = g_settings_set_string(entry, "name", name.toUtf8().constData()) &&
                    g_settings_set_string(entry, "command", command.toUtf8().constData()) &&
                    g_settings_set_string(entry, "binding", binding.toUtf8().constData());
    g_object_unref(entry);
    return ok;
}

void clearEntry(const QString &path)
{
    GSettings *entry = g_settings_new_with_path(customSchema, path.toUtf8().constData());
    // Resetting drops the stored value, so the key reads as the schema's default again.
    for (const char *key : {"name", "command", "binding"})
        g_settings_reset(entry, key);
    g_object_unref(entry);
}

QString shellQuoted(const QString &program)
{
    // The command is later split by shell rules, so a path with spaces must stay one word: /opt/my
    // app/orvanta becomes '/opt/my app/orvanta'. Callers append the arguments outside the quotes.
    gchar *quoted = g_shell_quote(program.toUtf8().constData());
    const QString result = QString::fromUtf8(quoted);
    g_free(quoted);
    return result;
}

void fail(QString *error, const QString &message)
{
    qCWarning(lcShortcuts).noquote() << QStringLiteral("Raccourcis GNOME : %1").arg(message);
    if (error)
        *error = message;
}
} // namespace

namespace GnomeKeybindings {

bool isAvailable()
{
    return hasSchema(mediaKeysSchema) && hasSchema(customSchema);
}

bool isInstalled()
{
    if (!isAvailable())
        return false;
    GSettings *settings = g_settings_new(mediaKeysSchema);
    const QStringList paths = customList(settings);
    g_object_unref(settings);
    // Only the list is consulted; the command and keys stored in the entries are not compared with
    // anything.
    return paths.contains(dictationPath) && paths.contains(panelPath);
}

bool install(const QString &program, QKeyCombination dictation, QKeyCombination panel, QString *error)
{
    if (!isAvailable()) {
        fail(error, QStringLiteral("schémas de raccourcis GNOME absents"));
        return false;
    }
    // The entries are written before the list names them, so a newly listed path already has its
    // name, command and keys.
    const QString quoted = shellQuoted(program);
    if (!writeEntry(dictationPath, QStringLiteral("Orvanta: capture a fennik (press again to stop)"),
                    quoted + QStringLiteral(" dictation toggle"), accelerator(dictation)) ||
        !writeEntry(panelPath, QStringLiteral("Orvanta: open your fenniks"), quoted + QStringLiteral(" panel"),
                    accelerator(panel))) {
        fail(error, QStringLiteral("écriture refusée"));
        return false;
    }
    GSettings *settings = g_settings_new(mediaKeysSchema);
    QStringList paths = customList(settings);
    // A path already listed is not added twice, so a repeated install only rewrites the entries.
    for (const QString &p : {dictationPath, panelPath}) {
        if (!paths.contains(p))
            paths << p;
    }
    const bool ok = setCustomList(settings, paths);
    g_object_unref(settings);
    // GSettings writes are asynchronous; syncing waits for them, so they are not lost if the
    // process exits right afterwards.
    g_settings_sync();
    if (!ok) {
        fail(error, QStringLiteral("liste des raccourcis non modifiable"));
        return false;
    }
    qCInfo(lcShortcuts) << "Raccourcis GNOME : ajoutés";
    return true;
}

bool remove(QString *error)
{
    if (!isAvailable()) {
        fail(error, QStringLiteral("schémas de raccourcis GNOME absents"));
        return false;
    }
    GSettings *settings = g_settings_new(mediaKeysSchema);
    QStringList paths = customList(settings);
    paths.removeAll(dictationPath);
    paths.removeAll(panelPath);
    const bool ok = setCustomList(settings, paths);
    g_object_unref(settings);
    clearEntry(dictationPath);
    clearEntry(panelPath);
    g_settings_sync();
    if (!ok) {
        fail(error, QStringLiteral("liste des raccourcis non modifiable"));
        return false;
    }
    qCInfo(lcShortcuts) << "Raccourcis GNOME : retirés";
    return true;
}

QString accelerator(QKeyCombination combination)
{
    QString text;
    const auto mods = combination.keyboardModifiers();
    if (mods & Qt::ControlModifier)
        text += QStringLiteral("<Control>");
    if (mods & Qt::AltModifier)
        text += QStringLiteral("<Alt>");
    if (mods & Qt::ShiftModifier)
        text += QStringLiteral("<Shift>");
    if (mods & Qt::MetaModifier)
        text += QStringLiteral("<Super>");
    // Letters are written in lower case: Ctrl+Alt+S gives key - Key_A = 18, hence 's' and
    // "<Control><Alt>s".
    const int key = int(combination.key());
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return text + QChar(u'a' + (key - Qt::Key_A));
    // Keys whose GTK names differ from Qt's ("Esc", "Space", "Backspace"); a key absent from here
    // keeps Qt's portable name, such as "F5".
    static const std::map<Qt::Key, QString> keysyms{
        {Qt::Key_Escape, QStringLiteral("Escape")},
        {Qt::Key_Space, QStringLiteral("space")},
        {Qt::Key_Return, QStringLiteral("Return")},
        {Qt::Key_Backspace, QStringLiteral("BackSpace")},
    };
    if (const auto it = keysyms.find(combination.key()); it != keysyms.end())
        return text + it->second;
    return text + QKeySequence(combination.key()).toString(QKeySequence::PortableText);
}

} // namespace GnomeKeybindings
