#include "components/FloatingPanel.h"

#include "components/Appearance.h"
#include "components/OrvantaQml.h"
#include "core/Logging.h"

#include <QQmlComponent>
#include <QQuickItem>

FloatingPanel::FloatingPanel(QRect contentRect, bool allowsKey)
    : m_allowsKey(allowsKey)
{
    Qt::WindowFlags flags = Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::NoDropShadowWindowHint;
    // Never focused nor clicked; on X11 also left unmanaged, so no window manager can move
    // the focus away from the application the user is typing in when the HUD maps.
    if (!allowsKey)
        flags |= Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput | Qt::X11BypassWindowManagerHint;
    setFlags(flags);
    setColor(Qt::transparent);
    QSurfaceFormat f = format();
    f.setAlphaBufferSize(8);
    setFormat(f);
    setPosition(contentRect.topLeft());
    setFixedSize(contentRect.size());
    // The panels' own search field, menus and tooltips follow the scheme too.
    Appearance::instance()->follow(this);
}

bool FloatingPanel::setContent(const QUrl &qmlFile, const QVariantMap &properties)
{
    QQmlEngine *engine = OrvantaQml::engine();
    QQmlComponent component(engine);
    component.loadUrl(qmlFile);
    if (component.isError()) {
        qCWarning(lcApp).noquote() << "Vue introuvable :" << component.errorString();
        return false;
    }
    QObject *obj = component.createWithInitialProperties(properties);
    auto *item = qobject_cast<QQuickItem *>(obj);
    if (!item) {
        qCWarning(lcApp).noquote() << "Vue impossible à créer :" << component.errorString();
        delete obj;
        return false;
    }
    delete m_root;
    m_root = item;
    item->setParent(this);
    item->setParentItem(contentItem());
    return true;
}

void FloatingPanel::setFixedSize(QSize size)
{
    setMinimumSize(size);
    setMaximumSize(size);
    resize(size);
}
