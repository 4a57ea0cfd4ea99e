/*
 * Holds the state of the update dialog and turns the current step into a translated sentence. The
 * found release and the failure detail are stored without a signal, so they need to be set before
 * the show() call that announces the new step.
 */
#include "updates/UpdateDialogModel.h"

#include <QCoreApplication>

UpdateDialogModel::UpdateDialogModel(QString appVersion, QObject *parent)
    : QObject(parent)
    , m_appVersion(std::move(appVersion))
{}

// The texts keep the service's context in the catalogue.
QString UpdateDialogModel::statusText() const
{
    const QString version = availableVersion();
    switch (m_status) {
    case Status::Idle:
        return {};
    case Status::Found:
        return QCoreApplication::translate("UpdateService", "Orvanta %1 is available. You have %2.")
            .arg(version, m_appVersion);
    case Status::UpToDate:
        return QCoreApplication::translate("UpdateService", "You're up to date. Orvanta %1 is the newest version.")
            .arg(m_appVersion);
    case Status::Downloading:
        return QCoreApplication::translate("UpdateService", "Downloading Orvanta %1…").arg(version);
    case Status::Installed:
        return QCoreApplication::translate("UpdateService", "Orvanta %1 is installed. Restart to use it.").arg(version);
    case Status::Opened:
        return QCoreApplication::translate("UpdateService", "The update was opened. Follow its installer to finish.");
    case Status::Refused:
        return QCoreApplication::translate("UpdateService",
                                           "The update's signature could not be verified. Nothing was installed.");
    case Status::Failed:
        return QCoreApplication::translate("UpdateService", "The update could not be installed: %1").arg(m_detail);
    }
    // Each enumerator returns inside the switch; this covers a value outside the enumeration.
    return {};
}

void UpdateDialogModel::show(bool visible, Status status)
{
    // Repeating the current state emits nothing, even if the release or the detail was replaced in
    // between.
    if (m_visible == visible && m_status == status)
        return;
    // Must be worked out before m_visible is overwritten, or it would be false on every call.
    const bool opening = visible && !m_visible;
    m_visible = visible;
    m_status = status;
    // Both fields are already set, so a handler reads the new state. Going from Found to
    // Downloading in an open dialog skips this signal.
    if (opening)
        Q_EMIT activateRequested();
    Q_EMIT changed();
}

void UpdateDialogModel::setDownloadProgress(double progress)
{
    m_downloadProgress = progress;
    Q_EMIT downloadProgressChanged();
}
