#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickWindow>

#include <chrono>
#include <functional>

class QQmlEngine;
class TrayController;
class UpdateService;

// Shows the update service to the user: its dialog (built the first time it has something to
// show), the tray window's banner for an update found while the user was elsewhere, and its
// daily checks, which run only when this build has an updater.
class UpdatePresenter : public QObject
{
    Q_OBJECT

public:
    UpdatePresenter(UpdateService *updates, TrayController *tray, QQmlEngine *engine, std::function<void()> relaunch,
                    QObject *parent = nullptr);
    ~UpdatePresenter() override;

    // Starts the daily automatic checks; does nothing without an updater.
    void start(std::chrono::milliseconds firstDelay = std::chrono::minutes(1));
    QQuickWindow *dialog() const { return m_dialog; }

private:
    void showDialogIfAsked();

    QPointer<UpdateService> m_updates;
    QPointer<TrayController> m_tray;
    QQmlEngine *m_engine;
    std::function<void()> m_relaunch;
    QPointer<QQuickWindow> m_dialog;
};
