#include "tray/TrayStatusIcon.h"

#include "core/AppState.h"
#include "tray/TrayIcon.h"

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QSystemTrayIcon>

TrayStatusIcon::TrayStatusIcon(const AppState *appState, QObject *parent)
    : QObject(parent)
    , m_appState(appState)
{
    connect(m_appState, &AppState::isRecordingChanged, this, &TrayStatusIcon::update);
    connect(m_appState, &AppState::pendingJobsChanged, this, &TrayStatusIcon::update);
}

TrayStatusIcon::~TrayStatusIcon()
{
    // The icon is created without a QObject parent, so nothing else deletes it.
    delete m_icon;
}

void TrayStatusIcon::show()
{
    create();
    // Autostart can race the panel: when a tray host appears later, show the icon again.
    if (!m_watching && QDBusConnection::sessionBus().isConnected()) {
        // Keeps a repeated show() from adding a second watcher; without a bus connection it stays
        // false, and the next show() tries again.
        m_watching = true;
        auto *watcher =
            new QDBusServiceWatcher(QStringLiteral("org.kde.StatusNotifierWatcher"), QDBusConnection::sessionBus(),
                                    QDBusServiceWatcher::WatchForRegistration, this);
        connect(watcher, &QDBusServiceWatcher::serviceRegistered, this, &TrayStatusIcon::create);
    }
}

void TrayStatusIcon::create()
{
    // Null on the first call, which delete accepts; later the old icon goes first.
    delete m_icon;
    m_icon = new QSystemTrayIcon();
    connect(m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::Context)
            Q_EMIT activated();
    });
    update();
    m_icon->show();
}

void TrayStatusIcon::setProblem(const QString &problem)
{
    m_problem = problem;
    update();
}

void TrayStatusIcon::setModelState(ModelState::Kind state, double progress)
{
    if (state == m_modelState && qFuzzyCompare(progress + 1, m_modelProgress + 1))
        return;
    m_modelState = state;
    m_modelProgress = progress;
    update();
}

QString TrayStatusIcon::toolTip() const
{
    QString tip =
        TrayIcon::toolTip(m_appState->isRecording(), m_appState->pendingJobs(), m_modelState, m_modelProgress);
    // A shortcut that cannot work is said here too, for those who only hover the icon.
    if (!m_problem.isEmpty())
        tip += u'\n' + m_problem;
    return tip;
}

QRect TrayStatusIcon::geometry() const
{
    return m_icon ? m_icon->geometry() : QRect();
}

void TrayStatusIcon::update()
{
    if (!m_icon)
        return;
    m_icon->setIcon(TrayIcon::iconFor(m_appState->isRecording(), m_appState->pendingJobs()));
    m_icon->setToolTip(toolTip());
}
