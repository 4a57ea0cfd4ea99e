#include "platform/PortalPasteBackend.h"

#include "core/Logging.h"

#include <QCoroSignal>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QPointer>
#include <QVariantMap>

#include <chrono>
#include <memory>

namespace {
const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString remoteDesktopInterface = QStringLiteral("org.freedesktop.portal.RemoteDesktop");
const QString requestInterface = QStringLiteral("org.freedesktop.portal.Request");
const QString sessionInterface = QStringLiteral("org.freedesktop.portal.Session");
constexpr uint keyboardDevice = 1;
constexpr int keysymControlL = 0xffe3;
constexpr int keysymV = 0x76;
// The desktop may ask the user first; past this, the paste would land long after the copy.
constexpr auto answerLimit = std::chrono::seconds(60);

// One portal request's answer, received on the path the portal derives from our token.
class RequestAnswer : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

public Q_SLOTS:
    void onResponse(uint response, const QVariantMap &results) { Q_EMIT answered(response, results); }

Q_SIGNALS:
    void answered(uint response, QVariantMap results);
};

QList<QVariant> sessionOptions(const QString &tag)
{
    return {QVariantMap{{QStringLiteral("handle_token"), tag + QStringLiteral("_create")},
                        {QStringLiteral("session_handle_token"), tag}}};
}

QList<QVariant> deviceOptions(const QString &session, const QString &tag)
{
    return {QVariant::fromValue(QDBusObjectPath(session)),
            QVariantMap{{QStringLiteral("handle_token"), tag + QStringLiteral("_select")},
                        {QStringLiteral("types"), keyboardDevice}}};
}

QList<QVariant> startOptions(const QString &session, const QString &tag)
{
    return {QVariant::fromValue(QDBusObjectPath(session)), QString(),
            QVariantMap{{QStringLiteral("handle_token"), tag + QStringLiteral("_start")}}};
}

QString requestPath(const QDBusConnection &bus, const QString &token)
{
    QString sender = bus.baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    return QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
}

// Calls a method that answers through a Request object and waits for that answer; nothing when
// the call fails, the user refuses, or no answer comes in time.
QCoro::Task<std::optional<QVariantMap>> ask(QDBusConnection bus, QString method, QList<QVariant> arguments,
                                            QString token)
{
    const QString path = requestPath(bus, token);
    auto answer = std::make_unique<RequestAnswer>();
    // Before the call: the answer may come before the call returns.
    bus.connect(portalService, path, requestInterface, QStringLiteral("Response"), answer.get(),
                SLOT(onResponse(uint, QVariantMap)));
    QDBusMessage call = QDBusMessage::createMethodCall(portalService, portalPath, remoteDesktopInterface, method);
    call.setArguments(arguments);
    const QDBusMessage reply = bus.call(call);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        qCWarning(lcPanel).noquote()
            << QStringLiteral("Collage : le portail refuse %1 : %2").arg(method, reply.errorMessage());
        co_return std::nullopt;
    }
    const auto result = co_await qCoro(answer.get(), &RequestAnswer::answered, answerLimit);
    if (!result) {
        qCWarning(lcPanel).noquote() << QStringLiteral("Collage : le portail n'a pas répondu à %1").arg(method);
        co_return std::nullopt;
    }
    const auto &[response, results] = *result;
    if (response != 0) {
        qCInfo(lcPanel).noquote() << QStringLiteral("Collage : %1 refusé (%2)").arg(method).arg(response);
        co_return std::nullopt;
    }
    co_return results;
}
} // namespace

PortalPasteBackend::PortalPasteBackend(const QDBusConnection &bus, QObject *parent)
    : PasteBackend(parent)
    , m_bus(bus)
{}

PortalPasteBackend::~PortalPasteBackend()
{
    if (!m_session.isEmpty())
        m_bus.call(QDBusMessage::createMethodCall(portalService, m_session, sessionInterface, QStringLiteral("Close")));
}

