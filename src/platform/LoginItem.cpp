/*
 * Passes the login setting on to AutostartEntry with the program path given by Relaunch, and logs
 * how it went.
 */
#include "platform/LoginItem.h"

#include "core/Logging.h"
#include "platform/AutostartEntry.h"
#include "platform/Relaunch.h"

namespace LoginItem {

void setLaunchAtLogin(bool enabled)
{
    // The caller gets no result; isEnabled() tells what the setting is afterwards.
    QString error;
    if (AutostartEntry::setEnabled(enabled, Relaunch::programPath(), &error)) {
        qCInfo(lcLoginItem).noquote() << QStringLiteral("Ouverture de session : %1")
                                             .arg(enabled ? QStringLiteral("activée") : QStringLiteral("désactivée"));
    } else {
        qCWarning(lcLoginItem).noquote() << QStringLiteral("Échec du réglage d'ouverture de session : %1").arg(error);
    }
}

bool isEnabled()
{
    return AutostartEntry::isEnabled();
}

} // namespace LoginItem
