#include "app/StoreFailureWindow.h"

#include "components/Appearance.h"
#include "core/Logging.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>

StoreFailureWindow::StoreFailureWindow(QString storePath, QString reason, bool damaged, QQmlEngine *engine,
                                       QObject *parent)
    : QObject(parent)
    , m_storePath(std::move(storePath))
    , m_reason(std::move(reason))
    , m_damaged(damaged)
    , m_engine(engine)
{}

StoreFailureWindow::~StoreFailureWindow()
{
    delete m_window;
}

bool StoreFailureWindow::show()
{
    if (!m_window) {
        QQmlComponent component(m_engine, QUrl(QStringLiteral("qrc:/orvanta/app/qml/StoreFailureWindow.qml")));
        QObject *root = component.createWithInitialProperties({{QStringLiteral("storePath"), m_storePath},
                                                               {QStringLiteral("reason"), m_reason},
                                                               {QStringLiteral("damaged"), m_damaged}});
        auto *window = qobject_cast<QQuickWindow *>(root);
        if (!window) {
            qCWarning(lcApp).noquote() << "Fenêtre d'erreur de la base impossible à créer :" << component.errorString();
            delete root;
            return false;
        }
        Appearance::instance()->follow(window);
        connect(window, &QWindow::visibleChanged, this, [this](bool visible) {
            if (!visible)
                Q_EMIT closed();
        });
        m_window = window;
    }
    m_window->show();
    m_window->raise();
    m_window->requestActivate();
    return true;
}