bool PortalPasteBackend::isAvailable(const QDBusConnection &bus)
{
    QDBusMessage get = QDBusMessage::createMethodCall(
        portalService, portalPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get.setArguments({remoteDesktopInterface, QStringLiteral("AvailableDeviceTypes")});
    const QDBusReply<QVariant> types = bus.call(get, QDBus::Block, 2000);
    return types.isValid() && (types.value().toUInt() & keyboardDevice) != 0;
}

void PortalPasteBackend::onSessionClosed()
{
    qCInfo(lcPanel) << "Collage : le bureau a fermé la session du portail";
    m_session.clear();
}

QCoro::Task<bool> PortalPasteBackend::startSession()
{
    QPointer<PortalPasteBackend> self(this);
    const QString tag = QStringLiteral("orvanta_paste%1").arg(++m_requests);
    // The argument lists are built apart: braced lists inside a co_await trip GCC 12.
    const QList<QVariant> create = sessionOptions(tag);
    const auto created = co_await ask(m_bus, QStringLiteral("CreateSession"), create, tag + QStringLiteral("_create"));
    if (!self || !created)
        co_return false;
    const QString session = created->value(QStringLiteral("session_handle")).toString();
    if (session.isEmpty())
        co_return false;
    const QList<QVariant> select = deviceOptions(session, tag);
    const auto selected = co_await ask(m_bus, QStringLiteral("SelectDevices"), select, tag + QStringLiteral("_select"));
    if (!self || !selected)
        co_return false;
    const QList<QVariant> start = startOptions(session, tag);
    const auto started = co_await ask(m_bus, QStringLiteral("Start"), start, tag + QStringLiteral("_start"));
    if (!self || !started)
        co_return false;
    if ((started->value(QStringLiteral("devices")).toUInt() & keyboardDevice) == 0) {
        qCInfo(lcPanel) << "Collage : le bureau n'a pas accordé le clavier";
        co_return false;
    }
    m_session = session;
    m_bus.connect(portalService, session, sessionInterface, QStringLiteral("Closed"), this, SLOT(onSessionClosed()));
    qCInfo(lcPanel) << "Collage : session du portail ouverte";
    co_return true;
}

bool PortalPasteBackend::sendKeysym(int keysym, bool pressed)
{
    QDBusMessage call = QDBusMessage::createMethodCall(portalService, portalPath, remoteDesktopInterface,
                                                       QStringLiteral("NotifyKeyboardKeysym"));
    call.setArguments({QVariant::fromValue(QDBusObjectPath(m_session)), QVariantMap(), keysym, uint(pressed ? 1 : 0)});
    const QDBusMessage reply = m_bus.call(call);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        qCWarning(lcPanel).noquote()
            << QStringLiteral("Collage : touche refusée par le portail : %1").arg(reply.errorMessage());
        return false;
    }
    return true;
}

QCoro::Task<PasteBackend::Outcome> PortalPasteBackend::paste()
{
    QPointer<PortalPasteBackend> self(this);
    // One session at a time: a paste asked while the user answers the desktop's question waits
    // for nothing and is only on the clipboard.
    if (m_session.isEmpty()) {
        if (m_starting)
            co_return Outcome::Unavailable;
        m_starting = true;
        const bool started = co_await startSession();
        if (!self)
            co_return Outcome::Unavailable;
        m_starting = false;
        if (!started)
            co_return Outcome::Unavailable;
    }
    const bool sent = sendKeysym(keysymControlL, true) && sendKeysym(keysymV, true) && sendKeysym(keysymV, false);
    // Ctrl is let go whatever happened to V.
    const bool released = sendKeysym(keysymControlL, false);
    if (!sent || !released) {
        m_session.clear();
        co_return Outcome::Unavailable;
    }
    co_return Outcome::Pasted;
}

#include "PortalPasteBackend.moc"
