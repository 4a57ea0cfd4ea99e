#include "platform/PortalShortcutBackend.h"

#include "core/Logging.h"

#include <QDBusArgument>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusReply>
#include <QKeySequence>
#include <QTimer>

#include <algorithm>

namespace {
const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString shortcutsInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
const QString requestInterface = QStringLiteral("org.freedesktop.portal.Request");

struct PortalShortcut
{
    QString id;
    QVariantMap properties;
};
using PortalShortcutList = QList<PortalShortcut>;

QDBusArgument &operator<<(QDBusArgument &arg, const PortalShortcut &s)
{
    arg.beginStructure();
    arg << s.id << s.properties;
    arg.endStructure();
    return arg;
}

const QDBusArgument &operator>>(const QDBusArgument &arg, PortalShortcut &s)
{
    arg.beginStructure();
    arg >> s.id >> s.properties;
    arg.endStructure();
    return arg;
}
} // namespace

Q_DECLARE_METATYPE(PortalShortcut)
Q_DECLARE_METATYPE(PortalShortcutList)

PortalShortcutBackend::PortalShortcutBackend(const QDBusConnection &bus, QObject *parent)
    : ShortcutBackend(parent)
    , m_bus(bus)
{
    qDBusRegisterMetaType<PortalShortcut>();
    qDBusRegisterMetaType<PortalShortcutList>();
    // The slot signatures below are resolved by name: the path type must be known by then.
    qRegisterMetaType<QDBusObjectPath>();
    m_bus.connect(QString(), portalPath, shortcutsInterface, QStringLiteral("Activated"), this,
                  SLOT(onActivated(QDBusObjectPath, QString, qulonglong, QVariantMap)));
    m_bus.connect(QString(), portalPath, shortcutsInterface, QStringLiteral("Deactivated"), this,
                  SLOT(onDeactivated(QDBusObjectPath, QString, qulonglong, QVariantMap)));
    // One subscription for every request's answer; each answer is matched on its path.
    m_bus.connect(QString(), QString(), requestInterface, QStringLiteral("Response"), this,
                  SLOT(onResponse(uint, QVariantMap, QDBusMessage)));
    createSession();
}

bool PortalShortcutBackend::isAvailable(const QDBusConnection &bus)
{
    QDBusMessage get = QDBusMessage::createMethodCall(
        portalService, portalPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << shortcutsInterface << QStringLiteral("version");
    const QDBusMessage reply = bus.call(get, QDBus::Block, 2000);
    return reply.type() == QDBusMessage::ReplyMessage;
}

QString PortalShortcutBackend::portalTrigger(QKeyCombination combination)
{
    QStringList parts;
    const auto mods = combination.keyboardModifiers();
    if (mods & Qt::ControlModifier)
        parts << QStringLiteral("CTRL");
    if (mods & Qt::AltModifier)
        parts << QStringLiteral("ALT");
    if (mods & Qt::ShiftModifier)
        parts << QStringLiteral("SHIFT");
    if (mods & Qt::MetaModifier)
        parts << QStringLiteral("LOGO");
    const int key = int(combination.key());
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        parts << QString(QChar(u'a' + (key - Qt::Key_A)));
    else
        parts << QKeySequence(combination.key()).toString(QKeySequence::PortableText);
    return parts.join(u'+');
}

QString PortalShortcutBackend::requestPath(const QString &token) const
{
    QString sender = m_bus.baseService().mid(1);
    sender.replace(u'.', u'_');
    return QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
}

// The request path is predictable, so no answer can arrive before we know what to wait for.
void PortalShortcutBackend::expectResponse(const QString &token)
{
    m_pendingRequest = requestPath(token);
}

void PortalShortcutBackend::createSession()
{
    m_step = Step::CreatingSession;
    const QString token = QStringLiteral("orvanta%1").arg(++m_tokenCounter);
    expectResponse(token);
    QDBusMessage call =
        QDBusMessage::createMethodCall(portalService, portalPath, shortcutsInterface, QStringLiteral("CreateSession"));
    call << QVariantMap{{QStringLiteral("handle_token"), token},
                        {QStringLiteral("session_handle_token"), QStringLiteral("orvanta_session")}};
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *w) {
        w->deleteLater();
        QDBusPendingReply<QDBusObjectPath> reply = *w;
        if (reply.isError()) {
            m_functional = false;
            qCWarning(lcShortcuts).noquote()
                << QStringLiteral("Portail des raccourcis : session refusée (%1)").arg(reply.error().message());
        }
    });
}

