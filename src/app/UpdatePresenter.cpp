/*
 * Connects the update service to the windows that show its state. The constructor wires the
 * signals and brings the tray banner up to date; from then on each change of the dialog's model
 * reaches showDialogIfAsked(), which builds the window when it is first needed.
 */
#include "app/UpdatePresenter.h"

#include "components/Appearance.h"
#include "core/Logging.h"
#include "tray/TrayController.h"
#include "updates/UpdateService.h"
#include "updates/UpdatesQmlTypes.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>

UpdatePresenter::UpdatePresenter(UpdateService *updates, TrayController *tray, QQmlEngine *engine,
                                 std::function<void()> relaunch, QObject *parent)
    : QObject(parent)
    , m_updates(updates)
    , m_tray(tray)
    , m_engine(engine)
    , m_relaunch(std::move(relaunch))
{
    auto syncBanner = [this] {
        if (m_tray && m_updates)
            m_tray->setPendingVersion(m_updates->pendingVersion());
    };
    connect(updates, &UpdateService::pendingVersionChanged, this, syncBanner);
    // The signal only tells of later changes, so a version already pending is shown by this first
    // call.
    syncBanner();
    // The banner's "Update…" brings the application forward and checks; the dialog shows the outcome.
    connect(tray, &TrayController::updateRequested, updates, &UpdateService::checkForUpdates);
    connect(updates->dialog(), &UpdateDialogModel::changed, this, &UpdatePresenter::showDialogIfAsked);
    connect(updates, &UpdateService::activateRequested, this, [this] {
        if (m_dialog && m_dialog->isVisible()) {
            m_dialog->raise();
            m_dialog->requestActivate();
        }
    });
    connect(updates, &UpdateService::relaunchRequested, this, [this] {
        // Calling an empty std::function would throw, so a presenter built without a relaunch
        // action ignores the request.
        if (m_relaunch)
            m_relaunch();
    });
}

UpdatePresenter::~UpdatePresenter()
{
    delete m_dialog;
}

void UpdatePresenter::start(std::chrono::milliseconds firstDelay)
{
    if (m_updates && m_updates->hasUpdater())
        m_updates->startSchedule(firstDelay);
}

void UpdatePresenter::showDialogIfAsked()
{
    // An existing window is never built twice. After a failed creation m_dialog is still null, so
    // the next change tries again.
    if (m_dialog || !m_updates || !m_updates->dialog()->visible())
        return;
    // Its visibility follows the service from here on.
    QQmlComponent component(m_engine, UpdateDialogView::source());
    QObject *root =
        component.createWithInitialProperties({{QStringLiteral("updates"), QVariant::fromValue(m_updates.data())}});
    m_dialog = qobject_cast<QQuickWindow *>(root);
    if (!m_dialog) {
        qCWarning(lcUpdates).noquote() << "Fenêtre de mise à jour impossible à créer :" << component.errorString();
        // The cast also fails when the root is some other object than a window; that object is
        // freed here. Deleting null, when nothing was created, does nothing.
        delete root;
        return;
    }
    Appearance::instance()->follow(m_dialog);
    m_dialog->raise();
    m_dialog->requestActivate();
}
