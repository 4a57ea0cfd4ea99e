#pragma once

#include "core/ModelState.h"

#include <QObject>
#include <QPointer>
#include <QRect>

class AppState;
class QSystemTrayIcon;

// The icon in the panel's tray: its three states follow the app state, its tooltip says when
// shortcuts cannot work, and it comes back when a tray host appears after the program started.
class TrayStatusIcon : public QObject
{
    Q_OBJECT

public:
    // appState must outlive the icon.
    explicit TrayStatusIcon(const AppState *appState, QObject *parent = nullptr);
    ~TrayStatusIcon() override;

    // Shows the icon, and again each time a tray host registers on the session bus.
    void show();
    // A sentence added to the tooltip; empty when all is well.
    void setProblem(const QString &problem);
    // The speech model's state, which the tooltip says when nothing else is going on.
    void setModelState(ModelState::Kind state, double progress);
    QString toolTip() const;
    // Where the icon sits on screen (empty when the host does not say).
    QRect geometry() const;

Q_SIGNALS:
    // A click, or the host's menu request: the tray window opens from either.
    void activated();

private:
    void create();
    void update();

    const AppState *m_appState;
    QPointer<QSystemTrayIcon> m_icon;
    QString m_problem;
    ModelState::Kind m_modelState = ModelState::Kind::Idle;
    double m_modelProgress = 0;
    bool m_watching = false;
};