void PortalShortcutBackend::listShortcuts()
{
    m_step = Step::Listing;
    const QString token = QStringLiteral("orvanta%1").arg(++m_tokenCounter);
    expectResponse(token);
    QDBusMessage call =
        QDBusMessage::createMethodCall(portalService, portalPath, shortcutsInterface, QStringLiteral("ListShortcuts"));
    call << QVariant::fromValue(QDBusObjectPath(m_sessionHandle))
         << QVariantMap{{QStringLiteral("handle_token"), token}};
    m_bus.asyncCall(call);
}

void PortalShortcutBackend::bindShortcuts()
{
    m_step = Step::Binding;
    m_bindAgain = false;
    const QString token = QStringLiteral("orvanta%1").arg(++m_tokenCounter);
    expectResponse(token);
    PortalShortcutList list;
    for (const auto &[id, wanted] : m_wanted) {
        list.append({id,
                     {{QStringLiteral("description"), wanted.description},
                      {QStringLiteral("preferred_trigger"), portalTrigger(wanted.combination)}}});
    }
    QDBusMessage call =
        QDBusMessage::createMethodCall(portalService, portalPath, shortcutsInterface, QStringLiteral("BindShortcuts"));
    call << QVariant::fromValue(QDBusObjectPath(m_sessionHandle)) << QVariant::fromValue(list) << QString()
         << QVariantMap{{QStringLiteral("handle_token"), token}};
    m_bus.asyncCall(call);
}

bool PortalShortcutBackend::bind(const QString &id, QKeyCombination combination, const QString &description)
{
    if (!m_functional)
        return false;
    auto it = m_wanted.find(id);
    if (it != m_wanted.end() && it->second.combination == combination)
        return true;
    m_wanted[id] = {combination, description};
    if (m_step == Step::Ready)
        bindShortcuts();
    else if (m_step == Step::Binding)
        m_bindAgain = true;
    // While the session is being created or listed, the listing step binds whatever is wanted.
    return true;
}

void PortalShortcutBackend::unbind(const QString &id)
{
    // The portal offers no unbinding short of closing the session; events for it are ignored.
    m_wanted.erase(id);
}

void PortalShortcutBackend::onResponse(uint response, const QVariantMap &results, const QDBusMessage &message)
{
    if (message.path() != m_pendingRequest)
        return;
    if (response != 0) {
        qCWarning(lcShortcuts).noquote()
            << QStringLiteral("Portail des raccourcis : demande refusée (%1)").arg(response);
        if (m_step == Step::CreatingSession)
            m_functional = false;
        else
            m_step = Step::Ready;
        return;
    }
    switch (m_step) {
    case Step::CreatingSession: {
        const QVariant handle = results.value(QStringLiteral("session_handle"));
        m_sessionHandle = handle.canConvert<QDBusObjectPath>() && handle.typeId() != QMetaType::QString
                              ? handle.value<QDBusObjectPath>().path()
                              : handle.toString();
        listShortcuts();
        break;
    }
    case Step::Listing: {
        PortalShortcutList bound;
        const QVariant v = results.value(QStringLiteral("shortcuts"));
        if (v.canConvert<QDBusArgument>())
            v.value<QDBusArgument>() >> bound;
        bool missing = false;
        for (const auto &[id, wanted] : m_wanted) {
            missing = missing ||
                      std::none_of(bound.begin(), bound.end(), [&](const PortalShortcut &s) { return s.id == id; });
        }
        if (missing) {
            bindShortcuts();
        } else {
            m_step = Step::Ready;
            qCInfo(lcShortcuts) << "Portail des raccourcis : raccourcis déjà liés";
            Q_EMIT ready();
        }
        break;
    }
    case Step::Binding:
        m_step = Step::Ready;
        qCInfo(lcShortcuts) << "Portail des raccourcis : raccourcis liés";
        if (m_bindAgain)
            bindShortcuts();
        else
            Q_EMIT ready();
        break;
    case Step::Ready:
        break;
    }
}

void PortalShortcutBackend::onActivated(const QDBusObjectPath &session, const QString &id, qulonglong,
                                        const QVariantMap &)
{
    if (session.path() == m_sessionHandle && m_wanted.count(id))
        Q_EMIT activated(id);
}

void PortalShortcutBackend::onDeactivated(const QDBusObjectPath &session, const QString &id, qulonglong,
                                          const QVariantMap &)
{
    if (session.path() == m_sessionHandle && m_wanted.count(id))
        Q_EMIT deactivated(id);
}
