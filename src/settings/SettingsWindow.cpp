#include "settings/SettingsWindow.h"

#include "components/Appearance.h"
#include "components/QmlModule.h"
#include "components/SymbolImageProvider.h"
#include "core/Logging.h"
#include "core/Settings.h"
#include "updates/UpdateService.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>

ORVANTA_KEEP_QML_MODULE(Orvanta_Settings)

SettingsWindow::SettingsWindow(std::shared_ptr<SettingsServices> services, UpdateService *updates,
                               QObject *transcription, QQmlEngine *engine, QObject *parent)
    : QObject(parent)
    , m_services(services)
    , m_updates(updates)
    , m_transcription(transcription)
    , m_engine(engine)
    , m_general(services)
    , m_dictation(services)
    , m_dictationShortcut(services, QStringLiteral("dictation"))
    , m_openPanelShortcut(services, QStringLiteral("openPanel"))
{
    connect(&m_general, &GeneralSettingsModel::showOnboarding, this, &SettingsWindow::showOnboarding);
}

SettingsWindow::~SettingsWindow()
{
    // Runs before the members are destroyed, so the QML scene goes while the models it binds to
    // still exist. The QPointer is null if the window is already gone, and deleting null does
    // nothing.
    delete m_window;
}

QString SettingsWindow::tab() const
{
    const QString stored = Settings::settingsTab();
    return tabValues.contains(stored) ? stored : tabValues.first();
}

void SettingsWindow::setTab(const QString &tab)
{
    if (!tabValues.contains(tab))
        return;
    if (tab != Settings::settingsTab())
        Settings::setSettingsTab(tab);
    if (tab != m_shownTab) {
        m_shownTab = tab;
        Q_EMIT tabChanged();
    }
}

void SettingsWindow::show()
{
    if (!tabValues.contains(Settings::settingsTab()))
        Settings::setSettingsTab(tabValues.first());
    setTab(tab());
    if (!m_window) {
        m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        // The shared engine has it already; an engine of its own (tests) needs the symbols too.
        if (!m_engine->imageProvider(QStringLiteral("symbol")))
            m_engine->addImageProvider(QStringLiteral("symbol"), new SymbolImageProvider);
        QQmlComponent component(m_engine, QUrl(QStringLiteral("qrc:/qt/qml/Orvanta/Settings/qml/SettingsView.qml")));
        QObject *root =
            component.createWithInitialProperties({{QStringLiteral("settings"), QVariant::fromValue(this)}});
        m_window = qobject_cast<QQuickWindow *>(root);
        if (!m_window) {
            qCWarning(lcApp).noquote() << "Fenêtre des réglages impossible à créer :" << component.errorString();
            delete root;
            return;
        }
        Appearance::instance()->follow(m_window);
    }
    m_window->show();
    m_window->raise();
    m_window->requestActivate();
}
