/*
 * Keeps the start-at-login choice as a desktop entry in the user's autostart folder, with no copy
 * elsewhere: isEnabled() reads the file each time, and setEnabled() writes it whole or removes it.
 * Both get the location from path(), so they cannot disagree about it.
 */
#include "platform/AutostartEntry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>

namespace AutostartEntry {

QString path()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/autostart/orvanta.desktop");
}

bool isEnabled()
{
    const QString file = path();
    if (!QFileInfo::exists(file))
        return false;
    QSettings desktop(file, QSettings::IniFormat);
    desktop.beginGroup(QStringLiteral("Desktop Entry"));
    // An entry without the Hidden key gives an empty string and counts as enabled. Only the exact
    // text "true" disables it.
    return desktop.value(QStringLiteral("Hidden")).toString() != QLatin1String("true");
}

// Desktop-entry Exec quoting: the whole path in double quotes, with ", `, $ and \ escaped.
static QString quotedExec(const QString &executable)
{
    QString escaped;
    for (QChar c : executable) {
        // For example, /opt/a$b/orvanta becomes "/opt/a\$b/orvanta". Spaces need no escape inside
        // the quotes.
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            escaped += u'\\';
        escaped += c;
    }
    return u'"' + escaped + u'"';
}

// The error pointer must not be null: the failure branches write through it. On success the string
// is left untouched.
bool setEnabled(bool enabled, const QString &executable, QString *error)
{
    const QString file = path();
    if (!enabled) {
        // A file that is already absent counts as success, so disabling twice is fine.
        if (QFileInfo::exists(file) && !QFile::remove(file)) {
            *error = QStringLiteral("cannot remove %1").arg(file);
            return false;
        }
        return true;
    }
    // The autostart folder may not exist yet; mkpath also succeeds when it does.
    if (!QDir().mkpath(QFileInfo(file).absolutePath())) {
        *error = QStringLiteral("cannot create %1").arg(QFileInfo(file).absolutePath());
        return false;
    }
    // QSaveFile writes to a temporary file and replaces the entry only in commit(), so a failure
    // on the way leaves the previous entry whole.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Text)) {
        *error = out.errorString();
        return false;
    }
    const QString text = QStringLiteral("[Desktop Entry]\n"
                                        "Type=Application\n"
                                        "Name=Orvanta\n"
                                        "Comment=Push-to-talk voice notes\n"
                                        "Exec=%1\n"
                                        "Icon=orvanta\n"
                                        "Terminal=false\n"
                                        "X-GNOME-Autostart-enabled=true\n")
                             .arg(quotedExec(executable));
    // The result needs no test here: after a failed write, commit() returns false.
    out.write(text.toUtf8());
    if (!out.commit()) {
        *error = out.errorString();
        return false;
    }
    return true;
}

} // namespace AutostartEntry
